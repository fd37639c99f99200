// Maps each keyword, in any letter case, to its token id.
#pragma once

#include <string_view>

#include "symbols/hash.h"

namespace zu32 {

class KeywordTable {
 public:
  KeywordTable();

  // The keyword's token id, or 0 for any other word.
  int Find(std::string_view word) const;

  // "defined" is a keyword only while an #if condition is compiled.
  void AddDefined();
  void RemoveDefined();

  const HashTable& table() const { return table_; }

 private:
  // The table the compiler keeps. Every identifier is looked up, so Find
  // answers from a fixed index of the same keywords instead.
  HashTable table_;
  bool defined_ = false;
};

}  // namespace zu32
