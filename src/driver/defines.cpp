#include "driver/defines.h"

#include <algorithm>

#include "driver/compilation.h"
#include "source/number_text.h"

namespace zu32 {

void DefineOption(Compilation& compilation, std::string_view text) {
  size_t equals = text.find('=');
  DefinedSymbol symbol;
  symbol.name = std::string(text.substr(0, std::min(equals, kMaxDefinedNameLength)));
  if (equals != std::string_view::npos) {
    std::string_view value = text.substr(equals + 1);
    NumberParser parser;
    symbol.value = parser.Parse(0, value);
    if (static_cast<size_t>(parser.chars_used()) != value.size()) {
      compilation.diagnostics.ReportPlain("invalid number", 205);
    }
  }
  // Duplicate and reserved names are refused, at line and column -1, when
  // the symbol table enters these definitions.
  compilation.defined_symbols.push_back(std::move(symbol));
}

}  // namespace zu32
