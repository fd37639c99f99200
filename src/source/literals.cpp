/*
 * Decodes chrset and tabset texts into 256-bit sets, compares and searches byte strings, and turns
 * a comparison token into a truth value. BuildCharSet reads one character at a time through
 * DecodeEscape, which hands numeric escapes to NumberParser with a digit limit, and marks each
 * code or range through MarkRange. BuildTabSet reads decimal columns with the same parser, and
 * every bit goes through SetBit, ClearBit or TestBit, which ignore an index beyond the array.
 */
#include "source/literals.h"

#include "source/number_text.h"
#include "source/text.h"
#include "source/token_ids.h"

namespace zu32 {

namespace {

// Escape letters by position from 1; the x at 4 to 7 are fillers that keep
// the control letters at their codes + 1, and the zero byte ends the list.
constexpr std::string_view kEscapeLetters{"dxoxxxxabtnvfr", 15};

struct NumericEscape {
  int radix;
  int digits;
};
// Indexed by escape letter position minus 1: d is decimal with three digits, x hexadecimal with
// two, o octal with three.
constexpr NumericEscape kNumericEscapes[] = {{10, 3}, {16, 2}, {8, 3}};

// Fewer digits than the escape needs give -1; for example, \x4 stops after one of its two digits.
// The cursor still moves past the digits that were read.
int DecodeNumericEscape(const NumericEscape& escape, std::string_view text, size_t& cursor) {
  NumberParser parser;
  parser.set_char_limit(escape.digits);
  int32_t value = parser.Parse(escape.radix, text.substr(cursor));
  cursor += static_cast<size_t>(parser.chars_used());
  return parser.chars_used() < escape.digits ? -1 : value;
}

void MarkRange(int low, int high, bool remove, CharSetBits& set) {
  for (int code = low; code <= high; ++code) {
    if (remove) {
      ClearBit(code, set);
    } else {
      SetBit(code, set);
    }
  }
}

}  // namespace

int DecodeEscape(std::string_view text, size_t& cursor) {
  if (cursor >= text.size()) return -1;
  const char first = text[cursor++];
  if (first != '\\') return static_cast<unsigned char>(first);
  if (cursor >= text.size()) return -1;
  const char letter = text[cursor++];
  // find gives npos for a letter not in the list, and npos + 1 wraps to 0, so position 0 falls
  // through to returning the letter itself.
  const size_t position = kEscapeLetters.find(LowerChar(letter)) + 1;
  if (position >= 1 && position <= 3) {
    return DecodeNumericEscape(kNumericEscapes[position - 1], text, cursor);
  }
  // Letters a to r sit at positions 8 to 14 and give codes 7 to 13; for example, n at position 11
  // gives 10.
  if (position >= 8 && position <= 14) return static_cast<int>(position) - 1;
  // Any other letter, the terminating zero byte included, stands for itself
  // as written (an unknown capital stays a capital).
  return static_cast<unsigned char>(letter);
}

bool BuildCharSet(std::string_view text, CharSetBits& set) {
  set.fill(0);
  size_t cursor = 0;
  const bool remove = !text.empty() && text[0] == '~';
  if (remove) {
    set.fill(0xFF);
    cursor = 1;
  }
  while (cursor < text.size()) {
    const int low = DecodeEscape(text, cursor);
    int high = low;
    // A dash makes a range only when a character follows it, so the trailing dash in "a-" stands
    // for itself.
    if (cursor + 1 < text.size() && text[cursor] == '-') {
      ++cursor;
      high = DecodeEscape(text, cursor);
    }
    // A decimal escape can exceed 255, as \d300 does, and fails here in the same way as a reversed
    // range such as z-a.
    if (low < 0 || high < 0 || high < low || low > 255 || high > 255) return false;
    MarkRange(low, high, remove, set);
  }
  return true;
}

bool BuildTabSet(std::string_view text, CharSetBits& set) {
  set.fill(0);
  size_t cursor = 0;
  // Columns are decimal numbers separated by spaces, each from 1 to 255. Text that yields no
  // digits parses as 0 and fails; "8 16" sets bits 8 and 16.
  while (cursor < text.size()) {
    if (text[cursor] == ' ') {
      ++cursor;
      continue;
    }
    NumberParser parser;
    const int32_t column = parser.Parse(10, text.substr(cursor));
    if (column < 1 || column > 255) return false;
    SetBit(column, set);
    cursor += static_cast<size_t>(parser.chars_used());
  }
  return true;
}

int CompareBytes(std::string_view a, std::string_view b) {
  const size_t common = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < common; ++i) {
    const int ca = static_cast<unsigned char>(a[i]);
    const int cb = static_cast<unsigned char>(b[i]);
    // Comparing "ab" with "ac" gives 'c' - 'b' = 1, so b is the greater.
    if (ca != cb) return cb - ca;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? 1 : -1;
}

int CompareBytesIgnoringCase(std::string_view a, std::string_view b) {
  return CompareTextIgnoringCase(a, b);
}

size_t FindByte(std::string_view block, uint8_t byte) {
  const size_t at = block.find(static_cast<char>(byte));
  return at == std::string_view::npos ? 0 : at + 1;
}

// An empty pattern is found at once, at position 1.
size_t FindBytes(std::string_view block, std::string_view pattern) {
  const size_t at = block.find(pattern);
  return at == std::string_view::npos ? 0 : at + 1;
}

void SetBit(int n, std::span<uint8_t> set) {
  // For example, n = 10 sets bit 2 of byte 1.
  if (n < 0 || static_cast<size_t>(n / 8) >= set.size()) return;
  set[static_cast<size_t>(n / 8)] |= static_cast<uint8_t>(1u << (n % 8));
}

void ClearBit(int n, std::span<uint8_t> set) {
  if (n < 0 || static_cast<size_t>(n / 8) >= set.size()) return;
  set[static_cast<size_t>(n / 8)] &= static_cast<uint8_t>(~(1u << (n % 8)));
}

bool TestBit(int n, std::span<const uint8_t> set) {
  if (n < 0 || static_cast<size_t>(n / 8) >= set.size()) return false;
  return (set[static_cast<size_t>(n / 8)] >> (n % 8)) & 1u;
}

std::optional<bool> ComparisonHolds(int compare_sign, int operator_id) {
  switch (operator_id) {
    case kTokGreater:
      return compare_sign > 0;
    case kTokGreaterEqual:
      return compare_sign >= 0;
    case kTokLessEqual:
      return compare_sign <= 0;
    case kTokLess:
      return compare_sign < 0;
    case kTokNotEqual:
      return compare_sign != 0;
    case kTokEqualEqual:
      return compare_sign == 0;
    default:
      return std::nullopt;
  }
}

}  // namespace zu32
