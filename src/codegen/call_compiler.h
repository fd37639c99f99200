// Calls of the editor's built-in commands (arguments, defaults, string
// results, repeat counts, piece lists), of QIL procedures, of procedures in
// `binary` and `dll` blocks, and of menus.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "codegen/code_buffer.h"
#include "codegen/command_table.h"
#include "codegen/instruction_set.h"
#include "codegen/parameter.h"
#include "config/editor_variables.h"
#include "source/token.h"
#include "symbols/symbol.h"

namespace zu32 {

class Compilation;
struct Operand;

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

  // Set while an argument list is compiled: a string query inside it must
  // not leave its result where the next argument would overwrite it.
  bool in_arguments() const { return in_arguments_; }

 private:
  // What an argument left behind for its passing mode.
  struct PassedArgument {
    uint32_t type = 0;                 // the value's type word
    const Symbol* variable = nullptr;  // when it named a variable
    int32_t len = 0;                   // a string expression's len
    bool left_out = false;
    // A name's offset did not fit the LDLITINT that loads it.
    bool literal_out_of_range = false;
  };

  // builtin_calls.cpp
  const BuiltinCommand& ChooseVariant(const BuiltinCommand& command);
  uint32_t CompileByClass(const BuiltinCommand& command);
  void CompileOrdinaryCall(const BuiltinCommand& command);
  uint32_t CompileConfigurationValueCall(const BuiltinCommand& command);

  // repeat_count.cpp
  void CompileRepeatCount(const BuiltinCommand& command);

  // arguments.cpp
  PassedArgument CompileDefault(std::string_view command_name, const Parameter& parameter);
  PassedArgument CompileArgument(const Parameter& parameter);
  PassedArgument CompileRegisterArgument();
  PassedArgument CompileVariableArgument();
  PassedArgument CompileVariableReference(Symbol* variable);
  PassedArgument CompileNamedArgument(uint32_t kind);
  PassedArgument CompileMenuOrIntegerVariable(const Parameter& parameter);
  uint32_t ModeOf(const Parameter& parameter) const;

  // argument_passing.cpp
  void PassArgument(uint32_t mode, const PassedArgument& argument);
  void PassInFrameBuffer(Opcode opcode, int capacity);
  void PassVariableDescriptor(const PassedArgument& argument);
  void LoadMaximumLength(const PassedArgument& argument);
  void PassStringReference(const PassedArgument& argument);

  // procedure_calls.cpp
  void ReferenceSymbol(Symbol& symbol);

  // editor_variable_calls.cpp
  uint32_t CompileEditorVariableCall(uint8_t command_class);
  uint32_t CompileQuery(const EditorVariable& variable);
  uint32_t CompileSet(const EditorVariable& variable);
  uint32_t CompileToggle(const EditorVariable& variable);
  void ReportCannot(std::string_view action, const EditorVariable& variable);

  // piece_lists.cpp
  uint32_t CompilePieceList(const BuiltinCommand& command);
  void CompilePiece();
  void CompilePieceFormat(bool integer_piece);
  void CompilePieceFill(bool radix_allowed);

  void Advance();
  bool At(int token_id) const;
  static VariableSlot SlotOf(const Symbol& symbol);

  Compilation& compilation_;
  bool in_arguments_ = false;
  // Table entries of kind "menu integer ptr" that have been given an integer
  // variable: passed as longs from then on, for the rest of the compile.
  std::vector<const Parameter*> widened_entries_;
  // Where the editor variable of the current Set, Query or Toggle is named.
  SourcePosition variable_position_;
};

}  // namespace zu32
