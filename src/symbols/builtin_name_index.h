// Lookup of a built-in name (a command or an editor variable) in a table
// sorted by name without regard to letter case: the first letter picks a
// range, a binary search finds the name in it. Over a thousand names are
// looked up this way for every identifier, so no tree or hash is built.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "source/text.h"

namespace zu32 {

// Record is any row type with a `name` and a `hidden` flag; every name must
// begin with a letter.
template <typename Record>
class BuiltinNameIndex {
 public:
  struct Range {
    size_t begin;
    size_t end;
  };

  constexpr explicit BuiltinNameIndex(std::span<const Record> table) : table_(table) {
    size_t next = 0;
    for (size_t letter = 0; letter < kLetters; ++letter) {
      starts_[letter] = next;
      while (next < table.size() && FirstLetter(table[next].name) == letter) ++next;
    }
    starts_[kLetters] = next;
  }

  // The records whose names begin with the letter, in either case; empty
  // for anything that is not a letter.
  constexpr Range LetterRange(char c) const {
    size_t letter = FirstLetter(std::string_view(&c, 1));
    if (letter >= kLetters) return {0, 0};
    return {starts_[letter], starts_[letter + 1]};
  }

  // Hidden records exist only for sources in internal mode; a leading "_"
  // marks a built-in constant, never one of these names.
  constexpr const Record* Find(std::string_view name, bool internal_mode) const {
    if (name.empty() || name[0] == '_') return nullptr;
    const Record* found = Search(name, LetterRange(name[0]));
    if (found != nullptr && found->hidden && !internal_mode) return nullptr;
    return found;
  }

 private:
  static constexpr size_t kLetters = 26;

  static constexpr size_t FirstLetter(std::string_view name) {
    char c = name.empty() ? '\0' : LowerChar(name[0]);
    return (c >= 'a' && c <= 'z') ? static_cast<size_t>(c - 'a') : kLetters;
  }

  constexpr const Record* Search(std::string_view name, Range range) const {
    ptrdiff_t low = static_cast<ptrdiff_t>(range.begin);
    ptrdiff_t high = static_cast<ptrdiff_t>(range.end) - 1;
    while (low <= high) {
      ptrdiff_t middle = (low + high) / 2;
      const Record& record = table_[static_cast<size_t>(middle)];
      int record_order = CompareTextIgnoringCase(name, record.name);
      if (record_order < 0) {
        low = middle + 1;
      } else if (record_order > 0) {
        high = middle - 1;
      } else {
        return &record;
      }
    }
    return nullptr;
  }

  std::span<const Record> table_;
  std::array<size_t, kLetters + 1> starts_{};
};

}  // namespace zu32
