// The factory defaults of the configuration area's settings, one row per
// slot, and the names of the variables each slot carries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "config/config_area_layout.h"

namespace zu32 {

struct StringSlotDefault {
  uint8_t slot;
  std::string_view name;
  // The bytes of the text; its size is the slot's length.
  std::string_view value;
};

struct IntegerSlotDefault {
  uint8_t slot;
  // Blank-separated; empty for a slot no variable names.
  std::string_view names;
  uint16_t value;
};

std::span<const StringSlotDefault, kStringSlotCount> StringSlotDefaults();
std::span<const IntegerSlotDefault, kIntegerSlotCount> IntegerSlotDefaults();

// The whole area as the editor ships it: the rows above in their slots, and
// a header that describes no interface.
std::span<const uint8_t, kConfigAreaSize> FactoryImage();

}  // namespace zu32
