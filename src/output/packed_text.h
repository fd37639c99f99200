// The nibble-coded form in which the compiled file carries lines of text:
// a line count, the fourteen most frequent bytes, then each line as its
// length and its bytes, with runs of equal bytes folded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zu32 {

struct PackedText {
  std::vector<uint8_t> bytes;  // empty when there are no lines
  size_t longest_line = 0;
};

// Lines longer than kPackedLineMax bytes cannot be coded; the caller cuts them.
inline constexpr size_t kPackedLineMax = 255;
inline constexpr size_t kFrequentByteCount = 14;

PackedText PackTextLines(std::span<const std::string> lines);

}  // namespace zu32
