// A readable account of a key table area: each table with its keys by name
// and what they do, so that a wrong byte is easy to find.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zu32 {

std::string DescribeKeyTables(std::span<const uint8_t> area);

}  // namespace zu32
