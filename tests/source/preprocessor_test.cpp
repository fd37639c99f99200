/*
 * Drives the preprocessor through a harness that plays the parser's part. The harness opens a main
 * source on the fixture's in-memory platform, pulls tokens, hands each '#' to DoDirective and
 * records the text of every other token. Each case then compares the active tokens, the printed
 * diagnostics and the exit code. The harness's own symbol map answers the preprocessor's callbacks
 * for defined names, constant expressions and #define. Table-driven cases cover conditionals,
 * directive errors, includes and warning switches. The plain tests call DoDirective step by step
 * to inspect nesting depth and lexer modes, and they check the directive-name table.
 */
#include "source/preprocessor.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "source/text.h"
#include "source/token_ids.h"
#include "test_support/compilation_fixture.h"

namespace zu32 {
namespace {

using testing_support::CompilationFixture;

// The first file of a list is opened as the main source; the others are reached only through
// #include or #ifexist.
struct SourceFile {
  std::string path;
  std::string text;
};

// Holds what one run leaves behind: the text of each token met outside directives, everything the
// fixture printed, and the exit code.
struct RunResult {
  std::vector<std::string> tokens;
  std::string output;
  int exit_code;
};

// Orders keys through CompareTextIgnoringCase, so names differing only in case are one key: a
// #define of Limit is read back as "limit", and #ifndef TRUE finds the predefined True.
struct CaseInsensitiveLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return CompareTextIgnoringCase(a, b) > 0;
  }
};

// Stands in for the symbol table, the declarations compiler and the
// expression compiler: constants by name, `#define name value`, and
// conditions of the form `primary [op primary]` where a primary is a
// number, a constant name or `defined(name)`.
class Harness {
 public:
  // Each lambda captures this, so a Harness must stay where it was built while its preprocessor is
  // in use.
  Harness() {
    Preprocessor& pre = compilation().preprocessor;
    // Answers #ifdef and #ifndef: a name counts as defined only when it is a key of symbols,
    // whatever its case, so _UI_MACRO_ is defined and _X_ is not.
    pre.symbol_defined = [this](std::string_view name) {
      return symbols.count(std::string(name)) != 0;
    };
    // Called with the lexer on the first token of an #if condition; the returned number is the
    // condition's value.
    pre.compile_constant_expression = [this] { return Expression(); };
    // The current token is the name and Expression reads the value, so "#define N 5" stores 5
    // under N and leaves the lexer on the token after the 5.
    pre.define_constant = [this] {
      std::string name = lexer().token().text;
      lexer().NextToken();
      symbols[name] = Expression();
    };
  }

  // Only the first file is opened; RunUntilExit turns a fatal diagnostic into a returned exit code
  // instead of ending the test.
  RunResult Run(const std::vector<SourceFile>& files) {
    for (const SourceFile& file : files) fixture.platform.AddFile(file.path, file.text);
    RunResult result;
    std::optional<int> exit = fixture.RunUntilExit([&] {
      // The first two arguments are the column and line at which a failed open is reported; the
      // reader tests show (10, 4, ...) giving (4,10).
      compilation().reader.OpenSource(0, 0, 0, files.front().path);
      CompileLoop(result.tokens);
    });
    result.output = fixture.Output();
    // Without an exit, the highest severity reported becomes the code; the cases expect 0 after
    // notes only, 1 after a warning and 2 after an error.
    result.exit_code = exit.value_or(compilation().diagnostics.max_severity());
    return result;
  }

  bool AllSlotsClosed() const {
    for (int slot = 0; slot < FileTable::kSlotCount; ++slot) {
      if (fixture.compilation.files.IsOpen(slot)) return false;
    }
    return true;
  }

  Compilation& compilation() { return fixture.compilation; }
  Lexer& lexer() { return fixture.compilation.lexer; }

  CompilationFixture fixture;
  std::map<std::string, int32_t, CaseInsensitiveLess> symbols = {
      {"True", 1}, {"False", 0}, {"_UI_MACRO_", 0}};

