// The configuration area: the 3997-byte block that carries the editor's
// default settings and the description of a compiled user interface. The
// compiler keeps one image of it, starting from the factory defaults; a
// config section changes its settings, the end of a compilation fills its
// header, and the installation or the compiled file writes it out.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "config/config_area_layout.h"

namespace zu32 {

// Header offsets. Every value is little-endian and may lie at an odd offset.
inline constexpr size_t kConfigVersionOffset = 7;
inline constexpr size_t kConfigOriginOffset = 9;
inline constexpr size_t kConfigEntryPointsOffset = 10;
inline constexpr size_t kConfigSectionTableOffset = 26;
inline constexpr size_t kConfigKeyAssignmentsOffset = 50;
inline constexpr size_t kConfigPromptKeysOffset = 54;
inline constexpr size_t kConfigExecutableSizeOffset = 58;
inline constexpr size_t kConfigSettingsDateOffset = 62;
inline constexpr size_t kConfigSettingsTimeOffset = 64;
inline constexpr size_t kConfigInterfaceDateOffset = 66;
inline constexpr size_t kConfigInterfaceTimeOffset = 68;
inline constexpr size_t kConfigInterfaceSizeOffset = 70;
inline constexpr size_t kConfigSourceNameOffset = 74;
inline constexpr size_t kConfigSourceNameSize = 255;
static_assert(kConfigSourceNameOffset + kConfigSourceNameSize == kConfigHeaderSize);

// 0xFF 0xFF and the signature: how the area is found inside the editor.
inline constexpr std::array<uint8_t, 7> kConfigSignature = {0xFF, 0xFF, 'D', 'r', 'o', 'm', 'k'};
inline constexpr uint16_t kConfigVersion = 12432;

// The origin byte tells who wrote the area last.
inline constexpr uint8_t kOriginFactory = 5;        // also a plain settings burn-in
inline constexpr uint8_t kOriginTildeBurnIn = 254;  // a settings burn-in with -~
inline constexpr uint8_t kOriginSeparateFile = 1;   // settings file, compiled file

// The entry points: procedures Main, WhenLoaded, WhenPurged, menu MainMenu.
inline constexpr size_t kConfigEntryPointCount = 4;

// The section table: four entries of a u16 size and a u32 start. The
// fourth stays 0.
enum class ConfigSection : size_t { kKeyTables = 0, kPublics = 1, kCode = 2, kUnused = 3 };
inline constexpr size_t kConfigSectionCount = 4;
inline constexpr size_t kConfigSectionEntrySize = 6;

struct ConfigSectionEntry {
  uint16_t size;
  uint32_t start;
};

// What the end of a compilation records in the header.
struct InterfaceLayout {
  std::array<int32_t, kConfigEntryPointCount> entry_points{-1, -1, -1, -1};
  uint16_t key_tables_size = 0;
  uint16_t publics_size = 0;
  uint16_t code_size = 0;
  int32_t key_assignments_offset = -1;  // the help topic "KeyAssignments"
  int32_t prompt_keys_offset = -1;      // the keydef "PromptKeys"
};

class ConfigArea {
 public:
  // The factory image.
  ConfigArea();
  // An image as read from a file.
  explicit ConfigArea(std::span<const uint8_t, kConfigAreaSize> bytes);

  std::span<const uint8_t, kConfigAreaSize> bytes() const { return bytes_; }
  std::span<const uint8_t, kConfigHeaderSize> header() const {
    return std::span<const uint8_t, kConfigAreaSize>(bytes_).first<kConfigHeaderSize>();
  }
  // Offsets 329 to the end: what a settings burn-in copies.
  std::span<const uint8_t, kConfigAreaSize - kConfigHeaderSize> settings() const {
    return std::span<const uint8_t, kConfigAreaSize>(bytes_)
        .last<kConfigAreaSize - kConfigHeaderSize>();
  }

  // Settings, by slot number. Out-of-range slots read as 0 and are not
  // written.
  uint16_t integer_slot(size_t slot) const;
  void set_integer_slot(size_t slot, uint16_t value);
  uint16_t string_capacity(size_t slot) const;
  // The text up to its recorded length (never beyond the capacity).
  std::string_view string_slot(size_t slot) const;
  // Writes the text, its length and a NUL, and clears the bytes after it.
  // A text longer than the capacity is cut; returns false then.
  bool set_string_slot(size_t slot, std::string_view text);

  // Header fields.
  uint8_t origin() const { return bytes_[kConfigOriginOffset]; }
  void set_origin(uint8_t origin) { bytes_[kConfigOriginOffset] = origin; }
  uint16_t version() const { return Word(kConfigVersionOffset); }
  int32_t entry_point(size_t index) const;
  void set_entry_point(size_t index, int32_t offset);
  ConfigSectionEntry section(ConfigSection section) const;
  void set_section(ConfigSection section, ConfigSectionEntry entry);
  int32_t key_assignments_offset() const { return SignedLong(kConfigKeyAssignmentsOffset); }
  void set_key_assignments_offset(int32_t offset);
  int32_t prompt_keys_offset() const { return SignedLong(kConfigPromptKeysOffset); }
  void set_prompt_keys_offset(int32_t offset);
  uint32_t executable_size() const { return Long(kConfigExecutableSizeOffset); }
  void set_executable_size(uint32_t size) { PutLong(kConfigExecutableSizeOffset, size); }
  uint16_t settings_date() const { return Word(kConfigSettingsDateOffset); }
  uint16_t settings_time() const { return Word(kConfigSettingsTimeOffset); }
  void set_settings_date_time(uint16_t date, uint16_t time);
  uint16_t interface_date() const { return Word(kConfigInterfaceDateOffset); }
  uint16_t interface_time() const { return Word(kConfigInterfaceTimeOffset); }
  void set_interface_date_time(uint16_t date, uint16_t time);
  uint32_t interface_size() const { return Long(kConfigInterfaceSizeOffset); }
  void set_interface_size(uint32_t size) { PutLong(kConfigInterfaceSizeOffset, size); }
  // NUL-terminated; a longer name is cut to 254 characters.
  std::string_view source_name() const;
  void set_source_name(std::string_view name);

  // The entry points, the section table (key tables at 0, publics after
  // them, code after the publics; starts widened with zeros) and the two
  // special offsets.
  void SetInterfaceLayout(const InterfaceLayout& layout);

 private:
  uint16_t Word(size_t at) const;
  uint32_t Long(size_t at) const;
  int32_t SignedLong(size_t at) const { return static_cast<int32_t>(Long(at)); }
  void PutWord(size_t at, uint16_t value);
  void PutLong(size_t at, uint32_t value);

  std::array<uint8_t, kConfigAreaSize> bytes_;
};

}  // namespace zu32
