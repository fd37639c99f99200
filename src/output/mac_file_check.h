// Whether bytes are a file zu32dis can describe, and if not, why.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zu32 {

// Empty for a compiled macro file whose header and sections fit, a file
// that begins with the configuration image, or a debugger information
// file; otherwise the reason, one line without a line end.
std::string MacFileFault(std::span<const uint8_t> file);

}  // namespace zu32
