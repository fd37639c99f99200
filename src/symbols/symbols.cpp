/*
 * Keeps the symbol table of one compile. The constructor installs the default reference resolver,
 * starts the publics block as a bare header and enters the predefined constants and entry points
 * into the global scope. Every declaration goes through SymbolCreate, which reports reserved words
 * and duplicates before it inserts; SymbolDeclare also accepts a second declaration of a forward
 * name and settles its pending references. ScopeClose walks a scope in declaration order to give
 * usage warnings and debugger notes. PublicsBuild writes the public globals, in name order, as
 * length-prefixed entries after a header of total size and entry count.
 */
#include "symbols/symbols.h"

#include "codegen/command_table.h"
#include "driver/compilation.h"
#include "driver/format_message.h"
#include "driver/message_codes.h"
#include "source/text.h"
#include "source/token_ids.h"

namespace zu32 {

namespace {

constexpr int kDuplicateIdentifierCode = 327;
constexpr int kTooManyPublicsCode = 315;
constexpr int kDeclaredNeverUsedCode = 1;
constexpr int kAssignedNeverUsedCode = 2;
constexpr int kDeclaredNotDefinedCode = 224;

// Fixed part of a public entry: size word, offset word, kind byte, eight
// reserved bytes, name length byte.
constexpr size_t kPublicEntryFixedBytes = 14;
// Header: a word with the block's total size, header included, then a word with the entry count,
// both written by SetPublicsHeader.
constexpr size_t kPublicsHeaderBytes = 4;

// The name under which the main entry goes into the publics, with kind kMainEntryKind.
constexpr std::string_view kMainEntryName = "++main++";

// A colour's value is its index in this list, as MatchWordList returns it: "red" is 4 and "white"
// is 7.
constexpr std::array<std::string_view, 8> kColourWords = {"black", "blue",    "green",  "cyan",
                                                          "red",   "magenta", "yellow", "white"};
constexpr int32_t kColourBlink = 128;
constexpr int32_t kColourBright = 8;
constexpr int32_t kBackgroundFactor = 16;

// Pending reference ids count down from -4; -1 means "not known yet".
bool IsPendingId(int32_t offset) { return offset < -1; }

// Such a symbol needs no usage warning; most are, so they are told apart
// before the call.
bool UsedAndGivenValue(const Symbol& symbol) {
  constexpr uint32_t kBoth = SymbolFlags::kUsed | SymbolFlags::kHasValue;
  return (symbol.flags & kBoth) == kBoth;
}

// Little-endian 16-bit store at `at`; bits above 16 are dropped, and bytes `at` and `at + 1` must
// already exist.
void PutWord(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  bytes[at] = static_cast<uint8_t>(value & 0xff);
  bytes[at + 1] = static_cast<uint8_t>((value >> 8) & 0xff);
}

void AppendWord(std::vector<uint8_t>& bytes, uint32_t value) {
  bytes.push_back(static_cast<uint8_t>(value & 0xff));
  bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xff));
}

}  // namespace

// Until a caller replaces it, the resolver settles a pending id at the current code size.
Symbols::Symbols(Compilation& compilation) : compilation_(compilation) {
  resolve_references_here = [this](int32_t pending_id) {
    compilation_.fixups.ResolveReference(pending_id, compilation_.code_buffer.code_size());
  };
  // The block starts as the header alone, so its header reads size 4 and count 0.
  publics_.assign(kPublicsHeaderBytes, 0);
  SetPublicsHeader();
  CreatePredefinedSymbols();
}

// Constants take kConstant, which includes kKnown, so no usage warning is given for them. Entry
// points take kKnown only: they stay undefined until the source defines them, and entry_points_
// keeps them in kPredefinedEntryPoints order for EntryPoints.
void Symbols::CreatePredefinedSymbols() {
  const SourcePosition nowhere;
  for (const PredefinedConstant& constant : kPredefinedConstants) {
    Symbol* symbol = SymbolCreate(global_, constant.name, kCreateGlobal, nowhere).symbol;
    symbol->kind = SymbolKind::kVariable;
    symbol->type = constant.type;
    symbol->flags = SymbolFlags::kConstant;
    symbol->value = constant.value;
  }
  for (size_t i = 0; i < kPredefinedEntryPoints.size(); ++i) {
    const PredefinedEntryPoint& entry = kPredefinedEntryPoints[i];
    Symbol* symbol = SymbolCreate(global_, entry.name, kCreateGlobal, nowhere).symbol;
    symbol->kind = entry.kind;
    symbol->type = entry.type;
    symbol->flags = SymbolFlags::kKnown;
    entry_points_[i] = symbol;
  }
}

