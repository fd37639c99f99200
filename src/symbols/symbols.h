// The symbol table of a compile: the global and the local scope, the names
// that exist before any source is read, the publics block and the usage
// warnings given when a scope ends.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "source/token.h"
#include "symbols/predefined_constants.h"
#include "symbols/symbol.h"

namespace zu32 {

class Compilation;

struct PredefinedEntryPoint {
  std::string_view name;
  uint32_t kind;
  uint32_t type;
};

// Their offsets, in this order, go into the compiled file's header.
inline constexpr std::array<PredefinedEntryPoint, 4> kPredefinedEntryPoints = {{
    {"Main", SymbolKind::kProcedure, SymbolType::kNone},
    {"WhenLoaded", SymbolKind::kProcedure, SymbolType::kNone},
    {"WhenPurged", SymbolKind::kProcedure, SymbolType::kNone},
    {"MainMenu", SymbolKind::kMenu, SymbolType::kInteger},
}};

enum class ScopeId { kGlobal, kLocal };

// SymbolCreate flags.
constexpr uint32_t kCreateGlobal = 0x01;
constexpr uint32_t kCreateQuietIfExisting = 0x02;

struct SymbolCreateResult {
  Symbol* symbol;
  bool existed;
};

class Symbols {
 public:
  static constexpr size_t kPublicsLimit = 8000;
  static constexpr int kPublicKind = 0;
  static constexpr int kMainEntryKind = 1;
  static constexpr int kProtectedKind = 2;

  explicit Symbols(Compilation& compilation);
  Symbols(const Symbols&) = delete;
  Symbols& operator=(const Symbols&) = delete;

  SymbolScope& scope(ScopeId id) { return id == ScopeId::kGlobal ? global_ : local_; }
  SymbolScope& global_scope() { return global_; }
  SymbolScope& local_scope() { return local_; }

  SymbolCreateResult SymbolCreate(SymbolScope& scope, std::string_view name, uint32_t create_flags,
                                  const SourcePosition& position);
  // The one way every declaration takes its name: the current token's text,
  // created at its position. A keyword there is a reserved word used as a
  // name and reports "Reserved keyword" (fatal) before anything is created;
  // any other token is the caller's to accept or refuse.
  SymbolCreateResult DeclareTokenName(SymbolScope& scope, uint32_t create_flags);
  // Declares the current identifier token globally as a procedure, menu, key
  // definition, command map, help or data definition; advances past it.
  Symbol* SymbolDeclare(uint32_t kind, uint32_t type);
  // An integer constant from the command line (`-dName=value`).
  Symbol* DefineConstantSymbol(std::string_view name, int32_t value);

  // Local scope first, then global. Inline: every use of a name comes here,
  // and the call cost as much as the lookup.
  Symbol* SymbolFind(std::string_view name) {
    // One key serves both scopes.
    const NameKey key = MakeNameKey(name);
    if (Symbol* local = FindInScope(local_, name, key)) return local;
    return FindInScope(global_, name, key);
  }
  Symbol* FindInScope(SymbolScope& scope, std::string_view name);
  // The current token's symbol; with `mark`, a register reads on through "."
  // to the member named after it, which is left as the current token.
  Symbol* SymbolFindMember(bool mark);
  // Whether the name is a built-in command visible in the current mode.
  bool BuiltinFind(std::string_view name) const {
    return BuiltinFind(name, MakeNameKey(name).hash);
  }

  // Offsets of Main, WhenLoaded, WhenPurged and MainMenu; -1 when undefined.
  std::array<int32_t, 4> EntryPoints() const;

  void PublicsBuild(bool code_compiled);
  const std::vector<uint8_t>& publics_block() const { return publics_; }

  void ScopeClose(ScopeId id);

  int MatchWord(std::string_view word);
  int MatchWordList(std::span<const std::string_view> words);
  // The argument of `color`; the caller has taken "(" and takes ")".
  int32_t ColorValue();

  // Usage marking is off while an assignment target, a statement's leading
  // name or a `sizeof` argument is looked up.
  bool mark_usage() const { return mark_usage_; }
  void set_mark_usage(bool on) { mark_usage_ = on; }

  // Parser state read by SymbolDeclare and ScopeClose.
  bool in_forward = false;
  bool in_public = false;

  // Seams to the parts that own the tables involved, so tests can stand in
  // for them. Names a built-in command (hidden ones only in internal mode);
  // when empty, the command table is asked directly, which every declaration
  // does.
  std::function<bool(std::string_view name, bool internal_mode)> find_builtin_command;
  // Resolves every reference to the pending id to the current code offset.
  std::function<void(int32_t pending_id)> resolve_references_here;
  // A variable leaving its scope, for the debugger information.
  std::function<void(const Symbol& symbol, std::string_view qualified_name, bool global)>
      note_variable = [](const Symbol&, std::string_view, bool) {};

 private:
  // The hash is the name's MakeNameKey hash.
  bool BuiltinFind(std::string_view name, uint32_t hash) const;
  // The key is the name's MakeNameKey.
  Symbol* FindInScope(SymbolScope& scope, std::string_view name, const NameKey& key) {
    Symbol* symbol = scope.Find(name, key);
    if (symbol != nullptr && mark_usage_) symbol->flags |= SymbolFlags::kUsed;
    return symbol;
  }
  void CreatePredefinedSymbols();
  void ReportReservedUnlessIdentifier(const Token& token);
  void CloseSymbols(const SymbolScope& scope, std::string_view prefix, bool global);
  // Reports a symbol of the scope whose names take the prefix.
  void WarnAboutUsage(const Symbol& symbol, std::string_view prefix);
  void AddPublic(int kind, std::string_view name, int32_t offset);
  void SetPublicsHeader();
  void Advance();

  Compilation& compilation_;
  SymbolScope global_;
  SymbolScope local_;
  std::array<Symbol*, 4> entry_points_{};
  std::vector<uint8_t> publics_;
  int public_count_ = 0;
  bool mark_usage_ = true;
};

}  // namespace zu32
