/*
 * Tests number parsing and formatting in 32-bit arithmetic. NumberParser::Parse reads an optional
 * run of blanks, a sign and digits in a given radix, where radix 0 picks the radix from a 0x
 * prefix or an h or b suffix. chars_used reports how far the text was read. A character limit set
 * before a call bounds that one call only. NumberToText and ShortToText write values back as text,
 * with 16-bit input sign-extended for the short form.
 */
#include "source/number_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace zu32 {
namespace {

struct ParseCase {
  int radix;
  const char* text;
  int32_t value;
  // Counts every character consumed, leading blanks and sign included.
  int chars_used;
};

void PrintTo(const ParseCase& c, std::ostream* os) {
  *os << "radix " << c.radix << " \"" << c.text << "\"";
}

class ParseNumberTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseNumberTest, GivesValueAndCharsUsed) {
  const ParseCase& c = GetParam();
  NumberParser parser;
  EXPECT_EQ(parser.Parse(c.radix, c.text), c.value);
  EXPECT_EQ(parser.chars_used(), c.chars_used);
}

INSTANTIATE_TEST_SUITE_P(AutomaticRadix, ParseNumberTest,
                         testing::Values(ParseCase{0, "123", 123, 3}, ParseCase{0, "0x1F", 31, 4},
                                         ParseCase{0, "0X1f", 31, 4}, ParseCase{0, "1Fh", 31, 3},
                                         ParseCase{0, "1FH", 31, 3}, ParseCase{0, "101b", 5, 4},
                                         ParseCase{0, "101B", 5, 4}, ParseCase{0, "0x", 0, 2},
                                         ParseCase{0, "12abc", 12, 2}, ParseCase{0, "0b", 0, 2},
                                         ParseCase{0, "b", 0, 0}, ParseCase{0, "h", 0, 0},
                                         ParseCase{0, "7", 7, 1}, ParseCase{0, "", 0, 0},
                                         ParseCase{0, "12b", 1, 2},
                                         ParseCase{0, "0x1Fh", 0x1f, 4}));

INSTANTIATE_TEST_SUITE_P(BareDecimalDigits, ParseNumberTest,
                         testing::Values(ParseCase{10, "0042", 42, 4}, ParseCase{0, "0", 0, 1},
                                         ParseCase{10, "", 0, 0},
                                         ParseCase{10, "4294967297", 1, 10},
                                         ParseCase{0, "99999999999", 1215752191, 11}));

INSTANTIATE_TEST_SUITE_P(BlanksAndSigns, ParseNumberTest,
                         testing::Values(ParseCase{0, "  12", 12, 4}, ParseCase{0, "\t12", 12, 3},
                                         ParseCase{0, "-12", -12, 3}, ParseCase{0, "+12", 12, 3},
                                         ParseCase{0, " -0x10", -16, 6}, ParseCase{0, "-", 0, 1},
                                         ParseCase{0, "- 5", 0, 1}, ParseCase{10, "   ", 0, 3}));

INSTANTIATE_TEST_SUITE_P(ExplicitRadix, ParseNumberTest,
                         testing::Values(ParseCase{16, "ff", 255, 2}, ParseCase{16, "0x1F", 0, 1},
                                         ParseCase{10, "1Fh", 1, 1}, ParseCase{10, "101b", 101, 3},
                                         ParseCase{8, "777", 511, 3}, ParseCase{8, "18", 1, 1},
                                         ParseCase{2, "1012", 5, 3}, ParseCase{36, "z", 35, 1},
                                         ParseCase{36, "Zz", 35 * 36 + 35, 2},
                                         ParseCase{1, "19", 19, 2}, ParseCase{37, "19z", 19, 2},
                                         ParseCase{-4, "42", 42, 2}));

