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
  Symbol* node = root_;
  while (node != nullptr) {
    int order = CompareSymbolNames(name, node->name);
    if (order == 0) return node;
    node = order < 0 ? node->left : node->right;
  }
  return nullptr;
}

Symbol& SymbolScope::Insert(std::unique_ptr<Symbol> symbol) {
  Symbol** link = &root_;
  while (*link != nullptr) {
    link = CompareSymbolNames(symbol->name, (*link)->name) < 0 ? &(*link)->left : &(*link)->right;
  }
  *link = symbol.get();
  symbols_.push_back(std::move(symbol));
  return *symbols_.back();
}

void SymbolScope::Clear() {
  root_ = nullptr;
  symbols_.clear();
}

}  // namespace zu32
