/*
 * Checks the case-insensitive name primitives against one another and against byte-by-byte
 * reference results: the single-byte fold, the two equality tests, the Bernstein-style hash, the
 * bit spreader and the packed NameKey. The word-wide fold is compared with UpperByte for every
 * byte value in every lane. Keys are checked over every name length up to 40, so a fast path that
 * disagrees with the byte rule fails here.
 */
#include "symbols/name_hash.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "source/text.h"

namespace zu32 {
namespace {

TEST(NameHashTest, UpperBytesFoldOnlyTheLowerCaseLetters) {
  for (int c = 0; c < 256; ++c) {
    // Only a-z move, down by 32 to A-Z; every other value, including 128 to 255, must come back
    // unchanged.
    const int expected = (c >= 'a' && c <= 'z') ? c - 32 : c;
    EXPECT_EQ(UpperByte(static_cast<char>(c)), expected) << c;
  }
}

struct NamePair {
  std::string_view a;
  std::string_view b;
  bool equal;
};

class NameEqualityTest : public testing::TestWithParam<NamePair> {};

TEST_P(NameEqualityTest, AgreesWithTheCaseInsensitiveCompare) {
  const NamePair& c = GetParam();
  EXPECT_EQ(EqualNamesIgnoringCase(c.a, c.b), c.equal);
  EXPECT_EQ(EqualIgnoringCase(c.a, c.b), c.equal);
  // Equal names must land in the same place.
  if (c.equal) {
    EXPECT_EQ(HashNameIgnoringCase(c.a), HashNameIgnoringCase(c.b));
  }
  // Key equality must match name equality in both directions, unlike the hash, which may collide
  // for different names.
  EXPECT_EQ(MakeNameKey(c.a) == MakeNameKey(c.b), c.equal);
}

// Apart from the length cases, each unequal pair differs only in the 0x20 bit at a byte that is
// not a letter, so folding by that bit alone would fail them.
INSTANTIATE_TEST_SUITE_P(Cases, NameEqualityTest,
                         testing::Values(NamePair{"", "", true}, NamePair{"abc", "ABC", true},
                                         NamePair{"MaxInt", "mAXiNT", true},
                                         NamePair{"a_1", "A_1", true}, NamePair{"abc", "ab", false},
                                         NamePair{"ab", "abc", false}, NamePair{"[", "{", false},
                                         NamePair{"@", "`", false}, NamePair{"_", "\x7f", false},
                                         NamePair{"\xc9", "\xe9", false},
                                         NamePair{"\xe9", "\xe9", true}, NamePair{"a", "", false}));

TEST(NameHashTest, IsTheBernsteinHashOfTheUpperCasedBytes) {
  EXPECT_EQ(HashNameIgnoringCase(""), 5381u);
  EXPECT_EQ(HashNameIgnoringCase("a"), 5381u * 33 + 'A');
  EXPECT_EQ(HashNameIgnoringCase("hello"), HashNameIgnoringCase("HELLO"));
  // The byte 0xe9 adds as 233, so bytes from 128 enter unsigned and unfolded.
  EXPECT_EQ(HashNameIgnoringCase("\xe9"), 5381u * 33 + 0xe9);
  static_assert(HashNameIgnoringCase("Ab") == (5381u * 33 + 'A') * 33 + 'B');
}

TEST(NameHashTest, SpreadHashKeepsTheTopBits) {
  EXPECT_EQ(SpreadHash(0, 4), 0u);
  // With hash 1 the product is the multiplier itself, so keeping 4 top bits is a shift by 28 and
  // keeping 11 is a shift by 21.
  EXPECT_EQ(SpreadHash(1, 4), 0x9E3779B9u >> 28);
  EXPECT_EQ(SpreadHash(1, 11), 0x9E3779B9u >> 21);
  for (uint32_t hash : {1u, 77u, 5381u, 0xFFFFFFFFu}) EXPECT_LT(SpreadHash(hash, 5), 32u);
}

TEST(NameKeyTest, WordsFoldLikeSingleBytes) {
  for (int c = 0; c < 256; ++c) {
    for (int position = 0; position < 8; ++position) {
      // The neighbours probe carries: 0xFF and a lower-case letter.
      const uint64_t word = 0x7AFF617AFF617AFFu;
      const uint64_t mask = uint64_t{0xFF} << (8 * position);
      // Byte c replaces one lane of the probe word; the expected word then folds each of the eight
      // lanes on its own.
      const uint64_t with_c = (word & ~mask) | uint64_t(c) << (8 * position);
      uint64_t expected = 0;
      for (int k = 0; k < 8; ++k) {
        const char byte = static_cast<char>(with_c >> (8 * k));
        expected |= uint64_t{UpperByte(byte)} << (8 * k);
      }
      EXPECT_EQ(UpperBytesOfWord(with_c), expected) << c << " at " << position;
    }
  }
}

// Every length around the edges of the packed pieces: a name equals itself
// in the other letter case, and differs from it with any one byte changed.
TEST(NameKeyTest, ShortNamesAreEqualExactlyWhenTheirKeysAre) {
  const std::string letters = "qwErtYuioPasDfghjklZxcvbnmQWErtyuiopasdfghjklzxcvbnm";
  for (size_t size = 0; size <= 40; ++size) {
    const std::string name = letters.substr(0, size);
    std::string other_case = name;
    for (char& c : other_case) c = static_cast<char>(c ^ 0x20);
    const NameKey key = MakeNameKey(name);
    EXPECT_EQ(key.size, size);
    EXPECT_EQ(MakeNameKey(other_case), key) << name;
    for (size_t i = 0; i < size; ++i) {
      // None of these replacements is a letter, so each changed name is a different name in any
      // letter case.
      for (char replacement : {'_', '[', '{', '\xC1', '\xE1'}) {
        std::string changed = name;
        changed[i] = replacement;
        const NameKey changed_key = MakeNameKey(changed);
        if (key.PacksWholeName()) {
          EXPECT_NE(changed_key, key) << changed;
        }
        // Long names rest on the hash taking in every byte.
        EXPECT_NE(changed_key.hash, key.hash) << changed;
      }
    }
  }
}

TEST(NameKeyTest, LongNamesPackTheirEnds) {
  const NameKey key = MakeNameKey("abcdefghIJKLMNOPqrstuvwxyz");
  EXPECT_FALSE(key.PacksWholeName());
  // A 26-byte name keeps its first eight bytes, upper-cased, in head and its last eight in tail,
  // the same words an eight-byte name puts in head.
  EXPECT_EQ(key.head, MakeNameKey("ABCDEFGH").head);
  EXPECT_EQ(key.tail, MakeNameKey("STUVWXYZ").head);
  static_assert(MakeNameKey("Total") == MakeNameKey("TOTAL"));
  static_assert(MakeNameKey("Total").hash != MakeNameKey("Totals").hash);
}

}  // namespace
}  // namespace zu32