INSTANTIATE_TEST_SUITE_P(
    WrapsAt32Bits, ParseNumberTest,
    testing::Values(ParseCase{0, "2147483647", std::numeric_limits<int32_t>::max(), 10},
                    ParseCase{0, "2147483648", std::numeric_limits<int32_t>::min(), 10},
                    ParseCase{0, "-2147483648", std::numeric_limits<int32_t>::min(), 11},
                    ParseCase{0, "4294967295", -1, 10}, ParseCase{0, "4294967296", 0, 10},
                    ParseCase{0, "4294967301", 5, 10}, ParseCase{0, "0x100000001", 1, 11},
                    ParseCase{0, "-4294967295", 1, 11}));

struct LimitCase {
  int limit;
  int radix;
  const char* text;
  int32_t value;
  int chars_used;
};

void PrintTo(const LimitCase& c, std::ostream* os) {
  *os << "limit " << c.limit << " radix " << c.radix << " \"" << c.text << "\"";
}

class NumberCharLimitTest : public testing::TestWithParam<LimitCase> {};

TEST_P(NumberCharLimitTest, StopsAtTheLimit) {
  const LimitCase& c = GetParam();
  NumberParser parser;
  parser.set_char_limit(c.limit);
  EXPECT_EQ(parser.Parse(c.radix, c.text), c.value);
  EXPECT_EQ(parser.chars_used(), c.chars_used);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, NumberCharLimitTest,
    testing::Values(LimitCase{3, 10, "12345", 123, 3}, LimitCase{2, 16, "414", 0x41, 2},
                    LimitCase{3, 8, "1017", 65, 3}, LimitCase{3, 10, "12", 12, 2},
                    LimitCase{2, 10, "   5", 0, 2}, LimitCase{2, 10, " 56", 5, 2},
                    LimitCase{3, 10, "-123", -12, 3}, LimitCase{3, 10, "x", 0, 0},
                    LimitCase{0, 10, "12345", 12345, 5}));

TEST(NumberParserTest, LimitHoldsForOneParseOnly) {
  NumberParser parser;
  parser.set_char_limit(2);
  EXPECT_EQ(parser.Parse(10, "12345"), 12);
  // The previous call used up the limit of 2, so this parse reads all five digits.
  EXPECT_EQ(parser.Parse(10, "12345"), 12345);
  EXPECT_EQ(parser.chars_used(), 5);
}

struct TextCase {
  int radix;
  int32_t value;
  const char* text;
};

void PrintTo(const TextCase& c, std::ostream* os) {
  *os << "radix " << c.radix << " value " << c.value;
}

class NumberToTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(NumberToTextTest, Writes32Bits) {
  const TextCase& c = GetParam();
  EXPECT_EQ(NumberToText(c.radix, c.value), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Radixes, NumberToTextTest,
    testing::Values(TextCase{10, 0, "0"}, TextCase{10, 123, "123"}, TextCase{10, -5, "-5"},
                    TextCase{10, std::numeric_limits<int32_t>::min(), "-2147483648"},
                    TextCase{10, std::numeric_limits<int32_t>::max(), "2147483647"},
                    TextCase{16, 255, "ff"}, TextCase{16, -1, "ffffffff"},
                    TextCase{16, 0xABCDEF, "abcdef"}, TextCase{2, 5, "101"}, TextCase{2, 0, "0"},
                    TextCase{8, -1, "37777777777"}, TextCase{36, 35, "z"}, TextCase{36, 36, "10"}));

class ShortToTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(ShortToTextTest, WritesLow16BitsSigned) {
  const TextCase& c = GetParam();
  EXPECT_EQ(ShortToText(c.radix, c.value), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Radixes, ShortToTextTest,
    testing::Values(TextCase{10, 0x18000, "-32768"}, TextCase{10, 65535, "-1"},
                    TextCase{10, 0x7fff, "32767"}, TextCase{10, 0x12345, "9029"},
                    TextCase{16, 0x12345, "2345"}, TextCase{16, 0x8000, "ffff8000"},
                    TextCase{16, 0xffff, "ffffffff"}, TextCase{10, -70000, "-4464"}));

}  // namespace
}  // namespace zu32
