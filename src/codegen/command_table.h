// The editor's built-in commands: for each, what a call of it compiles to.
// Fixed data; the call generator reads a row and nothing ever changes one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "codegen/parameter.h"
#include "symbols/builtin_name_index.h"

namespace zu32 {

inline constexpr size_t kBuiltinCommandCount = 804;
inline constexpr size_t kMaxBuiltinParameters = 7;

// Result types: the Operand type words.
inline constexpr uint32_t kResultNone = 0;
inline constexpr uint32_t kResultTruth = 0x11;
inline constexpr uint32_t kResultInteger = 0x12;
inline constexpr uint32_t kResultCharacter = 0x24;
inline constexpr uint32_t kResultString = 0x28;

// Command classes (the low five bits of class_flags).
inline constexpr uint8_t kClassOrdinary = 0;
// The next row, the command's variant, is used when arguments are given.
inline constexpr uint8_t kClassWithVariant = 1;
inline constexpr uint8_t kClassQuery = 2;
inline constexpr uint8_t kClassToggle = 3;
inline constexpr uint8_t kClassSet = 4;
inline constexpr uint8_t kClassQueryInt = 5;
inline constexpr uint8_t kClassQueryStr = 6;
inline constexpr uint8_t kClassSetInt = 7;
inline constexpr uint8_t kClassSetStr = 8;
inline constexpr uint8_t kClassToggleInt = 9;
inline constexpr uint8_t kClassPieceList = 10;
inline constexpr uint8_t kClassMask = 0x1F;
// A count may be given instead of the empty argument list.
inline constexpr uint8_t kRepeatableFlag = 0x40;

// The number of a command that compiles to its argument alone.
inline constexpr uint16_t kEmitsNothing = 0xFFFF;

// Command numbers the call generator and the expression keywords use by name.
namespace command_number {
inline constexpr uint16_t kWrite = 274;
inline constexpr uint16_t kWriteLine = 275;
inline constexpr uint16_t kQueryInt = 768;
inline constexpr uint16_t kQueryStr = 769;
inline constexpr uint16_t kSetInt = 770;
inline constexpr uint16_t kSetStr = 771;
inline constexpr uint16_t kToggleInt = 772;
inline constexpr uint16_t kStr = 780;
inline constexpr uint16_t kStringPieceWithWidth = 787;
inline constexpr uint16_t kIntegerPiece = 788;
inline constexpr uint16_t kPieceRadix = 799;
inline constexpr uint16_t kPieceFill = 800;
inline constexpr uint16_t kKeyName = 833;
inline constexpr uint16_t kChrSet = 854;
}  // namespace command_number

struct BuiltinParameters {
  uint8_t count;
  std::array<Parameter, kMaxBuiltinParameters> entries;
};

struct BuiltinCommand {
  bool hidden;  // exists only for sources in internal mode
  std::string_view name;
  uint32_t result_type;
  // Size of the frame temporary that receives a string result.
  uint8_t result_capacity;
  // 0: compiled specially, or not available on this platform.
  uint16_t number;
  uint8_t class_flags;
  // How many trailing arguments may be left out when ")" comes early.
  uint8_t optional_count;
  // No entries: the command takes no arguments, or only a repeat count.
  BuiltinParameters params;
  // The hint for a command this platform lacks (possibly empty); null when
  // the command is available.
  const char* win32_note;

  constexpr uint8_t Class() const { return class_flags & kClassMask; }
  constexpr bool IsRepeatable() const { return (class_flags & kRepeatableFlag) != 0; }
  constexpr bool HasParameterList() const { return params.count != 0; }
  constexpr std::span<const Parameter> Parameters() const {
    return {params.entries.data(), params.count};
  }
  constexpr bool LacksThisPlatform() const { return win32_note != nullptr; }
};

// All rows, sorted by name without regard to letter case.
std::span<const BuiltinCommand> BuiltinCommands();

const BuiltinNameIndex<BuiltinCommand>& BuiltinCommandIndex();

// The name of the command a compiled call with this number runs (hidden
// commands included), or empty when no command has the number.
std::string_view BuiltinCommandName(uint16_t number);

// A command visible in the current mode, or null.
const BuiltinCommand* FindBuiltinCommand(std::string_view name, bool internal_mode);
// The hash is the name's MakeNameKey hash, which the symbol table has.
const BuiltinCommand* FindBuiltinCommand(std::string_view name, uint32_t hash, bool internal_mode);

}  // namespace zu32
