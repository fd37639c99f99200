// The compiled macro file the editor loads: a fixed 50-byte header, the
// texts of the `$` lines, the key tables, the publics block and the code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_area.h"
#include "keys/key_table.h"

namespace zu32 {

class Compilation;

inline constexpr size_t kMacHeaderSize = 50;
// The signature and version every compiled file shares with the
// configuration image.
inline constexpr std::array<uint8_t, 9> kMacSignature = [] {
  std::array<uint8_t, 9> bytes{};
  for (size_t i = 0; i < kConfigSignature.size(); ++i) bytes[i] = kConfigSignature[i];
  bytes[kConfigVersionOffset] = static_cast<uint8_t>(kConfigVersion);
  bytes[kConfigVersionOffset + 1] = static_cast<uint8_t>(kConfigVersion >> 8);
  return bytes;
}();
inline constexpr uint8_t kMacFileKind = 0;
// A key-table area of this size holds no table and is left out of the file.
inline constexpr size_t kEmptyKeyTableAreaSize = KeyTableArea::kEmptySize;

// The key-table section of an area: none for the empty area.
inline std::span<const uint8_t> KeyTableSection(std::span<const uint8_t> area) {
  if (area.size() <= kEmptyKeyTableAreaSize) return {};
  return area;
}

// Header offsets.
inline constexpr size_t kMacEntryPointsOffset = 10;
inline constexpr size_t kMacKeyTableSectionOffset = 26;
inline constexpr size_t kMacPublicsSectionOffset = 32;
inline constexpr size_t kMacCodeSectionOffset = 38;
inline constexpr size_t kMacTextBytesOffset = 44;
inline constexpr size_t kMacHeaderTextSizeOffset = 46;

struct MacFileParts {
  std::array<int32_t, 4> entry_points{-1, -1, -1, -1};
  // Set for a source that begins with a config section: the file then
  // begins with this image instead of the header, and has no publics.
  const ConfigArea* config_image = nullptr;
  // For the image: the help topic "KeyAssignments" and the keydef
  // "PromptKeys"; -1 when absent.
  int32_t key_assignments_offset = -1;
  int32_t prompt_keys_offset = -1;
  std::string_view header_text;
  std::span<const std::string> later_header_lines;
  std::span<const uint8_t> key_table_area;
  std::span<const uint8_t> publics;
  std::span<const uint8_t> code;
};

std::vector<uint8_t> BuildMacFile(const MacFileParts& parts);

// Writes OutputName when no error was counted. `append` may add to the
// file (the debugger information) before it is kept.
void WriteMacFile(Compilation& compilation, const std::function<void(int slot)>& append = {});

}  // namespace zu32
