// The editor variables: the editor's settings and state values that macros
// read and change with Set, Query and Toggle and that a config section
// assigns at compile time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace zu32 {

// The codes are those of the operand types, so a query's result type is the
// variable's type as it stands.
enum class EditorVariableType : uint32_t { kBoolean = 17, kInteger = 18, kString = 40 };

struct EditorVariable {
  static constexpr uint16_t kCannotSet = 0x0001;
  static constexpr uint16_t kCannotQuery = 0x0002;
  static constexpr uint16_t kNotInConfig = 0x0004;
  static constexpr uint16_t kSetByCommand = 0x0008;
  static constexpr uint16_t kQueryByCommand = 0x0010;

  // Found only in internal mode; otherwise the name does not exist.
  bool hidden;
  std::string_view name;
  uint16_t access;
  EditorVariableType type;
  // Integer slot (booleans, integers) or string slot of the configuration
  // area; for a command-backed variable the built-in command number N (set
  // with N and queried with N + 1 when both go through commands, queried with
  // N when only the query does); 0 for a variable without storage.
  uint32_t location;
  // Null for a usable variable; otherwise the variable is not used in this
  // version and the text (often empty) completes the warning.
  const char* not_used_text;

  constexpr bool IsUsed() const { return not_used_text == nullptr; }
  constexpr bool IsCommandBacked() const {
    return (access & (kSetByCommand | kQueryByCommand)) != 0;
  }
  constexpr bool HasSlot() const { return IsUsed() && !IsCommandBacked(); }
  constexpr bool InIntegerSlot() const { return HasSlot() && type != EditorVariableType::kString; }
  constexpr bool InStringSlot() const { return HasSlot() && type == EditorVariableType::kString; }
  // Only meaningful for command-backed variables.
  constexpr uint32_t SetCommand() const { return location; }
  constexpr uint32_t QueryCommand() const {
    return (access & kSetByCommand) != 0 ? location + 1 : location;
  }
};

inline constexpr size_t kEditorVariableCount = 279;

// Every variable, sorted by name ignoring case.
std::span<const EditorVariable, kEditorVariableCount> EditorVariables();

// The variable of that name (A-Z folded), or null. A name beginning with "_"
// is never a variable; a hidden one is found only in internal mode.
const EditorVariable* FindEditorVariable(std::string_view name, bool internal_mode);

}  // namespace zu32
