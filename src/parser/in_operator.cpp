// subject in item, low .. high, ...: each item tests the subject, kept in
// a held frame slot, and the first match leaves 1 in acc.
#include "driver/compilation.h"
#include "driver/message_codes.h"
#include "parser/expression_compiler.h"

namespace zu32 {

namespace {

void ReportMismatchAt(Compilation& compilation, const SourcePosition& at) {
  compilation.diagnostics.ReportAt("type mismatch error", at, kTypeMismatchCode);
}

}  // namespace

// in-list = "in" item { "," item }   item = expression [ ".." expression ]
void ExpressionCompiler::CompileInList(Operand& subject) {
  CodeBuffer& code = compilation_.code_buffer;
  const HeldTemporary held = HoldTemporary();
  code.EmitStoreVariable(held.frame_offset, false);
  code.EmitPush();
  int range_label = -1;
  int true_label = -1;
  for (;;) {
    Advance();  // "in" or ","
    CompileInItem(subject, held, range_label);
    if (token().id != kTokComma) break;
    true_label = compilation_.fixups.EmitJump(true, true_label, ToByte(Opcode::JT));
    code.EmitLoadVariable(held.frame_offset, false);
    code.EmitPush();
  }
  if (true_label != -1) compilation_.fixups.ResolveTarget(true_label, code.code_size());
  ReleaseOperandText(subject);
  ReleaseHeld(held);
}

void ExpressionCompiler::CompileInItem(const Operand& subject, const HeldTemporary& held,
                                       int& range_label) {
  CodeBuffer& code = compilation_.code_buffer;
  const SourcePosition low_at = token().position;
  Operand low;
  CompileExpression(low);
  if (!SameClass(low.type, subject.type)) ReportMismatchAt(compilation_, low_at);
  const bool strings = MatchInItem(subject, low);
  ReleaseOperandText(low);
  if (token().id != kTokDotDot) {
    code.EmitOpcode(strings ? Opcode::SEQ : Opcode::EQ);
    return;
  }
  const Opcode below = strings ? Opcode::SLT : Opcode::LT;
  // A character subject compared as a string would have its operands the
  // wrong way round in the bound tests; such a range is refused.
  if (strings && subject.IsChar()) ReportMismatchAt(compilation_, low_at);
  code.EmitOpcode(below);
  code.EmitOpcode(Opcode::NOT);
  range_label = compilation_.fixups.EmitJump(false, range_label, ToByte(Opcode::JF));
  Advance();
  const SourcePosition high_at = token().position;
  Operand high;
  CompileExpression(high);
  if (!SameClass(high.type, subject.type)) ReportMismatchAt(compilation_, high_at);
  const bool high_strings = MatchInItem(subject, high);
  if (high_strings && subject.IsChar()) ReportMismatchAt(compilation_, high_at);
  ReleaseOperandText(high);
  code.EmitPush();
  code.EmitLoadVariable(held.frame_offset, false);
  code.EmitOpcode(high_strings ? Opcode::SLT : Opcode::LT);
  code.EmitOpcode(Opcode::NOT);
  // A subject below the lower bound arrives here with 0 in acc.
  code.ClearLastOp();
  compilation_.fixups.ResolveTarget(range_label, code.code_size());
}

bool ExpressionCompiler::MatchInItem(const Operand& subject, Operand& item) {
  if (!subject.IsStringClass() || !item.IsStringClass()) return false;
  if (subject.IsChar()) {
    if (item.IsChar()) return false;
    if (item.len == 1) {
      StringToChar(item, true);
      return false;
    }
    compilation_.code_buffer.EmitOpcode(Opcode::SWAP);
    EmitCharToStringAtRunTime();
    return true;
  }
  if (item.IsChar()) CharToString(item, true);
  return true;
}

}  // namespace zu32
