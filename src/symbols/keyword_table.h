// Maps each keyword, in any letter case, to its token id.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "source/token_ids.h"
#include "symbols/hash.h"

namespace zu32 {

class KeywordTable {
 public:
  KeywordTable();

  // The keyword's token id, or 0 for any other word.
  int Find(std::string_view word) const;
  // Find for a word of `length` bytes at `word` whose storage goes on for
  // at least kPaddedWordBytes bytes, whatever they hold.
  static constexpr size_t kPaddedWordBytes = 16;
  int FindPadded(const char* word, size_t length) const;

  // False when no keyword, "defined" included, starts with the word's first
  // byte in either case and has its length: a test cheap enough to spare
  // most plain names the lookup.
  static bool MayBeKeyword(uint8_t first, size_t length) {
    const size_t letter = static_cast<size_t>((first | 0x20) - 'a');
    return letter < kLengthsByFirstLetter.size() && length < 32 &&
           (kLengthsByFirstLetter[letter] >> length & 1) != 0;
  }

  // "defined" is a keyword only while an #if condition is compiled.
  void AddDefined();
  void RemoveDefined();

  const HashTable& table() const { return table_; }

 private:
  // Bit n of entry k is set when a keyword of n letters starts with 'a' + k.
  static constexpr std::array<uint32_t, 26> kLengthsByFirstLetter = [] {
    std::array<uint32_t, 26> lengths{};
    auto add = [&](std::string_view text) {
      if (text.size() >= 32 || text.front() < 'a' || text.front() > 'z') {
        throw std::logic_error("keywords are short lower-case words");
      }
      lengths[static_cast<size_t>(text.front() - 'a')] |= uint32_t{1} << text.size();
    };
    for (const KeywordSpelling& keyword : kKeywords) add(keyword.text);
    add(kDefinedKeyword);
    return lengths;
  }();

  // The table the compiler keeps. Every identifier is looked up, so Find
  // answers from a fixed index of the same keywords instead.
  HashTable table_;
  bool defined_ = false;
};

}  // namespace zu32
