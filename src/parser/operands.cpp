// Identifiers as operands: variables and constants with their substrings
// and array elements, and the calls of procedures, menus and commands.
#include <algorithm>

#include "codegen/command_table.h"
#include "driver/compilation.h"
#include "driver/format_message.h"
#include "driver/message_codes.h"
#include "parser/expect.h"
#include "parser/expression_compiler.h"

namespace zu32 {

namespace {

// Message codes of the two reports only this file makes with its own code.
constexpr int kUsedBeforeInitialisationCode = 101;
constexpr int kArrayElementAssignmentCode = 333;
// The largest capacity a substring temporary gets, and the capacity taken for a string reached by
// address, whose declared size is not used.
constexpr int kMaxCapacity = 255;

// Packs the three Symbol fields that every load emitter here takes.
VariableSlot SlotOf(const Symbol& symbol) {
  return VariableSlot{symbol.offset, symbol.is_global, symbol.type};
}

}  // namespace

// Inline: most operands are variables, and the call cost as much as the
// common case's work.
inline void ExpressionCompiler::CompileVariable(Operand& operand, Symbol& symbol) {
  CodeBuffer& code = compilation_.code_buffer;
  // Every field is reset, with len and type taken from the symbol; a symbol flagged kKnown is
  // compiled as a constant and nothing is loaded.
  operand.is_const = false;
  operand.owns_text = false;
  operand.value = 0;
  operand.code_start = code.code_size();
  operand.len = symbol.size;
  operand.type = symbol.type;
  if (symbol.Has(SymbolFlags::kKnown)) {
    CompileConstantSymbol(operand, symbol);
    return;
  }
  // The name's position is kept for the initialisation report, which is made only after any
  // substring or element.
  const SourcePosition name_at = token().position;
  Advance();
  if (operand.IsStringClass()) {
    // A by-address string loads the address held in the symbol, any other string the address of
    // its own storage.
    if (symbol.type & SymbolType::kByAddress) {
      code.EmitLoadSymbol(SlotOf(symbol));
    } else {
      code.EmitLoadAddress(SlotOf(symbol));
    }
    if (token().id == kTokLeftBracket) CompileSubstring(operand, symbol);
  } else if (operand.IsIntegerClass()) {
    // Array elements are compiled as such only in internal_mode.
    if (compilation_.internal_mode && (symbol.type & SymbolType::kArray)) {
      CompileArrayElement(operand, symbol);
    } else if (token().id == kTokEquals) {
      operand.type = compilation_.declarations.CompileAssignment(true, &symbol);
      operand.len = 4;
      return;
    } else {
      code.EmitLoadSymbolValue(SlotOf(symbol));
    }
  }
  if (!symbol.Has(SymbolFlags::kDefined)) ReportUsedBeforeInitialisation(symbol, name_at);
}

// identifier = variable [ substring | index ] [ "=" expression ] | constant
//            | procedure-call | menu-call | command-call
void ExpressionCompiler::CompileIdentifier(Operand& operand) {
  // Plain variables take the short inline path; everything else, found or not, goes through
  // CompileOtherIdentifier.
  Symbol* symbol = compilation_.symbols.SymbolFind(token().text);
  // Most identifiers are plain variables: they go straight to their code.
  if (symbol != nullptr && symbol->IsPlainVariable()) {
    CompileVariable(operand, *symbol);
    return;
  }
  CompileOtherIdentifier(operand, symbol);
}

void ExpressionCompiler::CompileOtherIdentifier(Operand& operand, Symbol* symbol) {
  if (symbol != nullptr && symbol->type == SymbolType::kRegister) {
    // The operand is a member, named after the dot; a member not found is
    // reported with the register's name.
    const std::string name = token().text;
    CompileNamedOperand(operand, compilation_.symbols.SymbolFindMember(true), name);
    return;
  }
  CompileNamedOperand(operand, symbol, token().text);
}

void ExpressionCompiler::CompileNamedOperand(Operand& operand, Symbol* symbol,
                                             std::string_view name) {
  // An unknown name may still be a built-in command, found by name and internal_mode; only when
  // none matches is it reported undefined.
  if (symbol == nullptr) {
    if (const BuiltinCommand* command = FindBuiltinCommand(name, compilation_.internal_mode)) {
      operand.type = compilation_.calls.CallBuiltin(*command);
      operand.is_const = false;
      return;
    }
    compilation_.diagnostics.ReportHere(FormatMessage("Undefined symbol '%s' encountered", {name}),
                                        kUndefinedSymbolCode);
    return;
  }
  // A variable reached here is not plain by IsPlainVariable, yet compiles through the same
  // CompileVariable path.
  switch (symbol->kind) {
    case SymbolKind::kProcedure:
    case SymbolKind::kMenu:
      operand.type = compilation_.calls.CallProcedure(symbol);
      operand.is_const = false;
      return;
    case SymbolKind::kVariable:
      CompileVariable(operand, *symbol);
      return;
    default:
      compilation_.diagnostics.ReportHere(
          FormatMessage("Invalid use of identifier '%s'", {token().text}), kInvalidUseCode);
  }
}

// The name is consumed here. A string constant's text is copied with owns_text left false by
// CompileVariable, so ReleaseOperandText never frees it; len becomes the text's size.
void ExpressionCompiler::CompileConstantSymbol(Operand& operand, const Symbol& symbol) {
  Advance();
  operand.is_const = true;
  operand.value = symbol.value;
  if (operand.IsStringClass()) {
    // The bytes stay the Symbol's; the operand holds a copy it does not own.
    operand.text = symbol.text;
    operand.len = static_cast<int32_t>(symbol.text.size());
    compilation_.code_buffer.EmitStringLiteral(operand.text);
    return;
  }
  compilation_.code_buffer.EmitLoadInteger(symbol.value);
}

void ExpressionCompiler::ReportUsedBeforeInitialisation(const Symbol& symbol,
                                                        const SourcePosition& at) {
  compilation_.diagnostics.ReportAt(
      FormatMessage("Variable '%s' possibly used before initialization", {symbol.name}), at,
      kUsedBeforeInitialisationCode);
}

// element = array "[" numeric-expression "]"
void ExpressionCompiler::CompileArrayElement(Operand& operand, Symbol& symbol) {
  CodeBuffer& code = compilation_.code_buffer;
  // The array's base address is pushed; INDEX then combines it with the index left by the
  // expression, with elem_count emitted after it as a word.
  code.EmitLoadAddress(SlotOf(symbol));
  code.EmitPush();
  ExpectPunctuation(compilation_, kTokLeftBracket);
  Operand index;
  CompileNumericExpression(index);
  ReleaseOperandText(index);
  ExpectPunctuation(compilation_, kTokRightBracket);
  code.EmitOpcode(Opcode::INDEX);
  code.EmitWord(symbol.elem_count);
  code.EmitOpcode(Opcode::LDIND);
  // The element is a plain integer, not the array.
  operand.type = kTypeInt;
  operand.len = 4;
  if (token().id == kTokEquals) {
    // The element's address is gone once it is loaded: an element is
    // assigned by a statement, never inside an expression.
    compilation_.diagnostics.ReportHere("Array element cannot be assigned within an expression",
                                        kArrayElementAssignmentCode);
  }
}

int ExpressionCompiler::SubstringCapacity(const Symbol& symbol) const {
  return (symbol.type & SymbolType::kByAddress) ? kMaxCapacity : symbol.size;
}

// substring = string "[" start ( "]" | ":" count "]" | ".." end "]" )
void ExpressionCompiler::CompileSubstring(Operand& operand, const Symbol& symbol) {
  CodeBuffer& code = compilation_.code_buffer;
  Lexer& lexer = compilation_.lexer;
  // The string's address is pushed before the start expression is compiled.
  code.EmitPush();
  Advance();
  Operand start;
  CompileNumericExpression(start);
  if (token().id == kTokRightBracket) {
    // s[i] is s[i:1]: the "]" comes back after ":" and the number 1.
    const Token held = token();
    lexer.token().id = kTokColon;
    lexer.token().text = ":";
    lexer.QueueOneThen(held);
  }
  // Saved here and restored once the substring is emitted, so its temporary leaves the level's
  // reservation flag unchanged.
  const bool saved_reserved = temps_.temp_reserved;
  int capacity = 0;
  if (token().id == kTokColon) {
    Advance();
    code.EmitPush();
    Operand count;
    CompileNumericExpression(count);
    code.EmitPush();
    if (start.is_const && count.is_const) {
      // With constant start and count the capacity is the count clipped to 255, or 0 if either is
      // not positive: s[2:300] gets 255, s[0:5] gets 0. Otherwise the string's full capacity is
      // taken.
      capacity = start.value > 0 && count.value > 0 ? std::min(count.value, kMaxCapacity) : 0;
    } else {
      capacity = SubstringCapacity(symbol);
    }
  } else if (token().id == kTokDotDot) {
    Advance();
    code.EmitPush();
    // mark lies after the first push of start, so the constant case can wind back the second push
    // and the end's code.
    const int mark = code.code_size();
    // A pushed literal 0 or 1 (PUSHZERO/PUSHONE) has left acc: push the
    // start the same way again.
    const int pushed = code.LastOpcode();
    if (pushed == ToByte(Opcode::PUSHZERO) || pushed == ToByte(Opcode::PUSHONE)) {
      code.EmitOpcode(pushed);
    } else {
      code.EmitPush();
    }
    Operand end;
    CompileNumericExpression(end);
    if (start.is_const && end.is_const) {
      code.Rewind(mark);
      code.EmitLoadInteger(end.value);
      code.EmitPush();
      const int32_t span = end.value - start.value + 1;
      // s[3..7] gives span 5 and capacity 5; s[5..2] gives -2, clamped to 0; any bound that is not
      // positive gives 0.
      capacity = start.value > 0 && end.value > 0 ? std::clamp(span, 0, kMaxCapacity) : 0;
    } else {
      code.EmitOpcode(Opcode::SUB);
      code.EmitOpcode(Opcode::NEG);
      code.EmitOpcode(Opcode::INC);
      code.EmitPush();
      capacity = SubstringCapacity(symbol);
    }
  } else {
    // Neither ":" nor "..": no temporary is reserved and no substring instruction is emitted.
    compilation_.diagnostics.ReportHere("']' expected", kExpectedCode);
    return;
  }
  // The temporary of that capacity is reserved before the substring instruction that fills it.
  ReserveTemporary(capacity);
  code.EmitSubstring(capacity);
  ExpectPunctuation(compilation_, kTokRightBracket);
  temps_.temp_reserved = saved_reserved;
  // The result is computed at run time, even from constant bounds.
  operand.is_const = false;
}

Symbol* ExpressionCompiler::ExpectVariableOfClass(uint32_t class_bits, const char* message) {
  Symbol* symbol = nullptr;
  if (token().id == kTokIdentifier) symbol = compilation_.symbols.SymbolFind(token().text);
  // Only a variable that is not a known constant and whose class bits match fits: the integer form
  // asks for 0x10, the string form for 0x20, so a character variable (0x24) also passes as a
  // string. The token is consumed only when it fits.
  const bool fits = symbol != nullptr && symbol->kind == SymbolKind::kVariable &&
                    !symbol->Has(SymbolFlags::kKnown) && (symbol->type & kClassBits) == class_bits;
  if (!fits) {
    compilation_.diagnostics.ReportHere(message, kExpectedCode);
    return nullptr;
  }
  Advance();
  return symbol;
}

Symbol* ExpressionCompiler::ExpectIntegerVariable() {
  return ExpectVariableOfClass(kTypeInt & kClassBits, "Integer variable expected");
}

Symbol* ExpressionCompiler::ExpectStringVariable() {
  return ExpectVariableOfClass(kTypeString & kClassBits, "String variable expected");
}

}  // namespace zu32
