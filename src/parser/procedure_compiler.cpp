/*
 * Compiles the items of a source file at top level, dispatching each to this class or to the
 * declaration, key, menu, help and config compilers. A procedure follows one path.
 * CompileProcedureAfterType reads the return type. CompileProcedure declares the symbol, lays out
 * parameter slots, emits the PARAMS/FRAME header, compiles the body and closes it with `end`,
 * RETURN, resolved jumps and a patched frame. `forward`, `binary` and `dll` items run the same
 * header path, then rewind the code buffer and set the symbol's offsets from the block layout. The
 * flags symbols.in_forward, symbols.in_public and declarations.in_block steer CompileProcedure and
 * DeclareParameter, so callers set them before a header and clear them afterwards.
 */
#include "parser/procedure_compiler.h"

#include <array>
#include <cstring>

#include "driver/compilation.h"
#include "driver/format_message.h"
#include "driver/message_codes.h"
#include "parser/expect.h"
#include "parser/statement_compiler.h"
#include "source/file_name_reader.h"
#include "source/text.h"
#include "source/token_ids.h"

namespace zu32 {

namespace {

// Diagnostic codes passed with the reports made in this file.
constexpr int kInvalidParameterTypeCode = 325;
constexpr int kIncompatibleModifierCode = 230;
constexpr int kReturnValueExpectedCode = 104;
constexpr int kPublicParametersCode = 202;
constexpr int kForwardItemCode = 341;

// FRAME is one opcode byte plus the two-byte word OpenCodeBody emits after it; PatchFrame writes
// that word at +1 and +2, or removes all three bytes.
constexpr int kFrameInstructionSize = 3;
// Each parameter takes one slot of this many bytes, except a `var string`, which takes two.
constexpr int kParameterSlotSize = 4;
// A `binary` block starts on a multiple of this offset; the gap is filled with kBinaryPadding
// bytes.
constexpr int kBinaryAlignment = 16;
constexpr uint8_t kBinaryPadding = 0x90;
// Given to procedures inside `binary` and `dll` blocks, whose code is never compiled here: they
// are marked used and defined at once.
constexpr uint32_t kBlockProcedureFlags = SymbolFlags::kUsed | SymbolFlags::kDefined |
                                          SymbolFlags::kHasValue | SymbolFlags::kBlockProcedure;
// Added only when a procedure's body is compiled, that is, neither in `forward` nor inside a
// block.
constexpr uint32_t kBodyFlags = SymbolFlags::kDefined | SymbolFlags::kHasValue;
// Every named parameter gets these at declaration; inside a block kUsed is added as well.
constexpr uint32_t kParameterFlags =
    SymbolFlags::kAssigned | SymbolFlags::kDefined | SymbolFlags::kHasValue;

// The first byte of a `dll` block and of each of its entries.
constexpr uint8_t kDllLibraryByte = 0x80;
// Used when the library name is written in angle brackets; the brackets are stripped before the
// name is stored.
constexpr uint8_t kDllBracketedLibraryByte = 0xC0;
constexpr uint8_t kDllEntryByte = 0x00;
// Replaces kDllEntryByte after the block is read, for each entry whose procedure lacks the
// `pascal` word.
constexpr uint8_t kDllNotPascalEntryByte = 0x20;

// One accepted parameter form, found by its type token and whether `var` came first. The symbol's
// kind comes from `kind`. The parameter mode comes from `mode`, or from `block_mode` inside a
// block. Rows marked internal_only are refused outside internal mode.
struct ParameterType {
  int token;
  bool is_var;
  uint32_t type;
  uint32_t kind;
  uint32_t mode;
  uint32_t block_mode;  // inside a `binary` or `dll` block
  bool internal_only;
};

// Each token/var pair appears once, so the order of rows decides nothing; a pair absent here, such
// as `var cmdmap`, is an invalid type. The `var string` row's type is the value CompileParameters
// tests to give a second slot.
constexpr std::array<ParameterType, 8> kParameterTypes = {{
    {kTokInteger, false, 0x12, SymbolKind::kVariable, 7, 4, false},
    {kTokString, false, 0x428, SymbolKind::kVariable, 15, 4, false},
    {kTokInteger, true, 0xC12, SymbolKind::kVariable, 14, 4, false},
    {kTokString, true, 0xC28, SymbolKind::kVariable, 16, 12, false},
    {kTokCmdmap, false, 0x4400, SymbolKind::kCmdMap, 7, 7, true},
    {kTokDatadef, false, 0x6400, SymbolKind::kDataDef, 7, 7, true},
    {kTokHelpdef, false, 0x7400, SymbolKind::kHelpDef, 7, 7, true},
    {kTokKeydef, false, 0x3400, SymbolKind::kKeyDef, 7, 7, true},
}};

// Returns the row for the pair, or nullptr for an unknown pair or an internal-only row outside
// internal mode; so a `keydef` parameter in ordinary source is reported as an invalid type.
const ParameterType* FindParameterType(int token, bool is_var, bool internal_mode) {
  for (const ParameterType& row : kParameterTypes) {
    if (row.token != token || row.is_var != is_var) continue;
    if (row.internal_only && !internal_mode) return nullptr;
    return &row;
  }
  return nullptr;
}

// A word written after `name :`; its mode replaces the one chosen from the parameter's type row.
struct Modifier {
  std::string_view word;
  uint32_t mode;
  bool allowed;  // the reference forms are refused and passed as strptr
};

// An unknown word counts as the first one.
constexpr std::array<Modifier, 8> kModifiers = {{
    {"byte", 2, true},
    {"word", 3, true},
    {"long", 4, true},
    {"strval", 5, true},
    {"strptr", 11, true},
    {"strptrref", 13, false},
    {"strref", 12, false},
    {"cstrval", 6, true},
}};
// Equals the `strptr` row's mode; a refused modifier is replaced by it.
constexpr uint32_t kStrPtrMode = 11;

// The modifier words alone, in table order, built at compile time, so the index MatchWordList
// returns selects the matching Modifier row.
constexpr auto kModifierWords = [] {
  std::array<std::string_view, kModifiers.size()> words{};
  for (size_t i = 0; i < kModifiers.size(); ++i) words[i] = kModifiers[i].word;
  return words;
}();

// Writes value low byte first over four bytes already emitted; an offset whose bytes do not all
// lie inside the code is ignored. Example: 0x123 at 10 gives 23 01 00 00 at 10..13.
void PutLong(CodeBuffer& code, int32_t at, int32_t value) {
  if (at < 0 || at + 4 > code.code_size()) return;
  uint8_t* data = code.mutable_data() + at;
  for (int i = 0; i < 4; ++i)
    data[i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

// Overwrites one emitted byte; an offset outside the code is ignored.
void PutByte(CodeBuffer& code, int32_t at, uint8_t value) {
  if (at >= 0 && at < code.code_size()) code.mutable_data()[at] = value;
}

}  // namespace

void CompileDirective(Compilation& compilation) { compilation.preprocessor.DoDirective(); }

// The lambda captures this, so the ProcedureCompiler must outlive any call made through
// declarations.compile_procedure.
ProcedureCompiler::ProcedureCompiler(Compilation& compilation) : compilation_(compilation) {
  DeclarationCompiler& declarations = compilation.declarations;
  declarations.compile_procedure = [this](uint32_t return_type) { CompileProcedure(return_type); };
}

void ProcedureCompiler::Skip() { compilation_.lexer.NextToken(); }

void ProcedureCompiler::CompileSourceFile() {
  Lexer& lexer = compilation_.lexer;
  compilation_.console.set_pending_newline(true);
  lexer.NextToken();
  compilation_.map.WriteHeading();
  while (lexer.id() != kTokEof) {
    // CompileProcedure leaves the context at kProcedure. Without this reset, a following body-less
    // `forward` or block header would reach CloseCodeBody still in that context and be made to
    // expect `end`.
    compilation_.compile_context = CompileContext::kTopLevel;
    SourcePosition before = lexer.token().position;
    int id_before = lexer.id();
    CompileItem();
    // An item that took no token would be met again forever.
    const Token& after = lexer.token();
    if (after.id == id_before && after.position.file == before.file &&
        after.position.line == before.line && after.position.column == before.column) {
      compilation_.diagnostics.ReportHere("syntax error", kSyntaxErrorCode);
      lexer.NextToken();
    }
  }
  // Every `#if` opened in the file must be closed by its end.
  compilation_.compile_context = CompileContext::kTopLevel;
  compilation_.preprocessor.CheckConditionalsClosed();
}

void ProcedureCompiler::CompileItem() {
  DeclarationCompiler& declarations = compilation_.declarations;
  // Only `proc` alone goes down the procedure path from here; `integer` and `string` items start
  // in the declaration compiler.
  switch (compilation_.lexer.id()) {
    case kTokDll:
      return CompileDllBlock();
    case kTokProc:
      CompileProcedureAfterType();
      return;
    case kTokBinary:
      return CompileBinaryBlock();
    case kTokPublic:
      return CompilePublic(false);
    case kTokProtected:
      return CompilePublic(true);
    case kTokString:
      declarations.DeclareStrings(true);
      return;
    case kTokForward:
      return CompileForward();
    case kTokInteger:
      declarations.DeclareIntegers(true);
      return;
    case kTokConstant:
      return declarations.DeclareConstants();
    case kTokRegister:
      return declarations.DeclareRegister();
    case kTokDollar:
      return CompileDollarLine();
    case kTokHash:
      return CompileDirective(compilation_);
    case kTokConfig:
      return compilation_.config_section.CompileSection();
    case kTokCmdmap:
      return compilation_.keys.CompileCommandMap();
    case kTokKeydef:
      return compilation_.keys.CompileKeyDefinition();
    case kTokKeyLiteral:
      return compilation_.keys.CompileKeyAssignment();
    case kTokMenu:
    case kTokMenubar:
      return compilation_.menus.CompileMenu();
    case kTokDatadef:
    case kTokHelpdef:
      return compilation_.help.CompileHelpOrData();
    default:
      return ReportBadItem();
  }
}

// For an invalid character, the first byte of its text is shown in hex, e.g. "@" gives 0x40; empty
// text gives 0.
void ProcedureCompiler::ReportBadItem() {
  const Token& token = compilation_.lexer.token();
  Diagnostics& diagnostics = compilation_.diagnostics;
  if (token.id == kTokInvalid) {
    int code = token.text.empty() ? 0 : static_cast<unsigned char>(token.text[0]);
    diagnostics.ReportHere(FormatMessage("Invalid character '%s' (0x%x)", {token.text, code}),
                           kInvalidCharacterCode);
  } else if (token.id == kTokEof) {
    diagnostics.ReportHere("Unexpected end-of-file", kUnexpectedEndCode);
  } else {
    diagnostics.ReportHere("syntax error", kSyntaxErrorCode);
  }
}

// Consumes `integer` or `string` and leaves `proc` for CompileProcedure to expect. Any other token
// is reported, and the header is still read with no return type.
Symbol* ProcedureCompiler::CompileProcedureAfterType() {
  uint32_t return_type = SymbolType::kNone;
  switch (compilation_.lexer.id()) {
    case kTokInteger:
      Skip();
      return_type = SymbolType::kInteger;
      break;
    case kTokString:
      Skip();
      return_type = SymbolType::kString;
      break;
    case kTokProc:
      break;
    default:
      ReportExpected(compilation_, "'integer', 'string', or 'proc'");
      break;
  }
  return CompileProcedure(return_type);
}

// Matches `pascal` or `_pascal` in any case and consumes the word only on a match.
bool ProcedureCompiler::SkipPascalWord() {
  const std::string& text = compilation_.lexer.token().text;
  if (!EqualIgnoringCase(text, "pascal") && !EqualIgnoringCase(text, "_pascal")) return false;
  Skip();
  return true;
}

Symbol* ProcedureCompiler::CompileProcedure(uint32_t return_type) {
  Lexer& lexer = compilation_.lexer;
  Symbols& symbols = compilation_.symbols;
  bool in_block = compilation_.declarations.in_block;
  // A `forward` declaration makes no line record, here or after the body.
  if (!symbols.in_forward) compilation_.debug_info.NoteLine();
  ExpectKeyword(compilation_, kTokProc);
  // Outside a block the word is never looked for, so every procedure there gets kNotPascal below.
  bool pascal = in_block && SkipPascalWord();
  // Name, position and debug file are taken before SymbolDeclare, after which the parameter list
  // is read.
  std::string name = lexer.token().text;
  SourcePosition position = lexer.token().position;
  int debug_file = lexer.token().debug_file;

  // An earlier declaration's parameters, for the comparison below; any
  // other kind of name has none. Its kind and type are checked by the
  // declaration itself.
  const Symbol* earlier = symbols.global_scope().Find(name);
  bool existed = earlier != nullptr;
  std::vector<ParameterDescriptor> earlier_parameters;
  // Copied rather than referenced: if SymbolDeclare returns this same Symbol, CompileParameters
  // clears its list before the comparison.
  if (existed) earlier_parameters = earlier->parameters;

  Symbol* procedure = symbols.SymbolDeclare(SymbolKind::kProcedure, return_type);
  current_procedure_ = procedure;
  if (!pascal) procedure->flags |= SymbolFlags::kNotPascal;
  // The serial before the increment at the end, so the first procedure gets 1.
  procedure->proc_serial = procedure_serial_;

  CompileParameters(*procedure);
  // Code is opened even without a body; `forward`, `binary` and `dll` callers rewind what was
  // emitted.
  OpenCodeBody(procedure->size);
  // Inside a block any redeclaration is an error. Elsewhere only a changed list is: `proc
  // f(integer a)` followed by `proc f(string a)` differ in type and are reported at the second
  // name.
  if (existed && (in_block || procedure->parameters != earlier_parameters)) {
    compilation_.diagnostics.ReportAt(FormatMessage("Error in redeclaration of '%s'", {name}),
                                      position, kRedeclarationCode);
  }

  bool has_body = !symbols.in_forward && !in_block;
  if (has_body) {
    compilation_.compile_context = CompileContext::kProcedure;
    procedure->flags |= kBodyFlags;
    // The entry point is the body start, which includes the PARAMS and FRAME instructions.
    procedure->offset = body_start_;
    // Only the predefined entry points were made before any file was read;
    // the debugger shows them where the source defines them.
    if (procedure->debug_file == 0) procedure->debug_file = debug_file;
    compilation_.console.ProgressDot();
    compilation_.expressions.StartProcedureTemporaries();
    compilation_.declarations.CompileLocalDeclarations();
    compilation_.statements.CompileStatements();
  }
  if (!symbols.in_forward) compilation_.debug_info.NoteLine();
  // Runs on every path; the compile context decides whether `end` and a return value are checked.
  CloseCodeBody(return_type, name);
  if (has_body) {
    const TemporaryArea& temporaries = compilation_.expressions.temporaries();
    compilation_.map.Procedure(*procedure, body_length_,
                               temporaries.local_size + temporaries.temp_peak);
    // A declaration without a body leaves the end of an earlier body alone.
    procedure->end_offset = procedure->offset + body_length_ - 1;
  }
  // Moves on for every header, with or without a body; CompileInlineBinaryEntries relies on this
  // to tell that a procedure was declared.
  ++procedure_serial_;
  compilation_.files.YieldProcessor();
  return procedure;
}

// Reads the list in source order, then assigns slots from the last parameter backwards. Example:
// `(integer a, var string s, integer b)` gives b 12, s 20 with its capacity at 16, a 24, and a
// size of 16.
int32_t ProcedureCompiler::CompileParameters(Symbol& procedure) {
  Lexer& lexer = compilation_.lexer;
  // Reused from procedure to procedure: a header allocates nothing.
  std::vector<PendingParameter>& parameters = pending_parameters_;
  parameters.clear();
  ExpectPunctuation(compilation_, kTokLeftParen);
  if (lexer.id() != kTokRightParen) {
    for (;;) {
      DeclareParameter(parameters);
      // A comma directly before `)` is reported and ends the list.
      if (lexer.id() != kTokComma) break;
      Skip();
      if (lexer.id() == kTokRightParen) {
        compilation_.diagnostics.ReportHere("syntax error", kSyntaxErrorCode);
        break;
      }
    }
  }
  ExpectPunctuation(compilation_, kTokRightParen);

  // The last parameter lies nearest to the frame base.
  procedure.parameters.clear();
  int32_t next_offset = kFirstParameterOffset;
  for (auto it = parameters.rbegin(); it != parameters.rend(); ++it) {
    int32_t offset = next_offset;
    next_offset += kParameterSlotSize;
    // A `var string` has its capacity in the slot below its address.
    if (it->type == 0xC28) {
      offset = next_offset;
      next_offset += kParameterSlotSize;
    }
    // A missing name leaves no symbol, but its slot still counts in the offsets.
    if (it->symbol != nullptr) {
      it->symbol->offset = offset;
      it->symbol->type = it->type;
    }
  }
  procedure.parameters.reserve(parameters.size());
  // Descriptors stay in source order; this is the list compared at a redeclaration.
  for (const PendingParameter& parameter : parameters) {
    procedure.parameters.push_back({parameter.type, parameter.mode});
  }
  // Zero when there are no parameters, and OpenCodeBody then emits no PARAMS.
  procedure.size = next_offset - kFirstParameterOffset;
  return procedure.size;
}

void ProcedureCompiler::DeclareParameter(std::vector<PendingParameter>& parameters) {
  Lexer& lexer = compilation_.lexer;
  Diagnostics& diagnostics = compilation_.diagnostics;
  Symbols& symbols = compilation_.symbols;
  bool in_block = compilation_.declarations.in_block;

  bool is_var = lexer.id() == kTokVar;
  if (is_var) Skip();
  const ParameterType* row = FindParameterType(lexer.id(), is_var, compilation_.internal_mode);
  if (row == nullptr) diagnostics.ReportHere("Invalid parameter type", kInvalidParameterTypeCode);
  // The token is consumed as the type even when it was refused, so the name is still read.
  Skip();
  // An invalid type leaves type, kind and mode 0.
  PendingParameter parameter{nullptr, row ? row->type : 0,
                             row ? (in_block ? row->block_mode : row->mode) : 0};

  const Token& token = lexer.token();
  // A keyword is accepted as a parameter name and declared in the local scope.
  if (token.id == kTokIdentifier || IsKeyword(token.id)) {
    Symbol* symbol = symbols.DeclareTokenName(symbols.local_scope(), 0).symbol;
    symbol->kind = row ? row->kind : 0;
    // Parameters of external procedures are never read here.
    symbol->flags = kParameterFlags | (in_block ? SymbolFlags::kUsed : 0);
    parameter.symbol = symbol;
    // Counted as the records are made: none for a body that is not compiled.
    if (!symbols.in_forward && !in_block) compilation_.debug_info.CountVariable(false);
    Skip();
  } else {
    ExpectIdentifier(compilation_, "variable");
  }

  // A modifier overrides the mode from the type row, inside or outside a block.
  if (lexer.id() == kTokColon) {
    Skip();
    SourcePosition at = lexer.token().position;
    std::string word = lexer.token().text;
    // The word is captured first for the report; an unknown word selects index 0.
    const Modifier& modifier =
        kModifiers[static_cast<size_t>(symbols.MatchWordList(kModifierWords))];
    parameter.mode = modifier.mode;
    // `strref` and `strptrref` are reported at the word and compiled as `strptr`.
    if (!modifier.allowed) {
      diagnostics.ReportAt(FormatMessage("Incompatible modifier '%s'", {word}), at,
                           kIncompatibleModifierCode);
      parameter.mode = kStrPtrMode;
    }
  }
  parameters.push_back(parameter);
}

// Resets the per-body state and lays down [PARAMS word] FRAME 0. The FRAME word is a placeholder
// that PatchFrame fills or removes; its distance from body_start_ is 3 with PARAMS and 0 without.
// code_body_opened_ is set even for headers whose code is later rewound.
void ProcedureCompiler::OpenCodeBody(int32_t param_bytes) {
  CodeBuffer& code = compilation_.code_buffer;
  code_body_opened_ = true;
  body_start_ = code.code_size();
  param_bytes_ = 0;
  body_length_ = 0;
  compilation_.expressions.temporaries().local_size = 0;
  code.ClearLastOp();
  compilation_.fixups.ClearJumps();
  compilation_.expressions.StartProcedureTemporaries();
  if (param_bytes > 0) {
    param_bytes_ = param_bytes;
    code.EmitOpcode(Opcode::PARAMS);
    code.EmitWord(param_bytes);
  }
  code.EmitOpcode(Opcode::FRAME);
  code.EmitWord(0);
}

// k is FRAME's distance from body_start_. The call does nothing if the instruction no longer lies
// there. A nonzero frame size is written low byte first, e.g. 300 gives 2C 01. A zero size removes
// the instruction: later bytes move down 3, the code shrinks by 3, and references and debug lines
// after body_start_ shift by -3.
void ProcedureCompiler::PatchFrame(int k) {
  CodeBuffer& code = compilation_.code_buffer;
  const TemporaryArea& temporaries = compilation_.expressions.temporaries();
  int32_t frame_at = body_start_ + k;
  int32_t end = code.code_size();
  if (frame_at + kFrameInstructionSize > end) return;
  uint8_t* data = code.mutable_data();
  if (data[frame_at] != ToByte(Opcode::FRAME)) return;
  int32_t frame_size = temporaries.local_size + temporaries.temp_peak;
  if (frame_size != 0) {
    data[frame_at + 1] = static_cast<uint8_t>(frame_size);
    data[frame_at + 2] = static_cast<uint8_t>(frame_size >> 8);
    return;
  }
  std::memmove(data + frame_at, data + frame_at + kFrameInstructionSize,
               static_cast<size_t>(end - frame_at - kFrameInstructionSize));
  code.Rewind(end - kFrameInstructionSize);
  compilation_.fixups.ShiftFixups(FixupTableId::kReferences, -kFrameInstructionSize, body_start_);
  compilation_.debug_info.ShiftLines(-kFrameInstructionSize, body_start_);
}

// An identifier after `end` counts as the procedure's name only on the same line of the same file.
// A mismatch, compared ignoring case, is reported and still consumed; an identifier on a later
// line is left as the next item.
void ProcedureCompiler::ExpectEnd(std::string_view name) {
  Lexer& lexer = compilation_.lexer;
  SourcePosition end_at = lexer.token().position;
  ExpectClosingKeyword(compilation_, kTokEnd);
  const Token& token = lexer.token();
  if (token.id != kTokIdentifier || token.position.line != end_at.line ||
      token.position.file != end_at.file) {
    return;
  }
  if (!EqualIgnoringCase(token.text, name)) {
    compilation_.diagnostics.ReportHere(FormatMessage("identifier '%s' expected", {name}),
                                        kExpectedCode);
  }
  Skip();
}

// In a procedure body, `end` is checked and a value-returning procedure whose end is reachable is
// reported. The end is reachable when the last op is not RETURN or a jump aims at the current end.
// A string procedure also gets an empty string literal before the closing RETURN.
void ProcedureCompiler::CloseCodeBody(uint32_t return_type, std::string_view name) {
  CodeBuffer& code = compilation_.code_buffer;
  Fixups& fixups = compilation_.fixups;
  constexpr int kReturn = ToByte(Opcode::RETURN);
  if (compilation_.compile_context == CompileContext::kProcedure) {
    SourcePosition end_at = compilation_.lexer.token().position;
    ExpectEnd(name);
    bool end_reachable = code.LastOpcode() != kReturn || fixups.JumpsTo(code.code_size());
    if (return_type != SymbolType::kNone && end_reachable) {
      compilation_.diagnostics.ReportAt("Return value expected", end_at, kReturnValueExpectedCode);
      if (return_type == SymbolType::kString) code.EmitStringLiteral("");
    }
  }
  // In both branches the body ends with a RETURN, and no second one is added.
  if (code.LastOpcode() == kReturn) {
    // Jumps to the end of the body land on the RETURN already there.
    fixups.ShiftFixups(FixupTableId::kJumps, -1, code.code_size() - 1);
  } else {
    code.EmitOpcode(Opcode::RETURN);
  }
  compilation_.symbols.ScopeClose(ScopeId::kLocal);
  // Pending jumps are resolved before PatchFrame, which may move the code after the frame.
  fixups.ResolveJumps(body_start_);
  PatchFrame(param_bytes_ != 0 ? kFrameInstructionSize : 0);
  // Measured after PatchFrame, which may have removed 3 bytes.
  body_length_ = code.code_size() - body_start_;
}

// Drops all code since body_start_ and the pending jumps; opened_before restores the flag
// OpenCodeBody set.
void ProcedureCompiler::DiscardCodeBody(bool opened_before) {
  compilation_.fixups.ClearJumps();
  compilation_.code_buffer.Rewind(body_start_);
  code_body_opened_ = opened_before;
}

// The report points at the `public` or `protected` word; internal mode may give such procedures
// parameters.
void ProcedureCompiler::CompilePublic(bool is_protected) {
  Symbols& symbols = compilation_.symbols;
  SourcePosition at = compilation_.lexer.token().position;
  symbols.in_public = true;
  Skip();
  Symbol* procedure = CompileProcedureAfterType();
  if (!compilation_.internal_mode && !procedure->parameters.empty()) {
    compilation_.diagnostics.ReportAt("Parameters not allowed for 'PUBLIC' procedures", at,
                                      kPublicParametersCode);
  }
  // Only a name new here became public (in_public); one declared earlier
  // keeps what its first declaration gave it.
  procedure->flags |= SymbolFlags::kUsed;
  if (is_protected) procedure->flags |= SymbolFlags::kProtected;
  symbols.in_public = false;
}

// in_forward keeps CompileProcedure from compiling a body or making debug records. The rewind
// drops the header code that OpenCodeBody and CloseCodeBody emitted. A menu needs an empty `()`
// after its name.
void ProcedureCompiler::CompileForward() {
  Symbols& symbols = compilation_.symbols;
  CodeBuffer& code = compilation_.code_buffer;
  int32_t code_before = code.code_size();
  symbols.in_forward = true;
  Skip();
  switch (compilation_.lexer.id()) {
    case kTokMenu:
    case kTokMenubar:
      Skip();
      symbols.SymbolDeclare(SymbolKind::kMenu, SymbolType::kInteger);
      ExpectPunctuation(compilation_, kTokLeftParen);
      ExpectPunctuation(compilation_, kTokRightParen);
      break;
    case kTokProc:
    case kTokInteger:
    case kTokString:
      CompileProcedureAfterType();
      break;
    case kTokKeydef:
      Skip();
      symbols.SymbolDeclare(SymbolKind::kKeyDef, SymbolType::kNone);
      break;
    case kTokHelpdef:
      Skip();
      symbols.SymbolDeclare(SymbolKind::kHelpDef, SymbolType::kNone);
      break;
    case kTokDatadef:
      Skip();
      symbols.SymbolDeclare(SymbolKind::kDataDef, SymbolType::kNone);
      break;
    case kTokPublic:
      symbols.in_public = true;
      Skip();
      CompileProcedureAfterType();
      symbols.in_public = false;
      break;
    default:
      compilation_.diagnostics.ReportHere("Procedure, Menu, or KeyDef expected", kForwardItemCode);
      break;
  }
  code.Rewind(code_before);
  symbols.in_forward = false;
}

// The unsupported construct is reported, yet the block is still parsed. Padding aligns the start,
// e.g. size 37 gets 11 bytes to reach 48, and stops if a byte cannot be emitted. A file name
// selects file-based entries; otherwise entries are written inline, and the map gets an empty
// name.
void ProcedureCompiler::CompileBinaryBlock() {
  CodeBuffer& code = compilation_.code_buffer;
  DeclarationCompiler& declarations = compilation_.declarations;
  compilation_.diagnostics.ReportHere(
      FormatMessage("'%s' not supported in the Win32 version. %s", {"Binary", ""}),
      kNotSupportedCode);
  Skip();
  declarations.in_block = true;
  while (code.code_size() % kBinaryAlignment != 0) {
    if (!code.EmitByte(kBinaryPadding)) break;
  }
  int32_t start = code.code_size();
  std::string name;
  if (ReadFileName(compilation_, false, name)) {
    Skip();
    LoadBinaryFile(name);
    CompileBinaryFileEntries(start);
  } else {
    CompileInlineBinaryEntries(start);
  }
  declarations.in_block = false;
  const TemporaryArea& temporaries = compilation_.expressions.temporaries();
  compilation_.map.BinaryBlock(name, code.code_size() - start,
                               temporaries.local_size + temporaries.temp_peak);
}

void ProcedureCompiler::LoadBinaryFile(const std::string& name) {
  CodeBuffer& code = compilation_.code_buffer;
  FileTable& files = compilation_.files;
  // The block's file sits above the open sources; its slot is given back
  // afterwards, also when the open failed and left the slot taken, so the
  // source stack stays as it was.
  int top_before = files.top_slot();
  int slot = files.OpenFile('r', name);
  if (slot == -1) {
    files.set_top_slot(top_before);
    return;
  }
  // Room left in the code buffer; the file's bytes are emitted directly at the current end.
  size_t room = static_cast<size_t>(code.capacity() - code.code_size());
  // One byte more than fits tells a file that is too long.
  std::string bytes(room + 1, '\0');
  int64_t count = files.ReadBytes(bytes.size(), bytes.data(), slot);
  files.CloseFile(slot);
  files.set_top_slot(top_before);
  // A failed read counts as nothing read.
  if (count < 0) count = 0;
  // Example: with room 1000, a 1500-byte file reads 1001 bytes; it is reported and the first 1000
  // are kept.
  if (static_cast<size_t>(count) > room) {
    code.ReportTooLong();
    count = static_cast<int64_t>(room);
  }
  code.EmitBytes(std::string_view(bytes.data(), static_cast<size_t>(count)));
}

// Each entry is a procedure header, `:` and a displacement into the loaded bytes. The displacement
// is cast to int16_t, so 0xFFFF becomes -1. The final rewind removes the header code each entry
// emitted and keeps the loaded bytes.
void ProcedureCompiler::CompileBinaryFileEntries(int32_t start) {
  Lexer& lexer = compilation_.lexer;
  CodeBuffer& code = compilation_.code_buffer;
  int32_t loaded_end = code.code_size();
  while (lexer.id() != kTokEnd && lexer.id() != kTokEof) {
    Symbol* procedure = CompileProcedureAfterType();
    ExpectPunctuation(compilation_, kTokColon);
    int32_t displacement = compilation_.expressions.CompileConstantExpression();
    procedure->alt_offset = start;
    procedure->offset = start + static_cast<int16_t>(displacement);
    procedure->flags |= kBlockProcedureFlags;
  }
  ExpectClosingKeyword(compilation_, kTokEnd);
  code.Rewind(loaded_end);
}

// Numbers are emitted as their low byte, e.g. 300 gives 2C. A `string` or `integer` item counts as
// a procedure only if procedure_serial_ moved. Then its header code is rewound and
// current_procedure_ gives the symbol. It points at the inline bytes that follow, or at start plus
// a constant after `:`, without the int16_t cast used for files.
void ProcedureCompiler::CompileInlineBinaryEntries(int32_t start) {
  Lexer& lexer = compilation_.lexer;
  CodeBuffer& code = compilation_.code_buffer;
  DeclarationCompiler& declarations = compilation_.declarations;
  while (lexer.id() != kTokEnd && lexer.id() != kTokEof) {
    int32_t began = code.code_size();
    int procedures_before = procedure_serial_;
    switch (lexer.id()) {
      case kTokProc:
        CompileProcedure(SymbolType::kNone);
        break;
      case kTokString:
        declarations.DeclareStrings(true);
        break;
      case kTokInteger:
        declarations.DeclareIntegers(true);
        break;
      case kTokNumber:
        code.EmitByte(lexer.token().value & 0xff);
        Skip();
        continue;
      default:
        compilation_.diagnostics.ReportHere("syntax error", kSyntaxErrorCode);
        Skip();
        continue;
    }
    if (procedure_serial_ == procedures_before) continue;
    code.Rewind(began);
    Symbol* procedure = current_procedure_;
    procedure->alt_offset = start;
    procedure->offset = began;
    if (lexer.id() == kTokColon) {
      Skip();
      procedure->offset = start + compilation_.expressions.CompileConstantExpression();
    }
    procedure->flags |= kBlockProcedureFlags;
  }
  ExpectClosingKeyword(compilation_, kTokEnd);
}

// Layout: a header byte and a four-byte pointer, then per entry one byte and a four-byte pointer.
// After `end` come the library name and each function name, NUL-terminated, and every pointer is
// patched to its string. Example: a block at 200 with two entries puts them at 205 and 210, and
// the strings from 215.
void ProcedureCompiler::CompileDllBlock() {
  Lexer& lexer = compilation_.lexer;
  CodeBuffer& code = compilation_.code_buffer;
  ExpressionCompiler& expressions = compilation_.expressions;
  DeclarationCompiler& declarations = compilation_.declarations;
  declarations.in_block = true;
  Skip();

  // Constant strings outside code would be laid down as data; they are
  // only read here.
  int32_t before_name = code.code_size();
  std::string library;
  expressions.CompileConstantStringInto(library);
  code.Rewind(before_name);
  uint8_t first_byte = kDllLibraryByte;
  // `<name>` gives "name" and the bracketed first byte; a one-character name is kept as written.
  if (library.size() >= 2 && library.front() == '<' && library.back() == '>') {
    first_byte = kDllBracketedLibraryByte;
    library = library.substr(1, library.size() - 2);
  }
  int32_t block_start = code.code_size();
  code.EmitByte(first_byte);
  code.EmitLong(0);

  struct Entry {
    int32_t at;
    const Symbol* procedure;
    std::string function;
  };
  std::vector<Entry> entries;
  while (lexer.id() != kTokEnd && lexer.id() != kTokEof) {
    int32_t began = code.code_size();
    Symbol* procedure = CompileProcedureAfterType();
    // The header's code is dropped; the entry bytes are laid where it began.
    code.Rewind(began);
    // The function name is the procedure's name unless a constant string follows `:`.
    std::string function = procedure->name;
    if (lexer.id() == kTokColon) {
      Skip();
      function.clear();
      expressions.CompileConstantStringInto(function);
      code.Rewind(began);
    }
    procedure->alt_offset = block_start;
    // The procedure's offset is its own entry; alt_offset is the block start.
    procedure->offset = code.code_size();
    procedure->flags |= kBlockProcedureFlags;
    entries.push_back({code.code_size(), procedure, function});
    code.EmitByte(kDllEntryByte);
    code.EmitLong(0);
  }
  ExpectClosingKeyword(compilation_, kTokEnd);

  PutLong(code, block_start + 1, code.code_size());
  code.EmitBytes(library);
  code.EmitByte(0);
  for (const Entry& entry : entries) {
    PutLong(code, entry.at + 1, code.code_size());
    if (entry.procedure->Has(SymbolFlags::kNotPascal)) {
      PutByte(code, entry.at, kDllNotPascalEntryByte);
    }
    code.EmitBytes(entry.function);
    code.EmitByte(0);
  }
  declarations.in_block = false;
}

// The raw rest of the line is read as one token. The first `$` line is cut to 256 characters,
// later ones to 255, each with a report at the `$`.
void ProcedureCompiler::CompileDollarLine() {
  Lexer& lexer = compilation_.lexer;
  SourcePosition at = lexer.token().position;
  lexer.ReadDollarLine();
  std::string text = lexer.token().text;
  size_t limit = header_text_seen_ ? kPackedLineLimit : kHeaderTextLimit;
  if (text.size() > limit) {
    compilation_.diagnostics.ReportAt("String truncated", at, kStringTruncatedCode);
    text.resize(limit);
  }
  if (header_text_seen_) {
    later_header_lines_.push_back(std::move(text));
  } else {
    header_text_seen_ = true;
    header_text_ = std::move(text);
  }
  lexer.NextToken();
}

}  // namespace zu32
