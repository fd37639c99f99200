// The fuzzers' dictionary must name every keyword; libFuzzer itself refuses
// a malformed entry when the fuzz run starts.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "keys/key_names.h"
#include "source/token_ids.h"

namespace zu32 {
namespace {

std::set<std::string> DictionaryLines() {
  std::ifstream in(std::string(ZU32_SOURCE_DIR) + "/fuzz/qil.dict");
  std::set<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.insert(line);
  return lines;
}

TEST(QilDictionaryTest, HoldsEveryKeywordOnce) {
  std::set<std::string> lines = DictionaryLines();
  size_t keyword_entries = 0;
  for (const std::string& line : lines) keyword_entries += line.rfind("kw_", 0) == 0;
  EXPECT_EQ(keyword_entries, std::size(kKeywords));
  for (const KeywordSpelling& keyword : kKeywords) {
    std::string text(keyword.text);
    EXPECT_TRUE(lines.count("kw_" + text + "=\"" + text + "\"")) << text;
  }
}

TEST(QilDictionaryTest, HoldsEveryKeyName) {
  std::set<std::string> lines = DictionaryLines();
  auto check = [&](const KeyNameRow& row) {
    // One-character names are characters, which need no entry.
    if (row.name.size() < 2) return;
    std::string name(row.name);
    EXPECT_TRUE(lines.count("key_name_" + name + "=\"" + name + "\"")) << name;
  };
  for (const KeyNameRow& row : kKeyNameFirstBlock) check(row);
  for (const KeyNameRow& row : kKeyNameSecondBlock) check(row);
}

}  // namespace
}  // namespace zu32
