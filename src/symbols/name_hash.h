// Hashing and equality of names without regard to letter case, for the hot
// lookups (keywords, symbols, built-in names). Only a-z fold, as everywhere
// else; a table does the folding so that each byte costs one load.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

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

// The bytes from p on as a little-endian word; one load at run time.
template <typename Word>
constexpr Word LoadLittleEndian(const char* p) {
  if (std::is_constant_evaluated() || std::endian::native != std::endian::little) {
    Word word = 0;
    for (size_t i = 0; i < sizeof(Word); ++i) word |= Word{static_cast<uint8_t>(p[i])} << (8 * i);
    return word;
  }
  Word word;
  std::memcpy(&word, p, sizeof(Word));
  return word;
}

// UpperByte of all eight bytes at once: a byte below 128 between 'a' and
// 'z' loses its 0x20 bit. No carry crosses a byte since only seven bits
// of each are added to.
constexpr uint64_t UpperBytesOfWord(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101u;
  constexpr uint64_t kHighBits = 0x80 * kOnes;
  const uint64_t low_bits = word & ~kHighBits;
  const uint64_t from_a = low_bits + (0x80 - 'a') * kOnes;
  const uint64_t beyond_z = low_bits + (0x80 - 'z' - 1) * kOnes;
  const uint64_t lower = from_a & ~beyond_z & ~word & kHighBits;
  return word - (lower >> 2);
}

// A name upper-cased and packed for the symbol lookups, which compare two
// words instead of a byte at a time. Names up to kPackedBytes long, nearly
// all of them, are packed whole: two keys of such names are equal exactly
// when the names are equal ignoring case. Longer names pack their first and
// last eight bytes, and their hash takes in every byte.
struct NameKey {
  static constexpr size_t kPackedBytes = 16;

  uint32_t hash = 0;
  uint32_t size = 0;
  uint64_t head = 0;
  uint64_t tail = 0;

  constexpr bool PacksWholeName() const { return size <= kPackedBytes; }
  friend constexpr bool operator==(const NameKey&, const NameKey&) = default;
};

constexpr NameKey MakeNameKey(std::string_view name) {
  const char* p = name.data();
  const size_t n = name.size();
  NameKey key;
  key.size = static_cast<uint32_t>(n);
  // Overlapping pieces cover every byte without reading beyond the name.
  if (n >= 8) {
    key.head = UpperBytesOfWord(LoadLittleEndian<uint64_t>(p));
    key.tail = UpperBytesOfWord(LoadLittleEndian<uint64_t>(p + n - 8));
  } else if (n >= 4) {
    key.head = UpperBytesOfWord(LoadLittleEndian<uint32_t>(p) |
                                uint64_t{LoadLittleEndian<uint32_t>(p + n - 4)} << 32);
  } else if (n > 0) {
    key.head = uint64_t{UpperByte(p[0])} | uint64_t{UpperByte(p[n / 2])} << 8 |
               uint64_t{UpperByte(p[n - 1])} << 16;
  }
  constexpr uint64_t kMixHead = 0x9E3779B97F4A7C15u;
  constexpr uint64_t kMixTail = 0xC2B2AE3D27D4EB4Fu;
  uint64_t mixed = (key.head ^ n) * kMixHead ^ key.tail * kMixTail;
  for (size_t i = 8; i + 8 < n; i += 8) {
    mixed = (mixed ^ UpperBytesOfWord(LoadLittleEndian<uint64_t>(p + i))) * kMixHead;
  }
  key.hash = static_cast<uint32_t>(mixed >> 32);
  return key;
}

}  // namespace zu32
