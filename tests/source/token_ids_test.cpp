/*
 * Checks that token ids keep fixed numeric values and that kKeywords keeps its shape. Operator and
 * punctuation ids sit at pinned numbers. The list holds 66 distinct lower-case spellings, ordered
 * by length and then alphabetically. Seven operator words carry ids below 28, and every other
 * keyword is numbered in list order from 28, ending just before kTokDefined at 87.
 */
#include "source/token_ids.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zu32 {
namespace {

TEST(TokenIdsTest, OperatorAndPunctuationIds) {
  struct Expected {
    TokenId id;
    int value;
  };
  // The values 5, 6, 11, 12 and 22 to 24 are left out here because they belong to the operator
  // keywords checked below, and 28 to 86 belong to the other keywords.
  constexpr Expected kExpected[] = {
      {kTokInvalid, 0},       {kTokIdentifier, 1},     {kTokLeftBracket, 2},   {kTokLeftParen, 3},
      {kTokTilde, 4},         {kTokSlash, 7},          {kTokStar, 8},          {kTokMinus, 9},
      {kTokPlus, 10},         {kTokGreater, 13},       {kTokGreaterEqual, 14}, {kTokLessEqual, 15},
      {kTokLess, 16},         {kTokNotEqual, 17},      {kTokEqualEqual, 18},   {kTokAmpersand, 19},
      {kTokCaret, 20},        {kTokBar, 21},           {kTokEquals, 25},       {kTokComma, 26},
      {kTokDefined, 87},      {kTokEof, 89},           {kTokColon, 90},        {kTokSemicolon, 91},
      {kTokKeyLiteral, 92},   {kTokStringLiteral, 93}, {kTokNumber, 94},       {kTokRightParen, 95},
      {kTokRightBracket, 96}, {kTokInvalidClass, 97},  {kTokDot, 98},          {kTokDotDot, 99},
      {kTokDollar, 100},      {kTokHash, 102},         {kTokLineEnd, 103},     {kTokBlank, 104},
  };
  for (const Expected& e : kExpected) EXPECT_EQ(static_cast<int>(e.id), e.value);
}

TEST(KeywordListTest, SixtySixDistinctLowerCaseWords) {
  ASSERT_EQ(std::size(kKeywords), 66u);
  std::set<std::string_view> texts;
  for (const KeywordSpelling& k : kKeywords) {
    texts.insert(k.text);
    for (char c : k.text) EXPECT_TRUE(c >= 'a' && c <= 'z') << k.text;
  }
  // A set keeps one copy of each text, so a size of 66 proves the spellings are distinct.
  EXPECT_EQ(texts.size(), 66u);
}

TEST(KeywordListTest, OrderedByLengthThenAlphabetically) {
  for (size_t i = 1; i < std::size(kKeywords); ++i) {
    const std::string_view before = kKeywords[i - 1].text;
    const std::string_view after = kKeywords[i].text;
    // The comparison is strict, so two equal neighbours would also fail, e.g. "by" (2 bytes) must
    // precede "and" (3 bytes).
    EXPECT_TRUE(before.size() < after.size() || (before.size() == after.size() && before < after))
        << before << " before " << after;
  }
}

TEST(KeywordListTest, OperatorKeywordsHaveTheirOwnIds) {
  const std::pair<std::string_view, int> kOperators[] = {
      {"not", 5}, {"mod", 6}, {"shr", 11}, {"shl", 12}, {"in", 22}, {"and", 23}, {"or", 24}};
  for (const auto& [text, id] : kOperators) {
    // If the word is absent, found stays 0, which matches no expected id.
    int found = 0;
    for (const KeywordSpelling& k : kKeywords) {
      if (k.text == text) found = k.id;
    }
    EXPECT_EQ(found, id) << text;
  }
}

TEST(KeywordListTest, OtherKeywordsNumberedFrom28InListOrder) {
  int next_id = 28;
  for (const KeywordSpelling& k : kKeywords) {
    if (k.id < 28) continue;
    EXPECT_EQ(k.id, next_id) << k.text;
    ++next_id;
  }
  // 66 keywords minus the 7 operators leaves 59 ids, and 28 + 59 = 87, so none may be skipped or
  // repeated.
  EXPECT_EQ(next_id, 87);
}

TEST(KeywordListTest, SampleIds) {
  EXPECT_EQ(kTokBy, 28);
  EXPECT_EQ(kTokWhile, 55);
  EXPECT_EQ(kTokInteger, 77);
  EXPECT_EQ(kTokProtected, 86);
}

}  // namespace
}  // namespace zu32
