// A readable account of a compiled macro file: header fields, sections,
// texts, publics and a listing of the code. Used by the disassembler tool
// and by tests that show why two files differ.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "output/record_listing.h"

namespace zu32 {

// `debug_file`, when given, is debugger information written as a file of
// its own; it is listed after the code, and the readable style labels the
// code with its procedures as with the file's own.
std::string DescribeMacFile(std::span<const uint8_t> file, ListingStyle style = ListingStyle::kRaw,
                            std::span<const uint8_t> debug_file = {});

}  // namespace zu32