// A name with a leading underscore is never a built-in command. A test seam, when set, answers in
// place of the command table.
bool Symbols::BuiltinFind(std::string_view name, uint32_t hash) const {
  if (!name.empty() && name.front() == '_') return false;
  if (find_builtin_command) return find_builtin_command(name, compilation_.internal_mode);
  return FindBuiltinCommand(name, hash, compilation_.internal_mode) != nullptr;
}

SymbolCreateResult Symbols::SymbolCreate(SymbolScope& scope, std::string_view name,
                                         uint32_t create_flags, const SourcePosition& position) {
  Diagnostics& diagnostics = compilation_.diagnostics;
  // One key serves the reserved-word check, the lookup and the insert.
  const NameKey key = MakeNameKey(name);
  if (BuiltinFind(name, key.hash)) {
    diagnostics.ReportAt(FormatMessage("Reserved keyword '%s'", {name}), position,
                         kReservedKeywordCode);
  }
  // The lookup must come first: Insert on a name already present leaves the name with the earlier
  // symbol, so the new one could never be found.
  if (Symbol* existing = scope.Find(name, key)) {
    if ((create_flags & kCreateQuietIfExisting) == 0) {
      diagnostics.ReportAt(FormatMessage("duplicate identifier '%fs'", {name}), position,
                           kDuplicateIdentifierCode);
    }
    return {existing, true};
  }
  Symbol* symbol = &scope.Insert(name, key);
  symbol->is_global = (create_flags & kCreateGlobal) != 0;
  symbol->debug_file = compilation_.lexer.token().debug_file;
  symbol->file = position.file;
  symbol->line = position.line;
  symbol->column = position.column;
  return {symbol, false};
}

void Symbols::ReportReservedUnlessIdentifier(const Token& token) {
  if (token.id == kTokIdentifier) return;
  compilation_.diagnostics.ReportAt(FormatMessage("Reserved keyword '%s'", {token.text}),
                                    token.position, kReservedKeywordCode);
}

// The keyword test comes first, so the report is made only for keywords that are not identifiers.
SymbolCreateResult Symbols::DeclareTokenName(SymbolScope& scope, uint32_t create_flags) {
  const Token& token = compilation_.lexer.token();
  if (IsKeyword(token.id)) ReportReservedUnlessIdentifier(token);
  return SymbolCreate(scope, token.text, create_flags, token.position);
}

Symbol* Symbols::SymbolDeclare(uint32_t kind, uint32_t type) {
  const Token& token = compilation_.lexer.token();
  const SourcePosition position = token.position;
  // Unlike DeclareTokenName, this reports any token that is not an identifier, not only keywords.
  ReportReservedUnlessIdentifier(token);
  // Quiet, because a forward declaration and its later definition both come through here; the
  // duplicate check follows below.
  auto [symbol, existed] = DeclareTokenName(global_, kCreateGlobal | kCreateQuietIfExisting);
  Diagnostics& diagnostics = compilation_.diagnostics;
  if (existed) {
    if (symbol->kind != kind || symbol->type != type) {
      diagnostics.ReportAt(FormatMessage("Error in redeclaration of '%s'", {symbol->name}),
                           position, kRedeclarationCode);
    }
    if (!in_forward) {
      // True when either flag is set: the symbol was already defined or already holds a value.
      if (symbol->Has(SymbolFlags::kDefined | SymbolFlags::kHasValue)) {
        diagnostics.ReportAt(FormatMessage("duplicate identifier '%fs'", {symbol->name}), position,
                             kDuplicateIdentifierCode);
      }
      // Menus and key definitions are not entered at the current offset:
      // their callers are resolved when their final place is known.
      bool placed_later = kind == SymbolKind::kMenu || kind == SymbolKind::kKeyDef;
      // A pending id (below -1) is settled at the code offset reached now, where the definition
      // begins.
      if (!placed_later && IsPendingId(symbol->offset)) resolve_references_here(symbol->offset);
      symbol->file = position.file;
      symbol->line = position.line;
      symbol->column = position.column;
    }
  } else {
    symbol->kind = kind;
    symbol->type = type;
    bool bound_menu = kind == SymbolKind::kMenu && compilation_.options.bind_mode;
    // Flags are overwritten, not merged: a fresh symbol is public only inside a public section or,
    // in bind mode, as a menu.
    symbol->flags = (in_public || bound_menu) ? SymbolFlags::kPublic : 0;
  }
  Advance();
  return symbol;
}

