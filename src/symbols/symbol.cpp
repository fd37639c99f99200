#include "symbols/symbol.h"

#include <algorithm>
#include <bit>
#include <memory>

#include "source/text.h"

namespace zu32 {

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

Symbol& SymbolScope::Insert(std::string_view name, uint32_t hash) {
  if (2 * (symbols_.size() + 1) > slots_.size()) Grow();
  const size_t mask = slots_.size() - 1;
  size_t i = FirstSlot(hash);
  while (slots_[i].symbol != nullptr) {
    const Slot& slot = slots_[i];
    if (slot.hash == hash && EqualNamesIgnoringCase(slot.symbol->name, name)) break;
    i = (i + 1) & mask;
  }
  Symbol* symbol = NewSymbol();
  symbol->name.assign(name);
  if (slots_[i].symbol == nullptr) slots_[i] = {hash, symbol};
  symbols_.push_back(symbol);
  return *symbol;
}

Symbol* SymbolScope::NewSymbol() {
  if (next_chunk_ < chunks_.size() && next_cell_ == ChunkCells(next_chunk_)) {
    ++next_chunk_;
    next_cell_ = 0;
  }
  if (next_chunk_ == chunks_.size()) {
    chunks_.push_back(std::make_unique_for_overwrite<Cell[]>(ChunkCells(next_chunk_)));
  }
  Cell& cell = chunks_[next_chunk_][next_cell_++];
  return std::construct_at(reinterpret_cast<Symbol*>(cell.bytes));
}

size_t SymbolScope::ChunkCells(size_t chunk) {
  // Small scopes (register members, most procedures) stay small.
  return std::min(kFirstChunkCells << std::min<size_t>(chunk, 8), kLargestChunkCells);
}

void SymbolScope::DestroySymbols() {
  for (Symbol* symbol : symbols_) std::destroy_at(symbol);
  symbols_.clear();
  next_chunk_ = 0;
  next_cell_ = 0;
}

SymbolScope::~SymbolScope() { DestroySymbols(); }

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
  DestroySymbols();
}

void SymbolScope::SortByName(std::vector<Symbol*>& symbols) {
  std::sort(symbols.begin(), symbols.end(), [](const Symbol* a, const Symbol* b) {
    return CompareSymbolNames(a->name, b->name) < 0;
  });
}

}  // namespace zu32
