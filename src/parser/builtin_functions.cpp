// The built-in functions of the language: abs, asc, chr, iif, max, min,
// str, length, sizeof, keyname, color, chrset, tabset, cfgint, cfgstr and
// defined.
#include "codegen/command_table.h"
#include "config/config_area_layout.h"
#include "config/editor_variable_lookup.h"
#include "driver/compilation.h"
#include "driver/format_message.h"
#include "driver/message_codes.h"
#include "keys/key_names.h"
#include "parser/expect.h"
#include "parser/expression_compiler.h"
#include "source/number_text.h"

namespace zu32 {

namespace {

constexpr int kOutOfRangeCode = 340;
constexpr int kNotYetDeclaredCode = 221;
constexpr int kSizeUnknownCode = 222;
constexpr int kResultCapacity = 255;
constexpr int kDefaultRadix = 10;
constexpr uint32_t kVarStringType = 0xC28;
// The menu header's byte that counts its items.
constexpr int kMenuItemCountByte = 3;

}  // namespace

// Each helper expects the function's keyword as the current token and advances past it itself.
void ExpressionCompiler::CompileBuiltinFunction(Operand& operand) {
  switch (token().id) {
    case kTokAbs:
      return CompileAbs(operand);
    case kTokAsc:
      return CompileAsc(operand);
    case kTokChr:
      return CompileChr(operand);
    case kTokIif:
      return CompileIif(operand);
    case kTokMax:
      return CompileMinMax(operand, Opcode::MAX);
    case kTokMin:
      return CompileMinMax(operand, Opcode::MIN);
    case kTokStr:
      return CompileStr(operand);
    case kTokLength:
      return CompileLength(operand);
    case kTokSizeof:
      return CompileSizeof(operand);
    case kTokKeyname:
      return CompileKeyname(operand);
    case kTokColor:
      return CompileColor(operand);
    case kTokChrset:
    case kTokTabset:
      return CompileCharSet(token().id == kTokTabset, operand);
    case kTokCfgint:
    case kTokCfgstr:
      return CompileConfigSlot(operand, token().id == kTokCfgstr);
    case kTokDefined:
      return CompileDefined(operand);
    default:
      compilation_.diagnostics.ReportHere(FormatMessage("Unknown operand '%s'", {token().text}),
                                          kUnknownOperandCode);
  }
}

// abs = "abs" "(" expression ")"
void ExpressionCompiler::CompileAbs(Operand& operand) {
  Advance();
  SourcePosition argument_at;
  CompileParenthesised(operand, &argument_at);
  if (operand.IsStringClass()) {
    compilation_.diagnostics.ReportAt("type mismatch error", argument_at, kTypeMismatchCode);
  }
  // A negative constant is negated in unsigned arithmetic and loaded after the argument's code: -5
  // gives 5, and INT32_MIN stays INT32_MIN. Other values get ABS at run time.
  if (operand.is_const && operand.value < 0) {
    operand.value = static_cast<int32_t>(0u - static_cast<uint32_t>(operand.value));
    compilation_.code_buffer.EmitLoadInteger(operand.value);
  } else {
    compilation_.code_buffer.EmitOpcode(Opcode::ABS);
  }
}

// asc = "asc" "(" string-expression ")"
void ExpressionCompiler::CompileAsc(Operand& operand) {
  Advance();
  SourcePosition argument_at;
  CompileParenthesised(operand, &argument_at);
  if (!operand.IsStringClass()) {
    compilation_.diagnostics.ReportAt("type mismatch error", argument_at, kTypeMismatchCode);
  }
  // A char is already its own code, so only a string needs StringToChar.
  const bool is_string = (operand.type & kBaseTypeBits) == kTypeString;
  // An empty constant string has no first character to give.
  if (is_string && operand.is_const && operand.len == 0) {
    compilation_.diagnostics.ReportHere("syntax error", kSyntaxErrorCode);
  }
  if (is_string) StringToChar(operand, true);
  operand.type = kTypeInt;
  operand.len = 4;
}

// chr = "chr" "(" numeric-expression ")"
void ExpressionCompiler::CompileChr(Operand& operand) {
  Advance();
  SourcePosition argument_at;
  CompileParenthesised(operand, &argument_at);
  if (operand.IsStringClass()) {
    compilation_.diagnostics.ReportHere("type mismatch error", kTypeMismatchCode);
  }
  // Only constants can be range-checked: chr(300) is reported, while a run-time value is not.
  if (operand.is_const && (operand.value < 0 || operand.value > 255)) {
    compilation_.diagnostics.ReportAt("constant out of range", argument_at, kOutOfRangeCode);
  }
  // No instruction is emitted: the integer in acc is re-typed as a one-byte char.
  ReleaseOperandText(operand);
  operand.len = 1;
  operand.type = kTypeChar;
}

// iif = "iif" "(" condition "," expression "," expression ")"
void ExpressionCompiler::CompileIif(Operand& operand) {
  Fixups& fixups = compilation_.fixups;
  CodeBuffer& code = compilation_.code_buffer;
  const bool saved_value_needed = fixups.value_needed();
  Advance();
  ExpectPunctuation(compilation_, kTokLeftParen);
  // The condition is compiled for its jump, not for a value. JF then goes to the second branch.
  fixups.set_value_needed(false);
  CompileCondition();
  const int else_label = fixups.EmitJump(true, -1, ToByte(Opcode::JF));
  fixups.set_value_needed(true);
  ExpectPunctuation(compilation_, kTokComma);
  Operand first;
  CompileExpression(first);
  // A char branch becomes a string, so a char in one branch and a string in the other can meet.
  if (first.IsChar()) CharToString(first, true);
  // Each branch delivers a finished value: the two meet in one acc.
  ReduceTruth(first);
  // The first branch jumps over the second, so both end at one join point.
  const int end_label = fixups.EmitJump(false, -1, ToByte(Opcode::JMP));
  fixups.ResolveTarget(else_label, code.code_size());
  ExpectPunctuation(compilation_, kTokComma);
  const SourcePosition second_at = token().position;
  Operand second;
  CompileExpression(second);
  if (second.IsChar()) CharToString(second, true);
  ReduceTruth(second);
  fixups.ResolveTarget(end_label, code.code_size());
  ExpectPunctuation(compilation_, kTokRightParen);
  // The result takes the first branch's type and length, and a second branch of another class is
  // reported.
  if (!SameClass(first.type, second.type)) {
    compilation_.diagnostics.ReportAt("type mismatch error", second_at, kTypeMismatchCode);
  }
  fixups.set_value_needed(saved_value_needed);
  // The join point is reached from two paths. Clearing the last op keeps any later peephole from
  // treating the second branch's last instruction as what precedes it.
  code.ClearLastOp();
  operand.type = first.type;
  operand.len = first.len;
  operand.is_const = false;
  operand.truth_pending = 0;
  ReleaseOperandText(first);
  ReleaseOperandText(second);
}

// max = "max" "(" numeric-expression "," numeric-expression ")"
void ExpressionCompiler::CompileMinMax(Operand& operand, Opcode opcode) {
  CodeBuffer& code = compilation_.code_buffer;
  Advance();
  ExpectPunctuation(compilation_, kTokLeftParen);
  Operand first;
  CompileNumericExpression(first);
  ExpectPunctuation(compilation_, kTokComma);
  // The first value is pushed and the second stays in acc, where MIN or MAX combines them.
  // Constant arguments are not folded.
  code.EmitPush();
  Operand second;
  CompileNumericExpression(second);
  code.EmitOpcode(opcode);
  ExpectPunctuation(compilation_, kTokRightParen);
  ReleaseOperandText(first);
  ReleaseOperandText(second);
  operand.type = kTypeInt;
  operand.len = 4;
  operand.is_const = false;
}

// str = "str" "(" numeric-expression [ "," numeric-expression ] ")"
void ExpressionCompiler::CompileStr(Operand& operand) {
  CodeBuffer& code = compilation_.code_buffer;
  Advance();
  ExpectPunctuation(compilation_, kTokLeftParen);
  // The result's 255-byte temporary is reserved and its address pushed before the number, so the
  // command finds it beneath the number and the radix.
  ReserveTemporary(kResultCapacity);
  code.EmitPush();
  Operand number;
  CompileNumericExpression(number);
  code.EmitOpcode(Opcode::PUSHLONG);
  bool radix_known = true;
  int32_t radix = kDefaultRadix;
  if (token().id == kTokComma) {
    Advance();
    Operand base;
    CompileNumericExpression(base);
    radix_known = base.is_const;
    radix = base.value;
  } else {
    // Without a radix the run-time command is given 0, while a folded call below uses
    // kDefaultRadix.
    code.EmitLoadInteger(0);
  }
  ExpectPunctuation(compilation_, kTokRightParen);
  operand.type = kTypeString;
  // Folding happens only in internal mode, with both number and radix constant. A radix outside 2
  // to 36 folds to an empty string.
  if (compilation_.internal_mode && number.is_const && radix_known) {
    UndoTemporary();
    operand.text = radix >= 2 && radix <= 36 ? NumberToText(radix, number.value) : std::string();
    code.Rewind(operand.code_start);
    code.EmitStringLiteral(operand.text);
    operand.is_const = true;
    operand.owns_text = true;
    operand.len = static_cast<int32_t>(operand.text.size());
    return;
  }
  // The radix in acc is pushed as the command's last argument.
  code.EmitOpcode(Opcode::PUSHINT);
  code.EmitCommand(command_number::kStr);
  operand.is_const = false;
  operand.len = kResultCapacity;
}

// length = "length" "(" string-expression ")"
void ExpressionCompiler::CompileLength(Operand& operand) {
  CodeBuffer& code = compilation_.code_buffer;
  Advance();
  CompileParenthesised(operand);
  if (!operand.IsStringClass()) {
    compilation_.diagnostics.ReportHere("type mismatch error", kTypeMismatchCode);
  }
  if ((operand.type & kBaseTypeBits) == kTypeString) {
    // A constant string's length is known at compile time: its code is replaced by one load.
    if (operand.is_const) {
      const int32_t length = operand.len;
      ReleaseOperandText(operand);
      code.Rewind(operand.code_start);
      code.EmitLoadInteger(length);
      operand.value = length;
    } else {
      code.EmitOpcode(Opcode::LDLENGTH);
    }
  } else {
    // A char has its length in len, 1 for a char, and a constant char's code is dropped first. A
    // non-constant char's code stays, and acc is simply overwritten.
    if (operand.is_const) code.Rewind(operand.code_start);
    code.EmitLoadInteger(operand.len);
    operand.value = operand.len;
  }
  operand.type = kTypeInt;
  operand.len = 4;
}

// sizeof = "sizeof" "(" identifier ")"
void ExpressionCompiler::CompileSizeof(Operand& operand) {
  CodeBuffer& code = compilation_.code_buffer;
  Symbols& symbols = compilation_.symbols;
  Advance();
  ExpectPunctuation(compilation_, kTokLeftParen);
  // The result defaults to constant 0, and that 0 is loaded when the name cannot be sized.
  SetConstant(operand, kTypeInt, 0);
  bool names_something = token().id == kTokIdentifier;
  const std::string name = token().text;
  Symbol* symbol = nullptr;
  if (names_something) {
    // Looking up a name for its size does not count as a use of it.
    const bool saved_marking = symbols.mark_usage();
    symbols.set_mark_usage(false);
    symbol = symbols.SymbolFind(name);
    symbols.set_mark_usage(saved_marking);
  }
  const Symbol* run_time_length = nullptr;
  auto not_known = [&](const char* format, int code_number) {
    compilation_.diagnostics.ReportHere(FormatMessage(format, {name}), code_number);
  };
  if (!names_something) {
    // Reported below.
  } else if (symbol == nullptr) {
    not_known("'%s' not yet declared", kNotYetDeclaredCode);
  } else if (symbol->kind == SymbolKind::kMenu) {
    // The item count is read from the menu's emitted header: a menu at offset 100 has its count in
    // byte 103. It is read only once the menu is defined and that byte exists.
    const int count_at = symbol->offset + kMenuItemCountByte;
    if (symbol->Has(SymbolFlags::kDefined) && symbol->offset >= 0 && count_at < code.code_size()) {
      operand.value = code.bytes()[static_cast<size_t>(count_at)];
    } else {
      not_known("'%s' not yet declared", kNotYetDeclaredCode);
    }
  } else if (symbol->kind == SymbolKind::kVariable) {
    // A string variable gives its declared size, and an integer array its element count. Only the
    // var-string type waits for the length at run time.
    if (symbol->type == kTypeString) {
      operand.value = symbol->size;
    } else if (symbol->type == kVarStringType) {
      run_time_length = symbol;
    } else if ((symbol->type & SymbolType::kIntegerClass) && (symbol->type & SymbolType::kArray)) {
      operand.value = symbol->elem_count;
    } else {
      not_known("Size of '%s' not known", kSizeUnknownCode);
    }
  } else {
    // Any other kind of symbol is treated like a non-identifier: it is reported below, and the
    // token is not consumed.
    names_something = false;
  }
  if (names_something) {
    Advance();
  } else {
    compilation_.diagnostics.ReportHere("Variable or Menu identifier expected", kExpectedCode);
  }
  ExpectPunctuation(compilation_, kTokRightParen);
  if (run_time_length != nullptr) {
    operand.is_const = false;
    code.EmitLoadSymbolLength(
        VariableSlot{run_time_length->offset, run_time_length->is_global, run_time_length->type});
  } else {
    code.EmitLoadInteger(operand.value);
  }
}

// keyname = "keyname" "(" numeric-expression ")"
void ExpressionCompiler::CompileKeyname(Operand& operand) {
  CodeBuffer& code = compilation_.code_buffer;
  Advance();
  ExpectPunctuation(compilation_, kTokLeftParen);
  // The code position before the argument, so that a constant key's code can be dropped.
  const int32_t mark = code.code_size();
  Operand key;
  CompileNumericExpression(key);
  ReleaseOperandText(key);
  if (key.is_const) {
    // A known key is named now, as if its name had been written.
    code.Rewind(mark);
    // Only the low 16 bits name the key. A key code of 0 gives an empty string.
    const auto key_code = static_cast<KeyCode>(key.value & 0xFFFF);
    const std::string name = key_code == 0 ? std::string() : KeyCodeToName(key_code).text;
    // A missing `)` is reported, but the token is advanced anyway.
    if (token().id != kTokRightParen) ReportPunctuationExpected(compilation_, kTokRightParen);
    operand.is_const = true;
    LoadStringLiteral(operand, name);
    Advance();
    return;
  }
  // The key is pushed, then the address of a 255-byte temporary for the name, and the command
  // fills that temporary at run time.
  code.EmitOpcode(Opcode::PUSHINT);
  ReserveTemporary(kResultCapacity);
  code.EmitPush();
  code.EmitCommand(command_number::kKeyName);
  ExpectPunctuation(compilation_, kTokRightParen);
  operand.type = kTypeString;
  operand.len = kResultCapacity;
  operand.is_const = false;
}

// color = "color" "(" [blink] [intense] [bright] colour [ "on" colour ] ")"
void ExpressionCompiler::CompileColor(Operand& operand) {
  Advance();
  ExpectPunctuation(compilation_, kTokLeftParen);
  // The colour clause is parsed by the symbol table and always yields a compile-time constant.
  const int32_t value = compilation_.symbols.ColorValue();
  ExpectPunctuation(compilation_, kTokRightParen);
  SetConstant(operand, kTypeInt, value);
  compilation_.code_buffer.EmitLoadInteger(value);
}

// cfgint = "cfgint" "(" editor-variable ")"
void ExpressionCompiler::CompileConfigSlot(Operand& operand, bool string_slot) {
  // Outside internal mode, the name is reported as an unknown operand and the token is not
  // advanced.
  if (!compilation_.internal_mode) {
    compilation_.diagnostics.ReportHere(FormatMessage("Unknown operand '%s'", {token().text}),
                                        kUnknownOperandCode);
    return;
  }
  Advance();
  ExpectPunctuation(compilation_, kTokLeftParen);
  int32_t slot = 0;
  // An unknown editor variable leaves slot 0 and does not advance the token, so the `)` check
  // reports it.
  if (const EditorVariable* variable = LookUpEditorVariable(compilation_)) {
    // A variable without a slot of the asked kind gives slot 0; cfgint of
    // StartupVideoMode names the first of its two slots.
    if (variable->name == "StartupVideoMode" && !string_slot) {
      slot = kStartupVideoModeHighSlot;
    } else if (string_slot ? variable->InStringSlot() : variable->InIntegerSlot()) {
      slot = static_cast<int32_t>(variable->location);
    }
    Advance();
  }
  ExpectPunctuation(compilation_, kTokRightParen);
  SetConstant(operand, kTypeInt, slot);
  compilation_.code_buffer.EmitLoadInteger(slot);
}

// defined = "defined" "(" identifier ")"
void ExpressionCompiler::CompileDefined(Operand& operand) {
  Advance();
  ExpectPunctuation(compilation_, kTokLeftParen);
  // Unlike sizeof, this lookup keeps the current usage marking. The token is then skipped whether
  // or not it is an identifier.
  const bool declared = compilation_.symbols.SymbolFind(token().text) != nullptr;
  Advance();
  ExpectPunctuation(compilation_, kTokRightParen);
  // The answer is fixed at compile time: 1 if the name is declared at this point, 0 otherwise.
  SetConstant(operand, kTypeInt, declared ? 1 : 0);
  compilation_.code_buffer.EmitLoadInteger(operand.value);
}

}  // namespace zu32