// The first definition of a name wins: a repeated -d reports a duplicate and leaves the earlier
// value unchanged.
Symbol* Symbols::DefineConstantSymbol(std::string_view name, int32_t value) {
  // Command-line symbols have no source position.
  const SourcePosition command_line{0, -1, -1};
  auto [symbol, existed] = SymbolCreate(global_, name, kCreateGlobal, command_line);
  if (existed) return symbol;  // the duplicate has been reported
  symbol->kind = SymbolKind::kVariable;
  symbol->type = SymbolType::kInteger;
  symbol->flags = SymbolFlags::kConstant;
  symbol->value = value;
  return symbol;
}

Symbol* Symbols::FindInScope(SymbolScope& scope, std::string_view name) {
  return FindInScope(scope, name, MakeNameKey(name));
}

// Without `mark`, or for a symbol that is not a register, nothing is consumed. With both, the
// register is marked used and given a value, the name and the "." are skipped, and the member is
// looked up in the register's members scope, which must be set. A missing "." is reported, but its
// token is still skipped.
Symbol* Symbols::SymbolFindMember(bool mark) {
  Symbol* symbol = SymbolFind(compilation_.lexer.token().text);
  if (symbol == nullptr || symbol->type != SymbolType::kRegister || !mark) return symbol;
  symbol->flags |= SymbolFlags::kUsed | SymbolFlags::kHasValue;
  Advance();
  if (compilation_.lexer.token().id != kTokDot) {
    compilation_.diagnostics.ReportHere(FormatMessage("%s expected", {"'.'"}), kExpectedCode);
  }
  Advance();
  return FindInScope(*symbol->members, compilation_.lexer.token().text);
}

// The array order follows kPredefinedEntryPoints; a slot holds -1 while its symbol lacks kDefined.
std::array<int32_t, 4> Symbols::EntryPoints() const {
  std::array<int32_t, 4> offsets{};
  for (size_t i = 0; i < entry_points_.size(); ++i) {
    const Symbol& entry = *entry_points_[i];
    offsets[i] = entry.Has(SymbolFlags::kDefined) ? entry.offset : -1;
  }
  return offsets;
}

// Rebuilt from scratch on each call. When code was compiled, the main entry leads with Main's
// offset, which may be -1. Then every public global except Main follows in name order.
void Symbols::PublicsBuild(bool code_compiled) {
  publics_.assign(kPublicsHeaderBytes, 0);
  public_count_ = 0;
  if (code_compiled) AddPublic(kMainEntryKind, kMainEntryName, EntryPoints()[0]);
  const Symbol* main = entry_points_[0];
  global_.ForEachInNameOrder(
      [&](const Symbol& symbol) { return symbol.Has(SymbolFlags::kPublic) && &symbol != main; },
      [&](const Symbol& symbol) {
        AddPublic(symbol.Has(SymbolFlags::kProtected) ? kProtectedKind : kPublicKind, symbol.name,
                  symbol.offset);
      });
  SetPublicsHeader();
}

void Symbols::AddPublic(int kind, std::string_view name, int32_t offset) {
  // Bound macros are found through the generated source, not the publics.
  if (compilation_.options.bind_mode) return;
  // The entry is checked before it is added, so the block stays under kPublicsLimit; a too-long
  // entry is dropped and a later, shorter one may still fit.
  if (publics_.size() + kPublicEntryFixedBytes + name.size() >= kPublicsLimit) {
    // The end of the source has no better position to show.
    compilation_.diagnostics.ReportPlain("Too many publics", kTooManyPublicsCode);
    return;
  }
  // The size word excludes itself: for "Foo" at 0x40 it holds 3 + 14 - 2 = 15, and the whole entry
  // is 17 bytes.
  AppendWord(publics_, static_cast<uint32_t>(name.size() + kPublicEntryFixedBytes - 2));
  AppendWord(publics_, static_cast<uint32_t>(offset));
  publics_.push_back(static_cast<uint8_t>(kind));
  publics_.insert(publics_.end(), 8, 0);
  publics_.push_back(static_cast<uint8_t>(name.size()));
  publics_.insert(publics_.end(), name.begin(), name.end());
  ++public_count_;
}

void Symbols::SetPublicsHeader() {
  PutWord(publics_, 0, static_cast<uint32_t>(publics_.size()));
  PutWord(publics_, 2, static_cast<uint32_t>(public_count_));
}

