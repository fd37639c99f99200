#include "symbols/symbol.h"

#include "source/text.h"

namespace zu32 {

Symbol::Symbol() = default;
Symbol::~Symbol() = default;

int CompareSymbolNames(std::string_view a, std::string_view b) {
  // The shared helper gives the sign of b relative to a.
  return -CompareTextIgnoringCase(a, b);
}

Symbol* SymbolScope::Find(std::string_view name) const {
  auto found = by_name_.find(name);
  return found == by_name_.end() ? nullptr : found->second;
}

Symbol& SymbolScope::Insert(std::unique_ptr<Symbol> symbol) {
  // The key views the symbol's own name, which never moves.
  by_name_.emplace(symbol->name, symbol.get());
  symbols_.push_back(std::move(symbol));
  return *symbols_.back();
}

void SymbolScope::Clear() {
  by_name_.clear();
  symbols_.clear();
}

}  // namespace zu32
