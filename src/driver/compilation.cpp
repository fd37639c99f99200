/*
 * Constructs one compile's state. Every subsystem receives this object and is built in member
 * declaration order, and then the symbol table's variable hook is routed to the debug information.
 */
#include "driver/compilation.h"

namespace zu32 {

Compilation::Compilation(Platform& host, std::ostream& out, std::istream& in)
    : platform(host),
      console(*this, out, in),
      diagnostics(*this),
      files(*this),
      reader(*this),
      lexer(*this),
      preprocessor(*this),
      code_buffer(*this),
      fixups(*this),
      symbols(*this),
      expressions(*this),
      declarations(*this),
      calls(*this),
      statements(*this),
      procedures(*this),
      keys(*this),
      config_section(*this),
      map(*this),
      debug_info(*this) {
  // Set in the body, where debug_info, which is declared after symbols, already exists.
  symbols.note_variable = [this](const Symbol& symbol, std::string_view name, bool global) {
    debug_info.NoteVariable(symbol, name, global);
  };
}

}  // namespace zu32
