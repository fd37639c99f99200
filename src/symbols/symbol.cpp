#include "symbols/symbol.h"

#include <algorithm>
#include <bit>

#include "source/text.h"

namespace zu32 {

Symbol::Symbol() = default;
Symbol::~Symbol() = default;

int CompareSymbolNames(std::string_view a, std::string_view b) {
  // The shared helper gives the sign of b relative to a.
  return -CompareTextIgnoringCase(a, b);
}

size_t SymbolScope::FirstSlot(uint32_t hash) const { return SpreadHash(hash, slot_bits_); }

Symbol* SymbolScope::Find(std::string_view name, uint32_t hash) const {
  if (slots_.empty()) return nullptr;
  const size_t mask = slots_.size() - 1;
  for (size_t i = FirstSlot(hash);; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.symbol == nullptr) return nullptr;
    if (slot.hash == hash && EqualNamesIgnoringCase(slot.symbol->name, name)) return slot.symbol;
  }
}

Symbol& SymbolScope::Insert(std::unique_ptr<Symbol> symbol, uint32_t hash) {
  if (2 * (symbols_.size() + 1) > slots_.size()) Grow();
  const size_t mask = slots_.size() - 1;
  size_t i = FirstSlot(hash);
  while (slots_[i].symbol != nullptr) {
    const Slot& slot = slots_[i];
    if (slot.hash == hash && EqualNamesIgnoringCase(slot.symbol->name, symbol->name)) break;
    i = (i + 1) & mask;
  }
  if (slots_[i].symbol == nullptr) slots_[i] = {hash, symbol.get()};
  symbols_.push_back(std::move(symbol));
  return *symbols_.back();
}

void SymbolScope::Grow() {
  if (slots_.empty()) {
    // A cleared scope starts small again, in the memory it had.
    ResetSlots(kInitialSlots);
    return;
  }
  std::vector<Slot> old = std::move(slots_);
  ResetSlots(2 * old.size());
  const size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.symbol == nullptr) continue;
    size_t i = FirstSlot(slot.hash);
    while (slots_[i].symbol != nullptr) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

void SymbolScope::ResetSlots(size_t size) {
  slots_.assign(size, Slot{});
  slot_bits_ = std::countr_zero(size);
}

void SymbolScope::Clear() {
  slots_.clear();
  symbols_.clear();
}

void SymbolScope::SortByName(std::vector<Symbol*>& symbols) {
  std::sort(symbols.begin(), symbols.end(), [](const Symbol* a, const Symbol* b) {
    return CompareSymbolNames(a->name, b->name) < 0;
  });
}

}  // namespace zu32
