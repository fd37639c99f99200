#include "symbols/keyword_table.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "source/token_ids.h"

namespace zu32 {

namespace {

struct KeywordSlot {
  std::string_view text;  // empty for a free slot
  int id = 0;
};

constexpr size_t kSlotBits = 8;
constexpr size_t kSlotCount = size_t{1} << kSlotBits;
constexpr uint8_t kCaseBit = 0x20;
// Found by a search over odd multipliers: with it no two keywords share a
// slot, which the table's build checks.
constexpr uint32_t kSlotMultiplier = 0x123b6d;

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

constexpr uint32_t Folded(char c) { return static_cast<uint8_t>(c) | kCaseBit; }

// Length, first two and last byte, without their case bits, are enough to
// tell the keywords apart and cheap for any word of two bytes or more.
constexpr size_t SlotOf(std::string_view word) {
  const uint32_t key = static_cast<uint32_t>(word.size()) << 24 ^ Folded(word[0]) << 16 ^
                       Folded(word[1]) << 8 ^ Folded(word.back());
  return (key * kSlotMultiplier) >> (32 - kSlotBits);
}

struct KeywordIndex {
  std::array<KeywordSlot, kSlotCount> slots{};
  size_t shortest = SIZE_MAX;
  size_t longest = 0;
};

constexpr KeywordIndex kIndex = [] {
  KeywordIndex index;
  auto add = [&](std::string_view text, int id) {
    if (!IsLowerCaseWord(text) || text.size() < 2) {
      throw std::logic_error("keywords must be lower-case letters, two or more");
    }
    KeywordSlot& slot = index.slots[SlotOf(text)];
    if (!slot.text.empty()) throw std::logic_error("two keywords share a slot");
    slot = {text, id};
    index.shortest = std::min(index.shortest, text.size());
    index.longest = std::max(index.longest, text.size());
  };
  for (const KeywordSpelling& keyword : kKeywords) add(keyword.text, keyword.id);
  add(kDefinedKeyword, kTokDefined);
  return index;
}();

}  // namespace

KeywordTable::KeywordTable() : table_(HashTable::kCaseInsensitive) {
  for (const KeywordSpelling& keyword : kKeywords) {
    table_.Insert(HashDatum::Text(keyword.text), HashDatum::Integer(keyword.id));
  }
}

int KeywordTable::Find(std::string_view word) const {
  if (word.size() < kIndex.shortest || word.size() > kIndex.longest) return 0;
  const KeywordSlot& slot = kIndex.slots[SlotOf(word)];
  if (!MatchesKeyword(word, slot.text)) return 0;
  return slot.id == kTokDefined && !defined_ ? 0 : slot.id;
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
