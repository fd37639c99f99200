// Calls of the editor's built-in commands (arguments, defaults, string
// results, repeat counts, piece lists), of QIL procedures, of procedures in
// `binary` and `dll` blocks, and of menus.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "codegen/command_table.h"
#include "codegen/parameter.h"
#include "source/token.h"
#include "symbols/symbol.h"

namespace zu32 {

class Compilation;

class CallCompiler {
 public:
  explicit CallCompiler(Compilation& compilation) : compilation_(compilation) {}

  // The current token names the command, procedure or menu; each returns the
  // call's result type (0 none, 18, 40).
  uint32_t CallBuiltin(const BuiltinCommand& command);
  uint32_t CallProcedure(Symbol* symbol);
  // For key definitions and menu options.
  void CallByName();
  // The argument list between the parentheses.
  void CompileArguments(std::string_view command_name, int optional_count,
                        std::span<const Parameter> parameters);
  // For command maps: a visible built-in command numbered below 256.
  int CommandNumberOf();
  void CheckTypeClass(const SourcePosition& position, uint32_t actual, uint32_t expected);

 private:
  Compilation& compilation_;
};

}  // namespace zu32
