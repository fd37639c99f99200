// Where the settings lie in the configuration area. All values are
// little-endian and unaligned; string slot n and integer slot n are addressed
// by these offsets.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zu32 {

inline constexpr size_t kConfigAreaSize = 3997;
inline constexpr size_t kConfigHeaderSize = 329;

// A string slot is a u16 capacity, a u16 length, then capacity + 1 bytes of
// text and NUL; the slots follow one another from this offset.
inline constexpr size_t kStringSlotsOffset = 331;
inline constexpr size_t kStringSlotCount = 25;
inline constexpr std::array<uint16_t, kStringSlotCount> kStringSlotCapacities = {
    65,  255, 255, 255, 255, 255, 255, 255, 255, 80, 80, 6, 6,
    255, 65,  128, 32,  32,  4,   4,   32,  255, 7,  32, 32};

constexpr size_t StringSlotSize(size_t slot) { return 2 + 2 + kStringSlotCapacities[slot] + 1; }

constexpr size_t StringSlotOffset(size_t slot) {
  size_t offset = kStringSlotsOffset;
  for (size_t i = 0; i < slot; ++i) offset += StringSlotSize(i);
  return offset;
}

// Integer slots are 16-bit words, slot n at kIntegerSlotsOffset + 2n.
inline constexpr size_t kIntegerSlotsOffset = 3611;
inline constexpr size_t kIntegerSlotCount = 193;

constexpr size_t IntegerSlotOffset(size_t slot) { return kIntegerSlotsOffset + 2 * slot; }

// Bits 0x94 of GuiStartupFlags ask an installation for the separate files.
inline constexpr size_t kGuiStartupFlagsSlot = 60;
inline constexpr uint16_t kSeparateFilesFlags = 0x94;

// A configured StartupVideoMode is stored as two words, high half first.
inline constexpr size_t kStartupVideoModeHighSlot = 73;
inline constexpr size_t kStartupVideoModeLowSlot = 74;

static_assert(StringSlotOffset(kStringSlotCount) == kIntegerSlotsOffset);
static_assert(IntegerSlotOffset(kIntegerSlotCount) == kConfigAreaSize);

}  // namespace zu32
