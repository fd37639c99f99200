/*
 * Keeps the configuration image as one fixed byte array and reads and writes every field through
 * Word, Long, PutWord and PutLong, which assemble little-endian values byte by byte so any offset,
 * odd or even, works. Slot accessors check the slot number against the layout counts and treat
 * out-of-range slots as 0 or as no-ops, while header accessors use fixed offsets.
 * SetInterfaceLayout writes the entry points, the section table and the two special offsets
 * together at the end of a compilation.
 */
#include "config/config_area.h"

#include <algorithm>

#include "config/factory_settings.h"

namespace zu32 {

namespace {

// Within a string slot: the capacity word, the length word, then the text.
constexpr size_t kLengthOffset = 2;
constexpr size_t kTextOffset = 4;

}  // namespace

// Starts from the bytes FactoryImage gives, copied through the span constructor.
ConfigArea::ConfigArea() : ConfigArea(FactoryImage()) {}

ConfigArea::ConfigArea(std::span<const uint8_t, kConfigAreaSize> bytes) {
  std::copy(bytes.begin(), bytes.end(), bytes_.begin());
}

// An out-of-range slot reads as 0, which looks the same as a stored 0.
uint16_t ConfigArea::integer_slot(size_t slot) const {
  return slot < kIntegerSlotCount ? Word(IntegerSlotOffset(slot)) : 0;
}

void ConfigArea::set_integer_slot(size_t slot, uint16_t value) {
  if (slot < kIntegerSlotCount) PutWord(IntegerSlotOffset(slot), value);
}

uint16_t ConfigArea::string_capacity(size_t slot) const {
  return slot < kStringSlotCount ? kStringSlotCapacities[slot] : 0;
}

std::string_view ConfigArea::string_slot(size_t slot) const {
  if (slot >= kStringSlotCount) return {};
  size_t at = StringSlotOffset(slot);
  // The length word comes from the image and may have been read from a file, so it is clamped to
  // the table capacity. For example, slot 11 (capacity 6) with a stored length of 300 gives a
  // 6-byte view.
  size_t length = std::min<size_t>(Word(at + kLengthOffset), kStringSlotCapacities[slot]);
  return {reinterpret_cast<const char*>(bytes_.data()) + at + kTextOffset, length};
}

bool ConfigArea::set_string_slot(size_t slot, std::string_view text) {
  if (slot >= kStringSlotCount) return false;
  // The capacity comes from the layout table, not from the capacity word stored in the slot.
  size_t capacity = kStringSlotCapacities[slot];
  size_t length = std::min(text.size(), capacity);
  size_t at = StringSlotOffset(slot);
  PutWord(at + kLengthOffset, static_cast<uint16_t>(length));
  uint8_t* start = bytes_.data() + at + kTextOffset;
  // Example: slot 18 has capacity 4. For "abcdef" the length word becomes 4, "abcd" is copied, the
  // NUL byte at offset 4 is cleared, and the call returns false.
  std::copy_n(text.begin(), length, start);
  // The NUL and everything after it up to the slot's end: no trace of a
  // longer earlier value stays in the image.
  std::fill(start + length, start + capacity + 1, 0);
  // True only when the whole text fit.
  return length == text.size();
}

int32_t ConfigArea::entry_point(size_t index) const {
  // The long is stored unsigned and reread signed, so the FF FF FF FF that set_entry_point writes
  // for -1 reads back as -1.
  return index < kConfigEntryPointCount ? SignedLong(kConfigEntryPointsOffset + 4 * index) : -1;
}

void ConfigArea::set_entry_point(size_t index, int32_t offset) {
  if (index < kConfigEntryPointCount) {
    PutLong(kConfigEntryPointsOffset + 4 * index, static_cast<uint32_t>(offset));
  }
}

ConfigSectionEntry ConfigArea::section(ConfigSection section) const {
  // There is no range check. Sections 0 to 3 land at offsets 26, 32, 38 and 44, each with the size
  // word first and the start long two bytes later.
  size_t at = kConfigSectionTableOffset + kConfigSectionEntrySize * static_cast<size_t>(section);
  return {Word(at), Long(at + 2)};
}

void ConfigArea::set_section(ConfigSection section, ConfigSectionEntry entry) {
  size_t at = kConfigSectionTableOffset + kConfigSectionEntrySize * static_cast<size_t>(section);
  PutWord(at, entry.size);
  PutLong(at + 2, entry.start);
}

void ConfigArea::set_key_assignments_offset(int32_t offset) {
  PutLong(kConfigKeyAssignmentsOffset, static_cast<uint32_t>(offset));
}

void ConfigArea::set_prompt_keys_offset(int32_t offset) {
  PutLong(kConfigPromptKeysOffset, static_cast<uint32_t>(offset));
}

void ConfigArea::set_settings_date_time(uint16_t date, uint16_t time) {
  PutWord(kConfigSettingsDateOffset, date);
  PutWord(kConfigSettingsTimeOffset, time);
}

void ConfigArea::set_interface_date_time(uint16_t date, uint16_t time) {
  PutWord(kConfigInterfaceDateOffset, date);
  PutWord(kConfigInterfaceTimeOffset, time);
}

std::string_view ConfigArea::source_name() const {
  const char* start = reinterpret_cast<const char*>(bytes_.data()) + kConfigSourceNameOffset;
  // Stops at the first NUL, or after all 255 bytes if there is none.
  const char* end = std::find(start, start + kConfigSourceNameSize, '\0');
  return {start, static_cast<size_t>(end - start)};
}

void ConfigArea::set_source_name(std::string_view name) {
  // At least one byte is always left for the NUL. The fill then zeroes everything after the name.
  size_t length = std::min(name.size(), kConfigSourceNameSize - 1);
  uint8_t* start = bytes_.data() + kConfigSourceNameOffset;
  std::copy_n(name.begin(), length, start);
  std::fill(start + length, start + kConfigSourceNameSize, 0);
}

void ConfigArea::SetInterfaceLayout(const InterfaceLayout& layout) {
  for (size_t i = 0; i < kConfigEntryPointCount; ++i) set_entry_point(i, layout.entry_points[i]);
  // Starts are 16-bit offsets; the area widens them without their sign.
  uint16_t publics_start = layout.key_tables_size;
  // Example: key tables 100 bytes and publics 50 bytes give publics at 100 and code at 150.
  auto code_start = static_cast<uint16_t>(publics_start + layout.publics_size);
  // Key tables always start at 0.
  set_section(ConfigSection::kKeyTables, {layout.key_tables_size, 0});
  set_section(ConfigSection::kPublics, {layout.publics_size, publics_start});
  set_section(ConfigSection::kCode, {layout.code_size, code_start});
  set_key_assignments_offset(layout.key_assignments_offset);
  set_prompt_keys_offset(layout.prompt_keys_offset);
}

uint16_t ConfigArea::Word(size_t at) const {
  // Low byte first: bytes 0x34 0x12 read as 0x1234.
  return static_cast<uint16_t>(bytes_[at] | (bytes_[at + 1] << 8));
}

uint32_t ConfigArea::Long(size_t at) const {
  uint32_t value = 0;
  // Byte i supplies bits 8i to 8i+7.
  for (size_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(bytes_[at + i]) << (8 * i);
  return value;
}

void ConfigArea::PutWord(size_t at, uint16_t value) {
  bytes_[at] = static_cast<uint8_t>(value);
  bytes_[at + 1] = static_cast<uint8_t>(value >> 8);
}

void ConfigArea::PutLong(size_t at, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) bytes_[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace zu32
