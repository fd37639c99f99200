// Placeholder bodies until this compiler is written; they compile nothing.
#include "parser/expression_compiler.h"

namespace zu32 {

// Every body here returns zero, nullptr or {0, 0}, or does nothing, and none of them emits code or
// consumes a token.
uint32_t ExpressionCompiler::CompileExpression(Operand&) { return 0; }

uint32_t ExpressionCompiler::CompileNumericExpression(Operand&) { return 0; }

// A result of 0 that consumes no token means a count read by DeclareInternalInteger is reported as
// a syntax error. It also means CompileArrayList stops at its first value.
int32_t ExpressionCompiler::CompileConstantExpression() { return 0; }

uint32_t ExpressionCompiler::CompileStringOrNumeric(Operand&) { return 0; }

int32_t ExpressionCompiler::CompileStringExpression(Operand&) { return 0; }

uint32_t ExpressionCompiler::CompileParenthesised(Operand&, SourcePosition*) { return 0; }

void ExpressionCompiler::CompileCondition() {}

void ExpressionCompiler::ReduceTruth(Operand&) {}

void ExpressionCompiler::CharToString(Operand&, bool) {}

void ExpressionCompiler::StringToChar(Operand&, bool) {}

int32_t ExpressionCompiler::CompileConstantString(Operand&) { return 0; }

int32_t ExpressionCompiler::CompileConstantStringInto(std::string&) { return 0; }

uint32_t ExpressionCompiler::CompileCharExpression(Operand&) { return 0; }

int32_t ExpressionCompiler::CompileStringLength() { return 0; }

void ExpressionCompiler::CompileCharSet(bool, Operand&) {}

void ExpressionCompiler::CompileIdentifier(Operand&) {}

void ExpressionCompiler::CompileBuiltinFunction(Operand&) {}

Symbol* ExpressionCompiler::ExpectIntegerVariable() { return nullptr; }

Symbol* ExpressionCompiler::ExpectStringVariable() { return nullptr; }

// Reserving and undoing do nothing, so temp_reserved is left as it was, and HoldTemporary hands
// back {0, 0}.
void ExpressionCompiler::ReserveTemporary(int) {}

void ExpressionCompiler::UndoTemporary() {}

HeldTemporary ExpressionCompiler::HoldTemporary() { return {0, 0}; }

void ExpressionCompiler::ReleaseHeld(const HeldTemporary&) {}

void ExpressionCompiler::StartStatement() {}

void ExpressionCompiler::StartProcedureTemporaries() {}

}  // namespace zu32
