// The binary operators: integer arithmetic, comparisons and logic with
// their folding and peepholes, and the string concatenation and
// comparisons.
#include <climits>

#include "driver/compilation.h"
#include "driver/message_codes.h"
#include "parser/expression_compiler.h"
#include "parser/operator_table.h"

namespace zu32 {

namespace {

constexpr int kDivisionByZeroCode = 103;
constexpr int kInvalidOperationCode = 333;
constexpr int kConcatenationCapacity = 255;

bool IsLogical(int operator_id) { return operator_id == kTokAnd || operator_id == kTokOr; }

// Folded arithmetic is done in uint32_t, where overflow wraps modulo 2^32, and then converted
// back: INT32_MAX + 1 gives INT32_MIN.
int32_t Wrap(uint32_t bits) { return static_cast<int32_t>(bits); }

// Counts above 32 shift by nothing.
int ShiftCount(int32_t count) { return count <= 32 ? (count & 31) : 0; }

// Maps a comparison token to its string opcode. Any other id, `==` included, gives SEQ.
Opcode StringComparison(int operator_id) {
  switch (operator_id) {
    case kTokGreater:
      return Opcode::SGT;
    case kTokGreaterEqual:
      return Opcode::SGE;
    case kTokLessEqual:
      return Opcode::SLE;
    case kTokLess:
      return Opcode::SLT;
    case kTokNotEqual:
      return Opcode::SNE;
    default:
      return Opcode::SEQ;
  }
}

// Relies on the comparison tokens being numbered contiguously from kTokGreater to kTokEqualEqual.
bool IsComparison(int operator_id) {
  return operator_id >= kTokGreater && operator_id <= kTokEqualEqual;
}

}  // namespace

void ExpressionCompiler::ApplyBinaryOperator(Operand& left) {
  const int op = token().id;
  // Set for every binary operator, not only for comparisons. Assignment clears it at the end of a
  // statement.
  comparison_seen_ = true;
  if (op == kTokIn) {
    // `in` compiles its whole list itself and always yields a non-constant truth value.
    CompileInList(left);
    left.type = kTypeTruth;
    left.truth_pending = 0;
    left.is_const = false;
    left.len = 4;
    return;
  }
  // The code size after the left operand. A comparison with 0 rewinds to this point to drop the
  // push and the right operand.
  const int after_left = compilation_.code_buffer.code_size();
  if (left.IsIntegerClass()) {
    ApplyIntegerOperator(left, op, after_left);
    return;
  }
  // Any other type is reported and then handled by the string path, so the right operand is still
  // parsed.
  if (!left.IsStringClass()) {
    compilation_.diagnostics.ReportHere("type mismatch error", kTypeMismatchCode);
  }
  ApplyStringOperator(left, op);
}

// Inline: every operator that is not folded comes here, and the call
// costs as much as the common case's work.
inline void ExpressionCompiler::EmitIntegerOperator(Operand& left, uint32_t left_type,
                                                    Operand& right, int op, int after_left,
                                                    int push_at) {
  CodeBuffer& code = compilation_.code_buffer;
  // ApplyIntegerOperator has already reduced left for every non-logical operator, so this is the
  // type after reduction.
  const uint32_t reduced_left_type = left.type;
  left.truth_pending = YieldsTruth(op) ? kTruthBit : 0;
  left.type = YieldsTruth(op) ? kTypeTruth : kTypeInt;
  left.is_const = false;
  left.len = 4;
  // `and` and `or` work by a jump over the right operand, so a pending truth on the right is left
  // as it is.
  if (!IsLogical(op)) ReduceTruth(right);
  const bool right_is_zero = right.is_const && right.value == 0;
  switch (op) {
    case kTokMinus:
    case kTokPlus: {
      const int last = code.LastOpcode();
      // Only a plain PUSH right before the 0 or 1 may go: PUSHZERO and
      // PUSHONE carry a folded left value.
      const bool bare_literal = push_at >= 0 && code.last_op() == push_at + 1 &&
                                code.bytes()[static_cast<size_t>(push_at)] == ToByte(Opcode::PUSH);
      // `x + 0` and `x - 0` lose the PUSH and the zero load entirely. With LDONE, `n + 1` becomes
      // INC and `n - 1` becomes DEC.
      if (bare_literal && last == ToByte(Opcode::LDZERO)) {
        code.Rewind(push_at);
      } else if (bare_literal && last == ToByte(Opcode::LDONE)) {
        code.Rewind(push_at);
        code.EmitOpcode(op == kTokMinus ? Opcode::DEC : Opcode::INC);
      } else {
        code.EmitOpcode(kOperatorTable[static_cast<size_t>(op)].opcode);
      }
      return;
    }
    case kTokNotEqual:
    case kTokEqualEqual:
      if (right_is_zero) {
        // Dropping the PUSH and the zero load leaves the left value in acc. `x == 0` becomes NOT
        // x, and `x <> 0` needs no instruction.
        code.Rewind(after_left);
        // NOT gives 0 or 1 whatever it is applied to, so `==` keeps the
        // reduced type; `<>` leaves the unreduced value and its type.
        if (op == kTokEqualEqual) {
          code.EmitOpcode(Opcode::NOT);
          left.type = reduced_left_type;
        } else {
          left.type = left_type;
        }
      } else {
        code.EmitOpcode(kOperatorTable[static_cast<size_t>(op)].opcode);
      }
      return;
    case kTokAnd:
    case kTokOr:
      // No opcode is needed here. The jump emitted before the right operand already leaves
      // whichever value decides the result. The result is int if either side was int.
      left.type = left_type == kTypeInt || right.type == kTypeInt ? kTypeInt : kTypeTruth;
      return;
    case kTokEquals:
      compilation_.diagnostics.ReportHere("invalid operation", kInvalidOperationCode);
      return;
    default:
      // Ids outside the table, or rows whose opcode is 0, have no instruction and are reported.
      if (op < 0 || op >= kOperatorRows || kOperatorTable[static_cast<size_t>(op)].opcode == 0) {
        compilation_.diagnostics.ReportHere("invalid operation", kInvalidOperationCode);
        return;
      }
      code.EmitOpcode(kOperatorTable[static_cast<size_t>(op)].opcode);
  }
}

void ExpressionCompiler::ApplyIntegerOperator(Operand& left, int op, int after_left) {
  Fixups& fixups = compilation_.fixups;
  int label = 0;
  int push_at = -1;
  // Before any reduction: a comparison with 0 that vanishes leaves the
  // left value as it was computed.
  const uint32_t left_type = left.type;
  if (op == kTokAnd) {
    // The left value stays in acc. JF or JT skips the right operand when the left alone decides
    // the result, and the target is resolved after the right.
    label = fixups.EmitJump(false, -1, ToByte(Opcode::JF));
  } else if (op == kTokOr) {
    label = fixups.EmitJump(false, -1, ToByte(Opcode::JT));
  } else {
    ReduceTruth(left);
    // Recorded for the peephole in EmitIntegerOperator, which checks that the byte here is a plain
    // PUSH.
    push_at = compilation_.code_buffer.code_size();
    compilation_.code_buffer.EmitPush();
  }
  Advance();
  const SourcePosition right_at = token().position;
  Operand right;
  // A level of its own, as CompileOwnPrimary gives the string operators.
  const bool saved_reserved = temps_.temp_reserved;
  temps_.temp_reserved = false;
  CompileRightOperand(right, op);
  temps_.temp_reserved = saved_reserved;
  if (!right.IsIntegerClass()) {
    compilation_.diagnostics.ReportAt("type mismatch error", right_at, kTypeMismatchCode);
  }
  // Folding rewinds over both operands. For `and` and `or`, the jump just emitted is removed with
  // its fixup, so nothing resolves into rewound code.
  if (left.is_const && right.is_const) {
    if (IsLogical(op)) fixups.RemoveLastFixup();
    FoldIntegerOperator(left, right, op);
  } else {
    EmitIntegerOperator(left, left_type, right, op, after_left, push_at);
    if (IsLogical(op)) fixups.ResolveTarget(label, compilation_.code_buffer.code_size());
  }
  ReleaseOperandText(right);
}

void ExpressionCompiler::FoldIntegerOperator(Operand& left, const Operand& right, int op) {
  const int32_t a = left.value;
  const int32_t b = right.value;
  const auto ua = static_cast<uint32_t>(a);
  const auto ub = static_cast<uint32_t>(b);
  int32_t result = 0;
  switch (op) {
    case kTokMod:
    case kTokSlash:
      if (b == 0) {
        // The result stays 0 after the report.
        compilation_.diagnostics.ReportHere("Division by zero", kDivisionByZeroCode);
      } else if (b == -1) {
        // The one quotient that overflows wraps around.
        result = op == kTokMod ? 0 : Wrap(0u - ua);
      } else {
        result = op == kTokMod ? a % b : a / b;
      }
      break;
    case kTokStar:
      result = Wrap(ua * ub);
      break;
    case kTokMinus:
      result = Wrap(ua - ub);
      break;
    case kTokPlus:
      result = Wrap(ua + ub);
      break;
    case kTokShr:
      // Arithmetic shift on the signed value: -8 >> 1 gives -4.
      result = a >> ShiftCount(b);
      break;
    case kTokShl:
      result = Wrap(ua << ShiftCount(b));
      break;
    case kTokGreater:
      result = a > b;
      break;
    case kTokGreaterEqual:
      result = a >= b;
      break;
    case kTokLessEqual:
      result = a <= b;
      break;
    case kTokLess:
      result = a < b;
      break;
    case kTokNotEqual:
      result = a != b;
      break;
    case kTokEqualEqual:
      result = a == b;
      break;
    case kTokAmpersand:
      result = a & b;
      break;
    case kTokCaret:
      result = a ^ b;
      break;
    case kTokBar:
      result = a | b;
      break;
    case kTokAnd:
      // The logical operators fold to 0 or 1: 5 and 3 gives 1.
      result = a != 0 && b != 0;
      break;
    case kTokOr:
      result = a != 0 || b != 0;
      break;
    default:
      compilation_.diagnostics.ReportInternal("Invalid constant operator");
      break;
  }
  // Both operands' code and the push are dropped for one load: `3 + 4` leaves a single load of 7.
  compilation_.code_buffer.Rewind(left.code_start);
  compilation_.code_buffer.EmitLoadInteger(result);
  left.value = result;
  left.type = YieldsTruth(op) ? kTypeTruth : kTypeInt;
  left.truth_pending = 0;
}

// The right operand of every operator but a string "+" is a level of its
// own: a temporary reserved to its left is not its to append to.
void ExpressionCompiler::CompileOwnPrimary(Operand& right) {
  const bool saved_reserved = temps_.temp_reserved;
  temps_.temp_reserved = false;
  CompilePrimary(right);
  temps_.temp_reserved = saved_reserved;
}

void ExpressionCompiler::ApplyStringOperator(Operand& left, int op) {
  if (op == kTokPlus) {
    Concatenate(left);
    return;
  }
  if (IsComparison(op)) {
    CompareStrings(left, op);
    return;
  }
  // Any other operator on strings still parses its right operand, so parsing stays in step. The
  // result is marked truth so that checks further out do not repeat the report.
  compilation_.code_buffer.EmitPush();
  Advance();
  Operand right;
  CompileOwnPrimary(right);
  compilation_.diagnostics.ReportHere("type mismatch error", kTypeMismatchCode);
  ReleaseOperandText(right);
  ReleaseOperandText(left);
  left.type = kTypeTruth;
  left.is_const = false;
}

// concatenation = string-primary { "+" primary }
void ExpressionCompiler::Concatenate(Operand& left) {
  CodeBuffer& code = compilation_.code_buffer;
  while (token().id == kTokPlus) {
    // Each `+` pushes the current left before the right operand is compiled into acc.
    code.EmitPush();
    bool reserved_here = false;
    // Only the chain's own temporary, or a string result just placed in a
    // temporary, may be appended to in place; a constant lives in the code.
    if (!temps_.temp_reserved || left.is_const) {
      // A 255-byte temporary is reserved, the left is copied into it, and the temporary's address
      // is pushed, so the append writes there and not into a variable or a constant.
      ReserveTemporary(kConcatenationCapacity);
      code.EmitOpcode(Opcode::SWAP);
      code.EmitStoreString(kConcatenationCapacity, left.type);
      code.EmitPush();
      reserved_here = true;
    }
    Advance();
    const SourcePosition right_at = token().position;
    Operand right;
    CompilePrimary(right);
    if (!right.IsStringClass()) {
      compilation_.diagnostics.ReportAt("type mismatch error", right_at, kTypeMismatchCode);
    }
    // Two constants join at compile time, and a char contributes its one character: `"ab" + "c"`
    // becomes the literal "abc". The temporary just reserved is given back.
    if (left.is_const && right.is_const) {
      if (reserved_here) UndoTemporary();
      auto text_of = [](const Operand& operand) {
        return operand.IsChar() ? std::string(1, static_cast<char>(operand.value)) : operand.text;
      };
      std::string joined = text_of(left) + text_of(right);
      ReleaseOperandText(right);
      ReleaseOperandText(left);
      left.text = std::move(joined);
      left.owns_text = true;
      left.len = static_cast<int32_t>(left.text.size());
      left.type = kTypeString;
      // Rewinds to where the left began, so the chain's code so far is replaced by one literal.
      // The loop then continues with any further `+`.
      code.Rewind(left.code_start);
      code.EmitStringLiteral(left.text);
      continue;
    }
    ReleaseOperandText(left);
    ReleaseOperandText(right);
    code.EmitAppend(right.type);
    left.is_const = false;
    left.type = kTypeString;
    // A run-time result is marked with the temporary's full capacity, since its actual length is
    // not known here.
    left.len = kConcatenationCapacity;
  }
}

void ExpressionCompiler::CompareStrings(Operand& left, int op) {
  CodeBuffer& code = compilation_.code_buffer;
  code.EmitPush();
  Advance();
  const SourcePosition right_at = token().position;
  Operand right;
  CompileOwnPrimary(right);
  if (!right.IsStringClass()) {
    compilation_.diagnostics.ReportAt("type mismatch error", right_at, kTypeMismatchCode);
  }
  // Both constants fold to one integer load of 0 or 1, with no run-time comparison.
  if (left.is_const && right.is_const) {
    code.Rewind(left.code_start);
    code.EmitLoadInteger(CompareConstantStrings(right, left, op));
  } else if (left.IsChar() && right.IsChar()) {
    code.EmitOpcode(kOperatorTable[static_cast<size_t>(op)].opcode);
  } else {
    if (right.IsChar()) CharToString(right, true);
    if (left.IsChar()) {
      // The left char lies under the stack top. SWAP brings it into acc for conversion, and a
      // second SWAP restores the order, so the string opcode sees two strings.
      code.EmitOpcode(Opcode::SWAP);
      if (left.is_const) {
        code.EmitStringLiteral(std::string(1, static_cast<char>(left.value)));
      } else {
        EmitCharToStringAtRunTime();
      }
      code.EmitOpcode(Opcode::SWAP);
    }
    code.EmitOpcode(StringComparison(op));
  }
  ReleaseOperandText(right);
  ReleaseOperandText(left);
  left.type = kTypeTruth;
  left.truth_pending = 0;
  left.is_const = false;
  left.len = 4;
}

}  // namespace zu32
