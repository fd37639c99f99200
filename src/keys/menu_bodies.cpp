/*
 * Compiles the small code bodies of menus, and the constant integers of their options, using the
 * compilation's procedure, expression and code buffer state. A body is opened with OpenCodeBody
 * and filled. CloseBody then reports its start, its length and the stack its frame needs.
 * CompileConstantInteger rewinds whatever code it emitted, while CompileIntegerOrBody keeps a body
 * only when the expression is not constant.
 */
#include "keys/menu_bodies.h"

#include "driver/compilation.h"
#include "driver/message_codes.h"

namespace zu32 {

namespace {

CompiledBody CloseBody(Compilation& compilation) {
  ProcedureCompiler& procedures = compilation.procedures;
  procedures.CloseCodeBody(SymbolType::kNone, "");
  const TemporaryArea& temporaries = compilation.expressions.temporaries();
  // The frame needs the locals plus the peak of the temporaries.
  return {procedures.body_start(), procedures.body_length(),
          temporaries.local_size + temporaries.temp_peak};
}

}  // namespace

CompiledBody CompileMenuBody(Compilation& compilation, const std::function<void()>& compile) {
  compilation.procedures.OpenCodeBody(0);
  compile();
  return CloseBody(compilation);
}

BodyAction ActionOfBody(Compilation& compilation, const CompiledBody& body) {
  return TakeBodyAction(compilation, body.start, body.length);
}

int32_t CompileConstantInteger(Compilation& compilation) {
  CodeBuffer& code = compilation.code_buffer;
  // The position is taken before compiling, so a diagnostic points at the start of the expression.
  const SourcePosition at = compilation.lexer.token().position;
  const int32_t mark = code.code_size();
  Operand operand;
  compilation.expressions.CompileExpression(operand);
  // A string would pass as the constant 0.
  if (!operand.is_const) {
    compilation.diagnostics.ReportAt("constant expression expected", at, kConstantExpectedCode);
  } else if (!operand.IsIntegerClass()) {
    compilation.diagnostics.ReportAt("type mismatch error", at, kTypeMismatchCode);
  }
  ReleaseOperandText(operand);
  // Rewinding to `mark` leaves no code behind, and the value is returned even after a report.
  code.Rewind(mark);
  return operand.value;
}

ConstantOrBody CompileIntegerOrBody(Compilation& compilation) {
  ProcedureCompiler& procedures = compilation.procedures;
  // DiscardCodeBody needs to know whether a body was already open, to restore that state.
  bool opened_before = procedures.code_body_opened();
  procedures.OpenCodeBody(0);
  Operand operand;
  compilation.expressions.CompileNumericExpression(operand);
  if (operand.is_const) {
    ReleaseOperandText(operand);
    procedures.DiscardCodeBody(opened_before);
    return {true, operand.value, {}};
  }
  return {false, 0, CloseBody(compilation)};
}

}  // namespace zu32