 private:
  // What every parser loop does: a "#" goes to the preprocessor.
  void CompileLoop(std::vector<std::string>& tokens) {
    Lexer& lex = lexer();
    // Primes the first token. The loop continues without advancing after DoDirective, so a
    // directive must leave the lexer on the first token after itself.
    lex.NextToken();
    while (lex.id() != kTokEof) {
      if (lex.id() == kTokHash) {
        compilation().preprocessor.DoDirective();
        continue;
      }
      tokens.push_back(lex.token().text);
      lex.NextToken();
    }
    // Runs once input is exhausted so an active #if left open can be reported; UnterminatedTrueIf
    // expects "Unmatched #if/#endif directives" at (2,2) for "#if 1\na".
    compilation().preprocessor.CheckConditionalsClosed();
  }

  // Evaluates primary [op primary] where op is >, < or ==; any other token ends the expression and
  // stays current. A comparison yields 1 or 0, so with N = 5 "N > 3" gives 1, and with N = 2 it
  // gives 0.
  int32_t Expression() {
    int32_t left = Primary();
    int op = lexer().id();
    if (op != kTokGreater && op != kTokLess && op != kTokEqualEqual) return left;
    lexer().NextToken();
    int32_t right = Primary();
    return op == kTokGreater ? left > right : op == kTokLess ? left < right : left == right;
  }

  // Numbers give their value, names give their symbol value or 0 when unknown, and defined(name)
  // gives 1 or 0; each primary is consumed whole.
  int32_t Primary() {
    Lexer& lex = lexer();
    const Token& token = lex.token();
    int32_t value = 0;
    if (token.id == kTokNumber) {
      value = token.value;
    } else if (token.id == kTokIdentifier) {
      auto found = symbols.find(token.text);
      value = found == symbols.end() ? 0 : found->second;
    } else if (token.id == kTokDefined) {
      // token refers to the lexer's current token, so after these two steps token.text is the name
      // inside the parentheses.
      lex.NextToken();  // (
      lex.NextToken();
      value = symbols.count(token.text) != 0;
      lex.NextToken();  // )
    } else {
      // No token is consumed, so the caller meets the offending token again.
      compilation().diagnostics.ReportHere("constant expression expected", 211);
      return 0;
    }
    lex.NextToken();
    return value;
  }
};

// name also becomes the test name through CaseName, so it must be unique within its instantiation
// and usable as a gtest name.
struct DirectiveCase {
  const char* name;
  std::vector<SourceFile> files;  // the main source first
  std::vector<std::string> tokens;
  // Compared exactly. A diagnostic from an included file, or from the main source after one, is
  // preceded by a File: line, as in DiagnosticInIncludeNamesItsFile.
  std::string output;
  int exit_code;
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const DirectiveCase& c, std::ostream* os) { *os << c.name; }

class DirectiveTest : public testing::TestWithParam<DirectiveCase> {};

// A fresh Harness per case resets symbols and warning switches; the last check demands every file
// slot be released however the run ended.
TEST_P(DirectiveTest, CompilesTheActiveTextOnly) {
  const DirectiveCase& c = GetParam();
  Harness harness;
  RunResult result = harness.Run(c.files);
  EXPECT_EQ(result.output, c.output);
  EXPECT_EQ(result.tokens, c.tokens);
  EXPECT_EQ(result.exit_code, c.exit_code);
  EXPECT_TRUE(harness.AllSlotsClosed());
}

std::string CaseName(const testing::TestParamInfo<DirectiveCase>& info) { return info.param.name; }

std::vector<SourceFile> Main(std::string text) { return {{"main.s", std::move(text)}}; }

