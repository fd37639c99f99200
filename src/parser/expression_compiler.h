// Compiles expressions in the single pass that reads them, straight into
// byte code, folding constants as they are met; also owns the temporary
// string area of the procedure frame and the operand and built-in function
// forms (identifiers, substrings, `iif`, `str`, `chrset`, ...).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "codegen/instruction_set.h"
#include "parser/operand.h"
#include "source/lexer.h"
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
  explicit ExpressionCompiler(Compilation& compilation);

  // Entry points; each fills `operand` and returns its type.
  uint32_t CompileExpression(Operand& operand);
  uint32_t CompileNumericExpression(Operand& operand);
  int32_t CompileConstantExpression();
  uint32_t CompileStringOrNumeric(Operand& operand);
  // Returns the string's len.
  int32_t CompileStringExpression(Operand& operand);
  // "(" expression ")"; `inner` receives the position after "(".
  // Out of line: inlined, it would weigh on every primary.
  [[gnu::noinline]] uint32_t CompileParenthesised(Operand& operand,
                                                  SourcePosition* inner = nullptr);
  // A numeric condition; "Comparison required in expression" after an
  // assignment.
  void CompileCondition();
  // Inline: most operands have nothing to reduce.
  void ReduceTruth(Operand& operand) {
    if (operand.truth_pending != 0 && operand.type == kTypeInt) EmitTruthReduction(operand);
  }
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
  // Inline: it runs before every statement.
  void StartStatement() {
    temps_.temp_top = temps_.temp_base;
    temps_.temp_reserved = false;
  }
  void StartProcedureTemporaries();
  TemporaryArea& temporaries() { return temps_; }

  bool comparison_seen() const { return comparison_seen_; }
  void set_comparison_seen(bool seen) { comparison_seen_ = seen; }

  // Folds a comparison of two constant strings (a character counts as a
  // one-character text) to 0 or 1; releases both texts.
  int CompareConstantStrings(Operand& right, Operand& left, int operator_id);

 private:
  // Primaries and operators.
  void CompilePrimary(Operand& operand);
  // CompilePrimary's work, inline in expressions.cpp, its only user, for
  // the first primary of an expression.
  inline void CompilePrimaryInline(Operand& operand);
  [[gnu::cold, gnu::noinline]] void ReportUnknownOperand(Operand& operand);
  void CompileNumberLiteral(Operand& operand);
  void CompileStringLiteral(Operand& operand);
  // The literal form of `text`, as a string literal token would give it.
  void LoadStringLiteral(Operand& operand, const std::string& text);
  void CompileKeyLiteralOperand(Operand& operand);
  void CompileUnary(Operand& operand);
  void CompileRightOperand(Operand& right, int operator_id);
  void ApplyBinaryOperator(Operand& left);
  void ApplyIntegerOperator(Operand& left, int operator_id, int after_left);
  // `left_type` is the left's type before reduction, `push_at` where the
  // left operand was pushed. Inline in binary_operators.cpp, its only user.
  inline void EmitIntegerOperator(Operand& left, uint32_t left_type, Operand& right,
                                  int operator_id, int after_left, int push_at);
  void FoldIntegerOperator(Operand& left, const Operand& right, int operator_id);
  void ApplyStringOperator(Operand& left, int operator_id);
  void Concatenate(Operand& left);
  void CompareStrings(Operand& left, int operator_id);
  // One primary with nothing reserved for it; the state comes back after.
  void CompileOwnPrimary(Operand& right);
  void CompileInList(Operand& subject);
  void CompileInItem(const Operand& subject, const HeldTemporary& held, int& range_label);
  // Makes `item` comparable with the subject; true when strings are compared.
  bool MatchInItem(const Operand& subject, Operand& item);
  void EmitCharToStringAtRunTime();
  void EmitTruthReduction(Operand& operand);

  // Identifiers and built-in functions.
  // `symbol` is what `name`, the identifier just read, found, or none.
  void CompileNamedOperand(Operand& operand, Symbol* symbol, std::string_view name);
  // Out of line, so that the variable's path stays light.
  [[gnu::noinline]] void CompileOtherIdentifier(Operand& operand, Symbol* symbol);
  // Inline in operands.cpp, its only user.
  inline void CompileVariable(Operand& operand, Symbol& symbol);
  [[gnu::cold, gnu::noinline]] void ReportUsedBeforeInitialisation(const Symbol& symbol,
                                                                   const SourcePosition& at);
  void CompileConstantSymbol(Operand& operand, const Symbol& symbol);
  void CompileArrayElement(Operand& operand, Symbol& symbol);
  void CompileSubstring(Operand& operand, const Symbol& symbol);
  int SubstringCapacity(const Symbol& symbol) const;
  void CompileAbs(Operand& operand);
  void CompileAsc(Operand& operand);
  void CompileChr(Operand& operand);
  void CompileIif(Operand& operand);
  void CompileMinMax(Operand& operand, Opcode opcode);
  void CompileStr(Operand& operand);
  void CompileLength(Operand& operand);
  void CompileSizeof(Operand& operand);
  void CompileKeyname(Operand& operand);
  void CompileColor(Operand& operand);
  void CompileConfigSlot(Operand& operand, bool string_slot);
  void CompileDefined(Operand& operand);
  Symbol* ExpectVariableOfClass(uint32_t class_bits, const char* message);

  void SetConstant(Operand& operand, uint32_t type, int32_t value);
  // Inline: every part of the expression compiler reads tokens.
  void Advance() { lexer_.NextToken(); }
  const Token& token() const { return lexer_.token(); }

  Compilation& compilation_;
  Lexer& lexer_;
  TemporaryArea temps_;
  TemporaryArea saved_temps_;
  bool comparison_seen_ = false;
  int nesting_depth_ = 0;
};

}  // namespace zu32
