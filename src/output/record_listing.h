// Readable accounts of the records that menus, help and data definitions
// leave among the code, and a code listing that shows them in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace zu32 {

// kRaw keeps the listing as it has always been, for diffs; kReadable also
// names built-in commands and gives every offset in hexadecimal.
enum class ListingStyle { kRaw, kReadable };

struct RecordText {
  std::string text;  // one or more lines
  size_t size = 0;   // bytes of the record
};

// Each gives none when the bytes at `at` do not form such a record.
std::optional<RecordText> DescribeMenuRecord(std::span<const uint8_t> code, size_t at);
std::optional<RecordText> DescribeHelpRecord(std::span<const uint8_t> code, size_t at);
std::optional<RecordText> DescribeDataBlock(std::span<const uint8_t> code, size_t at);
// The lines of a packed text block, one quoted line each.
std::string DescribePackedLines(std::span<const uint8_t> block);

// The code as instructions, with the records reached from `main_menu`
// (-1 for none), from menu calls and from name arguments shown as records.
std::string ListCodeWithRecords(std::span<const uint8_t> code, int32_t main_menu,
                                ListingStyle style = ListingStyle::kRaw);

}  // namespace zu32