// Skipped text is passed over without lexing errors, includes or defines, while conditionals
// nested in it are counted so the matching #else or #endif is found. Condition names match without
// case, and defined is a keyword only inside an #if. _UI_MACRO_ is defined for #ifdef, but as the
// first word of an #if it is reported as an unknown keyword (2203) and reads 0; later in a
// condition it reads 0 silently. The first token after a skip is active again, so 12x is reported.
INSTANTIATE_TEST_SUITE_P(
    Conditionals, DirectiveTest,
    testing::Values(
        DirectiveCase{
            "FalseIfTakesTheElseBranch", Main("#if 0\na\n#else\nb\n#endif\nc"), {"b", "c"}, "", 0},
        DirectiveCase{
            "TrueIfSkipsTheElseBranch", Main("#if 1\na\n#else\nb\n#endif\nc"), {"a", "c"}, "", 0},
        DirectiveCase{"SkippedBranchMayHoldInvalidText",
                      Main("#if 0\n@ ` \"open\n12x9 0xZZ\n#else\nb\n#endif"),
                      {"b"},
                      "",
                      0},
        DirectiveCase{"SkippedElseMayHoldInvalidText",
                      Main("#if 1\na\n#else\n@ \"open\n12x9\n#endif\nc"),
                      {"a", "c"},
                      "",
                      0},
        DirectiveCase{"UnknownBuiltinNameInSkippedElseIsSilent",
                      Main("#if 1\na\n#else\n_NoSuchName_\n#endif"),
                      {"a"},
                      "",
                      0},
        DirectiveCase{"NestedConditionalsInSkippedTextAreSkippedWhole",
                      Main("#if 0\n#if 1\n#else\nx\n#endif\ny\n#else\nz\n#endif"),
                      {"z"},
                      "",
                      0},
        DirectiveCase{"NestedTrueConditionals",
                      Main("#if 1\n#ifdef True\na\n#endif\nb\n#endif"),
                      {"a", "b"},
                      "",
                      0},
        DirectiveCase{"DirectiveNamesIgnoreCase", Main("#IF 0\na\n#Else\nb\n#ENDIF"), {"b"}, "", 0},
        DirectiveCase{"IncludeInsideSkippedTextIsIgnored",
                      Main("#if 0\n#include \"missing.s\"\n#define X 1\n#endif\nb"),
                      {"b"},
                      "",
                      0},
        DirectiveCase{"IfdefOfPredefinedConstant", Main("#ifdef True\na\n#endif"), {"a"}, "", 0},
        DirectiveCase{
            "IfndefOfPredefinedConstant", Main("#ifndef TRUE\na\n#else\nb\n#endif"), {"b"}, "", 0},
        DirectiveCase{"IfdefOfUnknownName", Main("#ifdef Nothing\na\n#endif\nb"), {"b"}, "", 0},
        DirectiveCase{"IfDefinedOfDefinedName",
                      Main("#define Flag 3\n#if defined(flag)\na\n#endif"),
                      {"a"},
                      "",
                      0},
        DirectiveCase{"IfDefinedOfUnknownName", Main("#if defined(Flag)\na\n#endif"), {}, "", 0},
        DirectiveCase{"DefinedIsAnIdentifierOutsideIf",
                      Main("#if defined(True)\n#endif\ndefined(x)"),
                      {"defined", "(", "x", ")"},
                      "",
                      0},
        DirectiveCase{
            "IfComparesADefinedConstant", Main("#define N 5\n#if N > 3\na\n#endif"), {"a"}, "", 0},
        DirectiveCase{"IfComparesASmallConstant",
                      Main("#define N 2\n#if N > 3\na\n#else\nb\n#endif"),
                      {"b"},
                      "",
                      0},
        DirectiveCase{
            "UiMacroInIfdefIsAlwaysDefined", Main("#ifdef _UI_MACRO_\na\n#endif"), {"a"}, "", 0},
        DirectiveCase{"UiMacroInIfndefIsNeverAbsent",
                      Main("#ifndef _UI_MACRO_\na\n#else\nb\n#endif"),
                      {"b"},
                      "",
                      0},
        DirectiveCase{"UnknownUnderscoreWordInIfdefIsAbsent",
                      Main("#ifdef _X_\na\n#else\nb\n#endif"),
                      {"b"},
                      "",
                      0},
        DirectiveCase{"UiMacroFirstInIfIsUnknownAndZero",
                      Main("#if _UI_MACRO_\na\n#else\nb\n#endif"),
                      {"b"},
                      "Error   2203  (1,5)      Unknown keyword '_UI_MACRO_'\n",
                      2},
        DirectiveCase{"UiMacroLaterInIfReadsZeroSilently",
                      Main("#if 0 == _UI_MACRO_\na\n#else\nb\n#endif"),
                      {"a"},
                      "",
                      0},
        DirectiveCase{"UnknownBuiltinNameAfterTrueIfdefIsSilent",
                      Main("#ifdef True _Bogus_\n#endif"),
                      {"_Bogus_"},
                      "",
                      0},
        DirectiveCase{"FirstTokenAfterSkipIsActiveText",
                      Main("#if 0\nx\n#endif\n12x"),
                      {"12x"},
                      "Error   2205  (4,1)      invalid number\n",
                      2}),
    CaseName);

