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

SymbolScope::SymbolScope() { ResetSlots(kInitialSlotBits); }

Symbol& SymbolScope::Insert(std::string_view name, const NameKey& key) {
  if (2 * (symbols_.size() + 1) > slots_.size()) Grow();
  size_t i = SpreadHash(key.hash, slot_bits_);
  while (slots_[i].symbol != nullptr && !Matches(slots_[i], name, key)) i = (i + 1) & slot_mask_;
  Symbol* symbol = NewSymbol();
  symbol->name.assign(name);
  if (slots_[i].symbol == nullptr) slots_[i] = {key, symbol};
  symbols_.push_back(symbol);
  return *symbol;
}

void SymbolScope::TakeNextChunk() {
  const size_t cells = ChunkCells(next_chunk_);
  if (next_chunk_ == chunks_.size())
    chunks_.push_back(std::make_unique_for_overwrite<Cell[]>(cells));
  free_cell_ = chunks_[next_chunk_].get();
  chunk_end_ = free_cell_ + cells;
  ++next_chunk_;
}

size_t SymbolScope::ChunkCells(size_t chunk) {
  // Small scopes (register members, most procedures) stay small.
  return std::min(kFirstChunkCells << std::min<size_t>(chunk, 8), kLargestChunkCells);
}

void SymbolScope::DestroySymbols() {
  for (Symbol* symbol : symbols_) std::destroy_at(symbol);
  symbols_.clear();
  next_chunk_ = 0;
  free_cell_ = nullptr;
  chunk_end_ = nullptr;
}

SymbolScope::~SymbolScope() { DestroySymbols(); }

void SymbolScope::Grow() {
  std::vector<Slot> old = std::move(slots_);
  ResetSlots(slot_bits_ + 1);
  for (const Slot& slot : old) {
    if (slot.symbol == nullptr) continue;
    size_t i = SpreadHash(slot.key.hash, slot_bits_);
    while (slots_[i].symbol != nullptr) i = (i + 1) & slot_mask_;
    slots_[i] = slot;
  }
}

void SymbolScope::ResetSlots(int bits) {
  // Value-initialised rather than filled with a copy: the slots are zeros,
  // which the compiler clears in bulk.
  slots_.clear();
  slots_.resize(size_t{1} << bits);
  slot_bits_ = bits;
  slot_mask_ = slots_.size() - 1;
}

void SymbolScope::Clear() {
  // A cleared scope starts small again, in the memory it had.
  ResetSlots(kInitialSlotBits);
  DestroySymbols();
}

void SymbolScope::SortByName(std::vector<Symbol*>& symbols) {
  std::sort(symbols.begin(), symbols.end(), [](const Symbol* a, const Symbol* b) {
    return CompareSymbolNames(a->name, b->name) < 0;
  });
}

}  // namespace zu32
