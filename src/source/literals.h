// The parts of chrset/tabset, constant-string comparison and byte-string
// handling that need no expression compiler.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace zu32 {

// Bit n (byte n / 8, least significant bit first) stands for character or
// column n.
inline constexpr int kSetBytes = 32;
using CharSetBits = std::array<uint8_t, kSetBytes>;

// Reads one character of a chrset text at `cursor` and moves past it,
// escape included. Returns the code, or -1 for a broken escape.
int DecodeEscape(std::string_view text, size_t& cursor);

// Both fill `set` from the text. On a malformed text they return false and
// keep the bits set before the fault, which is what gets compiled.
bool BuildCharSet(std::string_view text, CharSetBits& set);
bool BuildTabSet(std::string_view text, CharSetBits& set);

// The sign tells how b compares with a (positive when b is greater): unsigned
// bytes, and on an equal common part the shorter text is the smaller.
int CompareBytes(std::string_view a, std::string_view b);
int CompareBytesIgnoringCase(std::string_view a, std::string_view b);

// 1-based position of the first occurrence, 0 when absent.
size_t FindByte(std::string_view block, uint8_t byte);
size_t FindBytes(std::string_view block, std::string_view pattern);

// A bit beyond the array is ignored.
void SetBit(int n, std::span<uint8_t> set);
void ClearBit(int n, std::span<uint8_t> set);
bool TestBit(int n, std::span<const uint8_t> set);

// Whether "left op right" holds, given the sign of the left text compared with
// the right one; empty when the token id is no comparison operator.
std::optional<bool> ComparisonHolds(int compare_sign, int operator_id);

}  // namespace zu32
