/*
 * Checks how assignment statements compile to bytes and diagnostics. The fixture adds variables at
 * the edges of the short offset forms. Assign opens a snippet, compiles one statement with
 * CompileAssignmentStatement, keeps the Symbol it returns in target and gives back the emitted
 * code as hex. Table-driven cases compare exact bytes for integer and string forms, and
 * diagnostics by number, line and column. Separate tests cover array elements, the value-needed
 * flag, use marking, a record target and a constant target.
 */
#include <gtest/gtest.h>

#include <string>

#include "parser/declaration_compiler.h"
#include "parser/parser_test_support.h"

namespace zu32 {
namespace {

// Extra variables at the edges of the short load and store forms.
class AssignmentTest : public ParserTest {
 protected:
  // l128 sits at -128, the last local offset that fits the one-byte store (b4 80), and l129 needs
  // the two-byte form (b3 7f ff). g255 and g256 mark the same edge for globals: b6 ff against b5
  // 00 01.
  AssignmentTest() {
    sc.Local("l128", 0x12, -128);
    sc.Local("l129", 0x12, -129);
    sc.Global("g255", 0x12, 255);
    sc.Global("g256", 0x12, 256);
    sc.Array("arr", 0x40, 3);
    sc.Global("rec", 0x100, 0x60);
  }

  // The mode is set before Open on every call, because the ArrayElement case only compiles in
  // internal mode.
  std::string Assign(const std::string& source, bool internal = false) {
    sc.compilation.internal_mode = internal;
    sc.Open(source);
    sc.Run([&] { target = sc.compilation.declarations.CompileAssignmentStatement(); });
    return sc.Hex();
  }

