// Query, Set and Toggle of an editor variable: a slot instruction, or a
// call of the built-in command that backs the variable.
#include "codegen/call_compiler.h"
#include "codegen/call_messages.h"
#include "config/editor_variable_lookup.h"
#include "driver/compilation.h"
#include "driver/format_message.h"
#include "parser/expect.h"

namespace zu32 {

using namespace call_messages;

namespace {

constexpr int kQueryCapacity = 255;

uint32_t TypeOf(const EditorVariable& variable) { return static_cast<uint32_t>(variable.type); }

bool IsString(const EditorVariable& variable) {
  return variable.type == EditorVariableType::kString;
}

}  // namespace

uint32_t CallCompiler::CompileEditorVariableCall(uint8_t command_class) {
  const EditorVariable* variable = LookUpEditorVariable(compilation_);
  if (variable == nullptr) {
    // Nothing sensible can be compiled: the rest of the list is passed over.
    while (!At(kTokRightParen) && !At(kTokEof)) Advance();
    return kResultNone;
  }
  variable_position_ = compilation_.lexer.token().position;
  Advance();
  switch (command_class) {
    case kClassQuery:
      return CompileQuery(*variable);
    case kClassSet:
      return CompileSet(*variable);
    default:
      return CompileToggle(*variable);
  }
}

uint32_t CallCompiler::CompileQuery(const EditorVariable& variable) {
  uint16_t by_command =
      variable.access & (EditorVariable::kSetByCommand | EditorVariable::kQueryByCommand);
  if ((variable.access & EditorVariable::kCannotQuery) ||
      by_command == EditorVariable::kSetByCommand) {
    ReportCannot("Query", variable);
  }
  CodeBuffer& code = compilation_.code_buffer;
  if (variable.IsCommandBacked()) {
    code.EmitCommand(static_cast<int>(variable.QueryCommand()));
  } else if (variable.InIntegerSlot()) {
    code.EmitOpcode(Opcode::QUERYINT);
    code.EmitByte(static_cast<int>(variable.location));
  } else if (variable.InStringSlot()) {
    // Inside an argument list the next argument's query would overwrite
    // the editor's result, so it is copied into a temporary.
    if (in_arguments_) {
      compilation_.expressions.ReserveTemporary(kQueryCapacity);
      code.EmitPush();
    }
    code.EmitOpcode(Opcode::QUERYSTR);
    code.EmitByte(static_cast<int>(variable.location));
    if (in_arguments_) code.EmitStoreString(kQueryCapacity);
  } else if (IsString(variable)) {
    // A variable without storage reads as the empty value of its type.
    code.EmitStringLiteral("");
  } else {
    code.EmitLoadInteger(0);
  }
  return TypeOf(variable);
}

uint32_t CallCompiler::CompileSet(const EditorVariable& variable) {
  uint16_t by_command =
      variable.access & (EditorVariable::kSetByCommand | EditorVariable::kQueryByCommand);
  if ((variable.access & EditorVariable::kCannotSet) ||
      by_command == EditorVariable::kQueryByCommand) {
    ReportCannot("Set", variable);
  }
  ExpectPunctuation(compilation_, kTokComma);
  CodeBuffer& code = compilation_.code_buffer;
  ExpressionCompiler& expressions = compilation_.expressions;
  Operand value;
  if (IsString(variable)) {
    expressions.CompileStringExpression(value);
  } else {
    expressions.CompileNumericExpression(value);
  }
  if (variable.access & EditorVariable::kSetByCommand) {
    code.EmitOpcode(Opcode::PUSHLONG);
    code.EmitCommand(static_cast<int>(variable.SetCommand()));
  } else if (variable.InIntegerSlot()) {
    code.EmitOpcode(Opcode::SETINT);
    code.EmitByte(static_cast<int>(variable.location));
  } else if (variable.InStringSlot()) {
    code.EmitOpcode(Opcode::SETSTR);
    code.EmitByte(static_cast<int>(variable.location));
  }
  // A variable without storage takes the value and keeps nothing.
  return TypeOf(variable);
}

uint32_t CallCompiler::CompileToggle(const EditorVariable& variable) {
  // A truth value behind a command has no slot that TOGGLE could flip.
  if (variable.type != EditorVariableType::kBoolean || variable.IsCommandBacked()) {
    ReportCannot("Toggle", variable);
  } else if (variable.InIntegerSlot()) {
    compilation_.code_buffer.EmitOpcode(Opcode::TOGGLE);
    compilation_.code_buffer.EmitByte(static_cast<int>(variable.location));
  }
  return TypeOf(variable);
}

void CallCompiler::ReportCannot(std::string_view action, const EditorVariable& variable) {
  compilation_.diagnostics.ReportAt(FormatMessage(kCannot, {action, variable.name}),
                                    variable_position_, kCannotCode);
}

}  // namespace zu32
