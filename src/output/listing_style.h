// How the listings of a compiled file write what they show: as they always
// have, for diffs, or readable, with one base for every offset.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zu32 {

// kRaw keeps the listing as it has always been, for diffs; kReadable also
// names built-in commands, labels procedure entries and gives every offset
// in hexadecimal.
enum class ListingStyle { kRaw, kReadable };

// An offset in the readable form: four lowercase hexadecimal digits, as the
// code listing writes its offsets.
std::string HexOffset(uint32_t value);

// An offset as `style` writes it: raw through `raw_format` (one number), as
// the listing always wrote it; readable as HexOffset, "none" when negative.
std::string ListingOffset(int64_t value, std::string_view raw_format, ListingStyle style);

// " Name" after the number of a built-in command in the readable style;
// nothing in the raw style or for a number no command has.
std::string CommandNameSuffix(uint32_t number, ListingStyle style);

}  // namespace zu32
