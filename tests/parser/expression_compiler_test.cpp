/*
 * Checks the bytes the expression compiler emits for single expressions, the type and constness of
 * the resulting operand, and what it reports. It works through the ParserTest fixture's
 * CompileExpression, sc and last. EmitCase rows feed one parameterised test that compares the hex,
 * checks the type when it is non-zero and requires no diagnostics. Plain tests then cover set
 * literals, the in operator, folding, the entry points such as CompileConstantExpression, the
 * bookkeeping of temporaries, and variable arguments. Offsets and lengths in the hex are two
 * bytes, little-endian.
 */
#include "parser/expression_compiler.h"

#include <gtest/gtest.h>

#include <string>

#include "parser/parser_test_support.h"

namespace zu32 {
namespace {

// One expression and its exact hex. A type of 0 means the operand's type is not checked, as in
// VarIntegerReadsThrough and the slot loads of sp and vs.
struct EmitCase {
  const char* name;
  const char* source;
  // Folded rows show 32-bit arithmetic. -7 / 2 gives -3 (fd) and -7 mod 2 gives -1 (ff), both
  // rounding toward zero. -8 shr 1 gives -4 (fc), keeping the sign. 2147483647 + 1 wraps to a8 00
  // 00 00 80.
  const char* hex;
  uint32_t type = 0;
  // When true, str of constant arguments folds to a literal string instead of a call.
  bool internal_mode = false;
};

// Peepholes checked by the Operators rows: x + 0 and x - 0 leave only the load. x - 1 becomes the
// single byte d7, a trailing + 1 becomes d6, and x <> 0 needs no compare. A folded constant on the
// left, as in 0 + x and 1 - x, keeps its operator. x - -1 keeps the subtraction e1 instead of
// becoming an increment.
class ExpressionBytesTest : public ParserTest, public testing::WithParamInterface<EmitCase> {};

// Substring capacities match their temporaries. s[3] gets capacity 1 at bd ff = -67 = -(64 + 1 +
// 2). s[2..5] gets 5 - 2 + 1 = 4 at ba ff = -70. s[x:y] and s[x..y] fall back to s's declared
// length 20 (0x14, as in the sizeof(s) row) at aa ff = -86.
TEST_P(ExpressionBytesTest, EmitsExactly) {
  // In iif rows the condition is followed by JF d0 to the second branch, the first branch, and JMP
  // ce over the second. With not x, the condition's jump becomes cf and no db byte is emitted.
  const EmitCase& c = GetParam();
  // Set before compiling because internal mode changes the output. There, str(255, 16) folds to
  // "ff", str(5, 1) to the empty literal ba 00 00, and str(x) still calls.
  sc.compilation.internal_mode = c.internal_mode;
  // Literal sizes: 0 and 1 have one-byte loads. -128..127 fits LDLITBYTE (127 is a6 7f). 128 needs
  // LDLITINT as a7 80 00. 32768 needs LDLITLONG as a8 00 80 00 00. color(blink black) is 128 and
  // so also takes a7.
  EXPECT_EQ(CompileExpression(c.source), c.hex) << c.source;
  // Comparisons and folded truths end with type 0x11 and arithmetic with 0x12. So "x + 1 > y" is
  // 0x11 while "x * 2 + 1" is 0x12, and a one-character literal is 0x24.
  if (c.type != 0) {
    EXPECT_EQ(last.type, c.type) << c.source;
  }
  // Every row must compile without any message at all.
  EXPECT_EQ(sc.compilation.diagnostics.message_count(), 0) << sc.AllDiagnostics();
}

// Literal loads: LDZERO a4, LDONE a5, LDLITBYTE a6, LDLITINT a7, LDLITLONG a8.
INSTANTIATE_TEST_SUITE_P(LiteralLoads, ExpressionBytesTest,
                         testing::Values(EmitCase{"Zero", "0", "a4", 0x11},
                                         EmitCase{"One", "1", "a5", 0x11},
                                         EmitCase{"MinusOne", "-1", "a6 ff", 0x12},
                                         EmitCase{"Max8", "127", "a6 7f", 0x12},
                                         EmitCase{"Past8", "128", "a7 80 00", 0x12},
                                         EmitCase{"Min8", "-128", "a6 80", 0x12},
                                         EmitCase{"Below8", "-129", "a7 7f ff", 0x12},
                                         EmitCase{"Max16", "32767", "a7 ff 7f", 0x12},
                                         EmitCase{"Past16", "32768", "a8 00 80 00 00", 0x12},
                                         EmitCase{"Min16", "-32768", "a7 00 80", 0x12},
                                         EmitCase{"Below16", "-32769", "a8 ff 7f ff ff", 0x12},
                                         EmitCase{"Constant", "seven", "a6 07", 0x12},
                                         EmitCase{"PredefinedTruth", "True", "a5", 0x11}),
                         ByName());

// Folding and the peepholes of the binary operators.
INSTANTIATE_TEST_SUITE_P(
    Operators, ExpressionBytesTest,
    testing::Values(
        EmitCase{"FoldsPrecedence", "1 + 2 * 3", "a6 07", 0x12},
        EmitCase{"TimesTwoPlusOne", "x * 2 + 1", "ab fc 9d a6 02 dd d6", 0x12},
        EmitCase{"MinusZero", "x - 0", "ab fc", 0x12}, EmitCase{"PlusZero", "x + 0", "ab fc", 0x12},
        EmitCase{"MinusOneIsDec", "x - 1", "ab fc d7", 0x12},
        EmitCase{"FoldedLeftKeepsAdd", "0 + x", "90 ab fc e0", 0x12},
        EmitCase{"FoldedOneKeepsSub", "1 - x", "91 ab fc e1", 0x12},
        EmitCase{"NegativeRight", "x - -1", "ab fc 9d a6 ff e1", 0x12},
        EmitCase{"NotEqualZero", "x <> 0", "ab fc", 0x12},
        EmitCase{"EqualZero", "x == 0", "ab fc db", 0x12},
        EmitCase{"Compare", "x + 1 > y", "ab fc d6 9d ab f8 ea", 0x11},
        EmitCase{"EqualNonZero", "x == 2", "ab fc 9d a6 02 f1", 0x11},
        EmitCase{"NotEqualNonZero", "x <> y", "ab fc 9d ab f8 f2", 0x11},
        EmitCase{"Bitwise", "x & y | g ^ 3", "ab fc 9d ab f8 e2 9d ad 20 9d a6 03 e3 e4", 0x12},
        EmitCase{"Shifts", "x shl 2 shr y", "ab fc 9d a6 02 e5 9d ab f8 e6", 0x12},
        EmitCase{"DivMod", "x / y mod 3", "ab fc 9d ab f8 df 9d a6 03 de", 0x12},
        EmitCase{"EqualityBelowComparison", "x < y == a > b",
                 "ab fc 9d ab f8 e9 9d ab f4 9d ab f0 ea f1", 0x11},
        EmitCase{"AndOfIntegers", "a and b", "ab f4 d0 02 00 ab f0", 0x12},
        EmitCase{"OrOfIntegers", "x or 5", "ab fc cf 02 00 a6 05", 0x12},
        EmitCase{"AndOfComparisons", "(x < y) and (a < b)",
                 "ab fc 9d ab f8 e9 d0 02 00 ab f4 9d ab f0 e9", 0x11},
        EmitCase{"AndFolds", "1 and 0", "a4", 0x11}, EmitCase{"OrFolds", "0 or 7", "a5", 0x11},
        EmitCase{"PendingTruthReducedBeforePush", "(a and b) + 1", "ab f4 d0 02 00 ab f0 d8 d6",
                 0x12},
        EmitCase{"EqualZeroOfPendingTruthIsTruth", "(a and b) == 0", "ab f4 d0 02 00 ab f0 db",
                 0x11},
        EmitCase{"ShiftRightArithmetic", "-8 shr 1", "a6 fc", 0x12},
        EmitCase{"ShiftBeyond32", "5 shr 40", "a6 05", 0x12},
        EmitCase{"ShiftBy32", "5 shl 32", "a6 05", 0x12},
        EmitCase{"ShiftByNegative", "1 shl -1", "a8 00 00 00 80", 0x12},
        EmitCase{"ModTruncates", "-7 mod 2", "a6 ff", 0x12},
        EmitCase{"DivTruncates", "-7 / 2", "a6 fd", 0x12},
        EmitCase{"Wraps", "2147483647 + 1", "a8 00 00 00 80", 0x12},
        EmitCase{"ComparisonFolds", "3 >= 4", "a4", 0x11},
        EmitCase{"GlobalLoad", "g", "ad 20", 0x12},
        EmitCase{"VarIntegerReadsThrough", "vi", "ab 08 b2"}),
    ByName());

// Pairs of - or ~ cancel to the bare load, but not not keeps both db bytes, the same byte x == 0
// adds. - binds tighter than *, so -x * y negates (dc) before multiplying. +1 folds to a5 yet is
// typed 0x12, and -(a < b) is a plain integer.
INSTANTIATE_TEST_SUITE_P(Unary, ExpressionBytesTest,
                         testing::Values(EmitCase{"DoubleNegation", "- - x", "ab fc", 0x12},
                                         EmitCase{"DoubleComplement", "~ ~ x", "ab fc", 0x12},
                                         EmitCase{"DoubleNot", "not not x", "ab fc db db"},
                                         EmitCase{"Negate", "-x", "ab fc dc", 0x12},
                                         EmitCase{"Complement", "~x", "ab fc da", 0x12},
                                         EmitCase{"PlusAddsNothing", "+x", "ab fc"},
                                         EmitCase{"FoldComplement", "~0", "a6 ff", 0x12},
                                         EmitCase{"FoldNot", "not 5", "a4", 0x11},
                                         EmitCase{"FoldPlusMakesInteger", "+1", "a5", 0x12},
                                         EmitCase{"NegatedComparisonIsPlainInteger", "-(a < b)",
                                                  "ab f4 9d ab f0 e9 dc", 0x12},
                                         EmitCase{"BindsTighterThanProduct", "-x * y",
                                                  "ab fc dc 9d ab f8 dd", 0x12}),
                         ByName());

// LDLITSTR ba, PUSH 9d, SWAP cd, STSTR bc, STCHR bf, APPSTR be, APPCHR c1.
INSTANTIATE_TEST_SUITE_P(
    Strings, ExpressionBytesTest,
    testing::Values(
        EmitCase{"ConstantJoin", "\"ab\" + \"cd\"", "ba 04 00 61 62 63 64", 0x28},
        EmitCase{"CharactersJoin", "\"x\" + \"y\"", "ba 02 00 78 79", 0x28},
        EmitCase{"OneCharacterIsChar", "\"x\"", "a6 78", 0x24},
        EmitCase{"ConcatenationReservesOnce", "s + \"x\" + t",
                 "aa d8 ff 9d aa bf fe cd bc ff 9d a6 78 c1 ff 9d ae 00 01 be ff", 0x28},
        EmitCase{"CharacterLeftStoredWithStchr", "chr(x) + s",
                 "ab fc 9d aa bf fe cd bf ff 9d aa d8 ff be ff", 0x28},
        EmitCase{"ConstantEqualFolds", "\"ab\" == \"ab\"", "a5", 0x11},
        EmitCase{"ConstantLessFolds", "\"abc\" < \"abd\"", "a5", 0x11},
        EmitCase{"PrefixIsSmaller", "\"ab\" < \"abc\"", "a5", 0x11},
        EmitCase{"CharactersFold", "\"a\" == \"b\"", "a4", 0x11},
        EmitCase{"StringEqual", "s == t", "aa d8 ff 9d ae 00 01 f3", 0x11},
        EmitCase{"StringGreater", "s > t", "aa d8 ff 9d ae 00 01 ee", 0x11},
        EmitCase{"StringNotEqual", "s <> t", "aa d8 ff 9d ae 00 01 f4", 0x11},
        EmitCase{"StringLessEqual", "s <= t", "aa d8 ff 9d ae 00 01 ef", 0x11},
        EmitCase{"StringGreaterEqual", "s >= t", "aa d8 ff 9d ae 00 01 f0", 0x11},
        EmitCase{"CharacterRightBecomesString", "s < \"x\"", "aa d8 ff 9d ba 01 00 78 ed", 0x11},
        EmitCase{"CharacterLeftBetweenSwaps", "\"x\" < s", "a6 78 9d aa d8 ff cd ba 01 00 78 cd ed",
                 0x11},
        EmitCase{"RunTimeCharacterLeft", "chr(x) == s",
                 "ab fc 9d aa d8 ff cd 9d aa bd ff cd bf 01 cd f3", 0x11},
        EmitCase{"TwoCharactersCompareAsIntegers", "chr(x) == \"a\"", "ab fc 9d a6 61 f1", 0x11},
        EmitCase{"StringParameterLoadsItsSlot", "sp", "ab 10"},
        EmitCase{"VarStringLoadsItsSlot", "vs", "ab 0c"}),
    ByName());

// Substrings: SUBSTR c2 with the temporary's capacity; the temporaries
// start at -(64 + n + 2).
INSTANTIATE_TEST_SUITE_P(
    Substrings, ExpressionBytesTest,
    testing::Values(
        EmitCase{"IndexIsCountOne", "s[3]", "aa d8 ff 9d a6 03 9d 91 aa bd ff c2 01", 0x28},
        EmitCase{"ColonFormSameAsIndex", "s[3:1]", "aa d8 ff 9d a6 03 9d 91 aa bd ff c2 01", 0x28},
        EmitCase{"StartZeroGivesNoCapacity", "s[0]", "aa d8 ff 9d 90 91 aa be ff c2 00", 0x28},
        EmitCase{"ConstantCount", "s[2:5]", "aa d8 ff 9d a6 02 9d a6 05 9d aa b9 ff c2 05", 0x28},
        EmitCase{"RunTimeCountTakesDeclaredLength", "s[x:y]",
                 "aa d8 ff 9d ab fc 9d ab f8 9d aa aa ff c2 14", 0x28},
        EmitCase{"ConstantRangePushesEnd", "s[2..5]",
                 "aa d8 ff 9d a6 02 9d a6 05 9d aa ba ff c2 04", 0x28},
        EmitCase{"RunTimeRange", "s[x..y]",
                 "aa d8 ff 9d ab fc 9d 9d ab f8 e1 dc d6 9d aa aa ff c2 14", 0x28},
        EmitCase{"RangeFromOnePushesStartTwice", "s[1..y]",
                 "aa d8 ff 9d 91 91 ab f8 e1 dc d6 9d aa aa ff c2 14", 0x28},
        EmitCase{"ParameterCapacityIs255", "sp[x:2]", "ab 10 9d ab fc 9d a6 02 9d aa bf fe c2 ff"},
        EmitCase{"GlobalString", "t[1:2]", "ae 00 01 9d 91 a6 02 9d aa bc ff c2 02", 0x28}),
    ByName());

// iif: JF d0 to the second branch, JMP ce over it; NOT is absorbed into
// the condition's jump.
INSTANTIATE_TEST_SUITE_P(
    BuiltinFunctions, ExpressionBytesTest,
    testing::Values(
        EmitCase{"Iif", "iif(x > 0, 1, 2)", "ab fc 9d a4 ea d0 02 00 a5 ce 02 00 a6 02", 0x11},
        EmitCase{"IifAbsorbsNot", "iif(not x, y, 2)", "ab fc cf 02 00 ab f8 ce 02 00 a6 02", 0x12},
        EmitCase{"IifCharacterBranchesBecomeStrings", "iif(x, \"a\", s)",
                 "ab fc d0 02 00 ba 01 00 61 ce 02 00 aa d8 ff", 0x28},
        EmitCase{"StrCallsStrWithDefaultBase", "str(5)", "aa bf fe 9d a6 05 a0 a4 9f fa 0c", 0x28},
        EmitCase{"StrWithBase", "str(255, 16)", "aa bf fe 9d a7 ff 00 a0 a6 10 9f fa 0c", 0x28},
        EmitCase{"StrFoldsInInternalMode", "str(255, 16)", "ba 02 00 66 66", 0x28, true},
        EmitCase{"StrNegativeDecimal", "str(-5)", "ba 02 00 2d 35", 0x28, true},
        EmitCase{"StrBadBaseIsEmpty", "str(5, 1)", "ba 00 00", 0x28, true},
        EmitCase{"StrRunTimeInInternalMode", "str(x)", "aa bf fe 9d ab fc a0 a4 9f fa 0c", 0x28,
                 true},
        EmitCase{"LengthOfCharacter", "length(\"x\")", "a5", 0x12},
        EmitCase{"LengthOfConstant", "length(\"abc\")", "a6 03", 0x12},
        EmitCase{"LengthAtRunTime", "length(s)", "aa d8 ff b0", 0x12},
        EmitCase{"SizeofString", "sizeof(s)", "a6 14", 0x12},
        EmitCase{"SizeofVarStringLoadsCapacity", "sizeof(vs)", "ab 08", 0x12},
        EmitCase{"ColorBrightWhiteOnBlue", "color(bright white on blue)", "a6 1f", 0x12},
        EmitCase{"ColorBlinkBlack", "color(blink black)", "a7 80 00", 0x12},
        EmitCase{"AbsOfNegativeConstant", "abs(-5)", "a6 fb a6 05", 0x12},
        EmitCase{"AbsAtRunTime", "abs(x)", "ab fc d9", 0x12},
        EmitCase{"AbsOfPositiveConstant", "abs(5)", "a6 05 d9", 0x12},
        EmitCase{"AscOfCharacter", "asc(\"A\")", "a6 41", 0x12},
        EmitCase{"AscAtRunTime", "asc(s)", "aa d8 ff d6 d6 af", 0x12},
        EmitCase{"AscOfConstantString", "asc(\"AB\")", "a6 41", 0x12},
        EmitCase{"ChrAddsNothing", "chr(65)", "a6 41", 0x24},
        EmitCase{"Max", "max(x, y)", "ab fc 9d ab f8 d5", 0x12},
        EmitCase{"Min", "min(x, 1)", "ab fc 9d a5 d4", 0x12},
        EmitCase{"MaxTakesPendingTruthAsItIs", "max(a and b, x)",
                 "ab f4 d0 02 00 ab f0 9d ab fc d5", 0x12},
        EmitCase{"KeynameAtRunTime", "keyname(x)", "ab fc 9f aa bf fe 9d fa 41", 0x28},
        EmitCase{"ChrsetAtRunTime", "chrset(s)", "aa d8 ff 9d aa 9e ff cd a1 fa 56", 0x28},
        EmitCase{"CfgintSlot", "cfgint(StartupVideoMode)", "a6 49", 0x12, true},
        EmitCase{"EmbeddedAssignment", "(x = 5) > 0", "a6 05 b4 fc 9d a4 ea", 0x11}),
    ByName());

// The 32-byte sets, as LDLITSTR 32 and the bits from character 0 up.
std::string SetLiteral(const std::string& set_hex) { return "ba 20 00 " + set_hex; }
// Joins count "00" bytes with single spaces and no leading space, so the result can follow a
// prefix that ends in a space.
std::string Zeros(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += i == 0 ? "00" : " 00";
  return text;
}

TEST_F(ParserTest, ChrsetOfARangeSetsItsBits) {
  // 'a' is character 97, bit 1 of byte 12, and 'z' is 122, bit 2 of byte 15. That gives twelve
  // zero bytes, then fe (bits 1 to 7), ff ff and 07 (bits 0 to 2): 7 + 16 + 3 = 26 letters.
  // Sixteen zero bytes follow.
  EXPECT_EQ(CompileExpression("chrset(\"a-z\")"),
            SetLiteral(Zeros(12) + " fe ff ff 07 " + Zeros(16)));
  EXPECT_TRUE(last.is_const);
  // A set is a constant operand 32 bytes long.
  EXPECT_EQ(last.len, 32);
}

TEST_F(ParserTest, TabsetSetsColumnBits) {
  // Columns 8, 16 and 24 land on bit 0 of bytes 1, 2 and 3, giving 00 01 01 01 before 28 zero
  // bytes.
  EXPECT_EQ(CompileExpression("tabset(\"8 16 24\")"), SetLiteral("00 01 01 01 " + Zeros(28)));
}

TEST_F(ParserTest, EmptySetTextGivesEmptySet) {
  // Empty text is accepted and gives all 32 bytes zero.
  EXPECT_EQ(CompileExpression("chrset(\"\")"), SetLiteral(Zeros(32)));
}

TEST_F(ParserTest, InvalidSetsAreReportedAtTheText) {
  CompileExpression("chrset(\"z-a\")");
  // The reversed range z-a is refused with 2206 at column 8, the opening quote just after
  // "chrset(".
  EXPECT_TRUE(Reported(206 + 2000, 1, 8, "Invalid Character Set")) << sc.AllDiagnostics();
}

TEST_F(ParserTest, InvalidTabSetIsReported) {
  // 300 lies past the 32 * 8 = 256 columns a set can mark.
  CompileExpression("tabset(\"300\")");
  EXPECT_TRUE(Reported(206 + 2000, 1, 8, "Invalid Tab Set")) << sc.AllDiagnostics();
}

TEST_F(ParserTest, TabsetNeedsAConstant) {
  CompileExpression("tabset(s)");
  // A variable cannot supply a tab set: 2212 at the argument.
  EXPECT_TRUE(Reported(212 + 2000, 1, 8, "constant string required")) << sc.AllDiagnostics();
}

// --- in ---

// The subject goes to the held slot at -(64 + 4) = 0xbc (STLOCAL8 b4).
TEST_F(ParserTest, InListWithRange) {
  // The subject is computed once and every item reloads it from the held slot with ab bc. Item 1
  // compares with f1, and cf jumps to the end on a match. The range loads the slot, tests it
  // against 3 and leaves through JF d0 when below. It then tests against 5 with no jump, so that
  // last test is the value at the end.
  EXPECT_EQ(CompileExpression("x in 1, 3..5"),
            "ab fc b4 bc 9d a5 f1 cf 02 00 ab bc 9d a6 03 e9 db d0 02 00 a6 05 9d ab bc e9 db");
  EXPECT_EQ(last.type, 0x11u);
  EXPECT_FALSE(last.is_const);
  const auto& jumps = sc.compilation.fixups.jumps().records();
  // One jump comes from the single item and one from the range's lower bound. Both are patched to
  // the end of the code.
  ASSERT_EQ(jumps.size(), 2u);
  const int end = sc.compilation.code_buffer.code_size();
  EXPECT_EQ(jumps[0].kind, 0xCF);  // to the end once an item matched
  EXPECT_EQ(jumps[0].target, end);
  EXPECT_EQ(jumps[1].kind, 0xD0);  // below the range: 0 at the end
  EXPECT_EQ(jumps[1].target, end);
  // The held slot is released once the in is compiled, so the base is back to 0.
  EXPECT_EQ(sc.temporaries().temp_base, 0);
}

TEST_F(ParserTest, CharacterSubjectAgainstLongerString) {
  // The held slot's 4 bytes push the one-character temporary down to b9 ff = -71 = -(64 + 4 + 1 +
  // 2). The subject is compared as a string with "ab", and with "c" as an integer (f1).
  EXPECT_EQ(CompileExpression("chr(x) in \"ab\", \"c\""),
            "ab fc b4 bc 9d ba 02 00 61 62 cd 9d aa b9 ff cd bf 01 f3 cf 02 00 ab bc 9d a6 63 f1");
}

TEST_F(ParserTest, StringSubjectAgainstCharacterItem) {
  // The one-character item becomes the string literal ba 01 00 63, and the compare is the string
  // one, f3.
  EXPECT_EQ(CompileExpression("s in \"c\""), "aa d8 ff b4 bc 9d ba 01 00 63 f3");
}

TEST_F(ParserTest, InItemOfTheOtherClassIsAMismatch) {
  sc.Open("x in \"ab\"");
  sc.Expression();
  // 2302 at column 6, where "ab" starts after "x in ".
  EXPECT_TRUE(Reported(2302, 1, 6, "type mismatch error")) << sc.AllDiagnostics();
}

TEST_F(ParserTest, CharacterRangeAgainstLongStringsIsRefused) {
  sc.KeepGoingAfterFatal();
  CompileExpression("chr(x) in \"aa\"..\"zz\"");
  // 1302 at column 11, just after the ten characters of "chr(x) in ".
  EXPECT_TRUE(Reported(1302, 1, 11, "type mismatch error")) << sc.AllDiagnostics();
}

// --- Folding results and typing ---

TEST_F(ParserTest, ConstantStringComparisonIsNoConstant) {
  CompileExpression("\"ab\" == \"ab\"");
  // The comparison folds to the single byte a5 in the Strings rows, yet the operand is not flagged
  // constant.
  EXPECT_FALSE(last.is_const);
}

TEST_F(ParserTest, JoinedConstantLeavesNoTemporary) {
  CompileExpression("\"ab\" + \"cd\"");
  EXPECT_TRUE(last.is_const);
  // The joined text is kept on the operand, and no temporary is reserved or counted.
  EXPECT_EQ(last.text, "abcd");
  EXPECT_EQ(sc.temporaries().temp_top, 0);
  EXPECT_EQ(sc.temporaries().temp_peak, 0);
  EXPECT_FALSE(sc.temporaries().temp_reserved);
}

TEST_F(ParserTest, ConcatenationTemporaryCountsInThePeak) {
  CompileExpression("s + t");
  // s + t needs a temporary of capacity 255, which counts 255 + 2 = 257 bytes in the peak.
  EXPECT_EQ(sc.temporaries().temp_peak, 257);
}

TEST_F(ParserTest, AndOfIntegersIsPendingTruth) {
  CompileExpression("a and b");
  EXPECT_EQ(last.type, 0x12u);
  // The PendingTruth rows show + 1 reducing the pending truth with d8 before pushing. == 0 uses it
  // directly with db and gives type 0x11.
  EXPECT_EQ(last.truth_pending, kTruthBit);
}

TEST_F(ParserTest, AndLabelLandsAfterTheRightOperand) {
  CompileExpression("a and b");
  const auto& jumps = sc.compilation.fixups.jumps().records();
  ASSERT_EQ(jumps.size(), 1u);
  // 7 is the length of "ab f4 d0 02 00 ab f0", so the JF lands just after b is loaded.
  EXPECT_EQ(jumps[0].target, 7);
  EXPECT_EQ(sc.compilation.code_buffer.last_op(), -1);
}

TEST_F(ParserTest, FoldedAndWithdrawsItsJump) {
  CompileExpression("1 and 0");
  // With both operands constant, the JF is withdrawn from the fixups and only a4 remains.
  EXPECT_TRUE(sc.compilation.fixups.jumps().records().empty());
  EXPECT_TRUE(last.is_const);
}

TEST_F(ParserTest, DivisionByZeroWarnsAndGivesZero) {
  // The warning 1103 comes with a constant 0, loaded as a4.
  EXPECT_EQ(CompileExpression("7 / 0"), "a4");
  EXPECT_TRUE(last.is_const);
  EXPECT_EQ(last.value, 0);
  EXPECT_TRUE(Reported(1103, 1, 6, "Division by zero")) << sc.AllDiagnostics();
}

TEST_F(ParserTest, TopLevelStringsAreData) {
  // In kTopLevel context the string is written as data: its two-byte length and the character,
  // without LDLITSTR.
  EXPECT_EQ(CompileExpression("\"x\"", CompileContext::kTopLevel), "01 00 78");
  EXPECT_EQ(last.type, 0x28u);
}

TEST_F(ParserTest, NegatedComparisonStoresPlainInteger) {
  sc.Open("-(a < b)");
  Operand operand = sc.Expression();
  // Negation leaves no truth pending, matching the 0x12 type in the Unary rows.
  EXPECT_EQ(operand.truth_pending, 0u);
}

// --- Entry points ---

TEST_F(ParserTest, ConstantExpressionRemovesItsCode) {
  sc.Open("3 * 4");
  int32_t value = 0;
  // The folded value 12 is returned and its code taken out of the buffer.
  sc.Run([&] { value = sc.compilation.expressions.CompileConstantExpression(); });
  EXPECT_EQ(value, 12);
  EXPECT_EQ(sc.Hex(), "");
}

TEST_F(ParserTest, ConstantExpressionRejectsRunTimeValues) {
  sc.Open("  x + 1");
  sc.Run([&] { sc.compilation.expressions.CompileConstantExpression(); });
  // 2211 at column 3, where x starts after two spaces.
  EXPECT_TRUE(Reported(2211, 1, 3, "constant expression expected")) << sc.AllDiagnostics();
}

TEST_F(ParserTest, NumericExpressionRejectsStrings) {
  sc.Open(" s");
  Operand operand;
  // This report makes Run return 2; s stands at column 2.
  EXPECT_EQ(sc.Run([&] { sc.compilation.expressions.CompileNumericExpression(operand); }), 2);
  EXPECT_TRUE(Reported(2336, 1, 2, "numeric expression expected")) << sc.AllDiagnostics();
}

TEST_F(ParserTest, StringOrNumericTurnsCharacterIntoString) {
  sc.Open("\"x\"");
  Operand operand;
  sc.Run([&] { sc.compilation.expressions.CompileStringOrNumeric(operand); });
  // The one-character "x" is widened to a string literal of length 1.
  EXPECT_EQ(sc.Hex(), "ba 01 00 78");
  EXPECT_EQ(operand.type, 0x28u);
}

// A call that gives no value is found out once it has been compiled.
TEST_F(ParserTest, StringOrNumericReportsAtTheTokenAfterTheValue) {
  sc.Open("Alarm() )");
  Operand operand;
  sc.Run([&] { sc.compilation.expressions.CompileStringOrNumeric(operand); });
  // Alarm() is compiled as a call first, so the missing value is found at column 9, the ")" after
  // "Alarm() ".
  EXPECT_TRUE(Reported(2345, 1, 9, "String or Numeric expression expected")) << sc.AllDiagnostics();
}

TEST_F(ParserTest, ConditionNeedsAComparison) {
  sc.Open("x = 5");
  sc.Run([&] { sc.compilation.expressions.CompileCondition(); });
  // An assignment alone gets 2226 at column 1. The next two tests accept a compared assignment and
  // a plain variable.
  EXPECT_TRUE(Reported(2226, 1, 1, "Comparison required in expression")) << sc.AllDiagnostics();
}

TEST_F(ParserTest, ComparedAssignmentIsACondition) {
  sc.Open("(x = 5) > 0");
  sc.Run([&] { sc.compilation.expressions.CompileCondition(); });
  EXPECT_EQ(sc.compilation.diagnostics.message_count(), 0) << sc.AllDiagnostics();
}

TEST_F(ParserTest, PlainVariableIsACondition) {
  sc.Open("x");
  sc.Run([&] { sc.compilation.expressions.CompileCondition(); });
  EXPECT_EQ(sc.compilation.diagnostics.message_count(), 0) << sc.AllDiagnostics();
}

TEST_F(ParserTest, ConstantStringIntoCopiesAndRemovesCode) {
  sc.Open("\"ab\" + \"c\"", CompileContext::kTopLevel);
  std::string text;
  int32_t length = 0;
  sc.Run([&] { length = sc.compilation.expressions.CompileConstantStringInto(text); });
  EXPECT_EQ(text, "abc");
  // "ab" + "c" joins to three characters, which are copied out while the code is removed.
  EXPECT_EQ(length, 3);
  EXPECT_EQ(sc.Hex(), "");
}

TEST_F(ParserTest, ConstantStringRejectsVariables) {
  sc.Open(" s");
  Operand operand;
  int32_t length = -1;
  sc.Run([&] { length = sc.compilation.expressions.CompileConstantString(operand); });
  // 0 is returned when the operand is not a constant string, with 2212 at s.
  EXPECT_EQ(length, 0);
  EXPECT_TRUE(Reported(2212, 1, 2, "constant string required")) << sc.AllDiagnostics();
}

TEST_F(ParserTest, CharExpressionTakesTheFirstCharacter) {
  sc.Open("s");
  Operand operand;
  sc.Run([&] { sc.compilation.expressions.CompileCharExpression(operand); });
  // The same bytes as the asc(s) row, typed 0x24.
  EXPECT_EQ(sc.Hex(), "aa d8 ff d6 d6 af");
  EXPECT_EQ(operand.type, 0x24u);
}

struct LengthCase {
  const char* name;
  const char* source;
  int32_t value;
  bool reported;
};

class StringLengthTest : public ParserTest, public testing::WithParamInterface<LengthCase> {};

TEST_P(StringLengthTest, AcceptsZeroTo255) {
  // Keeps the run going so the length comes back even when reported.
  sc.KeepGoingAfterFatal();
  sc.Open(GetParam().source);
  int32_t length = 0;
  sc.Run([&] { length = sc.compilation.expressions.CompileStringLength(); });
  EXPECT_EQ(length, GetParam().value);
  // 0 and 255 pass silently. 256 and -1 come back as read, and each is reported with 1329 at
  // column 1.
  EXPECT_EQ(Reported(1329, 1, 1, "invalid string length"), GetParam().reported)
      << sc.AllDiagnostics();
}

INSTANTIATE_TEST_SUITE_P(Lengths, StringLengthTest,
                         testing::Values(LengthCase{"Zero", "0", 0, false},
                                         LengthCase{"Max", "255", 255, false},
                                         LengthCase{"TooLong", "256", 256, true},
                                         LengthCase{"Negative", "-1", -1, true}),
                         ByName());

// --- Temporaries ---

TEST_F(ParserTest, HeldTemporaryStaysForTheStatement) {
  sc.Open("");
  ExpressionCompiler& expressions = sc.compilation.expressions;
  const HeldTemporary held = expressions.HoldTemporary();
  // The first hold sits at -68 = -(64 + 4), with nothing held before it.
  EXPECT_EQ(held.frame_offset, -68);
  EXPECT_EQ(held.previous_base, 0);
  EXPECT_EQ(sc.Hex(), "");  // the address load is taken back
  // The base moves to 4 so that later temporaries start below the held slot.
  EXPECT_EQ(sc.temporaries().temp_base, 4);
  expressions.StartStatement();
  // StartStatement resets top to the base rather than to 0, so the held slot survives the
  // statement.
  EXPECT_EQ(sc.temporaries().temp_top, 4);
  const HeldTemporary second = expressions.HoldTemporary();
  // The second hold lies below the first at -(64 + 8).
  EXPECT_EQ(second.frame_offset, -72);
  expressions.ReleaseHeld(held);
  // Releasing the first hold restores the base from its previous_base, 0.
  EXPECT_EQ(sc.temporaries().temp_base, 0);
  // The peak keeps the 8 bytes reached while both were held.
  EXPECT_EQ(sc.temporaries().temp_peak, 8);
}

TEST_F(ParserTest, ProcedureStartsWithNoTemporaries) {
  sc.Open("");
  ExpressionCompiler& expressions = sc.compilation.expressions;
  expressions.HoldTemporary();
  expressions.StartProcedureTemporaries();
  EXPECT_EQ(sc.temporaries().temp_base, 0);
  EXPECT_EQ(sc.temporaries().temp_top, 0);
  // StartProcedureTemporaries zeroes base, top and peak even while a hold is still live.
  EXPECT_EQ(sc.temporaries().temp_peak, 0);
}

// --- Variable arguments ---

TEST_F(ParserTest, ExpectIntegerVariableSkipsIt) {
  sc.Open("x)");
  Symbol* symbol = nullptr;
  sc.Run([&] { symbol = sc.compilation.expressions.ExpectIntegerVariable(); });
  ASSERT_NE(symbol, nullptr);
  EXPECT_EQ(symbol->name, "x");
  // The variable's token is consumed, leaving the parser on ")".
  EXPECT_EQ(sc.token().id, kTokRightParen);
}

TEST_F(ParserTest, ExpectStringVariableRefusesIntegersAndConstants) {
  for (const char* source : {"x", "seven", "5"}) {
    // A fresh compiler for each source keeps diagnostics from carrying over. x is an integer local
    // at -4 and seven a constant 7.
    testing_support::SnippetCompiler fresh;
    fresh.Local("x", 0x12, -4);
    fresh.Constant("seven", 7);
    fresh.Open(source);
    Symbol* symbol = nullptr;
    fresh.Run([&] { symbol = fresh.compilation.expressions.ExpectStringVariable(); });
    EXPECT_EQ(symbol, nullptr) << source;
    // The integer variable, the constant and the number are all refused the same way.
    EXPECT_NE(fresh.AllDiagnostics().find("String variable expected"), std::string::npos);
  }
}

}  // namespace
}  // namespace zu32

