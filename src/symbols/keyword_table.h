// Maps each keyword, in any letter case, to its token id.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "source/token_ids.h"
#include "symbols/hash.h"
#include "symbols/name_hash.h"

namespace zu32 {

class KeywordTable {
 public:
  KeywordTable();

  // The keyword's token id, or 0 for any other word.
  int Find(std::string_view word) const {
    return MayBeKeyword(word) ? table_.FindInteger(word) : 0;
  }

  // "defined" is a keyword only while an #if condition is compiled.
  void AddDefined();
  void RemoveDefined();

  const HashTable& table() const { return table_; }

 private:
  static constexpr size_t kLongest = [] {
    size_t longest = kDefinedKeyword.size();
    for (const KeywordSpelling& keyword : kKeywords) {
      if (keyword.text.size() > longest) longest = keyword.text.size();
    }
    return longest;
  }();

  // Every identifier is looked up, and most have a length and first letter
  // that no keyword has. For each length, one bit per first letter (its low
  // five bits, upper-cased) that some keyword, "defined" included, has.
  static constexpr std::array<uint32_t, kLongest + 1> kShapes = [] {
    std::array<uint32_t, kLongest + 1> shapes{};
    auto add = [&](std::string_view text) {
      shapes[text.size()] |= uint32_t{1} << (UpperByte(text[0]) & 31);
    };
    for (const KeywordSpelling& keyword : kKeywords) add(keyword.text);
    add(kDefinedKeyword);
    return shapes;
  }();

  static bool MayBeKeyword(std::string_view word) {
    if (word.empty() || word.size() > kLongest) return false;
    return ((kShapes[word.size()] >> (UpperByte(word[0]) & 31)) & 1) != 0;
  }

  HashTable table_;
};

}  // namespace zu32
