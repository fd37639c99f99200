#include "symbols/keyword_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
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

// Every mix of upper and lower case, up to the 512 of a nine-letter keyword.
TEST(KeywordTableTest, MatchesEveryKeywordInEveryMixOfCase) {
  KeywordTable keywords;
  keywords.AddDefined();
  std::vector<KeywordSpelling> all(std::begin(kKeywords), std::end(kKeywords));
  all.push_back({kDefinedKeyword, kTokDefined});
  for (const KeywordSpelling& keyword : all) {
    for (size_t mix = 0; mix < (size_t{1} << keyword.text.size()); ++mix) {
      std::string word(keyword.text);
      for (size_t i = 0; i < word.size(); ++i) {
        if ((mix >> i & 1) != 0) word[i] = UpperChar(word[i]);
      }
      ASSERT_EQ(keywords.Find(word), keyword.id) << word;
    }
  }
}

// The index looks at few bytes to pick a slot; words that agree with a
// keyword in those but differ elsewhere must still be refused.
TEST(KeywordTableTest, RefusesWordsThatDifferFromAKeywordInOneByte) {
  KeywordTable keywords;
  keywords.AddDefined();
  for (const KeywordSpelling& keyword : kKeywords) {
    for (size_t i = 0; i < keyword.text.size(); ++i) {
      for (char replacement : {'x', 'X', '_', '0', '@', '\x80'}) {
        std::string word(keyword.text);
        if (UpperChar(word[i]) == UpperChar(replacement)) continue;
        word[i] = replacement;
        EXPECT_EQ(keywords.Find(word), keywords.table().FindInteger(word)) << word;
      }
    }
  }
}

std::vector<std::string> KeywordsAndNearMisses() {
  std::vector<std::string> words;
  for (const KeywordSpelling& keyword : kKeywords) {
    const std::string text(keyword.text);
    words.push_back(text);
    std::string upper = text;
    for (char& c : upper) c = UpperChar(c);
    words.push_back(upper);
    words.push_back(text + "s");
    words.push_back(text.substr(0, text.size() - 1));
    // Bytes one case bit away that are not letters: '@' and '`' around the
    // letters, '[' and '{' after them, and a byte from 128.
    for (std::string near : {"@" + text.substr(1), "`" + text.substr(1), text + "[",
                             text.substr(0, text.size() - 1) + "{", "\xc1" + text.substr(1)}) {
      words.push_back(near);
    }
  }
  for (const char* word : {"defined", "DeFiNeD", "define", "definedd", "", "x", "buf", "total"}) {
    words.push_back(word);
  }
  return words;
}

// Find answers from its own index; it must give the table's answer for
// every word, keyword or near miss, with "defined" in and out.
TEST(KeywordTableTest, FindAgreesWithTheTable) {
  const std::vector<std::string> words = KeywordsAndNearMisses();
  KeywordTable keywords;
  for (bool with_defined : {false, true, false}) {
    if (with_defined) {
      keywords.AddDefined();
    } else {
      keywords.RemoveDefined();
    }
    for (const std::string& word : words) {
      EXPECT_EQ(keywords.Find(word), keywords.table().FindInteger(word)) << word;
    }
  }
}

// The lexer skips Find for words MayBeKeyword rules out, so it must never
// rule out a word Find knows, "defined" included.
TEST(KeywordTableTest, MayBeKeywordNeverRulesOutAKeyword) {
  KeywordTable keywords;
  keywords.AddDefined();
  int ruled_out = 0;
  for (const std::string& word : KeywordsAndNearMisses()) {
    if (word.empty()) continue;
    const bool may_be = KeywordTable::MayBeKeyword(static_cast<uint8_t>(word[0]), word.size());
    EXPECT_TRUE(may_be || keywords.Find(word) == 0) << word;
    if (!may_be) ++ruled_out;
  }
  EXPECT_GT(ruled_out, 0);
  for (const char* word : {"x", "total", "buf", "_x_", "@nd", "`nd", "{nd",
                           "\xc1"
                           "bs"}) {
    EXPECT_FALSE(KeywordTable::MayBeKeyword(static_cast<uint8_t>(word[0]), strlen(word))) << word;
  }
  for (const char* word : {"Defined", "WHILE", "If", "pROTECTED"}) {
    EXPECT_TRUE(KeywordTable::MayBeKeyword(static_cast<uint8_t>(word[0]), strlen(word))) << word;
  }
}

// The lexer looks words up where they stand in its buffer: the bytes after
// the word are whatever follows it and must not count.
TEST(KeywordTableTest, FindPaddedLooksOnlyAtTheWordsLength) {
  using namespace std::string_view_literals;
  struct Case {
    std::string_view storage;  // zero bytes follow, up to the padded size
    size_t length;
    int id;
  };
  const Case cases[] = {
      {"while total > 1"sv, 5, kTokWhile},
      {"WHILEx"sv, 5, kTokWhile},
      {"whilewhilewhile"sv, 5, kTokWhile},
      {"endwhile"sv, 3, kTokEnd},
      {"endwhile"sv, 8, kTokEndwhile},
      {"endwhile"sv, 7, 0},
      {"enD\0while"sv, 3, kTokEnd},
      {"protected\xff\xff\xff\xff\xff\xff\xff"sv, 9, kTokProtected},
      {"protectedprotect"sv, 9, kTokProtected},
      {"protectedprotect"sv, 16, 0},
      {"protecte\0"sv, 9, 0},
      {"an\0d"sv, 3, 0},
      {"and\0\0"sv, 4, 0},
      {"\xc1nd"sv, 3, 0},
      {"x"sv, 1, 0},
  };
  KeywordTable keywords;
  for (const Case& c : cases) {
    std::array<char, KeywordTable::kPaddedWordBytes> storage{};
    ASSERT_LE(c.storage.size(), storage.size());
    std::copy(c.storage.begin(), c.storage.end(), storage.begin());
    EXPECT_EQ(keywords.FindPadded(storage.data(), c.length), c.id) << c.storage << " " << c.length;
    EXPECT_EQ(keywords.Find(std::string_view(storage.data(), c.length)), c.id) << c.storage;
  }
}

TEST(KeywordTableTest, OtherWordsAreNoKeywords) {
  KeywordTable keywords;
  for (const char* word : {"integ", "integers", "int", "whil", "to", "downto", "times", "",
                           "defined", "wh\xc9le", "buf", "total", "i", "part",
                           "\xc1"
                           "bs",
                           "!nd", "endconfigs", "protectedx"}) {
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
