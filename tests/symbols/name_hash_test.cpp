#include "symbols/name_hash.h"

#include <gtest/gtest.h>

#include <string_view>

#include "source/text.h"

namespace zu32 {
namespace {

TEST(NameHashTest, UpperBytesFoldOnlyTheLowerCaseLetters) {
  for (int c = 0; c < 256; ++c) {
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
}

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
  EXPECT_EQ(HashNameIgnoringCase("\xe9"), 5381u * 33 + 0xe9);
  static_assert(HashNameIgnoringCase("Ab") == (5381u * 33 + 'A') * 33 + 'B');
}

TEST(NameHashTest, SpreadHashKeepsTheTopBits) {
  EXPECT_EQ(SpreadHash(0, 4), 0u);
  EXPECT_EQ(SpreadHash(1, 4), 0x9E3779B9u >> 28);
  EXPECT_EQ(SpreadHash(1, 11), 0x9E3779B9u >> 21);
  for (uint32_t hash : {1u, 77u, 5381u, 0xFFFFFFFFu}) EXPECT_LT(SpreadHash(hash, 5), 32u);
}

}  // namespace
}  // namespace zu32
