// Readable accounts of the records that menus, help and data definitions
// leave among the code, and a code listing that shows them in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "output/listing_style.h"

namespace zu32 {

// The names that begin at a code offset: entry points, publics, the
// procedures of the debugger records.
using CodeLabels = std::map<size_t, std::vector<std::string>>;

struct RecordText {
  std::string text;  // one or more lines
  size_t size = 0;   // bytes of the record
};

// Each gives none when the bytes at `at` do not form such a record.
std::optional<RecordText> DescribeMenuRecord(std::span<const uint8_t> code, size_t at,
                                             ListingStyle style = ListingStyle::kRaw);
std::optional<RecordText> DescribeHelpRecord(std::span<const uint8_t> code, size_t at);
std::optional<RecordText> DescribeDataBlock(std::span<const uint8_t> code, size_t at);
// The lines of a packed text block, one quoted line each.
std::string DescribePackedLines(std::span<const uint8_t> block);

// The code as instructions, with the records reached from `main_menu`
// (-1 for none), from menu calls and from name arguments shown as records.
// Each label gets a line of its own ("Name:") before the instruction or
// record at its offset; one inside an instruction is not shown.
std::string ListCodeWithRecords(std::span<const uint8_t> code, int32_t main_menu,
                                ListingStyle style = ListingStyle::kRaw,
                                const CodeLabels& labels = {});

}  // namespace zu32
