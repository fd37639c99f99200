// The assignment in all its store forms: integers, strings and their
// slices, `var` parameters and array elements.
#include "driver/compilation.h"
#include "driver/format_message.h"
#include "driver/message_codes.h"
#include "parser/declaration_compiler.h"
#include "parser/expect.h"

namespace zu32 {

namespace {

constexpr int kNotFoundCode = 318;
constexpr int kConstantNotAllowedCode = 210;
constexpr int kStringParameterCode = 338;
constexpr int kIntegerBytes = 4;
// EmitStore switches on the symbol type masked with these bits. The four store forms below are the
// masked values it handles, and any other masked value is reported as an internal error.
constexpr uint32_t kStoreFormBits = 0x830;
constexpr uint32_t kIntegerStore = 0x10;
constexpr uint32_t kStringStore = 0x20;
constexpr uint32_t kIndirectIntegerStore = 0x810;
constexpr uint32_t kVarStringStore = 0x820;
// Every compiled assignment sets these flags on its target, whether or not a type mismatch was
// reported.
constexpr uint32_t kAssignedFlags =
    SymbolFlags::kAssigned | SymbolFlags::kDefined | SymbolFlags::kHasValue;

// Every load, store and address of the target in this file is built from this slot: offset, global
// or local, and type.
VariableSlot SlotOf(const Symbol& symbol) {
  return VariableSlot{symbol.offset, symbol.is_global, symbol.type};
}

}  // namespace

// assignment-statement = variable assignment
Symbol* DeclarationCompiler::CompileAssignmentStatement() {
  Symbols& symbols = compilation_.symbols;
  // Taken before the lookup, so that the not-found message names the text the statement began
  // with.
  const std::string name = compilation_.lexer.token().text;
  // Assigning is no use of the variable.
  const bool saved_marking = symbols.mark_usage();
  symbols.set_mark_usage(false);
  Symbol* target = symbols.SymbolFindMember(true);
  // The saved setting is restored, not simply set back on, so a caller that had marking off keeps
  // it off.
  symbols.set_mark_usage(saved_marking);
  // A name that is found but is not a variable is reported the same way as an unknown one, and no
  // code is compiled for the statement.
  if (target == nullptr || target->kind != SymbolKind::kVariable) {
    compilation_.diagnostics.ReportHere(FormatMessage("Variable '%s' not found", {name}),
                                        kNotFoundCode);
    return nullptr;
  }
  CompileAssignmentTo(*target);
  return target;
}

// assignment = [ "[" index "]" ] "=" expression
// Inline: an assignment statement's call of it cost as much as the common
// case's work.
inline uint32_t DeclarationCompiler::CompileAssignmentInline(bool indexed_allowed, Symbol* target) {
  Fixups& fixups = compilation_.fixups;
  Lexer& lexer = compilation_.lexer;
  // The right side must leave a value in acc. The caller's setting is put back at the end, so an
  // enclosing construct is not affected.
  const bool saved_value_needed = fixups.value_needed();
  fixups.set_value_needed(true);
  // The position of the `[` or `=` after the name. Later mismatch and string-parameter errors
  // point here.
  const SourcePosition at = lexer.token().position;
  const bool is_string = (target->type & SymbolType::kStringClass) != 0;
  const bool is_array = (target->type & SymbolType::kArray) != 0;
  bool slice = false;
  // A string with `[` is a slice, so only non-string arrays take an element index. That element's
  // address is pushed before the `=`.
  if (is_array && !is_string) {
    if (indexed_allowed) {
      CompileElementAddress(*target);
    } else {
      // A local array initialiser has no element to store into.
      compilation_.diagnostics.ReportHere("Local arrays cannot be initialised", kSyntaxErrorCode);
    }
  } else if (indexed_allowed && lexer.id() == kTokLeftBracket && is_string) {
    // Pushes the slice's start and count, which the slice store takes from the stack.
    CompileSliceIndex();
    slice = true;
  }
  ExpectPunctuation(compilation_, kTokEquals);
  // Var parameters and strings get their destination pushed now, before the expression overwrites
  // acc. Plain integers need nothing pushed.
  PushDestination(*target, at);
  Operand right;
  compilation_.expressions.CompileExpression(right);
  // A pending truth result must become a plain value before it is stored.
  compilation_.expressions.ReduceTruth(right);
  EmitStore(*target, right, slice);
  // The store is emitted even on a mismatch, so parsing and code layout go on unchanged after the
  // error.
  if (!SameClass(right.type, target->type)) {
    compilation_.diagnostics.ReportAt("type mismatch error", at, kTypeMismatchCode);
  }
  ReleaseOperandText(right);
  target->flags |= kAssignedFlags;
  fixups.set_value_needed(saved_value_needed);
  // Every binary operator sets this flag. Clearing it here stops it carrying over into the next
  // statement.
  compilation_.expressions.set_comparison_seen(false);
  return right.type;
}

// Out-of-line entry for callers in other files. It does the same work as the inline body.
uint32_t DeclarationCompiler::CompileAssignment(bool indexed_allowed, Symbol* target) {
  return CompileAssignmentInline(indexed_allowed, target);
}

void DeclarationCompiler::CompileAssignmentTo(Symbol& target) {
  // A known constant is reported, but the assignment is still compiled so that parsing stays in
  // step.
  if (target.Has(SymbolFlags::kKnown)) {
    compilation_.diagnostics.ReportHere("Constant identifier not allowed", kConstantNotAllowedCode);
  }
  // Steps past the target's last token, so the parser stands at `[` or `=`.
  compilation_.lexer.NextToken();
  CompileAssignmentInline(true, &target);
}

// slice = "[" start ( ":" count | ".." end | ) "]"
void DeclarationCompiler::CompileSliceIndex() {
  Lexer& lexer = compilation_.lexer;
  CodeBuffer& code = compilation_.code_buffer;
  ExpressionCompiler& expressions = compilation_.expressions;
  // The start is computed and pushed first. Each branch below then leaves a count in acc.
  ExpectPunctuation(compilation_, kTokLeftBracket);
  Operand start;
  expressions.CompileNumericExpression(start);
  code.EmitPush();
  Operand count;
  if (lexer.id() == kTokColon) {
    lexer.NextToken();
    expressions.CompileNumericExpression(count);
  } else if (lexer.id() == kTokRightBracket) {
    // With `]` alone the count is 1: `s[3] = c` stores one character at position 3.
    code.EmitLoadInteger(1);
  } else if (lexer.id() == kTokDotDot) {
    lexer.NextToken();
    // After PUSHZERO/PUSHONE acc no longer holds the start: push it the
    // same way again.
    const int pushed = code.LastOpcode();
    if (pushed == ToByte(Opcode::PUSHZERO) || pushed == ToByte(Opcode::PUSHONE)) {
      code.EmitOpcode(pushed);
    } else {
      code.EmitPush();
    }
    // SUB and DEC then combine the pushed start with the end in acc into the count.
    expressions.CompileNumericExpression(count);
    code.EmitOpcode(Opcode::SUB);
    code.EmitOpcode(Opcode::DEC);
  } else {
    // The count push below is still emitted after the error.
    compilation_.diagnostics.ReportHere("syntax error", kSyntaxErrorCode);
  }
  // Start and count now lie on the stack, beneath the string address that PushDestination pushes.
  code.EmitPush();
  ExpectPunctuation(compilation_, kTokRightBracket);
}

// element = "[" numeric-expression "]"
void DeclarationCompiler::CompileElementAddress(const Symbol& target) {
  CodeBuffer& code = compilation_.code_buffer;
  // The array's base address is pushed, and INDEX combines it with the index in acc.
  code.EmitLoadAddress(SlotOf(target));
  code.EmitPush();
  ExpectPunctuation(compilation_, kTokLeftBracket);
  Operand index;
  compilation_.expressions.CompileNumericExpression(index);
  ExpectPunctuation(compilation_, kTokRightBracket);
  code.EmitOpcode(Opcode::INDEX);
  // INDEX's operand word is the array's size in bytes: 10 elements give 40.
  code.EmitWord(kIntegerBytes * target.elem_count);
  code.EmitPush();
}

void DeclarationCompiler::PushDestination(const Symbol& target, const SourcePosition& at) {
  CodeBuffer& code = compilation_.code_buffer;
  // A var parameter already holds an address, so its value is loaded and pushed. Array elements
  // had their address pushed earlier.
  if ((target.type & SymbolType::kVarParameter) && !(target.type & SymbolType::kArray)) {
    code.EmitLoadSymbol(SlotOf(target));
    code.EmitPush();
  } else if (target.type & SymbolType::kStringClass) {
    // A string passed by address is reported, and nothing is pushed for it.
    if (target.type & SymbolType::kByAddress) {
      compilation_.diagnostics.ReportAt("cannot reassign constant string parameter", at,
                                        kStringParameterCode);
    } else {
      code.EmitLoadAddress(SlotOf(target));
      code.EmitPush();
    }
  }
}

void DeclarationCompiler::EmitStore(const Symbol& target, Operand& right, bool slice) {
  CodeBuffer& code = compilation_.code_buffer;
  ExpressionCompiler& expressions = compilation_.expressions;
  switch (target.type & kStoreFormBits) {
    case kIntegerStore:
      code.EmitStoreSymbol(SlotOf(target));
      return;
    case kStringStore:
      if (slice) {
        // A slice store takes a string, so a char right side is converted first. The target's
        // declared size bounds the store.
        if (right.IsChar()) expressions.CharToString(right, true);
        code.EmitSliceStore(target.size);
      } else {
        code.EmitStoreString(target.size, right.type);
      }
      return;
    case kIndirectIntegerStore:
      code.EmitOpcode(Opcode::STIND);
      return;
    case kVarStringStore:
      // The capacity of a var string is not known here, so its length is loaded from the parameter
      // at run time, after the value is pushed.
      if (slice && right.IsChar()) expressions.CharToString(right, true);
      code.EmitPush();
      code.EmitLoadSymbolLength(SlotOf(target));
      if (slice) {
        code.EmitSliceStoreN();
      } else {
        code.EmitStoreStringN(right.type);
      }
      return;
    default:
      compilation_.diagnostics.ReportInternal("Invalid assignment");
  }
}

}  // namespace zu32
