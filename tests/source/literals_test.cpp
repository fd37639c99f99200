/*
 * Tests the byte-level helpers for literals: escape decoding, character and tab sets, byte
 * comparison and search, bit access, and the folding of comparison operators. DecodeEscape
 * advances a caller-owned cursor, so repeated calls walk a text one character at a time.
 * BuildCharSet and BuildTabSet fill a CharSetBits array through SetBit. Each set test starts from
 * a junk-filled array to show the whole set is rewritten, including when the builder fails. The
 * CompareBytes sign convention feeds ComparisonHolds when two constant texts are compared.
 */
#include "source/literals.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "source/token_ids.h"

namespace zu32 {
namespace {

// One decoding step: the input, the expected code (-1 on a malformed escape) and where the cursor
// must stand afterwards.
struct EscapeCase {
  std::string text;
  int code;
  size_t cursor_after;
};

// Shows control and high bytes as hex so that test names stay printable.
void PrintText(const std::string& text, std::ostream* os) {
  static constexpr char kHex[] = "0123456789abcdef";
  *os << '"';
  for (unsigned char c : text) {
    // Bytes below 0x20 or from 0x7f upward print as two hex digits in angle brackets, e.g. a tab
    // as <09>.
    if (c < 0x20 || c >= 0x7f) {
      *os << "<" << kHex[c >> 4] << kHex[c & 15] << ">";
    } else {
      *os << c;
    }
  }
  *os << '"';
}

void PrintTo(const EscapeCase& c, std::ostream* os) { PrintText(c.text, os); }

class DecodeEscapeTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(DecodeEscapeTest, DecodesOneCharacter) {
  const EscapeCase& c = GetParam();
  size_t cursor = 0;
  EXPECT_EQ(DecodeEscape(c.text, cursor), c.code);
  EXPECT_EQ(cursor, c.cursor_after);
}

INSTANTIATE_TEST_SUITE_P(
    Escapes, DecodeEscapeTest,
    testing::Values(EscapeCase{"a", 'a', 1}, EscapeCase{"\xe9x", 0xe9, 1}, EscapeCase{"\\t", 9, 2},
                    EscapeCase{"\\T", 9, 2}, EscapeCase{"\\a", 7, 2}, EscapeCase{"\\b", 8, 2},
                    EscapeCase{"\\n", 10, 2}, EscapeCase{"\\v", 11, 2}, EscapeCase{"\\f", 12, 2},
                    EscapeCase{"\\r", 13, 2}, EscapeCase{"\\d065", 65, 5},
                    EscapeCase{"\\D0651", 65, 5}, EscapeCase{"\\x41", 65, 4},
                    EscapeCase{"\\X4a", 74, 4}, EscapeCase{"\\o101", 65, 5},
                    EscapeCase{"\\d999", 999, 5}, EscapeCase{"\\x4", -1, 3},
                    EscapeCase{"\\x4g", -1, 3}, EscapeCase{"\\d65", -1, 4},
                    EscapeCase{"\\o8", -1, 2}, EscapeCase{"\\q", 'q', 2}, EscapeCase{"\\Q", 'Q', 2},
                    EscapeCase{"\\\\", '\\', 2}, EscapeCase{"\\-", '-', 2}, EscapeCase{"\\", -1, 1},
                    EscapeCase{std::string("\\\0", 2), 0, 2}));

TEST(DecodeEscapeTest, WalksATextCharacterByCharacter) {
  const std::string text = "x\\x41\\\\y";
  size_t cursor = 0;
  std::vector<int> codes;
  while (cursor < text.size()) codes.push_back(DecodeEscape(text, cursor));
  EXPECT_EQ(codes, (std::vector<int>{'x', 'A', '\\', 'y'}));
}

std::vector<int> Members(const CharSetBits& set) {
  std::vector<int> members;
  for (int n = 0; n < 256; ++n) {
    if (TestBit(n, set)) members.push_back(n);
  }
  return members;
}

std::vector<int> Range(int low, int high) {
  std::vector<int> codes;
  for (int n = low; n <= high; ++n) codes.push_back(n);
  return codes;
}

std::vector<int> AllBut(int low, int high) {
  std::vector<int> codes = Range(0, low - 1);
  for (int n = high + 1; n < 256; ++n) codes.push_back(n);
  return codes;
}

struct SetCase {
  std::string text;
  bool valid;
  std::vector<int> members;
};

void PrintTo(const SetCase& c, std::ostream* os) { PrintText(c.text, os); }

class CharSetTest : public testing::TestWithParam<SetCase> {};

TEST_P(CharSetTest, BuildsTheSet) {
  const SetCase& c = GetParam();
  CharSetBits set;
  // The junk fill shows that the builder overwrites all 256 bits before adding members.
  set.fill(0x5A);
  EXPECT_EQ(BuildCharSet(c.text, set), c.valid);
  EXPECT_EQ(Members(set), c.members);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CharSetTest,
    testing::Values(SetCase{"", true, {}}, SetCase{"a-z", true, Range('a', 'z')},
                    SetCase{"~0-9", true, AllBut('0', '9')}, SetCase{"a-", true, {'-', 'a'}},
                    SetCase{"-a", true, {'-', 'a'}}, SetCase{"~", true, Range(0, 255)},
                    SetCase{"ab-dz", true, {'a', 'b', 'c', 'd', 'z'}}, SetCase{"a-a", true, {'a'}},
                    SetCase{"\\x00-\\xff", true, Range(0, 255)},
                    SetCase{"\\t\\--/", true, {9, '-', '.', '/'}}, SetCase{"z-a", false, {}},
                    SetCase{"ab\\x4", false, {'a', 'b'}}, SetCase{"xy\\d256", false, {'x', 'y'}},
                    SetCase{"a-\\d300", false, {}}, SetCase{"~a\\", false, AllBut('a', 'a')},
                    SetCase{"q\\d-12", false, {'q'}}));

class TabSetTest : public testing::TestWithParam<SetCase> {};

TEST_P(TabSetTest, BuildsTheSet) {
  const SetCase& c = GetParam();
  CharSetBits set;
  set.fill(0x5A);
  EXPECT_EQ(BuildTabSet(c.text, set), c.valid);
  EXPECT_EQ(Members(set), c.members);
}

// The tab set takes blank-separated decimals from 1 to 255 with an optional '+'; parsing stops at
// the first bad entry and keeps the stops read before it.
INSTANTIATE_TEST_SUITE_P(Texts, TabSetTest,
                         testing::Values(SetCase{"", true, {}}, SetCase{"   ", true, {}},
                                         SetCase{"8 16 24", true, {8, 16, 24}},
                                         SetCase{" 1  255 ", true, {1, 255}},
                                         SetCase{"+4", true, {4}}, SetCase{"0", false, {}},
                                         SetCase{"300", false, {}}, SetCase{"8,16", false, {8}},
                                         SetCase{"8 x 16", false, {8}}, SetCase{"5 -5", false, {5}},
                                         SetCase{"256", false, {}}));

// The sign describes the second argument against the first, e.g. "abd" after "abc" gives a
// positive result; a longer text with an equal prefix counts as greater.
TEST(CompareBytesTest, SignTellsHowSecondComparesWithFirst) {
  EXPECT_GT(CompareBytes("abc", "abd"), 0);
  EXPECT_LT(CompareBytes("abd", "abc"), 0);
  EXPECT_EQ(CompareBytes("abc", "abc"), 0);
  EXPECT_EQ(CompareBytes("", ""), 0);
  EXPECT_GT(CompareBytes("ab", "abc"), 0);
  EXPECT_LT(CompareBytes("abc", "ab"), 0);
  EXPECT_GT(CompareBytes("a", "\xe9"), 0);  // bytes compare unsigned
  // Unfolded, 'A' sorts before 'a', so the second text "ABC" is less.
  EXPECT_LT(CompareBytes("abc", "ABC"), 0);
  EXPECT_EQ(CompareBytes(std::string("a\0b", 3), std::string("a\0b", 3)), 0);
  EXPECT_GT(CompareBytes(std::string("a\0b", 3), std::string("a\0c", 3)), 0);
}

TEST(CompareBytesTest, IgnoringCaseFoldsOnlyLetters) {
  EXPECT_EQ(CompareBytesIgnoringCase("Hello", "hELLO"), 0);
  EXPECT_GT(CompareBytesIgnoringCase("abc", "ABD"), 0);
  EXPECT_GT(CompareBytesIgnoringCase("AB", "abc"), 0);
  // Only ASCII letters fold, so 0xe9 and 0xc9 stay different.
  EXPECT_NE(CompareBytesIgnoringCase("\xe9", "\xc9"), 0);
  // '[' lies between the capitals and the small letters; folding to upper
  // case puts it after every letter.
  EXPECT_LT(CompareBytesIgnoringCase("[", "a"), 0);
}

// Positions are one-based and 0 means not found, so a match at the first byte returns 1.
TEST(FindBytesTest, PositionsCountFromOne) {
  EXPECT_EQ(FindByte("abcabc", 'c'), 3u);
  EXPECT_EQ(FindByte("abc", 'a'), 1u);
  EXPECT_EQ(FindByte("abc", 'x'), 0u);
  EXPECT_EQ(FindByte("", 'x'), 0u);
  EXPECT_EQ(FindByte(std::string("a\0b", 3), 0), 2u);
  EXPECT_EQ(FindByte("a\xe9", 0xe9), 2u);
  EXPECT_EQ(FindBytes("xxabcabc", "abc"), 3u);
  EXPECT_EQ(FindBytes("abc", "abc"), 1u);
  EXPECT_EQ(FindBytes("ab", "abc"), 0u);
  // The search may start inside an earlier partial match: "ba" is found at 2 in "abab".
  EXPECT_EQ(FindBytes("abab", "ba"), 2u);
  EXPECT_EQ(FindBytes("aab", "ac"), 0u);
  EXPECT_EQ(FindBytes(std::string("\0\0\x01", 3), std::string("\0\x01", 2)), 2u);
}

// Bit n lives in byte n / 8 at bit n % 8, e.g. 9 sets 0x02 in byte 1 and 255 sets 0x80 in byte 31.
TEST(BitTest, LeastSignificantBitFirst) {
  CharSetBits set{};
  SetBit(0, set);
  SetBit(9, set);
  SetBit(255, set);
  EXPECT_EQ(set[0], 0x01);
  EXPECT_EQ(set[1], 0x02);
  EXPECT_EQ(set[31], 0x80);
  ClearBit(9, set);
  EXPECT_EQ(set[1], 0x00);
  EXPECT_TRUE(TestBit(255, set));
  EXPECT_FALSE(TestBit(9, set));
}

// Indexes outside 0 to 255 leave the array untouched and test false.
TEST(BitTest, BitsBeyondTheArrayAreIgnored) {
  CharSetBits set{};
  SetBit(256, set);
  SetBit(-1, set);
  EXPECT_EQ(set, CharSetBits{});
  set.fill(0xFF);
  ClearBit(256, set);
  EXPECT_EQ(Members(set), Range(0, 255));
  EXPECT_FALSE(TestBit(256, set));
}

struct ComparisonCase {
  int sign;
  int operator_id;
  // Empty when the id is not a comparison operator.
  std::optional<bool> holds;
};

void PrintTo(const ComparisonCase& c, std::ostream* os) {
  *os << "sign " << c.sign << " operator " << c.operator_id;
}

class ComparisonHoldsTest : public testing::TestWithParam<ComparisonCase> {};

TEST_P(ComparisonHoldsTest, FoldsByOperator) {
  const ComparisonCase& c = GetParam();
  EXPECT_EQ(ComparisonHolds(c.sign, c.operator_id), c.holds);
}

INSTANTIATE_TEST_SUITE_P(Operators, ComparisonHoldsTest,
                         testing::Values(ComparisonCase{1, 13, true}, ComparisonCase{0, 13, false},
                                         ComparisonCase{-1, 13, false}, ComparisonCase{1, 14, true},
                                         ComparisonCase{0, 14, true}, ComparisonCase{-1, 14, false},
                                         ComparisonCase{1, 15, false}, ComparisonCase{0, 15, true},
                                         ComparisonCase{-1, 15, true}, ComparisonCase{1, 16, false},
                                         ComparisonCase{0, 16, false}, ComparisonCase{-1, 16, true},
                                         ComparisonCase{1, 17, true}, ComparisonCase{0, 17, false},
                                         ComparisonCase{-7, 17, true}, ComparisonCase{5, 18, false},
                                         ComparisonCase{0, 18, true}, ComparisonCase{-1, 18, false},
                                         ComparisonCase{0, 12, std::nullopt},
                                         ComparisonCase{0, 19, std::nullopt},
                                         ComparisonCase{0, 25, std::nullopt},
                                         ComparisonCase{0, 0, std::nullopt}));

// The comparison of two constant strings: the sign of left against right
// comes from CompareBytes (right, left).
TEST(ComparisonHoldsTest, ConstantTextsFold) {
  // Left "abc" against right "abd": CompareBytes("abd", "abc") is negative, and a negative sign
  // satisfies kTokLess.
  EXPECT_EQ(ComparisonHolds(CompareBytes("abd", "abc"), kTokLess), true);
  EXPECT_EQ(ComparisonHolds(CompareBytes("abc", "ab"), kTokLess), true);
  EXPECT_EQ(ComparisonHolds(CompareBytes("abc", "abc"), kTokEqualEqual), true);
  EXPECT_EQ(ComparisonHolds(CompareBytes("abc", "abd"), kTokGreater), true);
}

}  // namespace
}  // namespace zu32
