// Hashing and equality of names without regard to letter case, for the hot
// lookups (keywords, symbols, built-in names). Only a-z fold, as everywhere
// else; a table does the folding so that each byte costs one load.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "source/text.h"

namespace zu32 {

inline constexpr std::array<uint8_t, 256> kUpperBytes = [] {
  std::array<uint8_t, 256> table{};
  for (size_t c = 0; c < table.size(); ++c) {
    table[c] = static_cast<uint8_t>(UpperChar(static_cast<char>(c)));
  }
  return table;
}();

constexpr uint8_t UpperByte(char c) { return kUpperBytes[static_cast<unsigned char>(c)]; }

// The Bernstein hash (times 33 plus the byte) of the upper-cased bytes,
// taken two bytes a round (33 * 33 = 1089) to halve the loop's overhead.
constexpr uint32_t HashNameIgnoringCase(std::string_view name) {
  uint32_t hash = 5381;
  size_t i = 0;
  for (; i + 1 < name.size(); i += 2) {
    hash = hash * 1089 + uint32_t{UpperByte(name[i])} * 33 + UpperByte(name[i + 1]);
  }
  if (i < name.size()) hash = hash * 33 + UpperByte(name[i]);
  return hash;
}

// The top `bits` bits of the hash times a constant near 2^32 / golden ratio
// (Fibonacci hashing): every byte of the name sways the slot, so the tables
// need no prime sizes.
constexpr size_t SpreadHash(uint32_t hash, int bits) {
  return static_cast<size_t>((hash * 0x9E3779B9u) >> (32 - bits));
}

// The same answer as EqualIgnoringCase; bytes equal as they stand skip the
// fold, which is the usual case.
constexpr bool EqualNamesIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && UpperByte(a[i]) != UpperByte(b[i])) return false;
  }
  return true;
}

}  // namespace zu32
