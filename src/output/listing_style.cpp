#include "output/listing_style.h"

#include <cstdio>

#include "codegen/command_table.h"
#include "driver/format_message.h"

namespace zu32 {

std::string HexOffset(uint32_t value) {
  char text[12];
  std::snprintf(text, sizeof(text), "%04x", static_cast<unsigned>(value));
  return text;
}

// Only an entry point or an optional offset can be negative, and then the
// file has none.
std::string ListingOffset(int64_t value, std::string_view raw_format, ListingStyle style) {
  if (style == ListingStyle::kRaw) return FormatMessage(raw_format, {value});
  if (value < 0) return "none";
  return HexOffset(static_cast<uint32_t>(value));
}

std::string CommandNameSuffix(uint32_t number, ListingStyle style) {
  if (style == ListingStyle::kRaw || number > UINT16_MAX) return {};
  std::string_view name = BuiltinCommandName(static_cast<uint16_t>(number));
  return name.empty() ? std::string() : " " + std::string(name);
}

}  // namespace zu32
