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
      menus(*this),
      help(*this),
      config_section(*this) {}

}  // namespace zu32
