// A chained hash table keyed by text or integer. The compiler keeps one, the
// keyword table; the counters are visible because the resize rhythm is part
// of its behaviour.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "symbols/name_hash.h"

namespace zu32 {

// Borrowed text (type 1) is not offered: every text is copied.
enum class HashDatumType : uint8_t { kInteger = 2, kOwnedText = 4 };

// A key or value handed to the table.
struct HashDatum {
  HashDatumType type = HashDatumType::kInteger;
  int32_t integer = 0;
  std::string_view text;

  static HashDatum Integer(int32_t value) { return {HashDatumType::kInteger, value, {}}; }
  static HashDatum Text(std::string_view value) { return {HashDatumType::kOwnedText, 0, value}; }
};

// A key or value held by the table, with its own copy of any text.
struct StoredDatum {
  HashDatumType type = HashDatumType::kInteger;
  int32_t integer = 0;
  std::string text;
};

struct HashEntry {
  uint32_t hash = 0;  // kept so that resizing never rehashes the text
  StoredDatum key;
  StoredDatum value;
};

class HashTable {
 public:
  static constexpr int kCaseInsensitive = 1;
  static constexpr uint32_t kMinimumSize = 32;

  explicit HashTable(int flags = 0);

  // Replaces key and value of an entry with an equal key, else adds one.
  bool Insert(const HashDatum& key, const HashDatum& value);
  // False, with no other effect, when no entry has the key.
  bool Delete(const HashDatum& key);
  const HashEntry* Find(const HashDatum& key) const;
  // An integer value as it is, a text value read as a decimal number; 0 for
  // no entry.
  int32_t FindInteger(std::string_view key) const;
  // An integer value in decimal, a text value as it is.
  std::optional<std::string> FindText(std::string_view key) const;

  static uint32_t TextHash(std::string_view text) {
    uint32_t hash = 5381;
    for (char c : text) hash = hash * 33 + static_cast<unsigned char>(c);
    return hash;
  }
  // Letters a-z count as their capitals.
  static uint32_t TextHashIgnoringCase(std::string_view text) { return HashNameIgnoringCase(text); }
  uint32_t HashOf(const HashDatum& key) const;

  int flags() const { return flags_; }
  uint32_t size() const { return static_cast<uint32_t>(heads_.size()); }
  int entries() const { return entries_; }
  int used() const { return used_; }
  int check_count() const { return check_count_; }
  // The entries of one bucket, from the head of its chain.
  std::vector<const HashEntry*> Chain(uint32_t bucket) const;

 private:
  static constexpr int32_t kNone = -1;
  enum class ResizeMode { kGrow, kShrink };

  struct Node {
    HashEntry entry;
    int32_t next = kNone;
  };
  struct Location {
    uint32_t hash;
    uint32_t bucket;
    int32_t previous;
    int32_t node;
  };

  bool ignores_case() const { return (flags_ & kCaseInsensitive) != 0; }
  Location Locate(const HashDatum& key) const;
  const HashEntry* FindTextKey(std::string_view key) const;
  bool Matches(const HashEntry& entry, const HashDatum& key, uint32_t hash) const;
  int32_t NewNode();
  void PushOnBucket(int32_t node, uint32_t bucket);
  void CheckResize(ResizeMode mode);
  void Rebuild(uint32_t new_size);

  int flags_;
  std::vector<int32_t> heads_;  // first node of each bucket's chain
  std::vector<Node> nodes_;
  std::vector<int32_t> free_nodes_;
  int entries_ = 0;
  int used_ = 0;
  int check_count_ = 0;
};

}  // namespace zu32
