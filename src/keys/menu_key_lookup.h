// What menus need of the key tables: the text of the key that runs an
// item's action, to show beside the item.
#pragma once

#include <cstdint>
#include <span>

#include "keys/key_names.h"
#include "keys/menu_bodies.h"

namespace zu32 {

struct Symbol;

class MenuKeyLookup {
 public:
  virtual ~MenuKeyLookup() = default;
  // The text of the first key (or two-key sequence) bound to `action` in
  // `keydef`'s table, or in the global table for none; width 0 when no
  // key is. A kept body is compared by its code, which `code` holds.
  virtual KeyText KeyTextFor(const Symbol* keydef, const BodyAction& action,
                             std::span<const uint8_t> code) const = 0;
};

// Stands in while no key table is built: no item has a key.
class NoKeyTables : public MenuKeyLookup {
 public:
  KeyText KeyTextFor(const Symbol*, const BodyAction&, std::span<const uint8_t>) const override {
    return {};
  }
};

}  // namespace zu32
