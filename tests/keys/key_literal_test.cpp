// Key literals as operands and `keyname` of a known key.
#include <gtest/gtest.h>

#include "parser/parser_test_support.h"

namespace zu32 {
namespace {

struct OperandCase {
  const char* name;
  const char* source;
  const char* bytes;
  int32_t value;
};

class KeyOperandTest : public ParserTest, public testing::WithParamInterface<OperandCase> {};

TEST_P(KeyOperandTest, LoadsTheCodeAsAConstant) {
  const OperandCase& c = GetParam();
  EXPECT_EQ(CompileExpression(c.source), c.bytes);
  EXPECT_EQ(sc.AllDiagnostics(), "");
  EXPECT_TRUE(last.is_const);
  EXPECT_EQ(last.type, kTypeInt);
  EXPECT_EQ(last.value, c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyOperandTest,
    testing::Values(
        // LDLITINT 0x1070
        OperandCase{"NamedKey", "<F1>", "a7 70 10", 0x1070},
        // LDLITBYTE 'a'
        OperandCase{"Character", "<a>", "a6 61", 0x61},
        // The unsigned code needs LDLITLONG; the value is sign-extended.
        OperandCase{"GreyKeyLoadsUnsigned", "<GreyEnter>", "a8 0d 90 00 00", -28659},
        // Folded further as the signed number: LDLITINT -28659.
        OperandCase{"GreyKeyFoldsSigned", "<GreyEnter> + 0", "a7 0d 90", -28659},
        // After another token "<" is an operator token, still a key here.
        OperandCase{"AfterOperator", "1 + <F1>", "a7 71 10", 0x1071},
        // "<=" starts the key "=" (0x3D), plus one.
        OperandCase{"LessEqualStartsKey", "1 + <=>", "a6 3e", 0x3E},
        // A text naming a constant takes its value.
        OperandCase{"ConstantName", "<seven>", "a6 07", 7}),
    ByName());

TEST_F(KeyOperandTest, UnknownKeyWithModifierNamesTheKeyWord) {
  CompileExpression("1 + <Ctrl Shift A>");
  EXPECT_TRUE(Reported(2213, 1, 5, "unknown key 'Shift' in <Ctrl Shift A>")) << sc.AllDiagnostics();
}

TEST_F(KeyOperandTest, ModifierWordAloneGetsThePlainForm) {
  CompileExpression("<Ctrl>");
  EXPECT_TRUE(Reported(2213, 1, 1, "unknown key <Ctrl>")) << sc.AllDiagnostics();
  // No key: the code that means none.
  EXPECT_EQ(sc.Hex(), "a8 ff ff 00 00");
}

TEST_F(KeyOperandTest, MalformedNumberIsOnlyAnUnknownKey) {
  CompileExpression("<12abc>");
  ASSERT_EQ(sc.Diagnostics().size(), 1u) << sc.AllDiagnostics();
  EXPECT_TRUE(Reported(2213, 1, 1, "unknown key <12abc>"));
}

TEST_F(KeyOperandTest, KeyGivenAsNumberNamesItself) {
  CompileExpression("<0x1200>");
  EXPECT_TRUE(Reported(5, 1, 1, "OLM name for key <0x1200> is <Ctrl Break>"))
      << sc.AllDiagnostics();
  EXPECT_EQ(sc.Hex(), "a7 00 12");
}

TEST_F(KeyOperandTest, NumberWithoutNameGivesNoNote) {
  CompileExpression("<0x0001>");
  EXPECT_EQ(sc.AllDiagnostics(), "");
  EXPECT_EQ(sc.Hex(), "a5");
}

TEST_F(KeyOperandTest, LineEndBeforeTheClosingBracket) {
  CompileExpression("1 + <F1\n");
  EXPECT_TRUE(Reported(2331, 1, 5, "Key not closed")) << sc.AllDiagnostics();
}

struct KeynameCase {
  const char* name;
  const char* source;
  const char* bytes;
  uint32_t type;
};

class KeynameTest : public ParserTest, public testing::WithParamInterface<KeynameCase> {};

TEST_P(KeynameTest, KnownKeyIsNamedAtCompileTime) {
  const KeynameCase& c = GetParam();
  EXPECT_EQ(CompileExpression(c.source), c.bytes);
  EXPECT_EQ(sc.AllDiagnostics(), "");
  EXPECT_EQ(last.type, c.type);
  EXPECT_TRUE(last.is_const);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeynameTest,
    testing::Values(
        // LDLITSTR 2 "F1"
        KeynameCase{"NamedKey", "keyname(<F1>)", "ba 02 00 46 31", kTypeString},
        // A one-character name is a character: LDLITBYTE 'A'.
        KeynameCase{"OneCharacter", "keyname(0x41)", "a6 41", kTypeChar},
        // Key 0 has the empty name: LDLITSTR 0.
        KeynameCase{"Zero", "keyname(0)", "ba 00 00", kTypeString},
        // The low 16 bits, printed unsigned when nameless: LDLITSTR 6 "0x8001".
        KeynameCase{"LowBitsInHexadecimal", "keyname(0x18001)",
                    "ba 06 00 30 78 38 30 30 31", kTypeString},
        KeynameCase{"Modifiers", "keyname(<Ctrl Spacebar>)",
                    "ba 0d 00 43 74 72 6c 20 53 70 61 63 65 62 61 72", kTypeString}),
    ByName());

}  // namespace
}  // namespace zu32
