// One record per declared name, and the scope that holds such records,
// indexed by name without regard to case, in declaration order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "symbols/name_hash.h"

namespace zu32 {

struct SymbolKind {
  static constexpr uint32_t kLabel = 1;
  static constexpr uint32_t kProcedure = 2;
  static constexpr uint32_t kKeyDef = 5;
  static constexpr uint32_t kCmdMap = 6;
  static constexpr uint32_t kMenu = 7;
  static constexpr uint32_t kHelpDef = 8;
  static constexpr uint32_t kDataDef = 9;
  // Variable, constant, parameter or register member.
  static constexpr uint32_t kVariable = 10;
};

struct SymbolFlags {
  // Value known or entered by the compiler; exempt from usage warnings.
  static constexpr uint32_t kKnown = 0x01;
  static constexpr uint32_t kUsed = 0x02;
  static constexpr uint32_t kAssigned = 0x04;
  // The offset is final, a variable holds a value, a label is placed.
  static constexpr uint32_t kDefined = 0x08;
  static constexpr uint32_t kHasValue = 0x10;
  static constexpr uint32_t kProtected = 0x20;
  static constexpr uint32_t kPublic = 0x40;
  static constexpr uint32_t kBlockProcedure = 0x80;
  static constexpr uint32_t kNotPascal = 0x100;
  static constexpr uint32_t kConstant = kKnown | kUsed | kAssigned | kDefined | kHasValue;
};

// The value type word, shared with the operands of expressions.
struct SymbolType {
  static constexpr uint32_t kNone = 0;
  static constexpr uint32_t kIntegerClass = 0x10;
  static constexpr uint32_t kStringClass = 0x20;
  static constexpr uint32_t kBoolean = 0x11;
  static constexpr uint32_t kInteger = 0x12;
  static constexpr uint32_t kCharacter = 0x24;
  static constexpr uint32_t kString = 0x28;
  static constexpr uint32_t kRegister = 0x100;
  static constexpr uint32_t kArray = 0x200;
  static constexpr uint32_t kByAddress = 0x400;
  static constexpr uint32_t kVarParameter = 0x800;
};

// One parameter of a procedure: its type word (18 integer, 0x428 string,
// 0xC12 `var integer`, 0xC28 `var string`, 0x3400 keydef, 0x4400 cmdmap,
// 0x6400 datadef, 0x7400 helpdef), which is also the argument kind of its
// calls, and its passing mode. The procedure compiler fills them in.
struct ParameterDescriptor {
  uint32_t type = 0;
  uint32_t mode = 0;

  friend bool operator==(const ParameterDescriptor&, const ParameterDescriptor&) = default;
};

class SymbolScope;

struct Symbol {
  // Defined below, where SymbolScope is complete.
  Symbol();
  ~Symbol();
  Symbol(const Symbol&) = delete;
  Symbol& operator=(const Symbol&) = delete;

  bool Has(uint32_t flag) const { return (flags & flag) != 0; }
  // A variable named whole, unlike a register, whose member follows a dot.
  bool IsPlainVariable() const {
    return kind == SymbolKind::kVariable && type != SymbolType::kRegister;
  }

  uint32_t kind = 0;
  uint32_t type = 0;
  bool is_global = false;
  uint32_t flags = 0;
  int debug_file = 0;
  int proc_serial = 0;
  int32_t end_offset = 0;
  // Code or frame offset; -1 while unknown; a pending reference id while
  // referenced but not yet defined.
  int32_t offset = -1;
  int32_t alt_offset = 0;
  int32_t size = 0;
  int32_t elem_count = 0;

  // What the record carries, by kind: integer constants their value, string
  // constants their bytes, procedures their parameters, registers their
  // members.
  int32_t value = 0;
  std::string text;
  // Procedures: one descriptor per parameter in declaration order; the
  // count is the vector's size.
  std::vector<ParameterDescriptor> parameters;
  std::unique_ptr<SymbolScope> members;
  Symbol* owner = nullptr;

