#include "symbols/keyword_table.h"

#include <array>
#include <cstdint>
#include <stdexcept>

#include "source/token_ids.h"
#include "symbols/name_hash.h"

namespace zu32 {

namespace {

struct KeywordSlot {
  std::string_view text;  // empty for a free slot
  int id = 0;
};

constexpr size_t kSlotBits = 8;
constexpr size_t kSlotCount = size_t{1} << kSlotBits;
constexpr uint8_t kCaseBit = 0x20;

// Keywords are lower-case letters only: a byte of a word matches a keyword's
// byte k in either case exactly when the byte with the case bit set is k.
constexpr bool IsLowerCaseWord(std::string_view text) {
  for (char c : text) {
    if (c < 'a' || c > 'z') return false;
  }
  return !text.empty();
}

constexpr bool MatchesKeyword(std::string_view word, std::string_view keyword) {
  if (word.size() != keyword.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if ((static_cast<uint8_t>(word[i]) | kCaseBit) != static_cast<uint8_t>(keyword[i])) {
      return false;
    }
  }
  return true;
}

// Length, first and last byte, without their case bits: enough to spread
// the keywords, and cheap for any word.
constexpr size_t SlotOf(std::string_view word) {
  const uint32_t first = static_cast<uint8_t>(word.front()) | kCaseBit;
  const uint32_t last = static_cast<uint8_t>(word.back()) | kCaseBit;
  return SpreadHash(static_cast<uint32_t>(word.size() << 16) ^ (first << 8) ^ last, kSlotBits);
}

constexpr std::array<KeywordSlot, kSlotCount> kSlots = [] {
  std::array<KeywordSlot, kSlotCount> slots{};
  auto add = [&](std::string_view text, int id) {
    if (!IsLowerCaseWord(text)) throw std::logic_error("keywords must be lower-case letters");
    size_t slot = SlotOf(text);
    while (!slots[slot].text.empty()) slot = (slot + 1) % kSlotCount;
    slots[slot] = {text, id};
  };
  for (const KeywordSpelling& keyword : kKeywords) add(keyword.text, keyword.id);
  add(kDefinedKeyword, kTokDefined);
  return slots;
}();

}  // namespace

KeywordTable::KeywordTable() : table_(HashTable::kCaseInsensitive) {
  for (const KeywordSpelling& keyword : kKeywords) {
    table_.Insert(HashDatum::Text(keyword.text), HashDatum::Integer(keyword.id));
  }
}

int KeywordTable::Find(std::string_view word) const {
  if (word.empty()) return 0;
  for (size_t slot = SlotOf(word); !kSlots[slot].text.empty(); slot = (slot + 1) % kSlotCount) {
    if (!MatchesKeyword(word, kSlots[slot].text)) continue;
    const int id = kSlots[slot].id;
    return id == kTokDefined && !defined_ ? 0 : id;
  }
  return 0;
}

void KeywordTable::AddDefined() {
  table_.Insert(HashDatum::Text(kDefinedKeyword), HashDatum::Integer(kTokDefined));
  defined_ = true;
}

void KeywordTable::RemoveDefined() {
  table_.Delete(HashDatum::Text(kDefinedKeyword));
  defined_ = false;
}

}  // namespace zu32
