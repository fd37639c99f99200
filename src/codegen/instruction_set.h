// The byte code of the editor's macro interpreter: every opcode the compiler
// emits, its operand layout, and a disassembler for tests and tools.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace zu32 {

// How the bytes after an opcode are laid out; multi-byte values are
// little-endian. Displacements count from the operand's first byte.
enum class OperandLayout : uint8_t {
  kNone,
  kS8,
  kU8,
  kS16,
  kU16,
  kS32,
  kU16U8,  // a u16 frame offset, then a u8 capacity
  kDisplacement8,
  kDisplacement16,
  kInlineString,  // a u16 length, then that many bytes
};

// The one list of instructions: mnemonic, value, operand layout. Command
// numbers (0x00-0x8F directly, 0xF8-0xFF as a prefix) are not in it.
#define ZU32_INSTRUCTIONS(X)        \
  X(PUSHZERO, 0x90, kNone)          \
  X(PUSHONE, 0x91, kNone)           \
  X(INITSTR, 0x92, kS16)            \
  X(CALLBIN, 0x93, kU16)            \
  X(PARAMS, 0x95, kU16)             \
  X(FRAME, 0x96, kU16)              \
  X(RETURN, 0x97, kNone)            \
  X(HALT, 0x98, kNone)              \
  X(CALL, 0x99, kU16)               \
  X(BEGINBIN, 0x9B, kNone)          \
  X(DROP, 0x9C, kNone)              \
  X(PUSH, 0x9D, kNone)              \
  X(PUSHBYTE, 0x9E, kNone)          \
  X(PUSHINT, 0x9F, kNone)           \
  X(PUSHLONG, 0xA0, kNone)          \
  X(PUSHSTR, 0xA1, kNone)           \
  X(PUSHBUF, 0xA2, kU16U8)          \
  X(PUSHCSTR, 0xA3, kU16U8)         \
  X(LDZERO, 0xA4, kNone)            \
  X(LDONE, 0xA5, kNone)             \
  X(LDLITBYTE, 0xA6, kS8)           \
  X(LDLITINT, 0xA7, kS16)           \
  X(LDLITLONG, 0xA8, kS32)          \
  X(LDLOCAL, 0xA9, kS16)            \
  X(LDLOCALADDR, 0xAA, kS16)        \
  X(LDLOCAL8, 0xAB, kS8)            \
  X(LDGLOBAL, 0xAC, kU16)           \
  X(LDGLOBAL8, 0xAD, kU8)           \
  X(LDGLOBALADDR, 0xAE, kU16)       \
  X(LDBYTEIND, 0xAF, kNone)         \
  X(LDLENGTH, 0xB0, kNone)          \
  X(LDIND, 0xB2, kNone)             \
  X(STLOCAL, 0xB3, kS16)            \
  X(STLOCAL8, 0xB4, kS8)            \
  X(STGLOBAL, 0xB5, kU16)           \
  X(STGLOBAL8, 0xB6, kU8)           \
  X(STIND, 0xB9, kNone)             \
  X(LDLITSTR, 0xBA, kInlineString)  \
  X(STSTR, 0xBC, kU8)               \
  X(STSTRN, 0xBD, kNone)            \
  X(APPSTR, 0xBE, kU8)              \
  X(STCHR, 0xBF, kU8)               \
  X(STCHRN, 0xC0, kNone)            \
  X(APPCHR, 0xC1, kU8)              \
  X(SUBSTR, 0xC2, kU8)              \
  X(STSLICE, 0xC4, kU8)             \
  X(STSLICEN, 0xC5, kNone)          \
  X(QUERYINT, 0xC6, kU8)            \
  X(QUERYSTR, 0xC7, kU8)            \
  X(SETINT, 0xC8, kU8)              \
  X(SETSTR, 0xC9, kU8)              \
  X(TOGGLE, 0xCA, kU8)              \
  X(DUP, 0xCB, kNone)               \
  X(LOOPBACK, 0xCC, kDisplacement8) \
  X(SWAP, 0xCD, kNone)              \
  X(JMP, 0xCE, kDisplacement16)     \
  X(JT, 0xCF, kDisplacement16)      \
  X(JF, 0xD0, kDisplacement16)      \
  X(JMPS, 0xD1, kDisplacement8)     \
  X(JTS, 0xD2, kDisplacement8)      \
  X(JFS, 0xD3, kDisplacement8)      \
  X(MIN, 0xD4, kNone)               \
  X(MAX, 0xD5, kNone)               \
  X(INC, 0xD6, kNone)               \
  X(DEC, 0xD7, kNone)               \
  X(TOBOOL, 0xD8, kNone)            \
  X(ABS, 0xD9, kNone)               \
  X(BITNOT, 0xDA, kNone)            \
  X(NOT, 0xDB, kNone)               \
  X(NEG, 0xDC, kNone)               \
  X(MUL, 0xDD, kNone)               \
  X(MOD, 0xDE, kNone)               \
  X(DIV, 0xDF, kNone)               \
  X(ADD, 0xE0, kNone)               \
  X(SUB, 0xE1, kNone)               \
  X(BITAND, 0xE2, kNone)            \
  X(BITXOR, 0xE3, kNone)            \
  X(BITOR, 0xE4, kNone)             \
  X(SHL, 0xE5, kNone)               \
  X(SHR, 0xE6, kNone)               \
  X(INDEX, 0xE7, kU16)              \
  X(CHARADDR, 0xE8, kU16)           \
  X(LT, 0xE9, kNone)                \
  X(GT, 0xEA, kNone)                \
  X(GE, 0xEB, kNone)                \
  X(LE, 0xEC, kNone)                \
  X(SLT, 0xED, kNone)               \
  X(SGT, 0xEE, kNone)               \
  X(SLE, 0xEF, kNone)               \
  X(SGE, 0xF0, kNone)               \
  X(EQ, 0xF1, kNone)                \
  X(NE, 0xF2, kNone)                \
  X(SEQ, 0xF3, kNone)               \
  X(SNE, 0xF4, kNone)               \
  X(MENU, 0xF6, kU16)               \
  X(MENUSTR, 0xF7, kU16)

