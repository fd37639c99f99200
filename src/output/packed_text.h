// The nibble-coded form in which the compiled file carries lines of text:
// a line count, the fourteen most frequent bytes, then each line as its
// length and its bytes, with runs of equal bytes folded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zu32 {

struct PackedTextBlock {
  std::vector<uint8_t> bytes;  // empty when there are no lines
  size_t longest_line = 0;
};

// Lines longer than kPackedLineMax bytes cannot be coded; the caller cuts them.
inline constexpr size_t kPackedLineMax = 255;
inline constexpr size_t kFrequentByteCount = 14;

// The one packer of the compiled file's `$` lines and of help and data
// definitions.
PackedTextBlock PackTextLines(std::span<const std::string> lines);

struct UnpackedText {
  std::vector<std::string> lines;
  size_t size = 0;  // bytes the block took
};

// Reads a block back (for listings and tests); none when the bytes end
// inside it.
std::optional<UnpackedText> UnpackTextLines(std::span<const uint8_t> block);

}  // namespace zu32