// #elif is no directive: in active text it draws a note and its word stays a token, while in
// skipped text it is fatal. A blank after '#' still ends a skip at endif, but in active text it
// leaves the directive name empty. #error reports at its message, #warn and #message at their
// hash, and #include at the file name. #warn takes one word, so "  #warn careful now" warns
// "careful" and leaves "now" as a token.
INSTANTIATE_TEST_SUITE_P(
    DirectiveErrors, DirectiveTest,
    testing::Values(
        DirectiveCase{"ElifIsANoteInActiveText",
                      Main("a\n#elif\nb"),
                      {"a", "elif", "b"},
                      "Note    0007  (2,1)      Unknown compiler directive '#elif'\n",
                      0},
        DirectiveCase{"ElifIsFatalInSkippedText",
                      Main("#if 0\n#elif\n#endif"),
                      {},
                      "Error   2323  (2,2)      Unknown compiler directive '#elif'\n",
                      2},
        DirectiveCase{
            "BlankBeforeEndifStillEndsASkip", Main("#if 0\na\n#  endif\nb"), {"b"}, "", 0},
        DirectiveCase{"BlankBeforeEndifInActiveTextNamesNoDirective",
                      Main("#if 1\na\n# endif\nb"),
                      {"a", "endif", "b"},
                      "Note    0007  (3,1)      Unknown compiler directive '#'\n"
                      "Error   2323  (4,2)      Unmatched #if/#endif directives\n",
                      2},
        DirectiveCase{"HashAloneIsAnEmptyDirective",
                      Main("a #"),
                      {"a"},
                      "Note    0007  (1,3)      Unknown compiler directive '#'\n",
                      0},
        DirectiveCase{"UnterminatedFalseIf",
                      Main("a\n#if 0\nb\n"),
                      {"a"},
                      "Error   2326  (4,1)      Unexpected end of file in '#if' started at (2,1)\n",
                      2},
        DirectiveCase{"UnterminatedElse",
                      Main("#if 1\na\n  #else\nb"),
                      {"a"},
                      "Error   2326  (4,2)      Unexpected end of file in '#if' started at (3,3)\n",
                      2},
        DirectiveCase{"UnterminatedTrueIf",
                      Main("#if 1\na"),
                      {"a"},
                      "Error   2323  (2,2)      Unmatched #if/#endif directives\n",
                      2},
        DirectiveCase{"UnterminatedCommentInSkippedText",
                      Main("#if 0\n/* a\n"),
                      {},
                      "Error   2326  (3,1)      Unexpected end of file in comment started at "
                      "(2,2)\n",
                      2},
        DirectiveCase{"StrayEndif",
                      Main("a\n#endif\nb"),
                      {"a"},
                      "Error   2323  (2,1)      Unmatched #if/#endif directives\n",
                      2},
        DirectiveCase{"StrayElseSkipsToItsEndif",
                      Main("a\n#else\nb\n#endif\nc"),
                      {"a"},
                      "Error   2323  (2,1)      No #if directive\n",
                      2},
        DirectiveCase{"StrayElseWithoutEndif",
                      Main("#else\nb"),
                      {},
                      "Error   2326  (2,2)      Unexpected end of file in '#if' started at (1,1)\n",
                      2},
        DirectiveCase{"ErrorDirective",
                      Main("a\n#error \"stop here\"\nb"),
                      {"a"},
                      "Error   2350  (2,8)      Error directive: stop here\n",
                      2},
        DirectiveCase{"ErrorDirectiveWithoutText",
                      Main("#error"),
                      {},
                      "Error   2350  (1,7)      Error directive: \n",
                      2},
        DirectiveCase{"WarnDirectiveAtItsHash",
                      Main("  #warn careful now"),
                      {"now"},
                      "Warning 1109  (1,3)      Warn directive: careful\n",
                      1},
        DirectiveCase{"MessageDirectiveAtItsHash",
                      Main("a\n#message \"hello there\" b"),
                      {"a", "b"},
                      "Note    0007  (2,1)      Message directive: hello there\n",
                      0},
        DirectiveCase{"IncludeWithoutName",
                      Main("#include\n"),
                      {},
                      "Error   2322  (2,1)      filename expected\n",
                      2},
        DirectiveCase{"IncludeOfAWord",
                      Main("#include inc.s"),
                      {},
                      "Error   2322  (1,10)     filename expected\n",
                      2},
        DirectiveCase{"BracketIncludeOfAWord",
                      Main("#include [inc]"),
                      {},
                      "Error   2322  (1,11)     filename expected\n",
                      2},
        DirectiveCase{"BracketIncludeWithoutClosingBracket",
                      {{"main.s", "#include [\"inc.s\" b"}, {"inc.s", "c"}},
                      {},
                      "Error   2336  (1,19)     ']' expected\n",
                      2},
        DirectiveCase{"IfexistWithoutName",
                      Main("#ifexist\n#endif"),
                      {},
                      "Error   2322  (2,1)      filename expected\n",
                      2},
        DirectiveCase{"IfdefWithoutNameIsFalse", Main("#ifdef\n#endif\nb"), {"b"}, "", 0}),
    CaseName);

