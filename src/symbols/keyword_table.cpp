#include "symbols/keyword_table.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "source/token_ids.h"

namespace zu32 {

namespace {

constexpr size_t kSlotBits = 8;
constexpr size_t kSlotCount = size_t{1} << kSlotBits;
// The case bit in every byte.
constexpr uint64_t kCaseBits = 0x2020202020202020;
// Found by a search over odd multipliers: with it no two keywords share a
// slot, which the table's build checks.
constexpr uint64_t kSlotMultiplier = 0x3ca2b2bb1dca06e3;

// A word is compared as two 8-byte loads; every keyword is shorter.
constexpr size_t kWordBytes = 8;
constexpr size_t kCompared = 2 * kWordBytes;
static_assert(kCompared <= KeywordTable::kPaddedWordBytes);

// A byte placed at `index` of eight bytes in memory, as a load of them gives it.
constexpr uint64_t AtByte(size_t index, uint8_t byte) {
  const size_t shift = std::endian::native == std::endian::little ? index : kWordBytes - 1 - index;
  return uint64_t{byte} << (8 * shift);
}

// Bytes [first, first + 8) of `text`, zero past its end.
constexpr uint64_t PackBytes(std::string_view text, size_t first) {
  uint64_t packed = 0;
  for (size_t i = 0; first + i < text.size() && i < kWordBytes; ++i) {
    packed |= AtByte(i, static_cast<uint8_t>(text[first + i]));
  }
  return packed;
}

// All bits of the first `count` bytes of eight set.
constexpr uint64_t KeptBytes(size_t count) {
  uint64_t kept = 0;
  for (size_t i = 0; i < count && i < kWordBytes; ++i) kept |= AtByte(i, 0xff);
  return kept;
}

struct PackedWord {
  uint64_t low = 0;
  uint64_t high = 0;
};

// Keywords are lower-case letters only: a byte of a word matches a keyword's
// byte k in either case exactly when the byte with the case bit set is k.
// A free slot holds zero bytes, which no word with its case bits set matches.
struct KeywordSlot {
  PackedWord text;  // the keyword, padded with zero bytes
  int id = 0;
};

// For each word length, the bytes of the two loads that belong to the word.
constexpr std::array<PackedWord, kCompared + 1> kLengthMasks = [] {
  std::array<PackedWord, kCompared + 1> masks{};
  for (size_t length = 0; length <= kCompared; ++length) {
    masks[length] = {KeptBytes(length), KeptBytes(length - std::min(length, kWordBytes))};
  }
  return masks;
}();

constexpr bool IsLowerCaseWord(std::string_view text) {
  for (char c : text) {
    if (c < 'a' || c > 'z') return false;
  }
  return !text.empty();
}

// The first eight bytes, case bits set and zero past the word's end, are
// enough to tell the keywords apart; the compare needs them anyway.
constexpr size_t SlotOf(uint64_t first_bytes) {
  return static_cast<size_t>((first_bytes * kSlotMultiplier) >> (64 - kSlotBits));
}

struct KeywordIndex {
  std::array<KeywordSlot, kSlotCount> slots{};
  size_t shortest = SIZE_MAX;
  size_t longest = 0;
};

constexpr KeywordIndex kIndex = [] {
  KeywordIndex index;
  auto add = [&](std::string_view text, int id) {
    if (!IsLowerCaseWord(text) || text.size() < 2 || text.size() > kCompared) {
      throw std::logic_error("keywords must be lower-case letters, 2 to 16");
    }
    const PackedWord packed = {PackBytes(text, 0), PackBytes(text, kWordBytes)};
    KeywordSlot& slot = index.slots[SlotOf(packed.low)];
    if (slot.id != 0) throw std::logic_error("two keywords share a slot");
    slot = {packed, id};
    index.shortest = std::min(index.shortest, text.size());
    index.longest = std::max(index.longest, text.size());
  };
  for (const KeywordSpelling& keyword : kKeywords) add(keyword.text, keyword.id);
  add(kDefinedKeyword, kTokDefined);
  return index;
}();

uint64_t LoadWord(const char* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

}  // namespace

KeywordTable::KeywordTable() : table_(HashTable::kCaseInsensitive) {
  for (const KeywordSpelling& keyword : kKeywords) {
    table_.Insert(HashDatum::Text(keyword.text), HashDatum::Integer(keyword.id));
  }
}

int KeywordTable::Find(std::string_view word) const {
  if (word.size() < kIndex.shortest || word.size() > kIndex.longest) return 0;
  std::array<char, kPaddedWordBytes> padded{};
  std::memcpy(padded.data(), word.data(), word.size());
  return FindPadded(padded.data(), word.size());
}

// The word's bytes are compared eight at a time, its case bits set and the
// bytes past its end cleared, against the keyword padded with zero bytes.
int KeywordTable::FindPadded(const char* word, size_t length) const {
  if (length < kIndex.shortest || length > kIndex.longest) return 0;
  const PackedWord& mask = kLengthMasks[length];
  const uint64_t low = (LoadWord(word) | kCaseBits) & mask.low;
  const uint64_t high = (LoadWord(word + kWordBytes) | kCaseBits) & mask.high;
  const KeywordSlot& slot = kIndex.slots[SlotOf(low)];
  if (((low ^ slot.text.low) | (high ^ slot.text.high)) != 0) return 0;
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
