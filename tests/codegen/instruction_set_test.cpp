/*
 * Checks the instruction table against the opcode space and the disassembler against byte
 * sequences. The table has a row per emitted opcode from 0x90 to 0xf7, found by FindInstruction.
 * Each row's layout gives its fixed operand size and drives Disassemble, which returns one line of
 * text and the number of bytes it used. DisassembleListing formats whole buffers one such line at
 * a time.
 */
#include "codegen/instruction_set.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace zu32 {
namespace {

// Opcode values in the table's range that have no row.
const std::set<int> kNeverEmitted = {0x94, 0x9A, 0xB1, 0xB7, 0xB8, 0xBB, 0xC3, 0xF5};

TEST(InstructionSetTest, CoversEveryValueBetweenCommandsAndPrefixesButTheGaps) {
  // 0x90 to 0xf7 is 104 values, and taking away the 8 gaps leaves 96 rows.
  EXPECT_EQ(kInstructions.size(), 96u);
  for (int value = 0x90; value <= 0xF7; ++value) {
    const InstructionInfo* row = FindInstruction(static_cast<uint8_t>(value));
    if (kNeverEmitted.count(value)) {
      EXPECT_EQ(row, nullptr) << value;
    } else {
      ASSERT_NE(row, nullptr) << value;
      EXPECT_EQ(ToByte(row->opcode), value);
    }
  }
  for (int value : {0x00, 0x6D, 0x8F, 0xF8, 0xFF}) {
    EXPECT_EQ(FindInstruction(static_cast<uint8_t>(value)), nullptr) << value;
  }
}

TEST(InstructionSetTest, RowsAscendWithUniqueMnemonics) {
  std::set<std::string> names;
  // Starting just below the first opcode, each row must be strictly greater than the one before,
  // so the rows are sorted and no value appears twice.
  int previous = 0x8F;
  for (const InstructionInfo& row : kInstructions) {
    EXPECT_GT(ToByte(row.opcode), previous) << row.mnemonic;
    previous = ToByte(row.opcode);
    EXPECT_TRUE(names.insert(row.mnemonic).second) << row.mnemonic;
  }
}

TEST(InstructionSetTest, JumpKindsAreTheirOpcodes) {
  EXPECT_EQ(ToByte(Opcode::JMP), 206);
  EXPECT_EQ(ToByte(Opcode::JT), 207);
  EXPECT_EQ(ToByte(Opcode::JF), 208);
  EXPECT_EQ(ShortJumpOf(206), ToByte(Opcode::JMPS));
  EXPECT_EQ(ShortJumpOf(207), ToByte(Opcode::JTS));
  EXPECT_EQ(ShortJumpOf(208), ToByte(Opcode::JFS));
  EXPECT_EQ(InvertJump(207), 208);
  EXPECT_EQ(InvertJump(208), 207);
  // 148 is 0x94, one of the values with no row, so FindInstruction finds no instruction for the
  // marker.
  EXPECT_EQ(kReferenceMarker, 148);
  for (Opcode jump : {Opcode::JMP, Opcode::JT, Opcode::JF}) {
    EXPECT_EQ(FindInstruction(ToByte(jump))->layout, OperandLayout::kDisplacement16);
    EXPECT_EQ(FindInstruction(static_cast<uint8_t>(ShortJumpOf(ToByte(jump))))->layout,
              OperandLayout::kDisplacement8);
  }
}

struct SizeCase {
  Opcode opcode;
  int operand_bytes;
};

class OperandSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(OperandSizeTest, MatchesTheOperandColumn) {
  const InstructionInfo* row = FindInstruction(ToByte(GetParam().opcode));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(FixedOperandSize(row->layout), GetParam().operand_bytes) << row->mnemonic;
}

// Sizes count only the fixed operand bytes: PUSHBUF has a word and a byte, and LDLITSTR's 2 is its
// length word, with the string bytes following apart.
INSTANTIATE_TEST_SUITE_P(
    Samples, OperandSizeTest,
    testing::Values(SizeCase{Opcode::PUSH, 0}, SizeCase{Opcode::INITSTR, 2},
                    SizeCase{Opcode::CALLBIN, 2}, SizeCase{Opcode::PUSHBUF, 3},
                    SizeCase{Opcode::PUSHCSTR, 3}, SizeCase{Opcode::LDLITBYTE, 1},
                    SizeCase{Opcode::LDLITINT, 2}, SizeCase{Opcode::LDLITLONG, 4},
                    SizeCase{Opcode::LDLOCAL8, 1}, SizeCase{Opcode::LDGLOBAL8, 1},
                    SizeCase{Opcode::STGLOBAL, 2}, SizeCase{Opcode::LDLITSTR, 2},
                    SizeCase{Opcode::STSTRN, 0}, SizeCase{Opcode::TOGGLE, 1},
                    SizeCase{Opcode::LOOPBACK, 1}, SizeCase{Opcode::JF, 2},
                    SizeCase{Opcode::JTS, 1}, SizeCase{Opcode::INDEX, 2},
                    SizeCase{Opcode::CHARADDR, 2}, SizeCase{Opcode::MENUSTR, 2}));

struct DisassemblyCase {
  std::vector<uint8_t> bytes;
  size_t offset;
  const char* text;
  int length;
};

class DisassembleTest : public testing::TestWithParam<DisassemblyCase> {};

TEST_P(DisassembleTest, DecodesOneInstruction) {
  const DisassemblyCase& c = GetParam();
  DisassembledInstruction line = Disassemble(c.bytes, c.offset);
  EXPECT_EQ(line.text, c.text);
  EXPECT_EQ(line.length, c.length);
}

// Bytes below 0x90 are one-byte commands. A prefix from 0xf8 combines with the next byte as
// (prefix - 0xf7) * 256 + byte, so fc 7a is 5 * 256 + 122 = 1402. A jump target is the operand
// offset plus the displacement: JFS at 1 has its operand at 2, and +5 gives 0007. A value without
// a row, or an operand cut short, decodes as a one-byte DB.
INSTANTIATE_TEST_SUITE_P(
    Forms, DisassembleTest,
    testing::Values(
        DisassemblyCase{{0x97}, 0, "RETURN", 1}, DisassemblyCase{{0x6D}, 0, "CMD 109", 1},
        DisassemblyCase{{0xF8, 0x00}, 0, "CMD 256", 2},
        DisassemblyCase{{0xFC, 0x7A}, 0, "CMD 1402", 2},
        DisassemblyCase{{0xA6, 0x80}, 0, "LDLITBYTE -128", 2},
        DisassemblyCase{{0xA7, 0xD4, 0xFE}, 0, "LDLITINT -300", 3},
        DisassemblyCase{{0xA8, 0x00, 0x80, 0x00, 0x00}, 0, "LDLITLONG 32768", 5},
        DisassemblyCase{{0xAD, 0xFF}, 0, "LDGLOBAL8 255", 2},
        DisassemblyCase{{0xAC, 0x00, 0x01}, 0, "LDGLOBAL 256", 3},
        DisassemblyCase{{0xA2, 0xF0, 0xFF, 0x14}, 0, "PUSHBUF 65520, 20", 4},
        DisassemblyCase{{0xBA, 0x03, 0x00, 'a', '"', 0x01}, 0, "LDLITSTR 3 \"a\\x22\\x01\"", 6},
        DisassemblyCase{{0x9D, 0xD3, 0x05}, 1, "JFS +5 -> 0007", 2},
        DisassemblyCase{{0x9D, 0x9D, 0x9D, 0x9D, 0xCE, 0xFC, 0xFF}, 4, "JMP -4 -> 0001", 3},
        DisassemblyCase{{0x94}, 0, "DB 0x94", 1}, DisassemblyCase{{0xA7, 0x01}, 0, "DB 0xa7", 1},
        DisassemblyCase{{0xBA, 0x05, 0x00, 'a'}, 0, "DB 0xba", 1},
        DisassemblyCase{{0xF9}, 0, "DB 0xf9", 1}));

// Each line has the offset as four hex digits, the instruction's bytes padded to a column, then
// its text; 34 12 is read little-endian as 4660.
TEST(DisassembleListingTest, OneLinePerInstructionWithOffsetAndBytes) {
  const std::vector<uint8_t> code = {0xA4, 0x9D, 0xA7, 0x34, 0x12, 0x97};
  EXPECT_EQ(DisassembleListing(code),
            "0000  a4                         LDZERO\n"
            "0001  9d                         PUSH\n"
            "0002  a7 34 12                   LDLITINT 4660\n"
            "0005  97                         RETURN\n");
}

}  // namespace
}  // namespace zu32