// Included text comes before the rest of the including line, and conditionals may open in one file
// and close in another. The bracket form looks beside the main source, so src/main.s finds
// src/inc.s through ["inc.s"] but not through "inc.s". Names get no added extension, and #ifexist
// accepts wildcards. A file including itself is opened nine times, the main source plus eight
// copies, and then fails with Too many files open.
INSTANTIATE_TEST_SUITE_P(
    Includes, DirectiveTest,
    testing::Values(
        DirectiveCase{"IncludeReadsTheFileFirst",
                      {{"main.s", "a\n#include \"inc.s\"\nb"}, {"inc.s", "c\nd"}},
                      {"a", "c", "d", "b"},
                      "",
                      0},
        DirectiveCase{"TextAfterIncludeOnItsLine",
                      {{"main.s", "#include \"inc.s\" x y\nz"}, {"inc.s", "c d"}},
                      {"c", "d", "x", "y", "z"},
                      "",
                      0},
        DirectiveCase{"EndifInIncludeClosesIfOfIncluder",
                      {{"main.s", "#if 1\na\n#include \"inc.s\"\nb"}, {"inc.s", "c\n#endif\n"}},
                      {"a", "c", "b"},
                      "",
                      0},
        DirectiveCase{
            "IfOpenedInIncludeClosedByIncluder",
            {{"main.s", "#include \"inc.s\"\nb\n#else\nx\n#endif\nd"}, {"inc.s", "#if 1\nc\n"}},
            {"c", "b", "d"},
            "",
            0},
        DirectiveCase{"BracketIncludeIsBesideTheMainSource",
                      {{"src/main.s", "#include [\"inc.s\"] x"}, {"src/inc.s", "c"}},
                      {"c", "x"},
                      "",
                      0},
        DirectiveCase{"PlainIncludeIsNotBesideTheMainSource",
                      {{"src/main.s", "#include \"inc.s\""}, {"src/inc.s", "c"}},
                      {},
                      "Error   2305  (1,10)     Error opening file 'inc.s'\n",
                      2},
        DirectiveCase{"IncludeNameTakesNoDefaultExtension",
                      {{"main.s", "#include \"inc\""}, {"inc.s", "c"}},
                      {},
                      "Error   2305  (1,10)     Error opening file 'inc'\n",
                      2},
        DirectiveCase{"MissingIncludeFile",
                      Main("a\n#include  \"nofile.s\"\nb"),
                      {"a"},
                      "Error   2305  (2,11)     Error opening file 'nofile.s'\n",
                      2},
        DirectiveCase{"MissingFileIncludedFromInclude",
                      {{"main.s", "#include \"inc.s\""}, {"inc.s", "\n#include \"no.s\""}},
                      {},
                      "File: inc.s\nError   2305  (2,10)     Error opening file 'no.s'\n",
                      2},
        DirectiveCase{"DiagnosticInIncludeNamesItsFile",
                      {{"main.s", "#include \"inc.s\"\n#warn back"}, {"inc.s", "#warn in"}},
                      {},
                      "File: inc.s\nWarning 1109  (1,1)      Warn directive: in\n"
                      "File: main.s\nWarning 1109  (2,1)      Warn directive: back\n",
                      1},
        DirectiveCase{"SkipRunsIntoTheIncluder",
                      {{"main.s", "#include \"inc.s\"\nx\n#endif\nb"}, {"inc.s", "#if 0\ny\n"}},
                      {"b"},
                      "",
                      0},
        DirectiveCase{"IncludeOfItselfStopsAtTheSlotLimit",
                      {{"main.s", "a\n#include \"main.s\"\n"}},
                      {"a", "a", "a", "a", "a", "a", "a", "a", "a"},
                      "File: main.s\nError   2317  (2,10)     Too many files open\n",
                      2},
        // The file has ended, and left its slot, before the include opens.
        DirectiveCase{"IncludeOfItselfAsItsLastTextStopsToo",
                      {{"main.s", "a\n#include \"main.s\""}},
                      {"a", "a", "a", "a", "a", "a", "a", "a", "a"},
                      "File: main.s\nError   2317  (2,10)     Too many files open\n",
                      2},
        DirectiveCase{"BracketIncludeOfItselfAsItsLastText",
                      {{"src/main.s", "a\n#include [\"main.s\"]"}},
                      {"a", "a", "a", "a", "a", "a", "a", "a", "a"},
                      "File: src/main.s\nError   2317  (2,10)     Too many files open\n",
                      2},
        DirectiveCase{"IfexistOfExistingFile",
                      {{"main.s", "#ifexist \"there.s\"\na\n#else\nb\n#endif"}, {"there.s", ""}},
                      {"a"},
                      "",
                      0},
        DirectiveCase{"IfexistOfMissingFile",
                      Main("#ifexist \"there.s\"\na\n#else\nb\n#endif"),
                      {"b"},
                      "",
                      0},
        DirectiveCase{"IfnexistOfExistingFile",
                      {{"main.s", "#ifnexist \"there.s\"\na\n#else\nb\n#endif"}, {"there.s", ""}},
                      {"b"},
                      "",
                      0},
        DirectiveCase{"IfexistWithWildcard",
                      {{"main.s", "#ifexist \"th*.s\"\na\n#endif"}, {"there.s", ""}},
                      {"a"},
                      "",
                      0},
        DirectiveCase{"BracketIfexistIsBesideTheMainSource",
                      {{"src/main.s",
                        "#ifexist [\"there.s\"]\na\n#endif\n#ifexist \"there.s\"\nb\n"
                        "#endif"},
                       {"src/there.s", ""}},
                      {"a"},
                      "",
                      0}),
    CaseName);

