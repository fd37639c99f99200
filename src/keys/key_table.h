// Key bindings and the key table area: what each key of a table does, kept
// in lists in order of first definition, and their serialised form that the
// compiled file and the interface carry.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "keys/key_names.h"

namespace zu32 {

// Actions: 0-143 run that one built-in command; kCodeActionBase + offset
// run the code there.
inline constexpr uint32_t kPrefixAction = 254;  // only in memory: a prefix key
inline constexpr uint32_t kCodeActionBase = 256;
inline constexpr uint32_t kSubTableAction = 0x80000000;  // only in the area

struct BindingList;

struct KeyBinding {
  KeyCode key = kInvalidKeyCode;
  uint32_t action = 0;
  // Bytes of the key's own code; 0 when the action replaced it.
  int32_t body_length = 0;
  // The second keys of a prefix key; else none.
  std::unique_ptr<BindingList> sub_list;
};

struct BindingList {
  std::vector<KeyBinding> entries;
};

enum class BindResult {
  kAdded,
  kAlreadyBound,  // the same key with the same action: nothing changes
  kDuplicate,     // the key does something else already: the first stays
};

// Binds one key (second == kInvalidKeyCode) or a two-key sequence. A key
// bound on its own never becomes a prefix later, nor a prefix a single key.
BindResult BindKeys(BindingList& list, KeyCode first, KeyCode second, uint32_t action,
                    int32_t body_length);

struct KeyPair {
  KeyCode first = kInvalidKeyCode;
  KeyCode second = kInvalidKeyCode;  // none for a single key
};

// The first key bound to an action. With `body_length` 0 the actions are
// compared; otherwise a key matches whose own code has that length and the
// same bytes as `code` from `code_offset`. The second keys of a prefix are
// searched before the entries after it; a prefix itself never matches.
KeyPair FindKeyForAction(const BindingList& list, std::span<const uint8_t> code, uint32_t action,
                         int32_t body_length, int32_t code_offset);

// The key tables serialised one after another, a table count first. Built
// once per compilation into a fixed area that a table must fit.
class KeyTableArea {
 public:
  static constexpr size_t kCapacity = 8192;
  // The head (the count) and an empty global table: the area of a source
  // that binds no key, which the compiled file leaves out.
  static constexpr size_t kEmptySize = 10;
  static constexpr uint16_t kKeyDefBlockBit = 0x8000;

  KeyTableArea();

  // Appends one table block; false, with the area unchanged past the
  // block's start, when it does not fit.
  bool AddBlock(const BindingList& list, bool is_keydef);

  std::span<const uint8_t> bytes() const { return {bytes_.data(), size_}; }
  size_t size() const { return size_; }

 private:
  bool WriteList(const BindingList& list, std::string_view text, size_t top);
  void PutWord(size_t at, uint32_t value);
  void PutLong(size_t at, uint32_t value);

  std::vector<uint8_t> bytes_;
  size_t size_ = 0;
  uint16_t table_count_ = 0;
};

}  // namespace zu32
