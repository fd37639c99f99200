// The expression driver, its entry points, the primary forms and the unary
// operators, and the conversions between characters and strings.
#include <optional>
#include <string>

#include "driver/compilation.h"
#include "driver/format_message.h"
#include "driver/message_codes.h"
#include "keys/key_literal.h"
#include "parser/expect.h"
#include "parser/expression_compiler.h"
#include "parser/nesting_guard.h"
#include "parser/operator_table.h"
#include "source/literals.h"

namespace zu32 {

namespace {

constexpr int kStringOrNumericCode = 345;
constexpr int kComparisonRequiredCode = 226;

}  // namespace

ExpressionCompiler::ExpressionCompiler(Compilation& compilation)
    : compilation_(compilation), lexer_(compilation.lexer) {}

// Marks a known 4-byte value with nothing left to reduce; it emits and rewinds no code and frees
// no earlier text, so callers do both themselves.
void ExpressionCompiler::SetConstant(Operand& operand, uint32_t type, int32_t value) {
  operand.type = type;
  operand.is_const = true;
  operand.value = value;
  operand.len = 4;
  operand.truth_pending = 0;
}

// primary = number | string | key | "(" expression ")" | unary primary
//         | identifier ... | built-in function
// Inline: an expression's call of it cost as much as the common case's work.
inline void ExpressionCompiler::CompilePrimaryInline(Operand& operand) {
  // code_start is taken before any code is emitted, so a later fold in CompileUnary, CharToString
  // or StringToChar can rewind to it and replace the operand's code.
  operand.code_start = compilation_.code_buffer.code_size();
  operand.is_const = true;
  // Type 0 means nothing was compiled; it stays so after an unknown operand or a nesting overflow.
  operand.type = 0;
  operand.truth_pending = 0;
  // Every primary, including those reached through unary operators and parentheses, adds one
  // level; the guard's destructor removes it again on each return path.
  NestingGuard guard(compilation_, nesting_depth_);
  if (guard.too_deep()) return;
  // The two most common primaries are told apart before the rest.
  const int id = token().id;
  if (id == kTokIdentifier) {
    CompileIdentifier(operand);
    return;
  }
  if (id == kTokNumber) {
    CompileNumberLiteral(operand);
    return;
  }
  // At a primary's place "<" and "<=" cannot be comparisons, so here they open a key literal.
  switch (id) {
    case kTokTilde:
    case kTokNot:
    case kTokMinus:
    case kTokPlus:
      CompileUnary(operand);
      return;
    case kTokLeftParen:
      CompileParenthesised(operand);
      return;
    case kTokStringLiteral:
      CompileStringLiteral(operand);
      return;
    case kTokLess:
    case kTokLessEqual:
    case kTokKeyLiteral:
      CompileKeyLiteralOperand(operand);
      return;
    case kTokAbs:
    case kTokAsc:
    case kTokChr:
    case kTokIif:
    case kTokMax:
    case kTokMin:
    case kTokStr:
    case kTokLength:
    case kTokSizeof:
    case kTokKeyname:
    case kTokColor:
    case kTokChrset:
    case kTokTabset:
    case kTokCfgint:
    case kTokCfgstr:
    case kTokDefined:
      CompileBuiltinFunction(operand);
      return;
    default:
      ReportUnknownOperand(operand);
      return;
  }
}

void ExpressionCompiler::CompilePrimary(Operand& operand) { CompilePrimaryInline(operand); }

// expression = primary { binary-operator primary }
uint32_t ExpressionCompiler::CompileExpression(Operand& operand) {
  // Each level starts with no reservation of its own and gives the enclosing level its flag back
  // at the end, so a parenthesised expression cannot change the outer level's state.
  const bool saved_reserved = temps_.temp_reserved;
  temps_.temp_reserved = false;
  operand.truth_pending = 0;
  // Set at the start; it stays true unless something compiled within the expression clears it
  // through set_comparison_seen, which CompileCondition then reports.
  comparison_seen_ = true;
  CompilePrimaryInline(operand);
  while (IsBinaryOperator(token().id)) ApplyBinaryOperator(operand);
  temps_.temp_reserved = saved_reserved;
  return operand.type;
}

// The right operand of a binary operator: one primary, then every operator
// that binds tighter than this one. It lives here so that its primary, too,
// is compiled inline.
void ExpressionCompiler::CompileRightOperand(Operand& right, int operator_id) {
  CompilePrimaryInline(right);
  // An operator with a strictly lower PrecedenceOf value binds tighter and is absorbed into the
  // right operand; an equal value stops the loop, so a chain such as a - b - c groups as (a - b) -
  // c.
  while (IsBinaryOperator(token().id) && PrecedenceOf(token().id) < PrecedenceOf(operator_id)) {
    ApplyBinaryOperator(right);
  }
}

uint32_t ExpressionCompiler::CompileNumericExpression(Operand& operand) {
  const SourcePosition start = token().position;
  CompileExpression(operand);
  if (!operand.IsIntegerClass()) {
    compilation_.diagnostics.ReportAt("numeric expression expected", start, kExpectedCode);
  }
  return operand.type;
}

int32_t ExpressionCompiler::CompileConstantExpression() {
  const SourcePosition start = token().position;
  // The code is compiled only to learn the value and is wound back to mark; a non-constant is
  // reported, yet its value field is still returned.
  const int mark = compilation_.code_buffer.code_size();
  Operand operand;
  CompileExpression(operand);
  if (!operand.is_const) {
    compilation_.diagnostics.ReportAt("constant expression expected", start, kConstantExpectedCode);
  }
  ReleaseOperandText(operand);
  compilation_.code_buffer.Rewind(mark);
  return operand.value;
}

uint32_t ExpressionCompiler::CompileStringOrNumeric(Operand& operand) {
  CompileExpression(operand);
  // A character turns into a one-character string first, so a valid result is numeric or string,
  // never a character.
  if (operand.IsChar()) CharToString(operand, true);
  if (!operand.IsIntegerClass() && !operand.IsStringClass()) {
    compilation_.diagnostics.ReportHere("String or Numeric expression expected",
                                        kStringOrNumericCode);
  }
  return operand.type;
}

int32_t ExpressionCompiler::CompileStringExpression(Operand& operand) {
  CompileExpression(operand);
  if (!operand.IsStringClass()) {
    compilation_.diagnostics.ReportHere("type mismatch error", kTypeMismatchCode);
  }
  // The check comes before the conversion: a character passes, since its type 0x24 carries the
  // string-class bit, and then becomes a string of len 1.
  if (operand.IsChar()) CharToString(operand, true);
  return operand.len;
}

// parenthesised = "(" expression ")"
uint32_t ExpressionCompiler::CompileParenthesised(Operand& operand, SourcePosition* inner) {
  ExpectPunctuation(compilation_, kTokLeftParen);
  if (inner != nullptr) *inner = token().position;
  CompileExpression(operand);
  ExpectPunctuation(compilation_, kTokRightParen);
  return operand.type;
}

void ExpressionCompiler::CompileCondition() {
  const SourcePosition start = token().position;
  Operand condition;
  CompileNumericExpression(condition);
  ReleaseOperandText(condition);
  if (!comparison_seen_) {
    compilation_.diagnostics.ReportAt("Comparison required in expression", start,
                                      kComparisonRequiredCode);
  }
}

void ExpressionCompiler::EmitTruthReduction(Operand& operand) {
  // TOBOOL reduces the run-time value to 0 or 1, so the operand is now a truth value with nothing
  // pending.
  compilation_.code_buffer.EmitOpcode(Opcode::TOBOOL);
  operand.type = kTypeTruth;
  operand.truth_pending = 0;
}

void ExpressionCompiler::ReportUnknownOperand(Operand& operand) {
  operand.value = 0;
  compilation_.diagnostics.ReportHere(FormatMessage("Unknown operand '%s'", {token().text}),
                                      kUnknownOperandCode);
}

void ExpressionCompiler::CompileNumberLiteral(Operand& operand) {
  const int32_t value = token().value;
  // Only 0 and 1 are typed as truth values: 1 gives kTypeTruth, 7 gives kTypeInt; the literal load
  // is emitted even for a constant, so folds can rewind over it.
  SetConstant(operand, value == 0 || value == 1 ? kTypeTruth : kTypeInt, value);
  compilation_.code_buffer.EmitLoadInteger(value);
  Advance();
}

void ExpressionCompiler::CompileStringLiteral(Operand& operand) {
  LoadStringLiteral(operand, token().text);
  Advance();
}

void ExpressionCompiler::LoadStringLiteral(Operand& operand, const std::string& text) {
  operand.len = static_cast<int32_t>(text.size());
  // Only in an executable context does a one-byte literal become a character whose value is its
  // byte code; any other length, empty included, or any other context gives an owned string of
  // that length.
  if (IsExecutableContext(compilation_.compile_context) && text.size() == 1) {
    operand.type = kTypeChar;
    operand.value = static_cast<uint8_t>(text[0]);
    compilation_.code_buffer.EmitLoadInteger(operand.value);
  } else {
    operand.type = kTypeString;
    operand.text = text;
    operand.value = 0;
    operand.owns_text = true;
    compilation_.code_buffer.EmitStringLiteral(text);
  }
}

// key = ("<" | "<=" | line-initial "<") key-text ">"
void ExpressionCompiler::CompileKeyLiteralOperand(Operand& operand) {
  const SourcePosition at = token().position;
  lexer_.ReadKeyLiteral();
  // A text that names no key loads the code that means no key.
  const KeyCode key = CompileKeyLiteral(compilation_, token().text, at).value_or(kInvalidKeyCode);
  // Folded further as a signed 16-bit number, loaded as an unsigned one.
  SetConstant(operand, kTypeInt, static_cast<int16_t>(key));
  // For a code of 0x8001, value holds -32767 for further folding while the emitted load carries
  // the code itself.
  compilation_.code_buffer.EmitLoadInteger(key);
  Advance();
}

// unary = ("~" | "not" | "-" | "+") primary
void ExpressionCompiler::CompileUnary(Operand& operand) {
  CodeBuffer& code = compilation_.code_buffer;
  const int op = token().id;
  const SourcePosition at = token().position;
  Advance();
  // The operand is a single primary, so -a * b applies the minus to a alone; each further unary
  // operator recurses and adds a nesting level.
  CompilePrimary(operand);
  if (!operand.IsIntegerClass()) {
    compilation_.diagnostics.ReportAt("type mismatch error", at, kTypeMismatchCode);
  }
  // Constant fold: the operand's code is wound back and replaced by one load, even after a type
  // mismatch was reported. ~0 gives -1; not 5 gives 0 as a truth value; "+" keeps the value but
  // retypes a truth value as an integer; negation is done unsigned, so negating -2147483648 yields
  // -2147483648 without signed overflow.
  if (operand.is_const) {
    ReleaseOperandText(operand);
    const auto bits = static_cast<uint32_t>(operand.value);
    int32_t value = operand.value;
    uint32_t type = kTypeInt;
    if (op == kTokTilde) value = static_cast<int32_t>(~bits);
    if (op == kTokNot) {
      value = operand.value == 0 ? 1 : 0;
      type = kTypeTruth;
    }
    if (op == kTokMinus) value = static_cast<int32_t>(0u - bits);
    code.Rewind(operand.code_start);
    code.EmitLoadInteger(value);
    SetConstant(operand, type, value);
    return;
  }
  // A pending truth on an integer is reduced first, so NOT, BITNOT and NEG work on 0 or 1.
  ReduceTruth(operand);
  switch (op) {
    case kTokPlus:
      return;
    case kTokNot:
      code.EmitOpcode(Opcode::NOT);
      return;
    case kTokTilde:
    case kTokMinus: {
      const Opcode opcode = op == kTokTilde ? Opcode::BITNOT : Opcode::NEG;
      // Two equal operators in a row cancel: in -(-x) the inner NEG is the last opcode, so it is
      // dropped and the outer minus emits nothing.
      if (code.LastOpcode() == ToByte(opcode)) {
        code.DropLastInstruction();
      } else {
        code.EmitOpcode(opcode);
      }
      // The result is a plain integer, no longer a truth value to reduce.
      operand.type = kTypeInt;
      operand.truth_pending = 0;
      return;
    }
    default:
      compilation_.diagnostics.ReportInternal("Invalid Unary modifier");
  }
}

void ExpressionCompiler::CharToString(Operand& operand, bool emit_code) {
  CodeBuffer& code = compilation_.code_buffer;
  // A constant becomes an owned one-byte string; with emit_code its character load is wound back
  // and replaced by a string literal, without it only the descriptor changes.
  if (operand.is_const) {
    operand.text.assign(1, static_cast<char>(operand.value));
    operand.owns_text = true;
    operand.len = 1;
    operand.type = kTypeString;
    if (emit_code) {
      code.Rewind(operand.code_start);
      code.EmitStringLiteral(operand.text);
    }
    return;
  }
  if (emit_code) EmitCharToStringAtRunTime();
  operand.len = 1;
  operand.type = kTypeString;
}

void ExpressionCompiler::EmitCharToStringAtRunTime() {
  CodeBuffer& code = compilation_.code_buffer;
  // The one-character temporary can take no concatenation, so it leaves
  // the level's concatenation state as it was.
  const bool saved_reserved = temps_.temp_reserved;
  code.EmitPush();
  ReserveTemporary(1);
  code.EmitOpcode(Opcode::SWAP);
  code.EmitStoreString(1, kTypeChar);
  temps_.temp_reserved = saved_reserved;
}

void ExpressionCompiler::StringToChar(Operand& operand, bool emit_code) {
  CodeBuffer& code = compilation_.code_buffer;
  if (operand.is_const) {
    // The first byte's code, or 0 for an empty text, so "ab" yields the code of its first byte;
    // the text is freed before value is overwritten.
    const int32_t first = operand.text.empty() ? 0 : static_cast<uint8_t>(operand.text[0]);
    ReleaseOperandText(operand);
    operand.value = first;
    if (emit_code) {
      code.Rewind(operand.code_start);
      code.EmitLoadInteger(first);
    }
  } else if (emit_code) {
    // At run time the address in acc is stepped on by two and the byte found there is loaded as
    // the character.
    code.EmitOpcode(Opcode::INC);
    code.EmitOpcode(Opcode::INC);
    code.EmitOpcode(Opcode::LDBYTEIND);
  }
  operand.len = 1;
  operand.type = kTypeChar;
}

int ExpressionCompiler::CompareConstantStrings(Operand& right, Operand& left, int operator_id) {
  // A side with type 0 failed to compile: both texts are freed and the result is 0 with no further
  // report.
  if (right.type == 0 || left.type == 0) {
    ReleaseOperandText(right);
    ReleaseOperandText(left);
    return 0;
  }
  auto text_of = [](const Operand& operand) {
    return operand.IsChar() ? std::string(1, static_cast<char>(operand.value)) : operand.text;
  };
  // A character compares as its one-byte text, so a character and the one-character string holding
  // it compare equal; right is passed first.
  const int sign = CompareBytes(text_of(right), text_of(left));
  ReleaseOperandText(right);
  ReleaseOperandText(left);
  std::optional<bool> holds = ComparisonHolds(sign, operator_id);
  // No answer means operator_id is not a comparison; this is reported as a type mismatch and folds
  // to 0.
  if (!holds) {
    compilation_.diagnostics.ReportHere("type mismatch error", kTypeMismatchCode);
    return 0;
  }
  return *holds ? 1 : 0;
}

}  // namespace zu32
