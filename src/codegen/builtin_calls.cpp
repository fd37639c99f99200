// Calls of built-in commands: the class dispatch, string results, the calls
// by name from key definitions and menus, command numbers for command maps.
#include "codegen/call_compiler.h"
#include "codegen/call_messages.h"
#include "driver/compilation.h"
#include "driver/format_message.h"
#include "parser/expect.h"

namespace zu32 {

using namespace call_messages;

namespace {

// Results of these numbers come back in acc and are copied into the
// temporary pushed before the arguments; lower numbers write it themselves.
constexpr int kFirstCopiedResultNumber = 1024;

bool HasStringResult(const BuiltinCommand& command) { return command.result_type == kResultString; }

}  // namespace

void CallCompiler::Advance() { compilation_.lexer.NextToken(); }

bool CallCompiler::At(int token_id) const { return compilation_.lexer.id() == token_id; }

// Packs the offset, scope and type that the CodeBuffer load and store helpers need.
VariableSlot CallCompiler::SlotOf(const Symbol& symbol) {
  return {symbol.offset, symbol.is_global, symbol.type};
}

// The current token is the command's name. A platform note is reported, but compilation goes on.
// temp_reserved is cleared for this call's own arguments and restored afterwards, so an outer
// reservation is not lost. The parentheses around the arguments are required.
uint32_t CallCompiler::CallBuiltin(const BuiltinCommand& command) {
  TemporaryArea& temporaries = compilation_.expressions.temporaries();
  bool saved_reserved = temporaries.temp_reserved;
  temporaries.temp_reserved = false;

  if (command.LacksThisPlatform()) {
    compilation_.diagnostics.ReportHere(
        FormatMessage(kNotSupported, {compilation_.lexer.token().text, command.win32_note}),
        kNotSupportedCode);
  }
  Advance();
  ExpectPunctuation(compilation_, kTokLeftParen);
  const BuiltinCommand& chosen = ChooseVariant(command);
  uint32_t result_type = CompileByClass(chosen);
  ExpectPunctuation(compilation_, kTokRightParen);

  compilation_.expressions.temporaries().temp_reserved = saved_reserved;
  return result_type;
}

// A command of the variant class uses the next table entry when arguments follow. It uses itself
// when the list is empty.
const BuiltinCommand& CallCompiler::ChooseVariant(const BuiltinCommand& command) {
  if (command.Class() != kClassWithVariant || At(kTokRightParen)) return command;
  std::span<const BuiltinCommand> table = BuiltinCommands();
  const BuiltinCommand* variant = &command + 1;
  // The address check keeps &command + 1 inside the table. A command that lies outside the table,
  // or is its last entry, keeps itself.
  if (&command < table.data() || variant >= table.data() + table.size()) return command;
  return *variant;
}

// An unknown class is reported as a syntax error, but the command's declared result type is still
// returned.
uint32_t CallCompiler::CompileByClass(const BuiltinCommand& command) {
  switch (command.Class()) {
    case kClassOrdinary:
    case kClassWithVariant:
      CompileOrdinaryCall(command);
      return command.result_type;
    case kClassQuery:
    case kClassToggle:
    case kClassSet:
      return CompileEditorVariableCall(command.Class());
    case kClassQueryInt:
    case kClassQueryStr:
    case kClassSetInt:
    case kClassSetStr:
    case kClassToggleInt:
      return CompileConfigurationValueCall(command);
    case kClassPieceList:
      return CompilePieceList(command);
    default:
      compilation_.diagnostics.ReportHere(kSyntaxError, kSyntaxErrorCode);
      return command.result_type;
  }
}

// For a string result, a temporary of result_capacity is reserved and pushed before any argument.
// Commands without a parameter list take a repeat count instead.
void CallCompiler::CompileOrdinaryCall(const BuiltinCommand& command) {
  CodeBuffer& code = compilation_.code_buffer;
  if (HasStringResult(command)) {
    compilation_.expressions.ReserveTemporary(command.result_capacity);
    code.EmitPush();
  }
  if (command.HasParameterList()) {
    CompileArguments(command.name, command.optional_count, command.Parameters());
    code.EmitCommand(command.number);
  } else {
    CompileRepeatCount(command);
  }
  // Only commands numbered 1024 or above, other than kEmitsNothing, need their acc result copied
  // into the temporary pushed earlier.
  if (HasStringResult(command) && command.number >= kFirstCopiedResultNumber &&
      command.number != kEmitsNothing) {
    code.EmitStoreString(command.result_capacity);
  }
}

// The first argument, a configuration number, is pushed as a long. The two set classes then take a
// value after a comma, and each class emits its own fixed command. The result type follows the
// class; an unknown class reports an internal message and returns none.
uint32_t CallCompiler::CompileConfigurationValueCall(const BuiltinCommand& command) {
  CodeBuffer& code = compilation_.code_buffer;
  ExpressionCompiler& expressions = compilation_.expressions;
  Operand number;
  expressions.CompileNumericExpression(number);
  code.EmitOpcode(Opcode::PUSHLONG);
  Operand value;
  switch (command.Class()) {
    case kClassQueryInt:
      code.EmitCommand(command_number::kQueryInt);
      return kResultInteger;
    case kClassQueryStr:
      code.EmitCommand(command_number::kQueryStr);
      return kResultString;
    case kClassSetInt:
      ExpectPunctuation(compilation_, kTokComma);
      expressions.CompileNumericExpression(value);
      code.EmitCommand(command_number::kSetInt);
      return kResultInteger;
    case kClassSetStr:
      ExpectPunctuation(compilation_, kTokComma);
      expressions.CompileStringExpression(value);
      code.EmitCommand(command_number::kSetStr);
      return kResultString;
    case kClassToggleInt:
      code.EmitCommand(command_number::kToggleInt);
      return kResultInteger;
    default:
      compilation_.diagnostics.ReportHere(kInvalidConfigType, kInternalCode);
      return kResultNone;
  }
}

// A procedure in the global scope is found before a built-in command of the same name. Built-ins
// are looked up under the compilation's internal_mode.
void CallCompiler::CallByName() {
  const Token& token = compilation_.lexer.token();
  Symbols& symbols = compilation_.symbols;
  if (Symbol* symbol = symbols.FindInScope(symbols.global_scope(), token.text)) {
    CallProcedure(symbol);
  } else if (const BuiltinCommand* command =
                 FindBuiltinCommand(token.text, compilation_.internal_mode)) {
    CallBuiltin(*command);
  } else {
    compilation_.diagnostics.ReportHere(FormatMessage(kUndefinedSymbol, {token.text}),
                                        kUndefinedSymbolCode);
  }
}

// Only numbers below kFirstPrefixCommand are accepted, the ones EmitCommand writes as a single
// opcode. Any other name is reported and yields 0. The token is consumed in both cases, so parsing
// moves on.
int CallCompiler::CommandNumberOf() {
  const Token& token = compilation_.lexer.token();
  const BuiltinCommand* command = FindBuiltinCommand(token.text, compilation_.internal_mode);
  int number = 0;
  if (command != nullptr && command->number < kFirstPrefixCommand) {
    number = command->number;
  } else {
    compilation_.diagnostics.ReportHere(FormatMessage(kUnknownCommand, {token.text}),
                                        kUnknownCommandCode);
  }
  Advance();
  return number;
}

// When the classes differ, the mismatch is reported at the given position, not at the current
// token.
void CallCompiler::CheckTypeClass(const SourcePosition& position, uint32_t actual,
                                  uint32_t expected) {
  if (SameClass(actual, expected)) return;
  compilation_.diagnostics.ReportAt(kTypeMismatch, position, kTypeMismatchCode);
}

}  // namespace zu32
