/*
 * Builds key bindings in memory and writes them out as a fixed-size byte area. BindKeys files a
 * single key or a two-key sequence into a BindingList, creating a prefix entry with its own
 * sub-list when a sequence's first key is new. FindKeyForAction searches those lists again,
 * matching either by action number or by the bytes of a key's own code. KeyTableArea begins with a
 * two-byte table count, and AddBlock appends one block per list behind a four-byte header.
 * WriteList fills the block recursively, placing sub-tables after their parent's key and action
 * arrays, with words and longs stored low byte first.
 */
#include "keys/key_table.h"

#include <algorithm>
#include <cstring>

namespace zu32 {

namespace {

// Lists are searched from the front: few keys per table, kept in order.
KeyBinding* FindEntry(BindingList& list, KeyCode key) {
  for (KeyBinding& entry : list.entries) {
    if (entry.key == key) return &entry;
  }
  return nullptr;
}

BindResult BindOne(BindingList& list, KeyCode key, uint32_t action, int32_t body_length) {
  if (const KeyBinding* entry = FindEntry(list, key)) {
    // A prefix entry carries kPrefixAction, so binding the same key alone with any other action
    // reports kDuplicate.
    return entry->action == action ? BindResult::kAlreadyBound : BindResult::kDuplicate;
  }
  list.entries.push_back({key, action, body_length, nullptr});
  return BindResult::kAdded;
}

// The entry's body lies at action minus kCodeActionBase. For example, action 296 with body_length
// 5 and code_offset 100 compares code[40..45) with code[100..105). A built-in command, a negative
// offset or a range past the buffer never matches.
bool SameCode(std::span<const uint8_t> code, uint32_t action, int32_t body_length,
              int32_t code_offset) {
  if (action < kCodeActionBase || code_offset < 0) return false;
  const size_t at = action - kCodeActionBase;
  const auto length = static_cast<size_t>(body_length);
  const auto offset = static_cast<size_t>(code_offset);
  if (at + length > code.size() || offset + length > code.size()) return false;
  return std::memcmp(code.data() + at, code.data() + offset, length) == 0;
}

}  // namespace

BindResult BindKeys(BindingList& list, KeyCode first, KeyCode second, uint32_t action,
                    int32_t body_length) {
  if (second == kInvalidKeyCode) return BindOne(list, first, action, body_length);
  KeyBinding* prefix = FindEntry(list, first);
  if (prefix == nullptr) {
    // The new prefix has a body length of 0 and an empty sub-list. The pointer to the back element
    // stays valid because only the sub-list grows after this.
    list.entries.push_back({first, kPrefixAction, 0, std::make_unique<BindingList>()});
    prefix = &list.entries.back();
  } else if (prefix->sub_list == nullptr) {
    // An existing single-key binding cannot turn into a prefix.
    return BindResult::kDuplicate;
  }
  return BindOne(*prefix->sub_list, second, action, body_length);
}

KeyPair FindKeyForAction(const BindingList& list, std::span<const uint8_t> code, uint32_t action,
                         int32_t body_length, int32_t code_offset) {
  auto matches = [&](const KeyBinding& entry) {
    // With no body, the action numbers decide. Otherwise both the body length and the code bytes
    // must agree.
    if (body_length == 0) return entry.action == action;
    return entry.body_length == body_length &&
           SameCode(code, entry.action, body_length, code_offset);
  };
  for (const KeyBinding& entry : list.entries) {
    // A prefix entry is only searched through, never matched itself. The first match in entry
    // order wins.
    if (entry.sub_list != nullptr) {
      for (const KeyBinding& second : entry.sub_list->entries) {
        if (matches(second)) return {entry.key, second.key};
      }
      continue;
    }
    if (matches(entry)) return {entry.key, kInvalidKeyCode};
  }
  return {};
}

// Unused capacity keeps 0xFF. The count word at offset 0 starts at 0.
KeyTableArea::KeyTableArea() : bytes_(kCapacity, 0xFF) {
  PutWord(0, 0);
  size_ = 2;
}

// Only the low 16 bits of `value` are stored.
void KeyTableArea::PutWord(size_t at, uint32_t value) {
  bytes_[at] = static_cast<uint8_t>(value);
  bytes_[at + 1] = static_cast<uint8_t>(value >> 8);
}

void KeyTableArea::PutLong(size_t at, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) bytes_[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

bool KeyTableArea::AddBlock(const BindingList& list, bool is_keydef) {
  const size_t start = size_;
  constexpr size_t kHeaderSize = 4;
  if (start + kHeaderSize > kCapacity) return false;
  size_ += kHeaderSize;
  if (!WriteList(list, {}, size_)) {
    // Rewinding size_ lets the next block write over this one's partial bytes. The table count is
    // left unchanged.
    size_ = start;
    return false;
  }
  PutWord(0, ++table_count_);
  const auto block_size = static_cast<uint32_t>(size_ - start);
  // The block size includes the header. For example, a global table with one single key takes 4 +
  // 2 + 2 + 6 = 14 bytes, giving a header word of 0x000E, or 0x800E for a keydef.
  PutWord(start, (block_size & 0x7FFF) | (is_keydef ? kKeyDefBlockBit : 0));
  PutWord(start + 2, 0);
  return true;
}

// A list is its text (L counts the NUL; 0 for a top list, whose text is
// only the NUL), the count, the keys, the actions, then the sub-tables of
// its prefix keys in entry order. A prefix's action holds the distance of
// its sub-table from the top list's L byte, `top`.
bool KeyTableArea::WriteList(const BindingList& list, std::string_view text, size_t top) {
  const bool is_top = size_ == top;
  const size_t count = list.entries.size();
  // This counts the L byte, the text, the NUL, the count word and six bytes per entry. Each
  // sub-table checks its own room when it recurses.
  const size_t needed = 1 + text.size() + 1 + 2 + count * 6;
  if (size_ + needed > kCapacity) return false;
  bytes_[size_++] = is_top ? 0 : static_cast<uint8_t>(text.size() + 1);
  std::copy(text.begin(), text.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(size_));
  size_ += text.size();
  bytes_[size_++] = 0;
  PutWord(size_, static_cast<uint32_t>(count));
  size_ += 2;
  const size_t keys_at = size_;
  const size_t actions_at = keys_at + 2 * count;
  // size_ moves past both arrays before any sub-table is written, so sub-tables follow them in
  // entry order.
  size_ = actions_at + 4 * count;
  for (size_t i = 0; i < count; ++i) {
    const KeyBinding& entry = list.entries[i];
    PutWord(keys_at + 2 * i, entry.key);
    if (entry.sub_list == nullptr) {
      PutLong(actions_at + 4 * i, entry.action);
      continue;
    }
    // For example, with `top` at 6 and a sub-table starting at 30, the stored action is
    // 0x80000018.
    PutLong(actions_at + 4 * i, kSubTableAction + static_cast<uint32_t>(size_ - top));
    if (!WriteList(*entry.sub_list, KeyTableText(entry.key).text, top)) return false;
  }
  return true;
}

}  // namespace zu32
