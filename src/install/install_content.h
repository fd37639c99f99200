// What an installation writes: the compiler's configuration image and the
// compiled interface (key tables, publics, code).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zu32 {

class Compilation;

// The publics block of a compile without publics: its count alone.
inline constexpr size_t kMinimalPublicsSize = 4;

struct InstallContent {
  // The 3997-byte image. The writers record into its header as they go
  // (the section table, the interface source name, the origin of a
  // settings file), so later files carry what earlier ones recorded.
  std::span<uint8_t> image;
  bool configuration_present = false;
  // The key-table section: empty when the compile made no key table.
  std::span<const uint8_t> key_tables;
  std::span<const uint8_t> publics;
  std::span<const uint8_t> code;

  bool InterfacePresent() const {
    return !key_tables.empty() || publics.size() > kMinimalPublicsSize || !code.empty();
  }
  // The three sections together, as the editor loads them.
  size_t InterfaceSize() const { return key_tables.size() + publics.size() + code.size(); }
  uint16_t IntegerSlot(size_t slot) const;
};

// Enters the sections into the image's section table: sizes, and starts
// counted from the key tables (widened with zeros); the fourth entry is 0.
void RecordSections(InstallContent& content);

}  // namespace zu32
