#include "symbols/keyword_table.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "source/text.h"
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

// Words are screened by length and first letter before the table is
// asked; no spelling of a keyword may be screened out.
TEST(KeywordTableTest, MatchesEveryKeywordUpperCasedOrCapitalised) {
  KeywordTable keywords;
  keywords.AddDefined();
  std::vector<KeywordSpelling> all(std::begin(kKeywords), std::end(kKeywords));
  all.push_back({kDefinedKeyword, kTokDefined});
  for (const KeywordSpelling& keyword : all) {
    std::string upper(keyword.text);
    for (char& c : upper) c = UpperChar(c);
    std::string capitalised(keyword.text);
    capitalised[0] = UpperChar(capitalised[0]);
    EXPECT_EQ(keywords.Find(upper), keyword.id) << upper;
    EXPECT_EQ(keywords.Find(capitalised), keyword.id) << capitalised;
  }
}

TEST(KeywordTableTest, OtherWordsAreNoKeywords) {
  KeywordTable keywords;
  for (const char* word :
       {"integ", "integers", "int", "whil", "to", "downto", "times", "", "defined", "wh\xc9le",
        "buf", "total", "i", "part", "\xc1" "bs", "!nd", "endconfigs", "protectedx"}) {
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