// "#warning Name value" switches a named warning, with names matched without case: 0 turns it off
// and 1 turns it back on. Turning MessageDirective off also silences the note for an unknown
// directive. An unknown name is error 2229, and the rest of its line is read as tokens; inside
// skipped text the directive has no effect.
INSTANTIATE_TEST_SUITE_P(
    WarningSwitches, DirectiveTest,
    testing::Values(
        DirectiveCase{"WarningOffAndOnAgain",
                      Main("#warning WarnDirective 0\n#warn x\n#warning warndirective 1\n#warn y"),
                      {},
                      "Warning 1109  (4,1)      Warn directive: y\n",
                      1},
        DirectiveCase{"MessageDirectiveOffSilencesUnknownDirectives",
                      Main("#warning MessageDirective 0\n#message m\n#elif"),
                      {"elif"},
                      "",
                      0},
        DirectiveCase{"OtherWarningsStayOn",
                      Main("#warning NotUsed 0\n#warn x"),
                      {},
                      "Warning 1109  (2,1)      Warn directive: x\n",
                      1},
        DirectiveCase{"UnknownWarningName",
                      Main("#warning Bogus 0\na"),
                      {"Bogus", "0", "a"},
                      "Error   2229  (1,10)     Unknown warning parameter 'Bogus'\n",
                      2},
        DirectiveCase{"WarningInSkippedTextIsIgnored",
                      Main("#if 0\n#warning WarnDirective 0\n#endif\n#warn x"),
                      {},
                      "Warning 1109  (4,1)      Warn directive: x\n",
                      1}),
    CaseName);