  // Declaration position as diagnostics use it.
  int file = 0;
  int line = 0;
  int column = 0;
  std::string name;
};

// Names compare byte by byte with a-z upper-cased, unsigned; a prefix is lower.
// Negative when a sorts before b.
int CompareSymbolNames(std::string_view a, std::string_view b);

// The symbols of one scope: found by name without regard to case, walked in
// name order or in declaration order. Symbols never move while the scope
// lives. Lookups are the hot path and walks in name order are rare, so the
// index is a hash table and the walk sorts when it is asked for.
class SymbolScope {
 public:
  SymbolScope();
  ~SymbolScope();
  SymbolScope(const SymbolScope&) = delete;
  SymbolScope& operator=(const SymbolScope&) = delete;

  Symbol* Find(std::string_view name) const { return Find(name, MakeNameKey(name)); }
  // The key is the name's MakeNameKey, for callers that look in several
  // scopes.
  Symbol* Find(std::string_view name, const NameKey& key) const;
  // A new symbol of the name, otherwise default, owned by the scope. Should
  // the name be there already, the earlier symbol keeps it: the new one is
  // only owned.
  Symbol& Insert(std::string_view name) { return Insert(name, MakeNameKey(name)); }
  // The key is the name's MakeNameKey.
  Symbol& Insert(std::string_view name, const NameKey& key);
  void Clear();
  bool empty() const { return symbols_.empty(); }

  // Declaration order.
  const std::vector<Symbol*>& symbols() const { return symbols_; }

  // Visits, in ascending name order (CompareSymbolNames), every symbol that
  // `keep` accepts. Only those are sorted, which keeps a walk for the few
  // symbols of one sort cheap in a big scope.
  template <typename Keep, typename Visit>
  void ForEachInNameOrder(Keep keep, Visit visit) const {
    std::vector<Symbol*> chosen;
    for (const Slot& slot : slots_) {
      if (slot.symbol != nullptr && keep(*slot.symbol)) chosen.push_back(slot.symbol);
    }
    SortByName(chosen);
    for (Symbol* symbol : chosen) visit(*symbol);
  }
  template <typename Visit>
  void ForEachInNameOrder(Visit visit) const {
    ForEachInNameOrder([](const Symbol&) { return true; }, visit);
  }

 private:
  // The key sits in the slot so that a probe need not reach the symbol.
  struct Slot {
    NameKey key;
    Symbol* symbol = nullptr;  // null for a free slot
  };
  static constexpr int kInitialSlotBits = 4;

  // Room for one symbol, constructed only when handed out.
  struct alignas(Symbol) Cell {
    std::byte bytes[sizeof(Symbol)];
  };
  static constexpr size_t kFirstChunkCells = 8;
  static constexpr size_t kLargestChunkCells = 256;

  static bool Matches(const Slot& slot, std::string_view name, const NameKey& key) {
    return slot.key == key &&
           (key.PacksWholeName() || EqualNamesIgnoringCase(slot.symbol->name, name));
  }
  void Grow();
  void ResetSlots(int bits);
  static void SortByName(std::vector<Symbol*>& symbols);
  Symbol* NewSymbol() {
    if (free_cell_ == chunk_end_) TakeNextChunk();
    return std::construct_at(reinterpret_cast<Symbol*>((free_cell_++)->bytes));
  }
  void TakeNextChunk();
  static size_t ChunkCells(size_t chunk);
  void DestroySymbols();

  // Open addressing with linear probing, at most half full; the size is a
  // power of two.
  std::vector<Slot> slots_;
  int slot_bits_ = 0;
  size_t slot_mask_ = 0;  // the size less one, kept for the probes
  std::vector<Symbol*> symbols_;
  // The symbols live in chunks that never move and that a cleared scope
  // fills again, sparing the allocator a call per symbol; the next symbol
  // goes into free_cell_, before chunk_end_ of the chunk in use.
  std::vector<std::unique_ptr<Cell[]>> chunks_;
  size_t next_chunk_ = 0;
  Cell* free_cell_ = nullptr;
  Cell* chunk_end_ = nullptr;
};

inline Symbol::Symbol() = default;
inline Symbol::~Symbol() = default;

// Inline: every use of a name looks it up.
inline Symbol* SymbolScope::Find(std::string_view name, const NameKey& key) const {
  for (size_t i = SpreadHash(key.hash, slot_bits_);; i = (i + 1) & slot_mask_) {
    const Slot& slot = slots_[i];
    if (slot.symbol == nullptr) return nullptr;
    if (Matches(slot, name, key)) return slot.symbol;
  }
}

}  // namespace zu32
