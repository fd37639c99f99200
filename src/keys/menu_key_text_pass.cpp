// The end-of-compilation pass that gives menu items the text of their key.
#include <algorithm>

#include "driver/compilation.h"
#include "keys/key_table.h"
#include "keys/menus.h"

namespace zu32 {

namespace {

// Between the item and its key text.
constexpr int32_t kKeyTextGap = 3;

// Stores the low 16 bits of `value`, low byte first.
void PutWord(CodeBuffer& code, int32_t at, int32_t value) {
  uint8_t* data = code.mutable_data();
  data[at] = static_cast<uint8_t>(value);
  data[at + 1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

KeyText KeyTableLookup::KeyTextFor(const Symbol* keydef, const BodyAction& action,
                                   std::span<const uint8_t> code) const {
  // With no keydef the global list is used. A keydef without a list yields an empty text of width
  // 0.
  const BindingList* list = keydef != nullptr ? keys_.KeyDefList(*keydef) : &keys_.global_list();
  if (list == nullptr) return {};
  // The item keeps its action in 16 bits; it is compared unsigned.
  uint32_t item_action = action.action & 0xFFFF;
  // A kept body lies at the action minus kCodeActionBase. For example, an item action of 336 gives
  // code offset 80.
  int32_t code_offset =
      action.body_length != 0 ? static_cast<int32_t>(item_action - kCodeActionBase) : 0;
  KeyPair keys = FindKeyForAction(*list, code, item_action, action.body_length, code_offset);
  if (keys.first == kInvalidKeyCode) return {};
  return KeyPairText(keys.first, keys.second);
}

void MenuCompiler::AddKeyTexts(const MenuKeyLookup& keys) {
  CodeBuffer& code = compilation_.code_buffer;
  for (const KeyTextMenu& menu : key_text_menus_) {
    int32_t width = menu.width;
    for (const KeyTextItem& item : menu.items) {
      KeyText text = keys.KeyTextFor(menu.keydef, item.action, code.bytes());
      if (text.width == 0) continue;
      int32_t before = code.code_size();
      // If the code buffer refuses the bytes, the pass stops, leaving this menu's and later menus'
      // width bytes as they were.
      if (!code.EmitBytes(text.text) || !code.EmitByte(0)) return;
      // The item's slot receives the offset of its NUL-terminated key text.
      PutWord(code, item.slot, before);
      key_text_bytes_ += code.code_size() - before;
      // For example, an item 12 wide with a key text 6 wide needs 12 + 6 + 3 = 21, capped at
      // kWidthLimit when stored.
      width = std::max(width, item.width + text.width + kKeyTextGap);
    }
    code.mutable_data()[menu.record + kMenuWidthOffset] =
        static_cast<uint8_t>(std::min(width, kWidthLimit));
  }
}

}  // namespace zu32