  // Holds whatever CompileAssignmentStatement returned for the last Assign, and stays null until
  // one runs.
  Symbol* target = nullptr;
};

// internal_mode defaults to false, so only cases that give true are compiled in internal mode.
struct AssignCase {
  const char* name;
  const char* source;
  const char* hex;
  bool internal_mode = false;
};

class AssignmentBytesTest : public AssignmentTest,
                            public testing::WithParamInterface<AssignCase> {};

// Besides the exact bytes, each case must raise no diagnostic and leave all of bits 0x1c set on
// the target. These are the same bits an integer declared with an initialiser gets in
// DeclarationTest.
TEST_P(AssignmentBytesTest, StoresExactly) {
  EXPECT_EQ(Assign(GetParam().source, GetParam().internal_mode), GetParam().hex);
  EXPECT_EQ(sc.compilation.diagnostics.message_count(), 0) << sc.AllDiagnostics();
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->flags & 0x1c, 0x1cu);
}

// STLOCAL8 b4, STLOCAL b3, STGLOBAL8 b6, STGLOBAL b5; TOBOOL d8 only for a
// pending truth value.
INSTANTIATE_TEST_SUITE_P(
    Integers, AssignmentBytesTest,
    testing::Values(
        AssignCase{"Local", "x = 5", "a6 05 b4 fc"},
        AssignCase{"Local8Edge", "l128 = 5", "a6 05 b4 80"},
        AssignCase{"LocalWide", "l129 = 5", "a6 05 b3 7f ff"},
        AssignCase{"Global8Edge", "g255 = 5", "a6 05 b6 ff"},
        AssignCase{"GlobalWide", "g256 = 5", "a6 05 b5 00 01"},
        AssignCase{"ComparisonNeedsNoTobool", "x = y > 0", "ab f8 9d a4 ea b4 fc"},
        AssignCase{"AndOfIntegersIsReduced", "x = a and b", "ab f4 d0 02 00 ab f0 d8 b4 fc"},
        AssignCase{"NegatedComparisonIsNotReduced", "x = -(a < b)", "ab f4 9d ab f0 e9 dc b4 fc"},
        AssignCase{"NotEqualZeroOfAndIsReduced", "x = (a and b) <> 0",
                   "ab f4 d0 02 00 ab f0 d8 b4 fc"},
        AssignCase{"VarIntegerThroughItsPointer", "vi = 5", "ab 08 9d a6 05 b9"},
        AssignCase{"ArrayElement", "arr[1] = 7", "ae 40 00 9d a5 e7 0c 00 9d a6 07 b9", true}),
    ByName());

// STSTR bc, STCHR bf, STSLICE c4, each with the declared length 20 (0x14);
// the `var string` forms take the capacity from the slot below (LDLOCAL8 08).
INSTANTIATE_TEST_SUITE_P(
    Strings, AssignmentBytesTest,
    testing::Values(
        AssignCase{"WholeString", "s = \"xy\"", "aa d8 ff 9d ba 02 00 78 79 bc 14"},
        AssignCase{"Character", "s = \"x\"", "aa d8 ff 9d a6 78 bf 14"},
        AssignCase{"GlobalFromLocal", "t = s", "ae 00 01 9d aa d8 ff bc 0a"},
        AssignCase{"RangeSlice", "s[2..4] = \"xy\"",
                   "a6 02 9d 9d a6 04 e1 d7 9d aa d8 ff 9d ba 02 00 78 79 c4 14"},
        AssignCase{"CountSlice", "s[2:3] = \"xy\"",
                   "a6 02 9d a6 03 9d aa d8 ff 9d ba 02 00 78 79 c4 14"},
        AssignCase{"IndexSlice", "s[2] = \"x\"", "a6 02 9d 91 aa d8 ff 9d ba 01 00 78 c4 14"},
        AssignCase{"RangeFromOnePushesStartTwice", "s[1..y] = t",
                   "91 91 ab f8 e1 d7 9d aa d8 ff 9d ae 00 01 c4 14"},
        AssignCase{"VarString", "vs = \"ab\"", "ab 0c 9d ba 02 00 61 62 9d ab 08 bd"},
        AssignCase{"VarStringCharacter", "vs = \"a\"", "ab 0c 9d a6 61 9d ab 08 c0"},
        AssignCase{"VarStringSlice", "vs[1] = \"a\"", "91 91 ab 0c 9d ba 01 00 61 9d ab 08 c5"}),
    ByName());

// A read of arr[1] passes e7 03 00, where the store in the ArrayElement case passes e7 0c 00. The
// element comes back with the integer type 0x12.
TEST_F(AssignmentTest, ArrayElementReadPassesTheCount) {
  sc.compilation.internal_mode = true;
  sc.Open("arr[1]");
  Operand element = sc.Expression();
  EXPECT_EQ(sc.Hex(), "ae 40 00 9d a5 e7 03 00 b2");
  EXPECT_EQ(element.type, 0x12u);
}

// Column 9 is the '=' inside the parentheses.
TEST_F(AssignmentTest, ArrayElementCannotBeAssignedInsideAnExpression) {
  sc.compilation.internal_mode = true;
  sc.Open("(arr[1] = 2)");
  sc.Expression();
  EXPECT_TRUE(Reported(2333, 1, 9, "Array element cannot be assigned within an expression"))
      << sc.AllDiagnostics();
}

// value_needed is cleared before compiling and must be false again afterwards, with
// comparison_seen also false. The assignment therefore leaves neither flag set. during shows that
// Run reached the end of the lambda.
TEST_F(AssignmentTest, ValueNeededOnlyWhileTheRightSideIsCompiled) {
  bool during = false;
  sc.Open("x = 1");
  sc.compilation.fixups.set_value_needed(false);
  sc.Run([&] {
    // The target is looked up directly and the lexer moved past x, because CompileAssignment
    // starts at the '=' (RecordItselfHasNoStoreForm opens at "= 5" for the same reason).
    Symbol* x = sc.compilation.symbols.local_scope().Find("x");
    sc.compilation.lexer.NextToken();
    sc.compilation.declarations.CompileAssignment(true, x);
    during = true;
  });
  EXPECT_TRUE(during);
  EXPECT_FALSE(sc.compilation.fixups.value_needed());
  EXPECT_FALSE(sc.compilation.expressions.comparison_seen());
}

// Bit 0x02 is the one that in_block adds in DeclarationTest (0x1c becomes 0x1e); assigning to a
// variable does not set it.
TEST_F(AssignmentTest, TargetIsNotMarkedUsed) {
  Assign("x = 1");
  EXPECT_EQ(target->flags & 0x02, 0u);
}

struct DiagnosticCase {
  const char* name;
  const char* source;
  int shown;
  int line;
  int column;
  const char* text;
};

class AssignmentDiagnosticTest : public AssignmentTest,
                                 public testing::WithParamInterface<DiagnosticCase> {};

// shown is the diagnostic's number, matched together with its position and text.
TEST_P(AssignmentDiagnosticTest, ReportsAtTheRightPlace) {
  const DiagnosticCase& c = GetParam();
  Assign(c.source);
  EXPECT_TRUE(Reported(c.shown, c.line, c.column, c.text)) << sc.AllDiagnostics();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AssignmentDiagnosticTest,
    testing::Values(
        DiagnosticCase{"Constant", "seven = 5", 2210, 1, 1, "Constant identifier not allowed"},
        DiagnosticCase{"NotAVariable", "nothing = 5", 2318, 1, 1, "Variable 'nothing' not found"},
        DiagnosticCase{"StringParameter", "sp = \"ab\"", 2338, 1, 4,
                       "cannot reassign constant string parameter"},
        DiagnosticCase{"ClassMismatch", "x = \"a\"", 2302, 1, 3, "type mismatch error"},
        DiagnosticCase{"MissingEquals", "x 5", 2336, 1, 3, "'=' expected"},
        DiagnosticCase{"IndexOnInteger", "x[1] = 2", 2336, 1, 2, "'=' expected"},
        DiagnosticCase{"BadSlice", "s[1 x] = \"a\"", 2333, 1, 5, "syntax error"}),
    ByName());

// rec has the record type 0x100. Passed straight to CompileAssignment, it is refused at column 4,
// just past the 5.
TEST_F(AssignmentTest, RecordItselfHasNoStoreForm) {
  sc.Open("= 5");
  Symbol* record = sc.compilation.symbols.global_scope().Find("rec");
  sc.Run([&] { sc.compilation.declarations.CompileAssignment(true, record); });
  EXPECT_TRUE(Reported(2347, 1, 4, "Invalid assignment")) << sc.AllDiagnostics();
}

// The Constant case reports an error, yet the store is still emitted: a6 05 loads 5 and b6 00
// stores it with the short global form.
TEST_F(AssignmentTest, ConstantTargetIsStillCompiled) {
  Assign("seven = 5");
  EXPECT_EQ(sc.Hex(), "a6 05 b6 00");
}

}  // namespace
}  // namespace zu32
