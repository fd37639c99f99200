// Conversions between numbers and their text, shared by the lexer, the
// directives, the message formatter and the listings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zu32 {

// Reads a number from `text`. Radix 0 means automatic: a "0x" prefix gives 16,
// a final "b" gives 2 and a final "h" gives 16, anything else 10. Leading
// blanks and a sign are accepted; arithmetic wraps at 32 bits.
class NumberParser {
 public:
  int32_t Parse(int radix, std::string_view text);

  // Characters the last Parse consumed, prefix and suffix included.
  int chars_used() const { return chars_used_; }
  // Makes the next Parse stop after `limit` characters (0: no limit).
  void set_char_limit(int limit) { char_limit_ = limit; }

 private:
  int32_t ParseInGeneral(int radix, std::string_view text);

  int chars_used_ = 0;
  int char_limit_ = 0;
};

// Negative values get a "-" only in radix 10; digits above 9 are lower case.
std::string NumberToText(int radix, int32_t value);
// NumberToText of the low 16 bits taken as a signed number.
std::string ShortToText(int radix, int32_t value);

}  // namespace zu32
