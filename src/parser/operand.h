// The description of a compiled expression, which every consumer of an
// expression reads: statements, declarations, calls, menus, configuration.
#pragma once

#include <cstdint>
#include <string>

#include "symbols/symbol.h"

namespace zu32 {

// Type words; bit 0x10 marks the integer class and 0x20 the string class.
constexpr uint32_t kTypeTruth = SymbolType::kBoolean;   // 0x11: known to be 0 or 1
constexpr uint32_t kTypeInt = SymbolType::kInteger;     // 0x12
constexpr uint32_t kTypeChar = SymbolType::kCharacter;  // 0x24: one character, by its code
constexpr uint32_t kTypeString = SymbolType::kString;   // 0x28
constexpr uint32_t kClassBits = 0x30;
constexpr uint32_t kBaseTypeBits = 0x3f;
constexpr uint32_t kTruthBit = 0x80;

constexpr bool SameClass(uint32_t a, uint32_t b) { return (a & kClassBits) == (b & kClassBits); }

struct Operand {
  int32_t code_start = 0;      // where the operand's code begins
  uint32_t type = 0;           // 0: nothing was compiled
  uint32_t truth_pending = 0;  // kTruthBit: a run-time truth value not reduced to 0/1
  bool is_const = false;       // the value is known and the code is only its literal load
  int32_t len = 0;             // string length or capacity; 1 for a character; 4 for integers
  int32_t value = 0;           // integer constant or character code
  std::string text;            // the bytes of a constant string (`value` addresses them)
  bool owns_text = false;

  bool IsIntegerClass() const { return (type & SymbolType::kIntegerClass) != 0; }
  bool IsStringClass() const { return (type & SymbolType::kStringClass) != 0; }
  bool IsChar() const { return (type & kBaseTypeBits) == kTypeChar; }
};

// Frees a constant string's text: only a constant of exactly type 40 that
// owns its text; then value, len and ownership are zeroed.
inline void ReleaseOperandText(Operand& operand) {
  if (operand.type == kTypeString && operand.owns_text && operand.is_const) {
    operand.text.clear();
    operand.text.shrink_to_fit();
    operand.value = 0;
    operand.len = 0;
    operand.owns_text = false;
  }
}

}  // namespace zu32