// Eight includes nest beside the main source; a ninth finds no free slot.
std::vector<SourceFile> IncludeChain(int depth) {
  // main.s includes i1.s and then holds m. Each iK.s short of depth includes the next file and
  // then holds tK, and the last file holds deepest. With depth 3 the tokens come out as deepest,
  // t2, t1, m.
  std::vector<SourceFile> files = {{"main.s", "#include \"i1.s\" m"}};
  for (int i = 1; i <= depth; ++i) {
    std::string next = "i" + std::to_string(i + 1) + ".s";
    files.push_back({"i" + std::to_string(i) + ".s",
                     i < depth ? "#include \"" + next + "\" t" + std::to_string(i) : "deepest"});
  }
  return files;
}

TEST(PreprocessorIncludeTest, EightNestedIncludesFit) {
  Harness harness;
  RunResult result = harness.Run(IncludeChain(8));
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.tokens,
            (std::vector<std::string>{"deepest", "t7", "t6", "t5", "t4", "t3", "t2", "t1", "m"}));
  EXPECT_TRUE(harness.AllSlotsClosed());
}

// At depth 9, i8.s tries to open i9.s; the error names i8.s and sits at (1,10), where the file
// name starts on its #include line.
TEST(PreprocessorIncludeTest, NinthNestedIncludeIsFatal) {
  Harness harness;
  RunResult result = harness.Run(IncludeChain(9));
  EXPECT_EQ(result.output, "File: i8.s\nError   2317  (1,10)     Too many files open\n");
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_TRUE(harness.AllSlotsClosed());
}

