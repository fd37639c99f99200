// Compiles expressions in the single pass that reads them, straight into
// byte code, folding constants as they are met; also owns the temporary
// string area of the procedure frame and the operand and built-in function
// forms (identifiers, substrings, `iif`, `str`, `chrset`, ...).
#pragma once

#include <cstdint>
#include <string>

#include "parser/operand.h"
#include "source/token.h"
#include "symbols/symbol.h"

namespace zu32 {

class Compilation;

// The frame space of temporaries; saved for one undo by ReserveTemporary.
struct TemporaryArea {
  int32_t local_size = 0;   // bytes of declared locals of the current body
  int32_t temp_base = 0;    // bytes held by enclosing statements
  int32_t temp_top = 0;     // bytes in use
  int32_t temp_peak = 0;    // the most ever in use in this body
  int32_t temp_offset = 0;  // frame offset of the newest temporary
  bool temp_reserved = false;
};

// A 2-byte temporary held for a whole statement body.
struct HeldTemporary {
  int32_t frame_offset;
  int32_t previous_base;
};

class ExpressionCompiler {
 public:
  explicit ExpressionCompiler(Compilation& compilation) : compilation_(compilation) {}

  // Entry points; each fills `operand` and returns its type.
  uint32_t CompileExpression(Operand& operand);
  uint32_t CompileNumericExpression(Operand& operand);
  int32_t CompileConstantExpression();
  uint32_t CompileStringOrNumeric(Operand& operand);
  // Returns the string's len.
  int32_t CompileStringExpression(Operand& operand);
  // "(" expression ")"; `inner` receives the position after "(".
  uint32_t CompileParenthesised(Operand& operand, SourcePosition* inner = nullptr);
  // A numeric condition; "Comparison required in expression" after an
  // assignment.
  void CompileCondition();
  void ReduceTruth(Operand& operand);
  void CharToString(Operand& operand, bool emit_code);
  void StringToChar(Operand& operand, bool emit_code);

  // Constant strings and sets.
  int32_t CompileConstantString(Operand& operand);
  int32_t CompileConstantStringInto(std::string& text);
  uint32_t CompileCharExpression(Operand& operand);
  int32_t CompileStringLength();
  void CompileCharSet(bool is_tab_set, Operand& operand);

  // Primary forms of identifiers and built-in functions.
  void CompileIdentifier(Operand& operand);
  void CompileBuiltinFunction(Operand& operand);

  // Arguments that must name a variable; the Symbol, or none after
  // "Integer variable expected" / "String variable expected".
  Symbol* ExpectIntegerVariable();
  Symbol* ExpectStringVariable();

  // The temporary area.
  void ReserveTemporary(int capacity);
  void UndoTemporary();
  HeldTemporary HoldTemporary();
  void ReleaseHeld(const HeldTemporary& held);
  void StartStatement();
  void StartProcedureTemporaries();
  TemporaryArea& temporaries() { return temps_; }

  bool comparison_seen() const { return comparison_seen_; }
  void set_comparison_seen(bool seen) { comparison_seen_ = seen; }

 private:
  Compilation& compilation_;
  TemporaryArea temps_;
  TemporaryArea saved_temps_;
  bool comparison_seen_ = false;
};

}  // namespace zu32
