/*
 * Keeps a chained hash table in vectors: heads_ holds each bucket's first node index, nodes link
 * onward by index, and deleted nodes go on a free list that NewNode reuses first. Locate finds a
 * key's bucket, node and predecessor for Find, Insert and Delete. Bucket counts stay powers of
 * two, starting at 32, so masking a hash picks the bucket. Stored hashes let Rebuild relink nodes
 * without rehashing.
 */
#include "symbols/hash.h"

#include "source/number_text.h"
#include "source/text.h"
#include "symbols/name_hash.h"

namespace zu32 {

namespace {

StoredDatum Store(const HashDatum& datum) {
  StoredDatum stored;
  stored.type = datum.type;
  if (datum.type == HashDatumType::kInteger) {
    stored.integer = datum.integer;
  } else {
    stored.text = std::string(datum.text);
  }
  return stored;
}

}  // namespace

HashTable::HashTable(int flags) : flags_(flags), heads_(kMinimumSize, kNone) {}

uint32_t HashTable::HashOf(const HashDatum& key) const {
  // An integer key hashes as its decimal text, so 42 and "42" land in the same bucket; Matches
  // still tells them apart by type.
  if (key.type == HashDatumType::kInteger) return TextHash(NumberToText(10, key.integer));
  return ignores_case() ? TextHashIgnoringCase(key.text) : TextHash(key.text);
}

bool HashTable::Matches(const HashEntry& entry, const HashDatum& key, uint32_t hash) const {
  if (entry.key.type != key.type) return false;
  if (key.type == HashDatumType::kInteger) return entry.key.integer == key.integer;
  if (entry.hash != hash) return false;
  return ignores_case() ? EqualIgnoringCase(entry.key.text, key.text) : entry.key.text == key.text;
}

HashTable::Location HashTable::Locate(const HashDatum& key) const {
  Location location{HashOf(key), 0, kNone, kNone};
  location.bucket = location.hash & (size() - 1);
  for (int32_t node = heads_[location.bucket]; node != kNone; node = nodes_[node].next) {
    if (Matches(nodes_[node].entry, key, location.hash)) {
      location.node = node;
      break;
    }
    // previous trails the match so that Delete can unlink the node from its singly linked chain.
    location.previous = node;
  }
  return location;
}

// Text lookups (every identifier is one) build no datum and compare the
// stored hash before any byte.
const HashEntry* HashTable::FindTextKey(std::string_view key) const {
  const bool fold = ignores_case();
  const uint32_t hash = fold ? TextHashIgnoringCase(key) : TextHash(key);
  for (int32_t node = heads_[hash & (size() - 1)]; node != kNone; node = nodes_[node].next) {
    const HashEntry& entry = nodes_[node].entry;
    // An integer key whose hash equals the text's hash would pass the hash test, so only text keys
    // reach the byte compare.
    if (entry.hash != hash || entry.key.type != HashDatumType::kOwnedText) continue;
    if (fold ? EqualNamesIgnoringCase(entry.key.text, key) : entry.key.text == key) return &entry;
  }
  return nullptr;
}

const HashEntry* HashTable::Find(const HashDatum& key) const {
  const Location location = Locate(key);
  return location.node == kNone ? nullptr : &nodes_[location.node].entry;
}

int32_t HashTable::FindInteger(std::string_view key) const {
  const HashEntry* entry = FindTextKey(key);
  // A missing key reads as 0, the same as a stored 0; FindText tells the two apart.
  if (entry == nullptr) return 0;
  if (entry->value.type == HashDatumType::kInteger) return entry->value.integer;
  return NumberParser().Parse(10, entry->value.text);
}

std::optional<std::string> HashTable::FindText(std::string_view key) const {
  const HashEntry* entry = FindTextKey(key);
  if (entry == nullptr) return std::nullopt;
  if (entry->value.type == HashDatumType::kInteger) return NumberToText(10, entry->value.integer);
  return entry->value.text;
}

bool HashTable::Insert(const HashDatum& key, const HashDatum& value) {
  // The resize check runs before Locate so that the bucket it returns belongs to the array the new
  // node is pushed into.
  CheckResize(ResizeMode::kGrow);
  const Location location = Locate(key);
  int32_t node = location.node;
  if (node == kNone) {
    node = NewNode();
    nodes_[node].entry.hash = location.hash;
    PushOnBucket(node, location.bucket);
    ++entries_;
  }
  // A reused entry keeps its stored hash; the old data are dropped here.
  nodes_[node].entry.key = Store(key);
  nodes_[node].entry.value = Store(value);
  return true;
}

bool HashTable::Delete(const HashDatum& key) {
  const Location location = Locate(key);
  if (location.node == kNone) return false;
  const int32_t next = nodes_[location.node].next;
  // Only a node that headed its bucket can leave the bucket empty, so used_ drops only here.
  if (location.previous == kNone) {
    heads_[location.bucket] = next;
    if (next == kNone) --used_;
  } else {
    nodes_[location.previous].next = next;
  }
  --entries_;
  // Resetting the node drops its strings; its index goes to the free list so other nodes' indices
  // stay valid.
  nodes_[location.node] = Node{};
  free_nodes_.push_back(location.node);
  CheckResize(ResizeMode::kShrink);
  return true;
}

int32_t HashTable::NewNode() {
  if (!free_nodes_.empty()) {
    const int32_t node = free_nodes_.back();
    free_nodes_.pop_back();
    return node;
  }
  nodes_.emplace_back();
  return static_cast<int32_t>(nodes_.size() - 1);
}

void HashTable::PushOnBucket(int32_t node, uint32_t bucket) {
  if (heads_[bucket] == kNone) ++used_;
  nodes_[node].next = heads_[bucket];
  heads_[bucket] = node;
}

// Runs for real only every so many calls, and then with a ten-per-cent band
// around one entry per bucket so that a table does not grow and shrink in
// turn.
void HashTable::CheckResize(ResizeMode mode) {
  if (entries_ == 0 || used_ == 0) return;
  ++check_count_;
  // At 32 buckets the interval is 16, so the 17th call since the last real check may resize; at
  // 1024 buckets it is 64.
  const int interval = static_cast<int>(size() / 16 > 16 ? size() / 16 : 16);
  if (check_count_ <= interval) return;
  check_count_ = 0;
  const int64_t old_size = size();
  int64_t new_size = old_size;
  if (mode == ResizeMode::kGrow) {
    // Growth needs entries at 110% of buckets or more: a 32-bucket table doubles once it holds 35
    // entries (32 + 3).
    if (entries_ < old_size + old_size / 10) return;
    new_size = 2 * old_size;
  } else {
    // Shrinking needs entries at 90% of buckets or fewer: 64 buckets halve at 58 entries or fewer,
    // but 32 never halve, as 16 is below the minimum.
    if (entries_ > old_size - old_size / 10) return;
    new_size = old_size / 2;
  }
  if (new_size < kMinimumSize || new_size == old_size) return;
  Rebuild(static_cast<uint32_t>(new_size));
}

void HashTable::Rebuild(uint32_t new_size) {
  // The new heads are swapped in, and the old heads drive the walk; entries_ and used_ are
  // recounted as each node is pushed.
  std::vector<int32_t> old_heads(new_size, kNone);
  old_heads.swap(heads_);
  entries_ = 0;
  used_ = 0;
  for (int32_t head : old_heads) {
    int32_t node = head;
    while (node != kNone) {
      // next is read first because PushOnBucket overwrites the node's link.
      const int32_t next = nodes_[node].next;
      PushOnBucket(node, nodes_[node].entry.hash & (new_size - 1));
      ++entries_;
      node = next;
    }
  }
}

std::vector<const HashEntry*> HashTable::Chain(uint32_t bucket) const {
  std::vector<const HashEntry*> chain;
  if (bucket >= size()) return chain;
  for (int32_t node = heads_[bucket]; node != kNone; node = nodes_[node].next) {
    chain.push_back(&nodes_[node].entry);
  }
  return chain;
}

}  // namespace zu32
