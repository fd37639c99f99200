#include "symbols/keyword_table.h"

#include "source/token_ids.h"

namespace zu32 {

KeywordTable::KeywordTable() : table_(HashTable::kCaseInsensitive) {
  for (const KeywordSpelling& keyword : kKeywords) {
    table_.Insert(HashDatum::Text(keyword.text), HashDatum::Integer(keyword.id));
  }
}

void KeywordTable::AddDefined() {
  table_.Insert(HashDatum::Text(kDefinedKeyword), HashDatum::Integer(kTokDefined));
}

void KeywordTable::RemoveDefined() { table_.Delete(HashDatum::Text(kDefinedKeyword)); }

}  // namespace zu32