// The global scope is kept and only its header is refreshed. The local scope is cleared after its
// warnings, so the next procedure starts with an empty scope.
void Symbols::ScopeClose(ScopeId id) {
  bool global = id == ScopeId::kGlobal;
  CloseSymbols(scope(id), "", global);
  if (global) {
    SetPublicsHeader();
  } else {
    local_.Clear();
  }
}

// Warnings skip kKnown symbols, everything inside a forward section and symbols both used and
// given a value. A register's members are closed recursively under the prefix "R.", after the
// register's own warning. Only non-known plain variables are passed to note_variable, and only
// when debug info is on.
void Symbols::CloseSymbols(const SymbolScope& scope, std::string_view prefix, bool global) {
  // Indexes, not iterators: nothing may be added while closing, but stay safe.
  for (size_t i = 0; i < scope.symbols().size(); ++i) {
    const Symbol& symbol = *scope.symbols()[i];
    // The qualified name is only built for the few symbols that need it.
    if (!symbol.Has(SymbolFlags::kKnown) && !in_forward && !UsedAndGivenValue(symbol)) {
      WarnAboutUsage(symbol, prefix);
    }
    if (symbol.type == SymbolType::kRegister && symbol.members != nullptr) {
      CloseSymbols(*symbol.members, std::string(prefix) + symbol.name + ".", global);
    }
    bool is_variable = symbol.kind == SymbolKind::kVariable && !symbol.Has(SymbolFlags::kKnown) &&
                       symbol.type != SymbolType::kRegister;
    if (is_variable && compilation_.options.debug_info && !in_forward) {
      note_variable(symbol, std::string(prefix) + symbol.name, global);
    }
  }
}

// Not used: a variable given a value reports code 2, anything else code 1. Used without a value
// reports code 224. A symbol both used and given a value reports nothing.
void Symbols::WarnAboutUsage(const Symbol& symbol, std::string_view prefix) {
  const char* format = nullptr;
  int code = 0;
  if (!symbol.Has(SymbolFlags::kUsed)) {
    bool assigned_variable =
        symbol.Has(SymbolFlags::kHasValue) && symbol.kind == SymbolKind::kVariable;
    format = assigned_variable ? "'%fs' is assigned a value but never used"
                               : "'%fs' declared but never used";
    code = assigned_variable ? kAssignedNeverUsedCode : kDeclaredNeverUsedCode;
  } else if (!symbol.Has(SymbolFlags::kHasValue)) {
    format = "'%fs' declared but not defined";
    code = kDeclaredNotDefinedCode;
  } else {
    return;
  }
  const std::string qualified_name = std::string(prefix) + symbol.name;
  compilation_.diagnostics.ReportAt(FormatMessage(format, {qualified_name}), symbol.column,
                                    symbol.line, symbol.file, code);
}

// On a case-insensitive match the token is consumed and 1 returned; otherwise the token stays and
// the result is 0.
int Symbols::MatchWord(std::string_view word) {
  if (!EqualIgnoringCase(compilation_.lexer.token().text, word)) return 0;
  Advance();
  return 1;
}

// Returns the index of the matching word and consumes it. With no match the token is reported and
// left in place, and the result is 0, the same as for the first word.
int Symbols::MatchWordList(std::span<const std::string_view> words) {
  const std::string& text = compilation_.lexer.token().text;
  for (size_t i = 0; i < words.size(); ++i) {
    if (EqualIgnoringCase(text, words[i])) {
      Advance();
      return static_cast<int>(i);
    }
  }
  compilation_.diagnostics.ReportHere(FormatMessage("Undefined symbol '%s' encountered", {text}),
                                      kUndefinedSymbolCode);
  return 0;
}

// Builds an attribute byte. "blink bright red on blue" gives 128 + 8 + 4 + 16 * 1 = 156.
int32_t Symbols::ColorValue() {
  int32_t value = 0;
  // The modifiers are only recognised in this order.
  if (MatchWord("blink")) value = kColourBlink;
  // Assigned, not added: "blink intense" still gives 128.
  if (MatchWord("intense")) value = kColourBlink;
  if (MatchWord("bright")) value += kColourBright;
  value += MatchWordList(kColourWords);
  if (MatchWord("on")) value += kBackgroundFactor * MatchWordList(kColourWords);
  return value;
}

void Symbols::Advance() { compilation_.lexer.NextToken(); }

}  // namespace zu32
