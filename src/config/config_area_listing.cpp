/*
 * Turns a configuration image into readable text. The header comes first: version, origin, entry
 * points, the four sections, the two special offsets, sizes, dates, times and the source name.
 * Every string and integer setting follows in the order of the factory default tables. A string is
 * compared with its row's factory value and an integer with a freshly built factory image, and any
 * difference is shown next to the current value. Offsets are formatted by ListingOffset in the
 * requested style.
 */
#include "config/config_area_listing.h"

#include <array>
#include <string_view>

#include "config/factory_settings.h"
#include "driver/format_message.h"

namespace zu32 {

namespace {

// Indexed like the header's entry points.
constexpr std::array<std::string_view, kConfigEntryPointCount> kEntryNames = {
    "Main", "WhenLoaded", "WhenPurged", "MainMenu"};
constexpr std::array<std::string_view, kConfigSectionCount> kSectionNames = {
    "key tables", "publics", "code", "unused"};

// This slot's bytes are shown as a bit set of characters rather than as quoted text.
constexpr size_t kWordSetSlot = 17;

std::string Printable(uint8_t byte) {
  // The quote and the backslash get a backslash, printable ASCII 0x20 to 0x7E stays as it is, and
  // any other byte becomes two hex digits, so byte 9 prints as \x09.
  if (byte == '"' || byte == '\\') return std::string("\\") + static_cast<char>(byte);
  if (byte >= 0x20 && byte < 0x7f) return std::string(1, static_cast<char>(byte));
  return FormatMessage("\\x%02x", {byte});
}

std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) quoted += Printable(static_cast<uint8_t>(c));
  return quoted + "\"";
}

// The characters of a set as ranges, "{0-9 A-Z _ a-z}".
std::string CharacterSet(std::string_view bits) {
  auto has = [&](size_t c) {
    // Bit c%8 of byte c/8, low bit first. Positions past the data count as clear, which ends the
    // run scan at the last byte.
    return c / 8 < bits.size() && (static_cast<uint8_t>(bits[c / 8]) >> (c % 8) & 1) != 0;
  };
  std::string text = "{";
  for (size_t c = 0; c < 8 * bits.size(); ++c) {
    if (!has(c)) continue;
    // Extends the run over each following set bit. If bits 48 to 57 are set, the run prints as
    // 0-9.
    size_t last = c;
    while (has(last + 1)) ++last;
    // A space goes only between ranges, once the text holds more than the opening brace.
    if (text.size() > 1) text += ' ';
    text += Printable(static_cast<uint8_t>(c));
    if (last > c) text += "-" + Printable(static_cast<uint8_t>(last));
    // The loop's ++c then moves past the run just printed.
    c = last;
  }
  return text + "}";
}

std::string StringValue(size_t slot, std::string_view value) {
  return slot == kWordSetSlot ? CharacterSet(value) : Quoted(value);
}

std::string DescribeHeader(const ConfigArea& area, ListingStyle style) {
  std::string text = FormatMessage("configuration image: version %d, origin %d\n",
                                   {area.version(), area.origin()});
  for (size_t i = 0; i < kConfigEntryPointCount; ++i) {
    text += FormatMessage("entry %s: %s\n",
                          {kEntryNames[i], ListingOffset(area.entry_point(i), "%ld", style)});
  }
  for (size_t i = 0; i < kConfigSectionCount; ++i) {
    ConfigSectionEntry entry = area.section(static_cast<ConfigSection>(i));
    text += FormatMessage("section %s: size %d, start %s\n",
                          {kSectionNames[i], entry.size, ListingOffset(entry.start, "%ld", style)});
  }
  text += "KeyAssignments help text: " +
          ListingOffset(area.key_assignments_offset(), "%ld", style) + "\n";
  text += "PromptKeys key table: " + ListingOffset(area.prompt_keys_offset(), "%ld", style) + "\n";
  text += FormatMessage("editor size before the interface: %ld\n", {area.executable_size()});
  text += FormatMessage("settings burned: date 0x%04x, time 0x%04x\n",
                        {area.settings_date(), area.settings_time()});
  text += FormatMessage("interface burned: date 0x%04x, time 0x%04x, size %ld\n",
                        {area.interface_date(), area.interface_time(), area.interface_size()});
  text += "interface source: " + Quoted(area.source_name()) + "\n";
  return text;
}

// "8" or, for a value the source changed, "4 (factory 8)".
std::string IntegerValue(uint16_t value, uint16_t factory) {
  std::string text = FormatMessage("%ld", {value});
  if (value != factory) text += FormatMessage(" (factory %ld)", {factory});
  return text;
}

std::string SlotNames(const IntegerSlotDefault& row) {
  // The two words of StartupVideoMode get labels of their own.
  if (row.slot == kStartupVideoModeHighSlot) return "StartupVideoMode (high half)";
  if (row.slot == kStartupVideoModeLowSlot) return "StartupVideoMode (low half)";
  // Rows with no names print as (none).
  return row.names.empty() ? std::string("(none)") : std::string(row.names);
}

}  // namespace

std::string DescribeConfigArea(const ConfigArea& area, ListingStyle style) {
  // Default-constructed, so it holds the factory image that integer values are compared against.
  const ConfigArea factory;
  std::string text = DescribeHeader(area, style);
  for (const StringSlotDefault& row : StringSlotDefaults()) {
    std::string_view value = area.string_slot(row.slot);
    text += FormatMessage("string %d %s = ", {row.slot, row.name}) + StringValue(row.slot, value);
    // A changed string also shows its factory value, rendered the same way.
    if (value != row.value) text += " (factory " + StringValue(row.slot, row.value) + ")";
    text += "\n";
  }
  for (const IntegerSlotDefault& row : IntegerSlotDefaults()) {
    text += FormatMessage("integer %d %s = ", {row.slot, SlotNames(row)}) +
            IntegerValue(area.integer_slot(row.slot), factory.integer_slot(row.slot)) + "\n";
  }
  return text;
}

}  // namespace zu32
