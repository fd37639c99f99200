// A readable account of the macro debugger information after the code of a
// compiled file: the source files, the procedures, the variables and which
// line each piece of code comes from.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "output/listing_style.h"

namespace zu32 {

// `bytes` begins with the 50-byte header of the debugger information.
// Its numbers are hexadecimal as stored; the readable style writes the
// code offsets as the code listing does.
std::string DescribeDebugInfo(std::span<const uint8_t> bytes,
                              ListingStyle style = ListingStyle::kRaw);

struct DebugProcedureEntry {
  std::string name;
  size_t start = 0;  // code offset
};

// The procedures of the debugger information, in record order; one whose
// start did not fit its field is left out.
std::vector<DebugProcedureEntry> DebugProcedureEntries(std::span<const uint8_t> bytes);

// Whether `bytes` begin with that header.
bool IsDebugInfo(std::span<const uint8_t> bytes);

}  // namespace zu32
