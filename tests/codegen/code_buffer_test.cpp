/*
 * Tests the bytecode buffer: which encoding each emitter picks for a value or slot, how a push
 * folds into a preceding literal, how writes behave at the capacity limit, and how rewinding and
 * dropping change the bytes. Each test starts from the CodegenTest fixture's fresh buffer and
 * compares EmittedHex with the expected bytes. The buffer keeps the offset of the last instruction
 * it wrote, which folding, LastOpcode and DropLastInstruction read; bytes written with EmitByte do
 * not move it. Tests that overflow call KeepGoingAfterFatal first, since an overflow otherwise
 * ends the run.
 */
#include "codegen/code_buffer.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "codegen/codegen_fixture.h"

namespace zu32 {
namespace {

// Type words passed to the slot and string emitters; which encoding each one selects is shown by
// the cases below.
constexpr uint32_t kInteger = 0x12;
constexpr uint32_t kCharacter = 0x24;
constexpr uint32_t kString = 0x28;
constexpr uint32_t kStringParameter = 0x428;
constexpr uint32_t kVarInteger = 0xC12;
constexpr uint32_t kVarString = 0xC28;

TEST_F(CodegenTest, StartsEmptyWithTheFullCapacity) {
  // A last_op and LastOpcode of -1 mean no instruction has been written yet.
  EXPECT_EQ(code.capacity(), 65504);
  EXPECT_EQ(code.code_size(), 0);
  EXPECT_EQ(code.last_op(), -1);
  EXPECT_EQ(code.LastOpcode(), -1);
}

struct LiteralCase {
  int32_t value;
  const char* hex;
};

class LoadIntegerTest : public CodegenTest, public testing::WithParamInterface<LiteralCase> {};

TEST_P(LoadIntegerTest, PicksTheShortestLoad) {
  code.EmitLoadInteger(GetParam().value);
  EXPECT_EQ(EmittedHex(), GetParam().hex);
  // The literal is a single instruction, so its opcode at offset 0 becomes the last instruction.
  EXPECT_EQ(code.last_op(), 0);
}

// Each range has its own opcode: a4 for 0, a5 for 1, a6 with one signed byte for -128..127, a7
// with two bytes for -32768..32767, and a8 with four. Operands are little-endian, so -129 gives a7
// 7f ff.
INSTANTIATE_TEST_SUITE_P(Boundaries, LoadIntegerTest,
                         testing::Values(LiteralCase{0, "a4"}, LiteralCase{1, "a5"},
                                         LiteralCase{-1, "a6 ff"}, LiteralCase{2, "a6 02"},
                                         LiteralCase{127, "a6 7f"}, LiteralCase{128, "a7 80 00"},
                                         LiteralCase{-128, "a6 80"}, LiteralCase{-129, "a7 7f ff"},
                                         LiteralCase{32767, "a7 ff 7f"},
                                         LiteralCase{32768, "a8 00 80 00 00"},
                                         LiteralCase{-32768, "a7 00 80"},
                                         LiteralCase{-32769, "a8 ff 7f ff ff"},
                                         LiteralCase{INT32_MIN, "a8 00 00 00 80"}));

struct VariableCase {
  int32_t offset;
  bool is_global;
  const char* load_hex;
  const char* store_hex;
};

class VariableAccessTest : public CodegenTest, public testing::WithParamInterface<VariableCase> {};

TEST_P(VariableAccessTest, LoadUsesTheShortFormWhenTheOffsetFits) {
  code.EmitLoadVariable(GetParam().offset, GetParam().is_global);
  EXPECT_EQ(EmittedHex(), GetParam().load_hex);
}

TEST_P(VariableAccessTest, StoreUsesTheShortFormWhenTheOffsetFits) {
  code.EmitStoreVariable(GetParam().offset, GetParam().is_global);
  EXPECT_EQ(EmittedHex(), GetParam().store_hex);
}

// Globals take an unsigned byte up to 255 and a two-byte word up to 65535. Locals take a signed
// byte from -128 to 127 and a word otherwise, so 128 and -129 already need three bytes.
INSTANTIATE_TEST_SUITE_P(Boundaries, VariableAccessTest,
                         testing::Values(VariableCase{0, true, "ad 00", "b6 00"},
                                         VariableCase{255, true, "ad ff", "b6 ff"},
                                         VariableCase{256, true, "ac 00 01", "b5 00 01"},
                                         VariableCase{65535, true, "ac ff ff", "b5 ff ff"},
                                         VariableCase{12, false, "ab 0c", "b4 0c"},
                                         VariableCase{127, false, "ab 7f", "b4 7f"},
                                         VariableCase{128, false, "a9 80 00", "b3 80 00"},
                                         VariableCase{-128, false, "ab 80", "b4 80"},
                                         VariableCase{-129, false, "a9 7f ff", "b3 7f ff"}));

TEST_F(CodegenTest, GlobalBeyond16BitsIsMacroTooLong) {
  KeepGoingAfterFatal();
  // 65536 needs 17 bits: the word form is still emitted with its low 16 bits, 00 00, and one error
  // is reported.
  code.EmitLoadVariable(65536, true);
  EXPECT_EQ(EmittedHex(), "ac 00 00");
  EXPECT_EQ(compilation.diagnostics.error_count(), 1);
  EXPECT_NE(fixture.Output().find("Macro too long"), std::string::npos);
}

// Up to the last byte of the buffer the whole instruction goes in; beyond
// it nothing is written and nothing reported, the caller's slow path does.
TEST_F(CodegenTest, AnInstructionWithAWordGoesInWholeOrNotAtAll) {
  // Leaves exactly three free bytes, just enough for the opcode and its word.
  code.Rewind(code.capacity() - 3);
  EXPECT_TRUE(code.TryEmitWithWord(0xce, 0x1234));
  EXPECT_EQ(EmittedHex(code.capacity() - 3), "ce 34 12");
  EXPECT_EQ(code.last_op(), code.capacity() - 3);
  // With only two bytes left, the three-byte instruction fails as a whole and code_size stays
  // where it was.
  code.Rewind(code.capacity() - 2);
  EXPECT_FALSE(code.TryEmitWithWord(0xce, 0x1234));
  EXPECT_EQ(code.code_size(), code.capacity() - 2);
  EXPECT_EQ(compilation.diagnostics.error_count(), 0);
}

struct WordInRangeCase {
  int32_t value;
  const char* hex;
  bool reported;
};

class WordInRangeTest : public CodegenTest, public testing::WithParamInterface<WordInRangeCase> {};

TEST_P(WordInRangeTest, ReportsOnlyValuesAbove65535) {
  KeepGoingAfterFatal();
  code.EmitWordInRange(GetParam().value);
  EXPECT_EQ(EmittedHex(), GetParam().hex);
  EXPECT_EQ(compilation.diagnostics.error_count(), GetParam().reported ? 1 : 0);
}

// The word written is the low 16 bits of the value: -1 and 65535 both give ff ff, and -32768 gives
// 00 80. Only values above 65535, such as 65536, are reported; negative values pass without an
// error.
INSTANTIATE_TEST_SUITE_P(Boundaries, WordInRangeTest,
                         testing::Values(WordInRangeCase{65535, "ff ff", false},
                                         WordInRangeCase{65536, "00 00", true},
                                         WordInRangeCase{-1, "ff ff", false},
                                         WordInRangeCase{-32768, "00 80", false}));

struct PushCase {
  const char* name;
  std::function<void(CodeBuffer&)> before;
  const char* hex;
};

class PushFoldingTest : public CodegenTest, public testing::WithParamInterface<PushCase> {};

TEST_P(PushFoldingTest, FoldsOnlyALiteralZeroOrOneJustBefore) {
  GetParam().before(code);
  code.EmitPush();
  EXPECT_EQ(EmittedHex(), GetParam().hex);
  // After folding, the combined byte is itself the last instruction.
  EXPECT_EQ(code.LastOpcode(), code.bytes().back());
}

// A push after a literal 0 or 1 replaces that one-byte literal with a single opcode (a4 becomes
// 90, a5 becomes 91). After anything else, or when there is no last instruction, the push byte 9d
// is appended.
INSTANTIATE_TEST_SUITE_P(
    Cases, PushFoldingTest,
    testing::Values(PushCase{"Zero", [](CodeBuffer& c) { c.EmitLoadInteger(0); }, "90"},
                    PushCase{"One", [](CodeBuffer& c) { c.EmitLoadInteger(1); }, "91"},
                    PushCase{"Two", [](CodeBuffer& c) { c.EmitLoadInteger(2); }, "a6 02 9d"},
                    PushCase{"Nothing", [](CodeBuffer&) {}, "9d"},
                    PushCase{"ZeroBeforeALabel",
                             [](CodeBuffer& c) {
                               c.EmitLoadInteger(0);
                               // With the last instruction cleared, the literal is no longer a
                               // fold target, so 9d is appended after it.
                               c.ClearLastOp();
                             },
                             "a4 9d"},
                    // The operand byte a4 is no LDZERO: only opcodes are looked at.
                    PushCase{"OperandLooksLikeLdZero",
                             [](CodeBuffer& c) { c.EmitLoadInteger(0xA4); }, "a7 a4 00 9d"},
                    PushCase{"ZeroAfterLoad",
                             [](CodeBuffer& c) {
                               c.EmitLoadVariable(8, false);
                               // Only the last instruction is checked, so the zero still folds
                               // even though a load comes before it.
                               c.EmitLoadInteger(0);
                             },
                             "ab 08 90"}),
    ByCaseName());

struct CommandCase {
  int number;
  const char* hex;
};

class CommandNumberTest : public CodegenTest, public testing::WithParamInterface<CommandCase> {};

TEST_P(CommandNumberTest, OneByteBelow256ElseAPrefix) {
  code.EmitCommand(GetParam().number);
  EXPECT_EQ(EmittedHex(), GetParam().hex);
  // A command that emitted nothing leaves no last instruction.
  EXPECT_EQ(code.last_op(), code.code_size() == 0 ? -1 : 0);
}

// Below 256 the number is one byte. From 256 up, a prefix of 0xf7 plus the number's high byte
// comes before the low byte: 1402 is 5*256+122, giving fc 7a. Numbers such as -1 and 0xFFFF emit
// nothing.
INSTANTIATE_TEST_SUITE_P(Numbers, CommandNumberTest,
                         testing::Values(CommandCase{0, "00"}, CommandCase{109, "6d"},
                                         CommandCase{217, "d9"}, CommandCase{255, "ff"},
                                         CommandCase{256, "f8 00"}, CommandCase{511, "f8 ff"},
                                         CommandCase{512, "f9 00"}, CommandCase{1402, "fc 7a"},
                                         CommandCase{2303, "ff ff"}, CommandCase{-1, ""},
                                         CommandCase{0xFFFF, ""}));

TEST_F(CodegenTest, FillingExactlyToTheCapacityFitsAndTheNextByteEndsTheRun) {
  // 65503 filler bytes leave room for exactly one more byte.
  code.EmitBytes(std::string(65503, '\0'));
  EXPECT_TRUE(code.EmitByte(0x97));
  EXPECT_EQ(code.code_size(), 65504);
  EXPECT_EQ(compilation.diagnostics.error_count(), 0);

  // Without KeepGoingAfterFatal the overflow ends the run: RunUntilExit sees exit code 2, the byte
  // is not written, and the output carries "2332 " and the message.
  std::optional<int> exit = fixture.RunUntilExit([&] { code.EmitByte(0x97); });
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(*exit, 2);
  EXPECT_EQ(code.code_size(), 65504);
  EXPECT_NE(fixture.Output().find("2332 "), std::string::npos);
  EXPECT_NE(fixture.Output().find("Macro too long"), std::string::npos);
}

struct LimitCase {
  const char* name;
  int filled;
  std::function<bool(CodeBuffer&)> emit;
  bool fits;
  int bytes;
};

class CapacityLimitTest : public CodegenTest, public testing::WithParamInterface<LimitCase> {};

TEST_P(CapacityLimitTest, WritesAllOrNothing) {
  KeepGoingAfterFatal();
  FillTo(GetParam().filled);
  // A write that fits adds all its bytes with no error. One that does not fit adds none and
  // reports one error, so a word with only one byte left writes neither byte.
  EXPECT_EQ(GetParam().emit(code), GetParam().fits);
  EXPECT_EQ(code.code_size(), GetParam().filled + (GetParam().fits ? GetParam().bytes : 0));
  EXPECT_EQ(compilation.diagnostics.error_count(), GetParam().fits ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    LastBytes, CapacityLimitTest,
    testing::Values(
        LimitCase{"ByteWithOneLeft", 65503, [](CodeBuffer& c) { return c.EmitByte(1); }, true, 1},
        LimitCase{"ByteWithNoneLeft", 65504, [](CodeBuffer& c) { return c.EmitByte(1); }, false, 1},
        LimitCase{"WordWithTwoLeft", 65502, [](CodeBuffer& c) { return c.EmitWord(1); }, true, 2},
        LimitCase{"WordWithOneLeft", 65503, [](CodeBuffer& c) { return c.EmitWord(1); }, false, 2},
        LimitCase{"LongWithFourLeft", 65500, [](CodeBuffer& c) { return c.EmitLong(1); }, true, 4},
        LimitCase{"LongWithThreeLeft", 65501, [](CodeBuffer& c) { return c.EmitLong(1); }, false,
                  4},
        LimitCase{"BytesWithTooFewLeft", 65501, [](CodeBuffer& c) { return c.EmitBytes("abcd"); },
                  false, 4},
        LimitCase{"OpcodeWithNoneLeft", 65504,
                  [](CodeBuffer& c) { return c.EmitOpcode(Opcode::PUSH); }, false, 1}),
    ByCaseName());

struct CutCase {
  const char* name;
  int filled;
  std::function<void(CodeBuffer&)> emit;
  int size_after;
  int errors;
  int last_opcode;
};

class CutInstructionTest : public CodegenTest, public testing::WithParamInterface<CutCase> {};

// An instruction is written piece by piece: where the capacity cuts it, the
// opcode stays and only the operand that did not fit is reported.
TEST_P(CutInstructionTest, KeepsThePiecesThatFit) {
  KeepGoingAfterFatal();
  FillTo(GetParam().filled);
  GetParam().emit(code);
  EXPECT_EQ(code.code_size(), GetParam().size_after);
  EXPECT_EQ(compilation.diagnostics.error_count(), GetParam().errors);
  EXPECT_EQ(code.LastOpcode(), GetParam().last_opcode);
}

// EmitStoreString writes bc and then a byte, and EmitLoadAddress writes ae and then a word. At
// 65503 the bc still fits and only its operand fails; at 65502 the ae fits but the two-byte word
// does not. Offset 0x12345 is written as its low 16 bits with one error, three bytes in all.
INSTANTIATE_TEST_SUITE_P(
    LastBytes, CutInstructionTest,
    testing::Values(CutCase{"ByteOperandFits", 65502, [](CodeBuffer& c) { c.EmitStoreString(5); },
                            65504, 0, 0xBC},
                    CutCase{"ByteOperandCut", 65503, [](CodeBuffer& c) { c.EmitStoreString(5); },
                            65504, 1, 0xBC},
                    CutCase{"WordOperandFits", 65501,
                            [](CodeBuffer& c) {
                              c.EmitLoadAddress({0x1234, true, 0});
                            },
                            65504, 0, 0xAE},
                    CutCase{"WordOperandCut", 65502,
                            [](CodeBuffer& c) {
                              c.EmitLoadAddress({0x1234, true, 0});
                            },
                            65503, 1, 0xAE},
                    CutCase{"WordOperandTooLarge", 100,
                            [](CodeBuffer& c) {
                              c.EmitLoadAddress({0x12345, true, 0});
                            },
                            103, 1, 0xAE}),
    ByCaseName());

// Across a step of the zeroing, an instruction is written whole.
TEST_F(CodegenTest, AnInstructionAcrossAZeroingStepIsWrittenWhole) {
  // The load-address opcode lands at offset 4095 and its word at 4096-4097, straddling the 4096
  // step; the store follows at 4098.
  FillTo(4095);
  code.EmitLoadAddress({0x1234, true, 0});
  code.EmitStoreString(5);
  EXPECT_EQ(code.bytes()[4095], 0xAE);
  EXPECT_EQ(code.bytes()[4096], 0x34);
  EXPECT_EQ(code.bytes()[4097], 0x12);
  EXPECT_EQ(code.bytes()[4098], 0xBC);
  EXPECT_EQ(code.bytes()[4099], 5);
  EXPECT_EQ(code.code_size(), 4100);
}

TEST_F(CodegenTest, AnOpcodeThatDidNotFitIsNoPeepholeTarget) {
  // At 65503 the LDZERO fills the last byte and the LDONE fails; since LDONE was never written,
  // LDZERO stays the last opcode.
  KeepGoingAfterFatal();
  FillTo(65503);
  code.EmitOpcode(Opcode::LDZERO);
  code.EmitOpcode(Opcode::LDONE);
  EXPECT_EQ(code.LastOpcode(), 0xA4);
}

TEST_F(CodegenTest, OperandBytesNeverMoveTheLastInstruction) {
  // 300 is a7 2c 01. The raw byte a5 after it is no instruction, so a7 stays last, and dropping it
  // removes everything from a7 onward.
  code.EmitLoadInteger(300);
  code.EmitByte(0xA5);
  EXPECT_EQ(code.LastOpcode(), 0xA7);
  code.DropLastInstruction();
  EXPECT_EQ(code.code_size(), 0);
  EXPECT_EQ(code.LastOpcode(), -1);
}

TEST_F(CodegenTest, RewindDiscardsAndForgetsTheLastInstruction) {
  code.EmitLoadInteger(0);
  code.EmitLoadInteger(1);
  // Cutting back to one byte removes the a5 and leaves no last instruction, so the drop that
  // follows changes nothing.
  code.Rewind(1);
  EXPECT_EQ(EmittedHex(), "a4");
  EXPECT_EQ(code.LastOpcode(), -1);
  code.DropLastInstruction();
  EXPECT_EQ(EmittedHex(), "a4");
}

// Bytes written stay as written; a rewind forward exposes them again where
// code once reached, and zero bytes beyond.
TEST_F(CodegenTest, BytesAcrossTheZeroingStepsStayAsWritten) {
  // The 9000 bytes cross the steps at 4096 and 8192, and i % 251 differs between bytes 4096 apart,
  // so a byte lost or shifted at a step would show up.
  for (int i = 0; i < 9000; ++i) ASSERT_TRUE(code.EmitByte(i % 251));
  for (int i = 0; i < 9000; ++i) ASSERT_EQ(code.bytes()[static_cast<size_t>(i)], i % 251) << i;
}

TEST_F(CodegenTest, RewindingForwardExposesOnlyZeroBytes) {
  code.EmitByte(7);
  // Moving the end past anything written makes code_size 10000, and everything after the one
  // emitted byte reads as zero.
  code.Rewind(10000);
  ASSERT_EQ(code.code_size(), 10000);
  EXPECT_EQ(code.bytes()[0], 7);
  for (size_t i = 1; i < 10000; ++i) ASSERT_EQ(code.bytes()[i], 0) << i;
}

TEST_F(CodegenTest, RewindingForwardAfterShrinkingKeepsTheCodeOnceEmitted) {
  code.EmitOpcode(Opcode::PUSH);
  code.EmitWord(0x0302);
  code.Rewind(1);
  code.EmitLoadInteger(1);
  code.DropLastInstruction();
  // Trace: PUSH goes at 0 and the word 02 03 at 1-2; the rewind to 1 lets LDONE overwrite byte 1,
  // and the drop cuts back to 1. Rewinding to 5 then reads back the LDONE at 1, the 03 left at 2,
  // and zeros beyond.
  code.Rewind(5);
  const std::vector<uint8_t> expected{ToByte(Opcode::PUSH), ToByte(Opcode::LDONE), 3, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(code.bytes().begin(), code.bytes().end()), expected);
}

struct ContextCase {
  CompileContext context;
  const char* hex;
};

class StringLiteralTest : public CodegenTest, public testing::WithParamInterface<ContextCase> {};

TEST_P(StringLiteralTest, IsLoadedInCodeAndLaidDownAsDataElsewhere) {
  compilation.compile_context = GetParam().context;
  code.EmitStringLiteral("ab");
  EXPECT_EQ(EmittedHex(), GetParam().hex);
}

// In procedure, key assignment, menu and command map contexts, ba comes before the two-byte length
// and the bytes. In the other contexts only the length and the bytes are laid down.
INSTANTIATE_TEST_SUITE_P(
    Contexts, StringLiteralTest,
    testing::Values(ContextCase{CompileContext::kTopLevel, "02 00 61 62"},
                    ContextCase{CompileContext::kHelpOrDataBody, "02 00 61 62"},
                    ContextCase{CompileContext::kConfiguration, "02 00 61 62"},
                    ContextCase{CompileContext::kProcedure, "ba 02 00 61 62"},
                    ContextCase{CompileContext::kKeyAssignment, "ba 02 00 61 62"},
                    ContextCase{CompileContext::kMenu, "ba 02 00 61 62"},
                    ContextCase{CompileContext::kCommandMap, "ba 02 00 61 62"}));

struct EmitterCase {
  const char* name;
  std::function<void(CodeBuffer&)> emit;
  const char* hex;
};

class EmitterTest : public CodegenTest, public testing::WithParamInterface<EmitterCase> {};

TEST_P(EmitterTest, EmitsTheInstructions) {
  // Procedure context makes each string literal carry its ba load.
  compilation.compile_context = CompileContext::kProcedure;
  GetParam().emit(code);
  EXPECT_EQ(EmittedHex(), GetParam().hex);
}

INSTANTIATE_TEST_SUITE_P(
    SymbolsAndStrings, EmitterTest,
    testing::Values(
        EmitterCase{"IntegerLocalValue",
                    [](CodeBuffer& c) {
                      c.EmitLoadSymbolValue({16, false, kInteger});
                    },
                    "ab 10"},
        EmitterCase{"StringParameterValueThroughItsAddress",
                    [](CodeBuffer& c) {
                      // The string parameter's slot is loaded, and b2 follows to reach the value
                      // through it.
                      c.EmitLoadSymbolValue({16, false, kStringParameter});
                    },
                    "ab 10 b2"},
        EmitterCase{"VarStringCapacitySlot",
                    [](CodeBuffer& c) {
                      // For a var string the length comes from the slot 4 bytes below, so offset
                      // 16 gives ab 0c.
                      c.EmitLoadSymbolLength({16, false, kVarString});
                    },
                    "ab 0c"},
        EmitterCase{"GlobalSymbol",
                    [](CodeBuffer& c) {
                      c.EmitLoadSymbol({300, true, kInteger});
                    },
                    "ac 2c 01"},
        EmitterCase{"StoreThroughVarParameter",
                    [](CodeBuffer& c) {
                      VariableSlot v{12, false, kVarInteger};
                      // A var parameter is stored through its address: the prepare step loads slot
                      // 12 and pushes it (ab 0c 9d) before the value, and b9 stores through that
                      // address.
                      c.PrepareStoreSymbolValue(v);
                      c.EmitLoadInteger(5);
                      c.EmitStoreSymbolValue(v);
                    },
                    "ab 0c 9d a6 05 b9"},
        EmitterCase{"StoreIntoGlobal",
                    [](CodeBuffer& c) {
                      VariableSlot g{300, true, kInteger};
                      // A global needs no preparation step: the value is loaded and then stored
                      // with the word form, since 300 does not fit in a byte.
                      c.PrepareStoreSymbolValue(g);
                      c.EmitLoadInteger(5);
                      c.EmitStoreSymbolValue(g);
                    },
                    "a6 05 b5 2c 01"},
        EmitterCase{"GlobalAddress",
                    [](CodeBuffer& c) {
                      c.EmitLoadAddress({300, true, kString});
                    },
                    "ae 2c 01"},
        EmitterCase{"LocalAddressAlwaysWide",
                    [](CodeBuffer& c) {
                      // Even -6, which would fit a signed byte, is emitted as a word (fa ff).
                      c.EmitLoadAddress({-6, false, kString});
                    },
                    "aa fa ff"},
        EmitterCase{"StoreCharacter", [](CodeBuffer& c) { c.EmitStoreString(20, kCharacter); },
                    "bf 14"},
        EmitterCase{"StoreString", [](CodeBuffer& c) { c.EmitStoreString(20, kStringParameter); },
                    "bc 14"},
        EmitterCase{"StoreStringByDefault", [](CodeBuffer& c) { c.EmitStoreString(255); }, "bc ff"},
        EmitterCase{"StoreCharacterN", [](CodeBuffer& c) { c.EmitStoreStringN(kCharacter); }, "c0"},
        EmitterCase{"StoreStringN", [](CodeBuffer& c) { c.EmitStoreStringN(kString); }, "bd"},
        EmitterCase{"AppendCharacter", [](CodeBuffer& c) { c.EmitAppend(kCharacter); }, "c1 ff"},
        EmitterCase{"AppendString", [](CodeBuffer& c) { c.EmitAppend(kString); }, "be ff"},
        EmitterCase{"SliceStore", [](CodeBuffer& c) { c.EmitSliceStore(10); }, "c4 0a"},
        EmitterCase{"SliceStoreN", [](CodeBuffer& c) { c.EmitSliceStoreN(); }, "c5"},
        EmitterCase{"Substring", [](CodeBuffer& c) { c.EmitSubstring(8); }, "c2 08"},
        EmitterCase{"ConstantIntegerReplacesItsCode",
                    [](CodeBuffer& c) {
                      c.EmitLoadVariable(8, false);
                      c.EmitPush();
                      // The constant for operand 0 replaces the load and push already emitted with
                      // the literal load of 300.
                      c.EmitConstantOperand(0, kInteger, 300, "");
                    },
                    "a7 2c 01"},
        EmitterCase{"ConstantStringReplacesItsCode",
                    [](CodeBuffer& c) {
                      c.EmitLoadInteger(1);
                      // The a5 emitted before stays, and the constant string is appended with its
                      // ba load.
                      c.EmitConstantOperand(1, kString, 0, "hi");
                    },
                    "a5 ba 02 00 68 69"},
        EmitterCase{"ConstantCharacterIsItsCode",
                    [](CodeBuffer& c) {
                      c.EmitStringLiteral("x");
                      // A character constant replaces the string literal "x" with a load of its
                      // code, a6 78.
                      c.EmitConstantOperand(0, kCharacter, 'x', "");
                    },
                    "a6 78"}),
    ByCaseName());

}  // namespace
}  // namespace zu32
