/*
 * Checks the diagnostics the expression parser reports and the token-expectation helpers, all on
 * the symbols ParserTest declares. Each ExpressionDiagnosticTest case compiles one expression and
 * passes if some printed diagnostic carries the shown number, the line and column, and ends with
 * the given text. BrokenExpressionTest feeds cut-off or ill-typed sources with fatal reports
 * allowed to go on, and checks only that something was reported and that the code buffer stayed
 * within its capacity. The operator-table tests pin precedence levels and flag bits, and the
 * Expect* tests pin message wording, report position and whether the current token is consumed.
 */
#include <gtest/gtest.h>

#include <string>

#include "parser/expect.h"
#include "parser/operator_table.h"
#include "parser/parser_test_support.h"

namespace zu32 {
namespace {

// One expression and the single diagnostic it must produce; `name` becomes the test's name through
// ByName.
struct DiagnosticCase {
  const char* name;
  const char* source;
  // For example, 2302 is error 302 and 1103 is warning 103, matched against the start of the
  // printed position text.
  int shown;  // code + 1000 (warning) or + 2000 (error)
  // Line and column are 1-based and point at the token where the fault is found, which is not
  // always the operator: "s + 1" reports at column 5 on the `1`, and "(1 + 2" at column 7, just
  // past the end of the source.
  int line;
  int column;
  const char* text;
  // Copied into the compilation before the parse; only the CfgintUnknownVariable case sets it, and
  // without it `cfgint` is reported as an unknown operand.
  bool internal_mode = false;
};

class ExpressionDiagnosticTest : public ParserTest,
                                 public testing::WithParamInterface<DiagnosticCase> {
 protected:
  // Both are declared with 0 where the fixture passes kInitialised for s, so reading u or us gives
  // warning 1101; us is a string of capacity 10.
  ExpressionDiagnosticTest() {
    sc.Local("u", 0x12, -20, 0);
    sc.Local("us", 0x28, -60, 0, 10);
  }
};

TEST_P(ExpressionDiagnosticTest, ReportsAtTheRightPlace) {
  const DiagnosticCase& c = GetParam();
  // This must be set before CompileExpression, because the parse consults it for the cfgint cases.
  sc.compilation.internal_mode = c.internal_mode;
  CompileExpression(c.source);
  // On failure, every diagnostic is printed so that the wrong position or wording can be seen.
  EXPECT_TRUE(Reported(c.shown, c.line, c.column, c.text)) << sc.AllDiagnostics();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExpressionDiagnosticTest,
    testing::Values(
        DiagnosticCase{"UnaryOnString", "- s", 2302, 1, 1, "type mismatch error"},
        DiagnosticCase{"RightOfWrongClass", "1 + \"ab\"", 2302, 1, 5, "type mismatch error"},
        DiagnosticCase{"ConcatenateInteger", "s + 1", 2302, 1, 5, "type mismatch error"},
        DiagnosticCase{"CompareStringWithInteger", "s == 1", 2302, 1, 6, "type mismatch error"},
        DiagnosticCase{"OtherStringOperator", "s * t", 2302, 1, 6, "type mismatch error"},
        DiagnosticCase{"DivisionByZero", "7 / 0", 1103, 1, 6, "Division by zero"},
        DiagnosticCase{"ModByZero", "x + 7 mod 0", 1103, 1, 12, "Division by zero"},
        DiagnosticCase{"UnknownOperand", "* 2", 2204, 1, 1, "Unknown operand '*'"},
        DiagnosticCase{"UnknownKeyAfterOperator", "x == <F9 F1>", 2213, 1, 6, "unknown key <F9 F1>"},
        DiagnosticCase{"AssignToExpression", "1 = 2", 2347, 1, 6, "Invalid constant operator"},
        DiagnosticCase{"AssignAfterRunTimeValue", "x + 1 = 2", 2333, 1, 10, "invalid operation"},
        DiagnosticCase{"UndefinedSymbol", "nothing + 1", 2335, 1, 1,
                       "Undefined symbol 'nothing' encountered"},
        DiagnosticCase{"MissingParenthesis", "(1 + 2", 2336, 1, 7, "')' expected"},
        DiagnosticCase{"MissingBracket", "s[1:2", 2336, 1, 6, "']' expected"},
        DiagnosticCase{"SubstringNeedsColonOrRange", "s[1 2]", 2336, 1, 5, "']' expected"},
        DiagnosticCase{"IifBranchesDisagree", "iif(x > 1, 1, s)", 2302, 1, 15,
                       "type mismatch error"},
        DiagnosticCase{"IifNeedsAComparison", "iif(x = 1, 1, 2)", 2226, 1, 5,
                       "Comparison required in expression"},
        DiagnosticCase{"AbsOfString", "abs(s)", 2302, 1, 5, "type mismatch error"},
        DiagnosticCase{"AscOfInteger", "asc(5)", 2302, 1, 5, "type mismatch error"},
        DiagnosticCase{"AscOfEmptyString", "asc(\"\")", 2333, 1, 8, "syntax error"},
        // chr and length name no position: the token after ")".
        DiagnosticCase{"ChrOfString", "chr(s) + 1", 2302, 1, 8, "type mismatch error"},
        DiagnosticCase{"ChrOutOfRange", "chr(256)", 2340, 1, 5, "constant out of range"},
        DiagnosticCase{"LengthOfInteger", "length(5) + 1", 2302, 1, 11, "type mismatch error"},
        DiagnosticCase{"SizeofInteger", "sizeof(x)", 2222, 1, 8, "Size of 'x' not known"},
        DiagnosticCase{"SizeofStringParameter", "sizeof(sp)", 2222, 1, 8, "Size of 'sp' not known"},
        DiagnosticCase{"SizeofUnknown", "sizeof(nothing)", 2221, 1, 8,
                       "'nothing' not yet declared"},
        DiagnosticCase{"SizeofNumber", "sizeof(5)", 2336, 1, 8,
                       "Variable or Menu identifier expected"},
        DiagnosticCase{"ColorUnknownWord", "color(pink)", 2335, 1, 7,
                       "Undefined symbol 'pink' encountered"},
        DiagnosticCase{"CfgintOutsideInternalMode", "cfgint(Insert)", 2204, 1, 1,
                       "Unknown operand 'cfgint'"},
        DiagnosticCase{"CfgintUnknownVariable", "cfgint(Nothing)", 2336, 1, 8,
                       "configuration variable expected", true},
        DiagnosticCase{"UninitialisedRead", "u + 1", 1101, 1, 1,
                       "Variable 'u' possibly used before initialization"},
        DiagnosticCase{"UninitialisedSubstring", "us[1]", 1101, 1, 1,
                       "Variable 'us' possibly used before initialization"}),
    ByName());

// Broken expressions end in diagnostics, never in a crash or a hang, even
// when fatal reports let the compilation go on.
class BrokenExpressionTest : public ParserTest, public testing::WithParamInterface<const char*> {
 protected:
  // Adds a three-element array so that "arr[" reaches the indexing code instead of failing as an
  // undefined symbol.
  BrokenExpressionTest() { sc.Array("arr", 0x40, 3); }
};

TEST_P(BrokenExpressionTest, OnlyReports) {
  // Without this, the first fatal report would end the run; with it, the parser has to recover and
  // keep consuming the broken source.
  sc.KeepGoingAfterFatal();
  // Internal mode lets "cfgint(" and "cfgstr(5)" reach their argument parsing instead of stopping
  // at an unknown operand.
  sc.compilation.internal_mode = true;
  sc.Open(GetParam());
  sc.Expression();
  // This also covers the empty source "", which must produce at least one message.
  EXPECT_GT(sc.compilation.diagnostics.message_count(), 0) << GetParam();
  // The emitted code size must never exceed the buffer's capacity, even after recovery.
  EXPECT_LE(sc.compilation.code_buffer.code_size(), sc.compilation.code_buffer.capacity());
}

INSTANTIATE_TEST_SUITE_P(
    Sources, BrokenExpressionTest,
    testing::Values("", "(", "(1", "1 +", "+", ")", "s[", "s[1", "s[1..", "s[1:", "s[]", "x in",
                    "x in 1..", "x in ,", "iif(", "iif(x", "iif(x,", "iif(x, 1,", "str(", "str(1,",
                    "sizeof(", "sizeof(1", "chrset(", "chrset(5)", "tabset(x)", "color(",
                    "color(on)", "\"a\" - 1", "s * 2", "1 = 2", "x = ", "<F1", "max(1",
                    "max(s, 1)", "abs(\"a\")", "arr[", "length(", "asc(1)", "chr(\"a\")",
                    "not \"a\"", "s + 1", "1 + s", "keyname(", "keyname(s)", "cfgint(", "cfgstr(5)",
                    "defined", "- - - -", "s[1..2", "s == ", "\"ab\" + ", "x and", "x or or", "(((",
                    "x in \"a\"..", "s in 1, 2", "vs[", "sp = 1", "x = s", "iif(s, 1, 2)", "min(,)",
                    "str(s)"));

// --- The operator table ---

TEST(OperatorTableTest, RowsMatchTheirTokens) {
  EXPECT_EQ(kOperatorTable.size(), 27u);
  for (int id = 0; id < kOperatorRows; ++id) {
    const OperatorRow& row = kOperatorTable[static_cast<size_t>(id)];
    // The `zero` field must be 0 in every row.
    EXPECT_EQ(row.zero, 0) << id;
    // No operator sits at level 4: unary + and - bind as prefixes.
    EXPECT_NE(PrecedenceOf(id), 4) << id;
    // A row that carries an opcode must be marked as binary, unary or both.
    if (row.opcode != 0) {
      EXPECT_TRUE((row.flags & (kBinaryOperator | kUnaryOperator)) != 0) << id;
    }
  }
  // The levels climb from tilde at 2 through `*` at 3 and `+` at 5 up to the assignment `=` at 15,
  // and `in` sits between `|` and `and`.
  EXPECT_EQ(PrecedenceOf(kTokTilde), 2);
  EXPECT_EQ(PrecedenceOf(kTokStar), 3);
  EXPECT_EQ(PrecedenceOf(kTokPlus), 5);
  EXPECT_EQ(PrecedenceOf(kTokShl), 6);
  EXPECT_EQ(PrecedenceOf(kTokLess), 7);
  EXPECT_EQ(PrecedenceOf(kTokEqualEqual), 8);
  EXPECT_EQ(PrecedenceOf(kTokBar), 11);
  EXPECT_EQ(PrecedenceOf(kTokIn), 12);
  EXPECT_EQ(PrecedenceOf(kTokAnd), 13);
  EXPECT_EQ(PrecedenceOf(kTokOr), 14);
  EXPECT_EQ(PrecedenceOf(kTokEquals), 15);
  // Comma, `not` and colon are in the table but are not binary operators; `=` is binary as the
  // assignment.
  EXPECT_FALSE(IsBinaryOperator(kTokComma));
  EXPECT_TRUE(IsBinaryOperator(kTokEquals));
  EXPECT_FALSE(IsBinaryOperator(kTokNot));
  EXPECT_FALSE(IsBinaryOperator(kTokColon));
}

// Comparisons, `and`, `or` and `not` carry the truth bit; arithmetic, `&`, `in`, assignment and
// `~` do not.
TEST(OperatorTableTest, TruthBitOnComparisonsNotAndOr) {
  for (int id : {kTokGreater, kTokGreaterEqual, kTokLessEqual, kTokLess, kTokNotEqual,
                 kTokEqualEqual, kTokAnd, kTokOr, kTokNot}) {
    EXPECT_TRUE(YieldsTruth(id)) << id;
  }
  for (int id : {kTokPlus, kTokMinus, kTokStar, kTokAmpersand, kTokIn, kTokEquals, kTokTilde}) {
    EXPECT_FALSE(YieldsTruth(id)) << id;
  }
}

// --- Token expectations ---

struct ExpectCase {
  const char* name;
  int id;
  const char* text;
};

// Every case expects a punctuation token where the source holds the identifier x.
class ExpectPunctuationTest : public ParserTest, public testing::WithParamInterface<ExpectCase> {};

TEST_P(ExpectPunctuationTest, NamesTheCharacter) {
  // The two leading spaces put x at column 3, which is where the report must point.
  sc.Open("  x");
  sc.Run([&] { ExpectPunctuation(sc.compilation, GetParam().id); });
  EXPECT_TRUE(Reported(2336, 1, 3, GetParam().text)) << sc.AllDiagnostics();
  // A mismatch leaves the current token in place instead of skipping it.
  EXPECT_EQ(sc.token().text, "x");  // nothing skipped
}

INSTANTIATE_TEST_SUITE_P(Punctuation, ExpectPunctuationTest,
                         testing::Values(ExpectCase{"LeftParen", kTokLeftParen, "'(' expected"},
                                         ExpectCase{"RightParen", kTokRightParen, "')' expected"},
                                         ExpectCase{"LeftBracket", kTokLeftBracket, "'[' expected"},
                                         ExpectCase{"RightBracket", kTokRightBracket,
                                                    "']' expected"},
                                         ExpectCase{"Comma", kTokComma, "',' expected"},
                                         ExpectCase{"Equals", kTokEquals, "'=' expected"},
                                         ExpectCase{"Colon", kTokColon, "':' expected"},
                                         ExpectCase{"Dot", kTokDot, "'.' expected"}),
                         ByName());

// On a match, the punctuation is consumed and the next token becomes current; no diagnostic is
// raised here, so the call is made without Run.
TEST_F(ParserTest, ExpectPunctuationSkipsTheToken) {
  sc.Open("( x");
  ExpectPunctuation(sc.compilation, kTokLeftParen);
  EXPECT_EQ(sc.token().text, "x");
}

TEST_F(ParserTest, ExpectKeywordNamesTheKeywordFound) {
  sc.Open("endif");
  // The message names the keyword that was found (endif), not the one asked for.
  sc.Run([&] { ExpectKeyword(sc.compilation, kTokEndwhile); });
  EXPECT_TRUE(Reported(2336, 1, 1, "'endif' keyword expected")) << sc.AllDiagnostics();
}

// When the current token is not a keyword at all, the report is 2347 "Unknown keyword" rather than
// 2336.
TEST_F(ParserTest, ExpectKeywordOnANonKeywordIsInternal) {
  sc.Open("x");
  sc.Run([&] { ExpectKeyword(sc.compilation, kTokEndwhile); });
  EXPECT_TRUE(Reported(2347, 1, 1, "Unknown keyword")) << sc.AllDiagnostics();
}

TEST_F(ParserTest, ExpectIdentifierNamesWhat) {
  sc.Open("5");
  // The given word is put before "identifier expected".
  sc.Run([&] { ExpectIdentifier(sc.compilation, "variable"); });
  EXPECT_TRUE(Reported(2336, 1, 1, "variable identifier expected")) << sc.AllDiagnostics();
}

TEST_F(ParserTest, ExpectTokenUsesItsText) {
  sc.Open("x");
  // The message is the given text followed by " expected".
  sc.Run([&] { ExpectToken(sc.compilation, kTokNumber, "number"); });
  EXPECT_TRUE(Reported(2336, 1, 1, "number expected")) << sc.AllDiagnostics();
}

TEST_F(ParserTest, ExpectSymbolOfKindReturnsWhatItFound) {
  // The report is numbered 1336; keeping going after fatal lets the call return, and it hands back
  // the symbol it found (the fixture's local x) even though that symbol is not a procedure.
  sc.KeepGoingAfterFatal();
  sc.Open("x");
  Symbol* found = ExpectSymbolOfKind(sc.compilation, "Proc", SymbolKind::kProcedure);
  EXPECT_TRUE(Reported(1336, 1, 1, "'Proc' type expected")) << sc.AllDiagnostics();
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->name, "x");
}

}  // namespace
}  // namespace zu32