namespace zu32 {
namespace {

TEST_F(ParserTest, DefinedTellsWhetherANameIsDeclared) {
  sc.compilation.keywords.AddDefined();
  // defined(x) is 1 and defined(nothing) is 0, so 1 + 0 * 2 = 1 folds to a5.
  EXPECT_EQ(CompileExpression("defined(x) + defined(nothing) * 2"), "a5");
  EXPECT_TRUE(last.is_const);
  // Pairs with AddDefined above.
  sc.compilation.keywords.RemoveDefined();
}

TEST_F(ParserTest, SizeofMenuReadsItsItemCount) {
  sc.Open("");
  // Four bytes are planted at code offset 0, where the menu symbol points. sizeof reads 5 back
  // from them as the item count.
  sc.compilation.code_buffer.EmitBytes(std::string("\x00\x00\x00\x05", 4));
  Symbol* menu = sc.compilation.symbols
                     .SymbolCreate(sc.compilation.symbols.global_scope(), "Choices", kCreateGlobal,
                                   SourcePosition{})
                     .symbol;
  menu->kind = SymbolKind::kMenu;
  menu->offset = 0;
  // With offset 0 and kDefined set, the menu can be measured.
  menu->flags = SymbolFlags::kDefined;
  sc.Open("sizeof(Choices)");
  sc.Expression();
  // Hex(4) skips the four planted bytes, leaving LDLITBYTE 5.
  EXPECT_EQ(sc.Hex(4), "a6 05");
  // With the flags cleared, sizeof reports 2221 at column 8, where Choices starts after "sizeof(".
  menu->flags = 0;
  sc.Open("sizeof(Choices)");
  sc.Run([&] { sc.Expression(); });
  EXPECT_TRUE(Reported(2221, 1, 8, "'Choices' not yet declared")) << sc.AllDiagnostics();
}

TEST_F(ParserTest, ConstantKeynameIsNamedAtCompileTime) {
  // Key 5 has no name: LDLITSTR 3 "0x5".
  EXPECT_EQ(CompileExpression("keyname(5)"), "ba 03 00 30 78 35");
  // The folded name is a constant operand.
  EXPECT_TRUE(last.is_const);
}

}  // namespace
}  // namespace zu32
