/*
 * Turns the text of one -d option into a global constant symbol. The name is cut at the "=" or at
 * kMaxDefinedNameLength characters, whichever comes first; the value defaults to 1.
 */
#include "driver/defines.h"

#include <algorithm>

#include "driver/compilation.h"
#include "source/number_text.h"

namespace zu32 {

void DefineOption(Compilation& compilation, std::string_view text) {
  size_t equals = text.find('=');
  std::string name(text.substr(0, std::min(equals, kMaxDefinedNameLength)));
  int32_t number = 1;
  if (equals != std::string_view::npos) {
    std::string_view value = text.substr(equals + 1);
    NumberParser parser;
    number = parser.Parse(0, value);
    // Characters the parser left unused are reported as error 205, but the symbol is still defined
    // with the number parsed.
    if (static_cast<size_t>(parser.chars_used()) != value.size()) {
      compilation.diagnostics.ReportPlain("invalid number", 205);
    }
  }
  compilation.symbols.DefineConstantSymbol(name, number);
}

}  // namespace zu32
