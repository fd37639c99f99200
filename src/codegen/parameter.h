// One entry of a parameter list: what an argument is and how its value is
// passed. Built-in commands and procedures declared in QIL share the form.
#pragma once

#include <cstdint>

namespace zu32 {

struct Parameter {
  uint32_t kind;
  uint32_t mode;

  friend constexpr bool operator==(const Parameter&, const Parameter&) = default;
};

// Argument kinds. Bit 0x10 marks the integer kinds, bit 0x40 the procedure
// name; the "Alt" kinds are compiled like their plain relatives.
inline constexpr uint32_t kArgNumber = 0x12;
inline constexpr uint32_t kArgCharacter = 0x24;
inline constexpr uint32_t kArgString = 0x28;
inline constexpr uint32_t kArgStringAlt = 0x428;
inline constexpr uint32_t kArgProcedure = 0x42;
inline constexpr uint32_t kArgRegister = 0x100;
inline constexpr uint32_t kArgVariable = 0x800;
inline constexpr uint32_t kArgIntegerRef = 0xC12;
inline constexpr uint32_t kArgStringRef = 0xC28;
inline constexpr uint32_t kArgKeyDef = 0x3000;
inline constexpr uint32_t kArgKeyDefAlt = 0x3400;
inline constexpr uint32_t kArgCmdMap = 0x4000;
inline constexpr uint32_t kArgCmdMapAlt = 0x4400;
inline constexpr uint32_t kArgMenu = 0x5000;
inline constexpr uint32_t kArgMenuOrIntegerVar = 0x5C12;
inline constexpr uint32_t kArgData = 0x6000;
inline constexpr uint32_t kArgDataAlt = 0x6400;
inline constexpr uint32_t kArgHelp = 0x7000;
inline constexpr uint32_t kArgHelpAlt = 0x7400;

// Passing modes; the names are the parameter modifier words where there is one.
inline constexpr uint32_t kModeInAcc = 1;
inline constexpr uint32_t kModeByte = 2;
inline constexpr uint32_t kModeWord = 3;
inline constexpr uint32_t kModeLong = 4;
inline constexpr uint32_t kModeStrVal = 5;
inline constexpr uint32_t kModeCStrVal = 6;
inline constexpr uint32_t kModePush = 7;
inline constexpr uint32_t kModePushString = 8;
inline constexpr uint32_t kModeVarDescriptor = 10;
inline constexpr uint32_t kModeStrPtr = 11;
inline constexpr uint32_t kModeStrRef = 12;
inline constexpr uint32_t kModeStrPtrRef = 13;
inline constexpr uint32_t kModePushStrRef = 16;
// Flag bits: the argument may be left empty; the argument goes into a new
// frame buffer whose capacity is the low byte.
inline constexpr uint32_t kModeMayBeEmpty = 0x8000;
inline constexpr uint32_t kModeBuffer = 0x4000;

constexpr uint32_t BufferMode(uint8_t capacity) { return kModeBuffer | capacity; }

}  // namespace zu32
