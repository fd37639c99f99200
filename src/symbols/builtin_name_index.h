// Lookup of a built-in name (a command or an editor variable) in a table
// sorted by name without regard to letter case. The index is built at
// compile time: the ranges of each first letter, and a hash of the names,
// since every declared name is checked against them.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>

#include "source/text.h"
#include "symbols/name_hash.h"

namespace zu32 {

// Record is any row type with a `name` and a `hidden` flag; every name must
// begin with a letter. The hash holds up to kSlots / 2 names.
template <typename Record, size_t kSlots = 2048>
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
    BuildSlots();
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
    return Find(name, MakeNameKey(name).hash, internal_mode);
  }
  // The hash is the name's MakeNameKey hash, for callers that have it.
  constexpr const Record* Find(std::string_view name, uint32_t hash, bool internal_mode) const {
    if (name.empty() || name[0] == '_') return nullptr;
    const Record* found = Lookup(name, hash);
    if (found != nullptr && found->hidden && !internal_mode) return nullptr;
    return found;
  }

 private:
  static constexpr size_t kLetters = 26;

  static constexpr size_t FirstLetter(std::string_view name) {
    char c = name.empty() ? '\0' : LowerChar(name[0]);
    return (c >= 'a' && c <= 'z') ? static_cast<size_t>(c - 'a') : kLetters;
  }

  static constexpr uint16_t kFree = 0xFFFF;
  static constexpr int kSlotBits = std::countr_zero(kSlots);
  static_assert(std::has_single_bit(kSlots) && kSlots < kFree);

  constexpr void BuildSlots() {
    // Linear probing stays short while at least half the slots are free.
    if (table_.size() > kSlots / 2) throw std::length_error("too many names for the slots");
    slots_.fill(kFree);
    for (size_t row = 0; row < table_.size(); ++row) {
      size_t slot = SpreadHash(MakeNameKey(table_[row].name).hash, kSlotBits);
      while (slots_[slot] != kFree) slot = (slot + 1) % kSlots;
      slots_[slot] = static_cast<uint16_t>(row);
    }
  }

  constexpr const Record* Lookup(std::string_view name, uint32_t hash) const {
    size_t slot = SpreadHash(hash, kSlotBits);
    for (; slots_[slot] != kFree; slot = (slot + 1) % kSlots) {
      const Record& record = table_[slots_[slot]];
      if (EqualNamesIgnoringCase(record.name, name)) return &record;
    }
    return nullptr;
  }

  std::span<const Record> table_;
  std::array<size_t, kLetters + 1> starts_{};
  // Row of the table for each slot of the name hash.
  std::array<uint16_t, kSlots> slots_{};
};

}  // namespace zu32
