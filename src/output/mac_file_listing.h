// A readable account of a compiled macro file: header fields, sections,
// texts, publics and a listing of the code. Used by the disassembler tool
// and by tests that show why two files differ.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "output/record_listing.h"

namespace zu32 {

std::string DescribeMacFile(std::span<const uint8_t> file, ListingStyle style = ListingStyle::kRaw);

}  // namespace zu32