// Calls DoDirective by hand with the lexer on each '#' in turn; each call leaves the lexer on the
// next line's first token.
TEST(PreprocessorTest, DepthCountsOpenConditionalsAcrossDirectives) {
  Harness harness;
  harness.fixture.platform.AddFile("main.s", "#if 1\n#ifdef True\n#ifndef True\n#else\nx");
  Compilation& c = harness.compilation();
  c.reader.OpenSource(0, 0, 0, "main.s");
  Lexer& lexer = c.lexer;
  lexer.NextToken();
  c.preprocessor.DoDirective();
  EXPECT_EQ(c.preprocessor.if_depth(), 1);
  c.preprocessor.DoDirective();
  EXPECT_EQ(c.preprocessor.if_depth(), 2);
  // A false condition that ends in #else leaves its level open.
  c.preprocessor.DoDirective();
  EXPECT_EQ(c.preprocessor.if_depth(), 3);
  EXPECT_EQ(lexer.token().text, "x");
}

// After a skipped #if the lexer must be back to strict names and reported lex errors, with defined
// read as a plain identifier absent from the keyword table.
TEST(PreprocessorTest, IfRestoresStrictNamesAndRemovesDefined) {
  Harness harness;
  harness.fixture.platform.AddFile("main.s", "#if 0\n#endif\ndefined");
  Compilation& c = harness.compilation();
  c.reader.OpenSource(0, 0, 0, "main.s");
  c.lexer.NextToken();
  c.preprocessor.DoDirective();
  EXPECT_TRUE(c.lexer.strict_names());
  EXPECT_FALSE(c.lexer.lex_errors_suppressed());
  EXPECT_EQ(c.lexer.id(), kTokIdentifier);
  EXPECT_EQ(c.keywords.Find("defined"), 0);
}

// The value is stored under the name as written, Limit, and the case-blind map finds it as limit.
TEST(PreprocessorTest, DefineHandsTheNameToTheDeclarations) {
  Harness harness;
  RunResult result = harness.Run(Main("#define Limit 40\nafter"));
  EXPECT_EQ(result.tokens, std::vector<std::string>{"after"});
  EXPECT_EQ(harness.symbols.at("limit"), 40);
}

// The switches expect DeclaredButNeverUsed to be entry 1 and notused entry 2. Value 0 turns an
// entry off and value 2 leaves it on, while entry 15 is never named and stays on.
TEST(PreprocessorTest, WarningDirectiveSwitchesTheNamedEntry) {
  Harness harness;
  Diagnostics& diagnostics = harness.compilation().diagnostics;
  harness.Run(Main("#warning DeclaredButNeverUsed 0\n#warning notused 2"));
  EXPECT_TRUE(diagnostics.IsWarningOff(1));
  EXPECT_FALSE(diagnostics.IsWarningOff(2));
  EXPECT_FALSE(diagnostics.IsWarningOff(15));
}

// The table's order fixes each directive's number, from 1 for include to 13 for message, and
// FindDirective must map every listed name back to its own entry.
TEST(DirectiveNamesTest, ThirteenNamesNumberedByPosition) {
  ASSERT_EQ(kDirectiveNames.size(), 13u);
  for (size_t i = 0; i < kDirectiveNames.size(); ++i) {
    EXPECT_EQ(static_cast<size_t>(kDirectiveNames[i].directive), i + 1) << kDirectiveNames[i].name;
    EXPECT_EQ(FindDirective(kDirectiveNames[i].name), kDirectiveNames[i].directive);
  }
  EXPECT_EQ(kDirectiveNames.front().name, "include");
  EXPECT_EQ(kDirectiveNames.back().name, "message");
}

// Only whole names match, without regard to case; a longer word, a name not in the table, or the
// empty string yields kNone.
TEST(DirectiveNamesTest, LookupIgnoresCaseAndTakesWholeNamesOnly) {
  EXPECT_EQ(FindDirective("IfNDef"), Directive::kIfndef);
  EXPECT_EQ(FindDirective("WARN"), Directive::kWarn);
  EXPECT_EQ(FindDirective("warnings"), Directive::kNone);
  EXPECT_EQ(FindDirective("elif"), Directive::kNone);
  EXPECT_EQ(FindDirective(""), Directive::kNone);
}

}  // namespace
}  // namespace zu32
