// A readable account of a configuration image: its header fields and every
// setting by the names of its variables, with the factory value beside a
// changed one. Used by the disassembler tool.
#pragma once

#include <string>

#include "config/config_area.h"
#include "output/listing_style.h"

namespace zu32 {

std::string DescribeConfigArea(const ConfigArea& area, ListingStyle style = ListingStyle::kRaw);

}  // namespace zu32