enum class Opcode : uint8_t {
#define ZU32_OPCODE_ENUMERATOR(name, value, layout) name = value,
  ZU32_INSTRUCTIONS(ZU32_OPCODE_ENUMERATOR)
#undef ZU32_OPCODE_ENUMERATOR
};

struct InstructionInfo {
  Opcode opcode;
  const char* mnemonic;
  OperandLayout layout;
};

inline constexpr std::array kInstructions = {
#define ZU32_INSTRUCTION_ROW(name, value, layout) \
  InstructionInfo{Opcode::name, #name, OperandLayout::layout},
    ZU32_INSTRUCTIONS(ZU32_INSTRUCTION_ROW)
#undef ZU32_INSTRUCTION_ROW
};

// Built-in command numbers: below kFirstPrefixCommand one opcode byte
// 0..kLastDirectCommand; from there opcode 247 + N / 256 and the byte N % 256.
constexpr int kLastDirectCommand = 0x8F;
constexpr int kFirstPrefixCommand = 256;
constexpr int kCommandPrefixBase = 247;
constexpr int kFirstCommandPrefix = 0xF8;
constexpr int kLastCommandNumber = (0xFF - kCommandPrefixBase) * 256 + 255;
// Marks an absolute code reference in the fixup tables; never emitted.
constexpr int kReferenceMarker = 0x94;

// The record of the row for `byte`, or none for command numbers, prefixes
// and values that are never emitted.
const InstructionInfo* FindInstruction(uint8_t byte);
// Bytes after the opcode; an inline string counts only its length word.
int FixedOperandSize(OperandLayout layout);

constexpr int ToByte(Opcode opcode) { return static_cast<int>(opcode); }
constexpr bool IsConditionalJump(int kind) {
  return kind == ToByte(Opcode::JT) || kind == ToByte(Opcode::JF);
}
constexpr bool IsLongJump(int kind) {
  return kind >= ToByte(Opcode::JMP) && kind <= ToByte(Opcode::JF);
}
constexpr bool IsJump(int kind) {
  return kind >= ToByte(Opcode::JMP) && kind <= ToByte(Opcode::JFS);
}
// JT for JF and JF for JT; other kinds are returned unchanged.
constexpr int InvertJump(int kind) {
  if (kind == ToByte(Opcode::JT)) return ToByte(Opcode::JF);
  if (kind == ToByte(Opcode::JF)) return ToByte(Opcode::JT);
  return kind;
}
// The short form sits three values above each long jump.
constexpr int ShortJumpOf(int long_kind) { return long_kind + 3; }

struct DisassembledInstruction {
  std::string text;  // mnemonic and operands, e.g. "LDLITINT -300"
  int length = 0;    // bytes taken, at least 1
  int command = -1;  // for a command call, the command's number
};

// Decodes the instruction at `offset`; bytes that form no whole instruction
// come out as "DB 0xNN" one at a time.
DisassembledInstruction Disassemble(std::span<const uint8_t> code, size_t offset);
// One line per instruction: hex offset, up to eight bytes in hex, the text.
std::string DisassembleListing(std::span<const uint8_t> code);

}  // namespace zu32
