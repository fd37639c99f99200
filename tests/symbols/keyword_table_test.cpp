#include "symbols/keyword_table.h"

#include <gtest/gtest.h>

#include "source/token_ids.h"

namespace zu32 {
namespace {

TEST(KeywordTableTest, HoldsTheKeywordListIn64Buckets) {
  KeywordTable keywords;
  EXPECT_EQ(keywords.table().entries(), 66);
  EXPECT_EQ(keywords.table().size(), 64u);
  for (const KeywordSpelling& keyword : kKeywords) {
    EXPECT_EQ(keywords.Find(keyword.text), keyword.id) << keyword.text;
  }
}

TEST(KeywordTableTest, MatchesInAnyLetterCase) {
  KeywordTable keywords;
  EXPECT_EQ(keywords.Find("WHILE"), 55);
  EXPECT_EQ(keywords.Find("While"), 55);
  EXPECT_EQ(keywords.Find("while"), 55);
  EXPECT_EQ(keywords.Find("InTeGeR"), 77);
  EXPECT_EQ(keywords.Find("AND"), kTokAnd);
}

TEST(KeywordTableTest, OtherWordsAreNoKeywords) {
  KeywordTable keywords;
  for (const char* word :
       {"integ", "integers", "int", "whil", "to", "downto", "times", "", "defined", "wh\xc9le"}) {
    EXPECT_EQ(keywords.Find(word), 0) << word;
  }
}

TEST(KeywordTableTest, DefinedIsAKeywordOnlyBetweenAddAndRemove) {
  KeywordTable keywords;
  keywords.AddDefined();
  EXPECT_EQ(keywords.Find("defined"), kTokDefined);
  EXPECT_EQ(keywords.Find("DEFINED"), 87);
  EXPECT_EQ(keywords.table().entries(), 67);
  keywords.RemoveDefined();
  EXPECT_EQ(keywords.Find("defined"), 0);
  EXPECT_EQ(keywords.table().entries(), 66);
  EXPECT_EQ(keywords.table().size(), 64u);
}

TEST(KeywordTableTest, ManyIfConditionsKeepTheTableSteady) {
  KeywordTable keywords;
  for (int n = 0; n < 200; ++n) {
    keywords.AddDefined();
    keywords.RemoveDefined();
  }
  EXPECT_EQ(keywords.table().size(), 64u);
  EXPECT_EQ(keywords.table().entries(), 66);
  EXPECT_EQ(keywords.Find("protected"), 86);
}

}  // namespace
}  // namespace zu32
