// What menus need of the key tables: which key runs an item's action, and
// the text that names it beside the item.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "keys/menu_bodies.h"

namespace zu32 {

struct Symbol;

inline constexpr uint16_t kNoKey = 0xFFFF;

// One key, or a two-key sequence.
struct KeyPair {
  uint16_t first = kNoKey;
  uint16_t second = kNoKey;
};

struct KeyText {
  std::string text;  // without its NUL
  int32_t width = 0;  // columns on screen; 0: no text
};

class MenuKeyLookup {
 public:
  virtual ~MenuKeyLookup() = default;
  // The first key bound to `action` in `keydef`'s table, or in the global
  // table for none; kNoKey when there is none. A kept body is compared by
  // its code, which `code` holds.
  virtual KeyPair FindKeyForAction(const Symbol* keydef, const BodyAction& action,
                                   std::span<const uint8_t> code) const = 0;
  virtual KeyText KeyPairText(const KeyPair& keys) const = 0;
};

// Stands in while no key table is built: no item has a key.
class NoKeyTables : public MenuKeyLookup {
 public:
  KeyPair FindKeyForAction(const Symbol*, const BodyAction&,
                           std::span<const uint8_t>) const override {
    return {};
  }
  KeyText KeyPairText(const KeyPair&) const override { return {}; }
};

}  // namespace zu32
