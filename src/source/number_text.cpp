/*
 * Converts between text and 32-bit numbers. NumberParser::Parse takes a fast path for text made
 * only of decimal digits and hands everything else to ParseInGeneral. ParseInGeneral also reads
 * blanks, a sign, an 0x prefix or a b/h suffix, and stops at a character limit. chars_used tells
 * the caller how much of the text formed the number. NumberToText and ShortToText go the other
 * way.
 */
#include "source/number_text.h"

namespace zu32 {

namespace {

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  // 99 exceeds every radix up to 36, so any character that is not a digit ends the digit loop.
  return 99;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

}  // namespace

int32_t NumberParser::Parse(int radix, std::string_view text) {
  // Most numbers are bare decimal digits: no blank, sign, prefix, suffix or
  // limit to look for.
  if (char_limit_ == 0 && (radix == 0 || radix == 10)) {
    uint32_t value = 0;
    size_t pos = 0;
    // Digits accumulate in unsigned 32 bits, so longer numbers wrap modulo 2^32.
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      value = value * 10u + static_cast<uint32_t>(text[pos] - '0');
      ++pos;
    }
    if (pos == text.size()) {
      chars_used_ = static_cast<int>(pos);
      return static_cast<int32_t>(value);
    }
  }
  return ParseInGeneral(radix, text);
}

int32_t NumberParser::ParseInGeneral(int radix, std::string_view text) {
  const int limit = char_limit_;
  // The limit serves this one parse only; the next parse starts unlimited unless the limit is set
  // again.
  char_limit_ = 0;
  chars_used_ = 0;
  size_t pos = 0;
  auto at_limit = [&] { return limit != 0 && chars_used_ >= limit; };

  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) {
    ++pos;
    ++chars_used_;
    if (at_limit()) return 0;
  }
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
    ++chars_used_;
  }
  if (radix == 0 && text.size() - pos >= 2) {
    if (text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
      radix = 16;
      pos += 2;
      chars_used_ += 2;
    } else {
      // The suffix is counted in advance; it ends the digits by not being one.
      char suffix = LowerAscii(text.back());
      // Take "1Fh": h counts 1 in advance, then 1 and F count 2 more, and h, worth 17, ends the
      // digits. The result is 31 with 3 characters used, the whole text.
      if (suffix == 'b') {
        radix = 2;
        ++chars_used_;
      } else if (suffix == 'h') {
        radix = 16;
        ++chars_used_;
      }
    }
  }
  if (radix < 2 || radix > 36) radix = 10;

  uint32_t value = 0;
  while (pos < text.size()) {
    int digit = DigitValue(text[pos]);
    if (digit >= radix) break;
    value = value * static_cast<uint32_t>(radix) + static_cast<uint32_t>(digit);
    ++pos;
    ++chars_used_;
    if (at_limit()) break;
  }
  // Negation is unsigned: 5 becomes 2^32 - 5, which reads back as -5 once cast.
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

std::string NumberToText(int radix, int32_t value) {
  if (radix < 2 || radix > 36) radix = 10;
  // Only decimal shows a sign; other radices print the 32-bit pattern, so -1 in radix 16 is
  // ffffffff.
  bool negative = radix == 10 && value < 0;
  uint32_t magnitude = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  char digits[40];
  int count = 0;
  do {
    uint32_t digit = magnitude % static_cast<uint32_t>(radix);
    digits[count++] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
    magnitude /= static_cast<uint32_t>(radix);
  } while (magnitude != 0);
  std::string text;
  if (negative) text.push_back('-');
  while (count > 0) text.push_back(digits[--count]);
  return text;
}

std::string ShortToText(int radix, int32_t value) {
  // Keeps the low 16 bits as a signed short: 70000 gives 4464, and 65535 gives -1.
  return NumberToText(radix, static_cast<int16_t>(static_cast<uint16_t>(value)));
}

}  // namespace zu32
