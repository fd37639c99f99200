// One record per declared name, and the scope that holds such records as a
// case-insensitive search tree plus a list in declaration order.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
  Symbol();
  ~Symbol();
  Symbol(const Symbol&) = delete;
  Symbol& operator=(const Symbol&) = delete;

  bool Has(uint32_t flag) const { return (flags & flag) != 0; }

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

// A scope owns its symbols; they never move while the scope lives. The tree
// is never rebalanced: the first symbol inserted stays the root.
// The names compare as the scope orders them: upper-casing a-z only,
// unsigned bytes, a prefix first.
struct SymbolNameLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const {
    return CompareSymbolNames(a, b) < 0;
  }
};

// The symbols of one scope: found by name without regard to case, walked in
// name order or in declaration order. A balanced index gives the same
// lookups and walks as a plain search tree, without its worst case for
// names declared in sorted order.
class SymbolScope {
 public:
  Symbol* Find(std::string_view name) const;
  // Links a symbol whose name is not in the scope yet.
  Symbol& Insert(std::unique_ptr<Symbol> symbol);
  void Clear();
  bool empty() const { return symbols_.empty(); }

  // Declaration order.
  const std::vector<std::unique_ptr<Symbol>>& symbols() const { return symbols_; }

  // Visits every symbol in ascending name order.
  template <typename Visit>
  void ForEachInNameOrder(Visit visit) const {
    for (const auto& [name, symbol] : by_name_) visit(*symbol);
  }

 private:
  std::map<std::string_view, Symbol*, SymbolNameLess> by_name_;
  std::vector<std::unique_ptr<Symbol>> symbols_;
};

}  // namespace zu32
