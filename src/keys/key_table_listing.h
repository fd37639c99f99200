// A readable account of a key table area: each table with its keys by name
// and what they do, so that a wrong byte is easy to find.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "output/listing_style.h"

namespace zu32 {

// Offsets of tables and sub-tables count from the area's start, those of
// code from the code section's.
std::string DescribeKeyTables(std::span<const uint8_t> area,
                              ListingStyle style = ListingStyle::kRaw);

}  // namespace zu32
