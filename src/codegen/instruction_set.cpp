/*
 * Decodes the interpreter's byte code back to text. A compile-time table maps each opcode byte to
 * its row in kInstructions. Disassemble first splits off command numbers, which have no row, then
 * decodes the operands that a row's layout names. DisassembleListing walks a whole buffer,
 * advancing by each result's length. An instruction whose bytes would run past the end of the
 * buffer comes out as a one-byte DB, so decoding never reads beyond the code.
 */
#include "codegen/instruction_set.h"

#include <cstdio>

namespace zu32 {

namespace {

// Each opcode's row number, or -1 for bytes with no row, so a lookup costs one array read.
constexpr std::array<int16_t, 256> BuildRowIndex() {
  std::array<int16_t, 256> index{};
  index.fill(-1);
  for (size_t row = 0; row < kInstructions.size(); ++row) {
    index[static_cast<size_t>(kInstructions[row].opcode)] = static_cast<int16_t>(row);
  }
  return index;
}

constexpr std::array<int16_t, 256> kRowIndex = BuildRowIndex();

std::string Hex(unsigned value, int digits) {
  char text[16];
  // At least `digits` lowercase hex digits, zero padded; larger values take more digits.
  std::snprintf(text, sizeof(text), "%0*x", digits, value);
  return text;
}

int32_t ReadLittleEndian(std::span<const uint8_t> code, size_t at, int size) {
  uint32_t value = 0;
  // Builds the value from the highest byte down, then sign-extends by size: the bytes D4 FE with
  // size 2 give 0xFED4, read as -300.
  for (int i = size - 1; i >= 0; --i) value = value << 8 | code[at + static_cast<size_t>(i)];
  if (size == 1) return static_cast<int8_t>(value);
  if (size == 2) return static_cast<int16_t>(value);
  return static_cast<int32_t>(value);
}

uint32_t ReadUnsigned(std::span<const uint8_t> code, size_t at, int size) {
  // Masks off the sign extension, so the same bytes D4 FE give 65236.
  return static_cast<uint32_t>(ReadLittleEndian(code, at, size)) & (size == 1   ? 0xFFu
                                                                    : size == 2 ? 0xFFFFu
                                                                                : 0xFFFFFFFFu);
}

std::string QuotedBytes(std::span<const uint8_t> bytes) {
  std::string text = "\"";
  for (uint8_t byte : bytes) {
    // Control bytes, bytes from 0x7F up, the quote and the backslash are written as \xNN, so the
    // string stays on one printable line.
    if (byte < 0x20 || byte >= 0x7F || byte == '"' || byte == '\\') {
      text += "\\x" + Hex(byte, 2);
    } else {
      text += static_cast<char>(byte);
    }
  }
  return text + "\"";
}

std::string Displacement(int32_t displacement, size_t operand_offset) {
  std::string sign = displacement >= 0 ? "+" : "";
  // The target counts from the operand's first byte and shows the low 16 bits as four hex digits:
  // an operand at 0x10 with -6 gives "-6 -> 000a".
  auto target = static_cast<unsigned>(static_cast<int64_t>(operand_offset) + displacement);
  return sign + std::to_string(displacement) + " -> " + Hex(target & 0xFFFF, 4);
}

DisassembledInstruction Unknown(uint8_t byte) { return {"DB 0x" + Hex(byte, 2), 1}; }

DisassembledInstruction Command(std::span<const uint8_t> code, size_t offset) {
  uint8_t byte = code[offset];
  if (byte <= kLastDirectCommand) return {"CMD " + std::to_string(byte), 1, byte};
  if (offset + 1 >= code.size()) return Unknown(byte);
  // A prefix byte and the byte after it: F8 05 gives (248 - 247) * 256 + 5 = 261. A prefix in the
  // last byte cannot be decoded, so it stays a DB byte.
  int number = (byte - kCommandPrefixBase) * 256 + code[offset + 1];
  return {"CMD " + std::to_string(number), 2, number};
}

DisassembledInstruction WithOperands(const InstructionInfo& row, std::span<const uint8_t> code,
                                     size_t offset) {
  size_t operand = offset + 1;
  size_t fixed = static_cast<size_t>(FixedOperandSize(row.layout));
  // If the fixed operand bytes do not fit, the opcode is shown alone as a DB byte.
  if (operand + fixed > code.size()) return Unknown(code[offset]);
  std::string text = row.mnemonic;
  int length = 1 + static_cast<int>(fixed);
  switch (row.layout) {
    case OperandLayout::kNone:
      break;
    case OperandLayout::kS8:
    case OperandLayout::kS16:
    case OperandLayout::kS32:
      text += " " + std::to_string(ReadLittleEndian(code, operand, static_cast<int>(fixed)));
      break;
    case OperandLayout::kU8:
    case OperandLayout::kU16:
      text += " " + std::to_string(ReadUnsigned(code, operand, static_cast<int>(fixed)));
      break;
    case OperandLayout::kU16U8:
      text += " " + std::to_string(ReadUnsigned(code, operand, 2)) + ", " +
              std::to_string(code[operand + 2]);
      break;
    case OperandLayout::kDisplacement8:
    case OperandLayout::kDisplacement16:
      text += " " + Displacement(ReadLittleEndian(code, operand, static_cast<int>(fixed)), operand);
      break;
    case OperandLayout::kInlineString: {
      size_t count = ReadUnsigned(code, operand, 2);
      // The string bytes follow the length word and are all counted in the instruction's length: a
      // three-byte string takes 1 + 2 + 3 = 6 bytes.
      if (operand + 2 + count > code.size()) return Unknown(code[offset]);
      text += " " + std::to_string(count) + " " + QuotedBytes(code.subspan(operand + 2, count));
      length += static_cast<int>(count);
      break;
    }
  }
  return {text, length};
}

}  // namespace

const InstructionInfo* FindInstruction(uint8_t byte) {
  int16_t row = kRowIndex[byte];
  return row < 0 ? nullptr : &kInstructions[static_cast<size_t>(row)];
}

int FixedOperandSize(OperandLayout layout) {
  switch (layout) {
    case OperandLayout::kNone:
      return 0;
    case OperandLayout::kS8:
    case OperandLayout::kU8:
    case OperandLayout::kDisplacement8:
      return 1;
    case OperandLayout::kS16:
    case OperandLayout::kU16:
    case OperandLayout::kDisplacement16:
    case OperandLayout::kInlineString:
      return 2;
    case OperandLayout::kU16U8:
      return 3;
    case OperandLayout::kS32:
      return 4;
  }
  // Reached only for a value outside the enumerators.
  return 0;
}

// `offset` must lie inside `code`, because its byte is read without a check.
DisassembledInstruction Disassemble(std::span<const uint8_t> code, size_t offset) {
  uint8_t byte = code[offset];
  // Command bytes are tested first, because they have no row in the table.
  if (byte <= kLastDirectCommand || byte >= kFirstCommandPrefix) return Command(code, offset);
  const InstructionInfo* row = FindInstruction(byte);
  if (row == nullptr) return Unknown(byte);
  return WithOperands(*row, code, offset);
}

std::string DisassembleListing(std::span<const uint8_t> code) {
  constexpr size_t kBytesShown = 8;
  std::string listing;
  for (size_t offset = 0; offset < code.size();) {
    DisassembledInstruction line = Disassemble(code, offset);
    std::string bytes;
    for (size_t i = 0; i < static_cast<size_t>(line.length) && i < kBytesShown; ++i) {
      bytes += Hex(code[offset + i], 2) + " ";
    }
    if (static_cast<size_t>(line.length) > kBytesShown) bytes += "...";
    // Pads the byte column to 27 characters, room for eight bytes and the ellipsis, so the text
    // column lines up.
    bytes.resize(kBytesShown * 3 + 3, ' ');
    listing += Hex(static_cast<unsigned>(offset), 4) + "  " + bytes + line.text + "\n";
    // Each result takes at least one byte, so the walk always ends.
    offset += static_cast<size_t>(line.length);
  }
  return listing;
}

}  // namespace zu32
