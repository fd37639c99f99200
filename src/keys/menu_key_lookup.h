// What menus need of the key tables: the text of the key that runs an
// item's action, to show beside the item.
#pragma once

#include <cstdint>
#include <span>

#include "keys/key_definitions.h"
#include "keys/key_names.h"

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

// The key tables the key assignments and keydefs built.
class KeyTableLookup : public MenuKeyLookup {
 public:
  explicit KeyTableLookup(const KeyDefinitionCompiler& keys) : keys_(keys) {}
  KeyText KeyTextFor(const Symbol* keydef, const BodyAction& action,
                     std::span<const uint8_t> code) const override;

 private:
  const KeyDefinitionCompiler& keys_;
};

}  // namespace zu32
