// The argument list of a call: each argument compiled by its kind, left-out
// and empty arguments given their defaults, then passed by its mode.
#include <algorithm>
#include <array>

#include "codegen/call_compiler.h"
#include "codegen/call_messages.h"
#include "driver/compilation.h"
#include "driver/format_message.h"
#include "parser/expect.h"
#include "source/text.h"

namespace zu32 {

using namespace call_messages;

namespace {

// The kinds whose argument names a procedure, key definition, command map,
// menu, data or help definition: the Symbol kind it must be, the word for
// "'%s' type expected", the name the literal range note uses (empty: none)
// and whether a parameter of that kind, whose slot holds the address, may
// stand for the name.
struct NamedKind {
  uint32_t kind;
  uint32_t symbol_kind;
  std::string_view type_word;
  std::string_view range_note_name;
  bool parameter_allowed;
};

// FindNamedKind returns the first entry whose kind matches. Each Alt kind matches its plain
// partner in symbol kind, type word, note and parameter_allowed. Only the menu-or-integer entry
// differs from plain Menu, and only in having a range note.
constexpr std::array<NamedKind, 11> kNamedKinds = {{
    {kArgProcedure, SymbolKind::kProcedure, "Proc", "", false},
    {kArgKeyDef, SymbolKind::kKeyDef, "KeyDef", "keydef ptr", true},
    {kArgKeyDefAlt, SymbolKind::kKeyDef, "KeyDef", "keydef ptr", true},
    {kArgCmdMap, SymbolKind::kCmdMap, "CmdMap", "cmdmap ptr", true},
    {kArgCmdMapAlt, SymbolKind::kCmdMap, "CmdMap", "cmdmap ptr", true},
    {kArgMenu, SymbolKind::kMenu, "Menu", "", false},
    {kArgMenuOrIntegerVar, SymbolKind::kMenu, "Menu", "menu integer ptr", false},
    {kArgData, SymbolKind::kDataDef, "Data", "", true},
    {kArgDataAlt, SymbolKind::kDataDef, "Data", "", true},
    {kArgHelp, SymbolKind::kHelpDef, "Help", "helpdef ptr", true},
    {kArgHelpAlt, SymbolKind::kHelpDef, "Help", "helpdef ptr", true},
}};

// A linear search. Null tells CompileArgument that the kind names no definition.
const NamedKind* FindNamedKind(uint32_t kind) {
  for (const NamedKind& named : kNamedKinds) {
    if (named.kind == kind) return &named;
  }
  return nullptr;
}

// When this bit is set in a parameter's kind, a left-out argument becomes -1 instead of a zero or
// an empty string.
constexpr uint32_t kProcedureNameBit = 0x40;
// A left-out length of SubStr runs to the end of any string.
constexpr int32_t kSubStrDefaultLength = 255;
// Loaded for an empty argument and for a left-out procedure-name argument.
constexpr int32_t kEmptyArgument = -1;

// The signed 16-bit range of LDLITINT's word; for example, 40000 does not fit.
bool FitsLiteralInt(int32_t value) { return value >= -32768 && value <= 32767; }

}  // namespace

// Walks the parameters in order. Once the parameters still to come are all optional and ')' is
// reached, each of them gets its default; otherwise every argument after the first needs a comma
// before it. For example, with three parameters and optional_count 1, "f(a, b)" compiles a and b,
// and then at i=2 remaining is 1, so the third gets its default. A parameter that may be empty
// takes -1 when a comma comes next, or when it is the last parameter and ')' comes next.
void CallCompiler::CompileArguments(std::string_view command_name, int optional_count,
                                    std::span<const Parameter> parameters) {
  // The flag is saved and restored rather than just cleared, because an argument can hold a call
  // that compiles its own list.
  bool saved_in_arguments = in_arguments_;
  in_arguments_ = true;
  int count = static_cast<int>(parameters.size());
  for (int i = 0; i < count; ++i) {
    const Parameter& parameter = parameters[static_cast<size_t>(i)];
    int remaining = count - i;
    PassedArgument argument;
    if (remaining <= optional_count && At(kTokRightParen)) {
      argument = CompileDefault(command_name, parameter);
    } else {
      if (i > 0) ExpectPunctuation(compilation_, kTokComma);
      bool may_be_empty = (parameter.mode & kModeMayBeEmpty) != 0;
      if (may_be_empty && (At(kTokComma) || (At(kTokRightParen) && remaining == 1))) {
        compilation_.code_buffer.EmitLoadInteger(kEmptyArgument);
        argument.type = kResultInteger;
      } else {
        argument = CompileArgument(parameter);
      }
    }
    // Read after the argument: a "menu integer ptr" may just have widened.
    uint32_t mode = ModeOf(parameter);
    PassArgument(mode, argument);
    // This note follows the range report from CompileNamedArgument only when the value is then
    // pushed as a 16-bit int.
    if (argument.literal_out_of_range && mode == kModeWord) {
      compilation_.diagnostics.ReportHere(kFollowedByPushInt, kInternalCode);
    }
  }
  in_arguments_ = saved_in_arguments;
}

// Looks up the entry's address among the widened entries. A widened entry passes as a long.
// kModeMayBeEmpty is stripped in both cases, so PassArgument sees only the passing mode.
uint32_t CallCompiler::ModeOf(const Parameter& parameter) const {
  bool widened = std::find(widened_entries_.begin(), widened_entries_.end(), &parameter) !=
                 widened_entries_.end();
  return (widened ? kModeLong : parameter.mode) & ~kModeMayBeEmpty;
}

// Tests the kind in this order: a procedure-name kind gets -1; an integer-class kind gets 0, or
// 255 when the command is SubStr (compared ignoring case); a string reference gets 0; anything
// else gets an empty string literal. left_out stops LoadMaximumLength from loading a length later.
CallCompiler::PassedArgument CallCompiler::CompileDefault(std::string_view command_name,
                                                          const Parameter& parameter) {
  CodeBuffer& code = compilation_.code_buffer;
  PassedArgument argument;
  argument.left_out = true;
  if (parameter.kind & kProcedureNameBit) {
    code.EmitLoadInteger(kEmptyArgument);
    argument.type = kResultInteger;
  } else if (parameter.kind & SymbolType::kIntegerClass) {
    code.EmitLoadInteger(EqualIgnoringCase(command_name, "SubStr") ? kSubStrDefaultLength : 0);
    argument.type = kResultInteger;
  } else if (parameter.kind == kArgStringRef) {
    code.EmitLoadInteger(0);
    argument.type = kResultString;
  } else {
    code.EmitStringLiteral("");
    argument.type = kResultString;
  }
  return argument;
}

// Expression kinds return the operand's type and len with no variable. Reference kinds return the
// variable so that its length can be passed. A failed lookup returns an empty PassedArgument,
// whose type is 0.
CallCompiler::PassedArgument CallCompiler::CompileArgument(const Parameter& parameter) {
  ExpressionCompiler& expressions = compilation_.expressions;
  Operand operand;
  switch (parameter.kind) {
    case kArgNumber:
      expressions.CompileNumericExpression(operand);
      return {operand.type, nullptr, operand.len};
    case kArgCharacter:
      expressions.CompileCharExpression(operand);
      return {operand.type, nullptr, operand.len};
    case kArgString:
    case kArgStringAlt:
      expressions.CompileStringExpression(operand);
      return {operand.type, nullptr, operand.len};
    case kArgRegister:
      return CompileRegisterArgument();
    case kArgVariable:
      return CompileVariableArgument();
    case kArgIntegerRef:
      if (Symbol* variable = expressions.ExpectIntegerVariable()) {
        // Passing an integer by reference counts as giving it a value, so the variable is flagged
        // as assigned, defined and valued.
        variable->flags |= SymbolFlags::kAssigned | SymbolFlags::kDefined | SymbolFlags::kHasValue;
        return CompileVariableReference(variable);
      }
      return {};
    case kArgStringRef:
      if (Symbol* variable = expressions.ExpectStringVariable()) {
        return CompileVariableReference(variable);
      }
      return {};
    case kArgMenuOrIntegerVar:
      return CompileMenuOrIntegerVariable(parameter);
    default:
      if (FindNamedKind(parameter.kind) != nullptr) return CompileNamedArgument(parameter.kind);
      compilation_.diagnostics.ReportHere(kSyntaxError, kSyntaxErrorCode);
      return {};
  }
}

// Accepts only an identifier whose symbol is a variable of exactly the register type. The token is
// consumed only on success, and then the symbol's address is loaded.
CallCompiler::PassedArgument CallCompiler::CompileRegisterArgument() {
  const Token& token = compilation_.lexer.token();
  Symbol* symbol =
      token.id == kTokIdentifier ? compilation_.symbols.SymbolFind(token.text) : nullptr;
  if (symbol == nullptr || symbol->kind != SymbolKind::kVariable ||
      symbol->type != SymbolType::kRegister) {
    compilation_.diagnostics.ReportHere(FormatMessage(kTypeExpected, {"Register"}), kExpectedCode);
    return {};
  }
  Advance();
  compilation_.code_buffer.EmitLoadAddress(SlotOf(*symbol));
  return {symbol->type, symbol, 0};
}

CallCompiler::PassedArgument CallCompiler::CompileVariableArgument() {
  Symbol* variable = nullptr;
  // The lookup uses SymbolFindMember, not SymbolFind. A symbol flagged kKnown is refused just like
  // one that is not a variable.
  if (At(kTokIdentifier)) variable = compilation_.symbols.SymbolFindMember(true);
  if (variable == nullptr || variable->kind != SymbolKind::kVariable ||
      variable->Has(SymbolFlags::kKnown)) {
    compilation_.diagnostics.ReportHere(FormatMessage(kExpected, {"variable"}), kExpectedCode);
    return {};
  }
  Advance();
  // Only integer-class variables get the assigned flags here; string variables are left as they
  // were.
  if (variable->type & SymbolType::kIntegerClass) {
    variable->flags |= SymbolFlags::kAssigned | SymbolFlags::kDefined | SymbolFlags::kHasValue;
  }
  return CompileVariableReference(variable);
}

// A by-address symbol's slot already holds an address, so the slot is loaded; any other variable
// has its own address loaded. The size returned is the one LoadMaximumLength uses for a plain
// variable.
CallCompiler::PassedArgument CallCompiler::CompileVariableReference(Symbol* variable) {
  CodeBuffer& code = compilation_.code_buffer;
  if (variable->type & SymbolType::kByAddress) {
    code.EmitLoadSymbol(SlotOf(*variable));
  } else {
    code.EmitLoadAddress(SlotOf(*variable));
  }
  return {variable->type, variable, variable->size};
}

// The caller guarantees that the kind is in kNamedKinds. Where the table allows it, a parameter
// that holds the definition's address is loaded from its slot. Otherwise the definition's offset
// is loaded by LDLITINT and chained into the fixups: AddReference receives the old offset, and its
// result is stored back and emitted.
CallCompiler::PassedArgument CallCompiler::CompileNamedArgument(uint32_t kind) {
  const NamedKind& named = *FindNamedKind(kind);
  const Token& token = compilation_.lexer.token();
  Symbol* symbol =
      token.id == kTokIdentifier ? compilation_.symbols.SymbolFind(token.text) : nullptr;
  if (symbol == nullptr || symbol->kind != named.symbol_kind) {
    compilation_.diagnostics.ReportHere(FormatMessage(kTypeExpected, {named.type_word}),
                                        kExpectedCode);
    return {};
  }
  CodeBuffer& code = compilation_.code_buffer;
  PassedArgument argument{kResultInteger, nullptr, 0};
  if (named.parameter_allowed && (symbol->type & SymbolType::kByAddress)) {
    code.EmitLoadSymbol(SlotOf(*symbol));
    Advance();
    return argument;
  }
  // The position is copied before Advance replaces the token, so the range note points at the name
  // itself.
  SourcePosition position = token.position;
  code.EmitOpcode(Opcode::LDLITINT);
  symbol->offset = compilation_.fixups.AddReference(symbol->offset);
  // An offset above 0xFFFF is reported as too long and is still written.
  code.EmitWordInRange(symbol->offset);
  Advance();
  // Only kinds with a range note name warn, and only when the offset lies outside -32768..32767.
  // For example, 33000 fits the word but not the signed int.
  if (!named.range_note_name.empty() && !FitsLiteralInt(symbol->offset)) {
    const std::string& file_name = compilation_.reader.SourceFileName(position.file);
    compilation_.diagnostics.ReportHere(
        FormatMessage(kLiteralRange, {file_name, position.line, position.column,
                                      named.range_note_name, symbol->offset}),
        kInternalCode);
    argument.literal_out_of_range = true;
  }
  return argument;
}

// A menu name takes the named-argument path. Anything else must be an integer variable: its value
// is loaded, and its table entry is widened so that ModeOf passes it as a long.
CallCompiler::PassedArgument CallCompiler::CompileMenuOrIntegerVariable(
    const Parameter& parameter) {
  const Token& token = compilation_.lexer.token();
  Symbol* symbol =
      token.id == kTokIdentifier ? compilation_.symbols.SymbolFind(token.text) : nullptr;
  if (symbol != nullptr && symbol->kind == SymbolKind::kMenu) {
    return CompileNamedArgument(parameter.kind);
  }
  Symbol* variable = compilation_.expressions.ExpectIntegerVariable();
  if (variable == nullptr) return {};
  compilation_.code_buffer.EmitLoadSymbol(SlotOf(*variable));
  // The table is fixed data: the widening is remembered here instead.
  if (std::find(widened_entries_.begin(), widened_entries_.end(), &parameter) ==
      widened_entries_.end()) {
    // Each entry is added once, so ModeOf's search stays short.
    widened_entries_.push_back(&parameter);
  }
  return {variable->type, variable, 4};
}

}  // namespace zu32
