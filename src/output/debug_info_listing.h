// A readable account of the macro debugger information after the code of a
// compiled file: the source files, the procedures, the variables and which
// line each piece of code comes from.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zu32 {

// `bytes` begins with the 50-byte header of the debugger information.
std::string DescribeDebugInfo(std::span<const uint8_t> bytes);

// Whether `bytes` begin with that header.
bool IsDebugInfo(std::span<const uint8_t> bytes);

}  // namespace zu32
