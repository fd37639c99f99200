// What an installation writes: the compiler's configuration image and the
// compiled interface (key tables, publics, code).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zu32 {

class Compilation;
class ConfigArea;

// The publics block of a compile without publics: its count alone.
inline constexpr size_t kMinimalPublicsSize = 4;

struct InstallContent {
  explicit InstallContent(ConfigArea& area) : image(area) {}

  // The image, its header filled by the end of the compile. The writers
  // record into it as they go (the interface source name, the origin of a
  // settings file), so later files carry what earlier ones recorded.
  ConfigArea& image;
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
};

// The content of the compile, with the sections, entry points and special
// offsets entered into the image's header.
InstallContent GatherInstallContent(Compilation& compilation);

}  // namespace zu32
