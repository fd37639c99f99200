// Integer, string, constant and register declarations, global (data in the
// code buffer) and local (frame space), with their initialisers.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "driver/compilation.h"
#include "driver/format_message.h"
#include "driver/message_codes.h"
#include "parser/declaration_compiler.h"
#include "parser/expect.h"

namespace zu32 {

namespace {

constexpr int kIntegerBytes = 4;
constexpr int kLengthWordBytes = 2;
constexpr int32_t kLocalDataLimit = 32767;
constexpr int kTooManyElementsCode = 107;
constexpr int kLocalInitialiserCode = 333;
constexpr int32_t kLongestInitialiser = 1024;
// elem_count marker for `name[]` at the top level. The real count is set from the initialiser
// list.
constexpr int32_t kOpenCount = -1;
// Cap on every data size computed from a source count or length, so that products and sums stay
// within 32 bits.
constexpr int64_t kDataBytesCap = 0x10000;
constexpr uint32_t kArrayType = 0xE12;
// Ten four-byte members, one for each name in kRegisterMembers.
constexpr uint32_t kRegisterBytes = 40;
constexpr uint32_t kRegisterMemberFlags = 0x1e;
// Every global gets these flags, because its storage starts zeroed. A local gets them only when it
// has an initialiser.
constexpr uint32_t kInitialisedFlags =
    SymbolFlags::kAssigned | SymbolFlags::kDefined | SymbolFlags::kHasValue;

// The order fixes the offsets: in a frame, member i lies at the record's offset plus 4 * i.
constexpr std::array<std::string_view, 10> kRegisterMembers = {"flags", "ax", "bx", "cx", "dx",
                                                               "si",    "di", "bp", "es", "ds"};

// A length already reported as invalid still has to keep the buffer and
// frame arithmetic within 32 bits.
int32_t CompileCappedLength(Compilation& compilation) {
  // Example: a length of 100000, already reported by CompileStringLength, becomes 65536 here.
  const int32_t length = compilation.expressions.CompileStringLength();
  return static_cast<int32_t>(std::min<int64_t>(length, kDataBytesCap));
}

}  // namespace

// Only a procedure body declares locals. Key, menu, command map and the other contexts put their
// variables in the code buffer.
bool DeclarationCompiler::DeclaresGlobals() const {
  return compilation_.compile_context != CompileContext::kProcedure;
}

// Unlike variables, constants are global only at the top level and in key assignments. Menus,
// command maps and every other context put them in the local scope.
SymbolScope& DeclarationCompiler::ConstantScope() const {
  const CompileContext context = compilation_.compile_context;
  const bool global =
      context == CompileContext::kTopLevel || context == CompileContext::kKeyAssignment;
  return global ? compilation_.symbols.global_scope() : compilation_.symbols.local_scope();
}

// The current token's text names the new Symbol; a keyword is refused there,
// any other token is left to the caller.
Symbol* DeclarationCompiler::CreateFromToken(bool global) {
  Symbols& symbols = compilation_.symbols;
  return symbols
      .DeclareTokenName(global ? symbols.global_scope() : symbols.local_scope(),
                        global ? kCreateGlobal : 0)
      .symbol;
}

// Zero bytes appended to the code buffer reserve global storage. A count of zero or less appends
// nothing.
void DeclarationCompiler::AppendZeros(int count) {
  if (count > 0) compilation_.code_buffer.EmitBytes(std::string(static_cast<size_t>(count), '\0'));
}

// Patches four little-endian bytes into data already emitted; 0x01020304 becomes 04 03 02 01. An
// offset whose four bytes are not all inside the buffer is ignored.
void DeclarationCompiler::WriteLong(int32_t offset, int32_t value) {
  CodeBuffer& code = compilation_.code_buffer;
  if (offset < 0 || offset + kIntegerBytes > code.code_size()) return;
  auto bits = static_cast<uint32_t>(value);
  for (int i = 0; i < kIntegerBytes; ++i, bits >>= 8) {
    code.mutable_data()[offset + i] = static_cast<uint8_t>(bits);
  }
}

// local_size counts the frame bytes in use. Locals sit at negative offsets, so a new variable's
// offset is minus the size after growing. Going past 32767 is reported, but the size still grows.
void DeclarationCompiler::GrowLocals(int32_t bytes) {
  TemporaryArea& temps = compilation_.expressions.temporaries();
  if (temps.local_size + bytes > kLocalDataLimit) {
    compilation_.diagnostics.ReportInternal("Local data exceeds 32767 bytes");
  }
  temps.local_size += bytes;
}

// integers = "integer" name [ "[" [count] "]" ] [ "=" init ] { "," ... }
Symbol* DeclarationCompiler::DeclareIntegers(bool allow_proc) {
  Lexer& lexer = compilation_.lexer;
  lexer.NextToken();
  // `integer proc` declares a procedure returning an integer. It is compiled only when the
  // compile_procedure seam is set, and no Symbol is returned either way.
  if (allow_proc && lexer.id() == kTokProc) {
    if (compile_procedure) compile_procedure(SymbolType::kInteger);
    return nullptr;
  }
  const bool global = DeclaresGlobals();
  const int32_t code_before = compilation_.code_buffer.code_size();
  Symbol* last = nullptr;
  for (;;) {
    last = CreateFromToken(global);
    DeclareInteger(*last, global);
    compilation_.debug_info.CountVariable(global);
    if (lexer.id() != kTokComma) break;
    lexer.NextToken();
  }
  // Only global declarations report data bytes to the map, measured as the growth of the buffer
  // across the whole list.
  if (global) compilation_.map.Variables(compilation_.code_buffer.code_size() - code_before);
  return last;
}

void DeclarationCompiler::DeclareInteger(Symbol& symbol, bool global) {
  Lexer& lexer = compilation_.lexer;
  // Only internal mode accepts an array dimension; the normal path always declares a scalar
  // integer.
  if (compilation_.internal_mode) {
    DeclareInternalInteger(symbol, global);
  } else {
    if (global) {
      symbol.offset = compilation_.code_buffer.code_size();
      AppendZeros(kIntegerBytes);
    } else {
      GrowLocals(kIntegerBytes);
      // Example: with 8 frame bytes already used, the frame grows to 12 and the integer takes
      // offset -12.
      symbol.offset = -compilation_.expressions.temporaries().local_size;
    }
    symbol.kind = SymbolKind::kVariable;
    symbol.type = SymbolType::kInteger;
    symbol.flags = 0;
    ExpectIdentifier(compilation_, "variable or constant");
  }
  // An open count forces the initialiser even without '='. In that case the initialiser's '='
  // check reports the missing token and goes on to read the list.
  if (lexer.id() == kTokEquals || symbol.elem_count == kOpenCount) {
    CompileIntegerInitialiser(symbol, global);
    symbol.flags |= kInitialisedFlags;
  } else if (global) {
    symbol.flags |= kInitialisedFlags;
  }
  if (in_block) symbol.flags |= SymbolFlags::kUsed;
}

void DeclarationCompiler::DeclareInternalInteger(Symbol& symbol, bool global) {
  Lexer& lexer = compilation_.lexer;
  symbol.type = SymbolType::kInteger;
  symbol.flags = 0;
  symbol.elem_count = 0;
  ExpectIdentifier(compilation_, "variable or constant");
  int32_t bytes = kIntegerBytes;
  if (lexer.id() == kTokLeftBracket) {
    symbol.type = kArrayType;
    lexer.NextToken();
    // `[]` without a count is accepted only at the top level. Anywhere else, the empty bracket
    // goes to CompileConstantExpression.
    if (lexer.id() == kTokRightBracket &&
        compilation_.compile_context == CompileContext::kTopLevel) {
      symbol.elem_count = kOpenCount;
    } else {
      symbol.elem_count = compilation_.expressions.CompileConstantExpression();
      if (symbol.elem_count <= 0)
        compilation_.diagnostics.ReportHere("syntax error", kSyntaxErrorCode);
      // Any size past the code buffer fails alike; the cap keeps 4 x count
      // within 32 bits.
      const int64_t wanted = int64_t{kIntegerBytes} * std::max(symbol.elem_count, 1);
      // Example: a count of 100000 wants 400000 bytes and is capped to 65536. A count of zero or
      // less reserves one element after its report.
      bytes = static_cast<int32_t>(std::min<int64_t>(wanted, kDataBytesCap));
    }
    ExpectPunctuation(compilation_, kTokRightBracket);
  }
  if (global) {
    symbol.offset = compilation_.code_buffer.code_size();
    // For an open array only the first element's four bytes are reserved here; CompileArrayList
    // appends the rest as values arrive.
    AppendZeros(bytes);
  } else {
    GrowLocals(bytes);
    symbol.offset = -compilation_.expressions.temporaries().local_size;
  }
  symbol.kind = SymbolKind::kVariable;
  // size is the size of one element, even for an array.
  symbol.size = kIntegerBytes;
}

void DeclarationCompiler::CompileIntegerInitialiser(Symbol& symbol, bool global) {
  if (!global) {
    if (symbol.type & SymbolType::kArray) {
      // A local array would need an element address for every value;
      // local arrays start without initialiser instead.
      compilation_.diagnostics.ReportHere("Local arrays cannot be initialised",
                                          kLocalInitialiserCode);
      return;
    }
    // A local initialiser is compiled as a run-time assignment. Afterwards the kUsed flag is
    // cleared, so the declaration by itself leaves the variable unmarked; the block marking in
    // DeclareInteger comes later.
    CompileAssignment(false, &symbol);
    symbol.flags &= ~SymbolFlags::kUsed;
    return;
  }
  ExpectPunctuation(compilation_, kTokEquals);
  if (symbol.type & SymbolType::kArray) {
    CompileArrayList(symbol);
    return;
  }
  // A scalar global's constant value is patched into its four zero bytes.
  WriteLong(symbol.offset, compilation_.expressions.CompileConstantExpression());
}

// list = "[" [value] { "," [value] } "]"
void DeclarationCompiler::CompileArrayList(Symbol& symbol) {
  Lexer& lexer = compilation_.lexer;
  ExpectPunctuation(compilation_, kTokLeftBracket);
  // index advances on each comma, and each comma also writes 0 at the new index. Example: `[1,,3]`
  // writes 1 at 0, 0 at 1, and 3 at 2. A trailing comma adds a zero element.
  int32_t index = 0;
  while (lexer.id() != kTokRightBracket && lexer.id() != kTokEof) {
    int32_t value = 0;
    if (lexer.id() == kTokComma) {
      lexer.NextToken();
      ++index;
    } else {
      const SourcePosition before = lexer.token().position;
      value = compilation_.expressions.CompileConstantExpression();
      const SourcePosition after = lexer.token().position;
      // A token that starts no operand is not consumed: stop at it.
      if (before.line == after.line && before.column == after.column && before.file == after.file) {
        break;
      }
    }
    WriteArrayElement(symbol, index, value);
  }
  // Example: `[]` ends with index 0, so the count is 1, covered by the four bytes reserved
  // earlier. `[1,2]` ends with index 1, giving a count of 2.
  if (symbol.elem_count == kOpenCount) {
    symbol.elem_count = index + 1;
    const int32_t end = symbol.offset + kIntegerBytes * symbol.elem_count;
    AppendZeros(end - compilation_.code_buffer.code_size());
  }
  ExpectPunctuation(compilation_, kTokRightBracket);
}

void DeclarationCompiler::WriteArrayElement(Symbol& symbol, int32_t index, int32_t value) {
  const bool open = symbol.elem_count == kOpenCount;
  // Values at or past the declared count are dropped. The report is made only when the index
  // equals the count.
  if (open || index < symbol.elem_count) {
    const int32_t at = symbol.offset + kIntegerBytes * index;
    // An open array grows past each element, so the next value's code
    // cannot overwrite it.
    if (open) AppendZeros(at + kIntegerBytes - compilation_.code_buffer.code_size());
    WriteLong(at, value);
  } else if (index == symbol.elem_count) {
    compilation_.diagnostics.ReportHere(
        "Too many elements in array.... additional elements ignored", kTooManyElementsCode);
  }
}

// strings = "string" name "[" [length] "]" [ "=" init ] { "," ... }
Symbol* DeclarationCompiler::DeclareStrings(bool allow_proc) {
  Lexer& lexer = compilation_.lexer;
  lexer.NextToken();
  if (allow_proc && lexer.id() == kTokProc) {
    if (compile_procedure) compile_procedure(SymbolType::kString);
    return nullptr;
  }
  const bool global = DeclaresGlobals();
  const int32_t code_before = compilation_.code_buffer.code_size();
  Symbol* last = nullptr;
  for (;;) {
    compilation_.expressions.StartStatement();
    last = CreateFromToken(global);
    last->kind = SymbolKind::kVariable;
    last->type = SymbolType::kString;
    compilation_.debug_info.CountVariable(global);
    ExpectIdentifier(compilation_, "variable");
    ExpectPunctuation(compilation_, kTokLeftBracket);
    // The layout depends on the context: frame space in a procedure, data at the top level. In any
    // other context only the length is parsed, and no storage is given.
    if (compilation_.compile_context == CompileContext::kProcedure) {
      DeclareLocalString(*last);
    } else if (compilation_.compile_context == CompileContext::kTopLevel) {
      DeclareGlobalString(*last);
    } else {
      if (lexer.id() != kTokRightBracket) compilation_.expressions.CompileStringLength();
      ExpectPunctuation(compilation_, kTokRightBracket);
    }
    if (in_block) last->flags |= SymbolFlags::kUsed;
    if (lexer.id() != kTokComma) break;
    lexer.NextToken();
  }
  if (global) compilation_.map.Variables(compilation_.code_buffer.code_size() - code_before);
  return last;
}

void DeclarationCompiler::DeclareLocalString(Symbol& symbol) {
  Lexer& lexer = compilation_.lexer;
  CodeBuffer& code = compilation_.code_buffer;
  int32_t length = 0;
  if (lexer.id() == kTokRightBracket) {
    compilation_.diagnostics.ReportHere("length required for local strings", kExpectedCode);
  } else {
    length = CompileCappedLength(compilation_);
  }
  // A local string takes its length plus a two-byte length word, and the offset points at the
  // start of that block. Example: `s[10]` with 4 bytes used makes local_size 16 and the offset
  // -16.
  GrowLocals(length + kLengthWordBytes);
  symbol.offset = -compilation_.expressions.temporaries().local_size;
  symbol.size = length;
  ExpectPunctuation(compilation_, kTokRightBracket);
  if (lexer.id() == kTokEquals) {
    CompileAssignment(false, &symbol);
    symbol.flags &= ~SymbolFlags::kUsed;
    return;
  }
  // Without an initialiser, INITSTR is emitted with the string's frame offset.
  code.EmitOpcode(Opcode::INITSTR);
  code.EmitWord(symbol.offset);
}

void DeclarationCompiler::DeclareGlobalString(Symbol& symbol) {
  Lexer& lexer = compilation_.lexer;
  CodeBuffer& code = compilation_.code_buffer;
  symbol.offset = code.code_size();
  // -1 means `[]`: the declared length is then taken from the initialiser.
  int32_t declared = -1;
  if (lexer.id() != kTokRightBracket) declared = CompileCappedLength(compilation_);
  ExpectPunctuation(compilation_, kTokRightBracket);
  symbol.flags = kInitialisedFlags;
  int32_t length = 0;
  if (lexer.id() == kTokEquals) {
    lexer.NextToken();
    const SourcePosition at = lexer.token().position;
    // Outside code a constant string is laid down as length and bytes,
    // right at the variable's offset.
    Operand initial;
    length = compilation_.expressions.CompileConstantString(initial);
    ReleaseOperandText(initial);
    // Example: `s[5] = "abcdefgh"` has length 8, which exceeds 5, so it is reported and only 5
    // bytes are kept. `s[] = "abc"` gets a declared length of 3.
    if (declared < 0) declared = length;
    if (declared < length || length > kLongestInitialiser) {
      compilation_.diagnostics.ReportAt("String truncated", at, kStringTruncatedCode);
      length = declared;
    }
  } else if (declared < 0) {
    compilation_.diagnostics.ReportHere("constant expression expected", kConstantExpectedCode);
    declared = 0;
  }
  declared = std::max(declared, 0);
  // Storage is a two-byte little-endian length followed by `declared` bytes.
  const int32_t end = symbol.offset + kLengthWordBytes + declared;
  AppendZeros(end - code.code_size());
  if (code.code_size() < end) return;  // "Macro too long" has been reported
  uint8_t* data = code.mutable_data();
  data[symbol.offset] = static_cast<uint8_t>(length);
  data[symbol.offset + 1] = static_cast<uint8_t>(length >> 8);
  // Bytes after the stored length are zeroed up to the end. Rewind(end) then drops any initialiser
  // bytes the expression emitted past the string's storage.
  std::fill(data + symbol.offset + kLengthWordBytes + length, data + end, 0);
  symbol.size = declared;
  code.Rewind(end);
}

// constants = "constant" name [ "=" value ] { "," name [ "=" value ] }
void DeclarationCompiler::DeclareConstants() {
  Lexer& lexer = compilation_.lexer;
  lexer.NextToken();
  int32_t value = 0;
  for (;;) {
    Symbol* symbol = DeclareConstantName();
    if (lexer.id() == kTokEquals) {
      lexer.NextToken();
      value = CompileConstantValue();
    } else {
      // Without '=', each constant is one more than the one before, and the first defaults to 1.
      // Example: `constant a, b = 10, c` gives 1, 10 and 11. The unsigned add wraps past the
      // largest int32.
      value = static_cast<int32_t>(static_cast<uint32_t>(value) + 1);
    }
    symbol->value = value;
    if (lexer.id() != kTokComma) return;
    lexer.NextToken();
  }
}

// define = name value
void DeclarationCompiler::DefineConstant() {
  Symbol* symbol = DeclareConstantName();
  symbol->value = CompileConstantValue();
}

// The name of a constant is the current token, whatever kind of token it is
// but a keyword.
Symbol* DeclarationCompiler::DeclareConstantName() {
  SymbolScope& scope = ConstantScope();
  const bool global = &scope == &compilation_.symbols.global_scope();
  // Whatever the token is, it is skipped after naming the Symbol, even when it is not an
  // identifier.
  Symbol* symbol = compilation_.symbols.DeclareTokenName(scope, global ? kCreateGlobal : 0).symbol;
  compilation_.lexer.NextToken();
  symbol->kind = SymbolKind::kVariable;
  symbol->type = SymbolType::kInteger;
  symbol->flags = SymbolFlags::kConstant;
  return symbol;
}

// value = one-character string | constant expression
int32_t DeclarationCompiler::CompileConstantValue() {
  Lexer& lexer = compilation_.lexer;
  // A one-character literal gives its unsigned byte value, from 0 to 255. Any other token is
  // compiled as a constant expression.
  if (lexer.id() == kTokStringLiteral && lexer.token().text.size() == 1) {
    int32_t code = static_cast<uint8_t>(lexer.token().text[0]);
    lexer.NextToken();
    return code;
  }
  return compilation_.expressions.CompileConstantExpression();
}

// register = "register" name
void DeclarationCompiler::DeclareRegister() {
  Lexer& lexer = compilation_.lexer;
  CodeBuffer& code = compilation_.code_buffer;
  lexer.NextToken();
  // Unlike integers, a register record is global only at the top level.
  const bool global = compilation_.compile_context == CompileContext::kTopLevel;
  Symbol* record = CreateFromToken(global);
  record->kind = SymbolKind::kVariable;
  record->type = SymbolType::kRegister;
  record->flags = 0;
  record->size = kRegisterBytes;
  record->members = std::make_unique<SymbolScope>();
  // Example: a local record with 8 bytes already used starts at -48. Its members follow at -48,
  // -44, ... -12, as the frame grows by four bytes for each member.
  record->offset = global ? code.code_size()
                          : -compilation_.expressions.temporaries().local_size -
                                static_cast<int32_t>(kRegisterBytes);
  // The name token is skipped without checking that it is an identifier.
  lexer.NextToken();
  for (size_t i = 0; i < kRegisterMembers.size(); ++i) {
    Symbol* member = compilation_.symbols
                         .SymbolCreate(*record->members, kRegisterMembers[i],
                                       global ? kCreateGlobal : 0, lexer.token().position)
                         .symbol;
    member->owner = record;
    member->kind = SymbolKind::kVariable;
    member->type = SymbolType::kInteger;
    member->flags = kRegisterMemberFlags;
    compilation_.debug_info.CountVariable(global);
    if (global) {
      // Global members get consecutive four-byte slots, so the first member shares the record's
      // offset.
      member->offset = code.code_size();
      AppendZeros(kIntegerBytes);
    } else {
      member->offset = record->offset + kIntegerBytes * static_cast<int32_t>(i);
      GrowLocals(kIntegerBytes);
    }
  }
  if (in_block) record->flags |= SymbolFlags::kUsed;
}

// local-declarations = { integers | strings | constants | register | directive }
void DeclarationCompiler::CompileLocalDeclarations() {
  Lexer& lexer = compilation_.lexer;
  for (;;) {
    // Declarations are read until a token that starts none of them, which is left for the body's
    // statements. `#` directives may come in between. A `proc` is not accepted here.
    switch (lexer.id()) {
      case kTokInteger:
        DeclareIntegers(false);
        break;
      case kTokString:
        DeclareStrings(false);
        break;
      case kTokConstant:
        DeclareConstants();
        break;
      case kTokRegister:
        DeclareRegister();
        break;
      case kTokHash:
        compilation_.preprocessor.DoDirective();
        break;
      default:
        return;
    }
  }
}

}  // namespace zu32
