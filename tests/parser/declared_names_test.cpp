// Every position that declares a name refuses a keyword there, and the
// #ifdef family looks the name up as written.
#include <gtest/gtest.h>

#include <string>

#include "parser/parser_test_support.h"

namespace zu32 {
namespace {

// Compiles a whole source file through the procedures compiler and collects what it reports. The
// parameterised suites below and one plain test share it.
class WholeSourceTest : public testing::Test {
 protected:
  // Internal mode sets both the compilation flag and the .si file name, so LaterInternalInteger
  // compiles its text as an internal file. The file is registered with the fixture's platform
  // before the reader opens it. The result is whatever snippets.Run returns: 2 in every keyword
  // case below, and no value in the silent #ifdef cases.
  std::optional<int> Compile(const std::string& source, bool internal = false) {
    const std::string name = internal ? "program.si" : "program.s";
    compilation.internal_mode = internal;
    snippets.fixture.platform.AddFile(name, source);
    compilation.reader.OpenSource(0, 0, 0, name);
    return snippets.Run([&] { compilation.procedures.CompileSourceFile(); });
  }
  // The numbered reports, without the progress dots of procedures.
  std::string Reports() const {
    std::string text;
    for (const std::string& line : snippets.Diagnostics()) {
      // A line that is a single "." is dropped, and every other line gets its own newline. So one
      // report compares equal to the expected report text plus "\n".
      if (line != ".") text += line + "\n";
    }
    return text;
  }

  testing_support::SnippetCompiler snippets;
  // Bound to the compilation owned by snippets. snippets is declared first, so it is constructed
  // before this reference is initialised.
  Compilation& compilation = snippets.compilation;
};

// One declaring position with a keyword in it. The test body reads source, report and internal,
// but not name.
struct KeywordNameCase {
  std::string name;
  // Report columns count from 1 at the keyword's first character. In "integer x, wHILE = 3", the
  // eight characters of "integer " and the three of "x, " put wHILE at column 12.
  const char* source;
  const char* report;  // the one line expected, as printed
  // Set only by LaterInternalInteger.
  bool internal = false;
};

// gtest prints a parameter through PrintTo, so a failing case shows its source text.
void PrintTo(const KeywordNameCase& c, std::ostream* os) { *os << c.source; }

class KeywordNameTest : public WholeSourceTest,
                        public testing::WithParamInterface<KeywordNameCase> {};

TEST_P(KeywordNameTest, IsAReservedKeywordAtItsPosition) {
  const KeywordNameCase& c = GetParam();
  // The mixed spellings wHILE, eNd, endIF and BREAK are refused like the others, so the keyword is
  // recognised whatever its case. The result 2 goes with the fatal report.
  EXPECT_EQ(Compile(c.source, c.internal), 2);
  // Exactly one report line is allowed, so any second report fails the case.
  EXPECT_EQ(Reports(), std::string(c.report) + "\n");
}

// The keyword's text is shown as written; the report is fatal, so nothing
// else follows it.
INSTANTIATE_TEST_SUITE_P(
    Positions, KeywordNameTest,
    testing::Values(KeywordNameCase{"FirstGlobalInteger", "integer Repeat",
                                    "Error   2342  (1,9)      Reserved keyword 'Repeat'"},
                    KeywordNameCase{"LaterGlobalInteger", "integer x, wHILE = 3",
                                    "Error   2342  (1,12)     Reserved keyword 'wHILE'"},
                    KeywordNameCase{"OperatorWordAsInteger", "integer x, y, And",
                                    "Error   2342  (1,15)     Reserved keyword 'And'"},
                    KeywordNameCase{"LaterInternalInteger", "integer a[2], MOD",
                                    "Error   2342  (1,15)     Reserved keyword 'MOD'", true},
                    KeywordNameCase{"FirstLocalInteger", "proc Main()\n  integer Case\nend",
                                    "Error   2342  (2,11)     Reserved keyword 'Case'"},
                    KeywordNameCase{"LaterLocalInteger", "proc Main()\n  integer i, j, endIF\nend",
                                    "Error   2342  (2,17)     Reserved keyword 'endIF'"},
                    KeywordNameCase{"FirstGlobalString", "string Until[4]",
                                    "Error   2342  (1,8)      Reserved keyword 'Until'"},
                    KeywordNameCase{"LaterGlobalString", "string s[2], Str[4]",
                                    "Error   2342  (1,14)     Reserved keyword 'Str'"},
                    KeywordNameCase{"LaterLocalString", "proc Main()\n  string s[2], LOOP[4]\nend",
                                    "Error   2342  (2,16)     Reserved keyword 'LOOP'"},
                    KeywordNameCase{"FirstConstant", "constant Halt = 1",
                                    "Error   2342  (1,10)     Reserved keyword 'Halt'"},
                    KeywordNameCase{"LaterConstant", "constant a, b, For",
                                    "Error   2342  (1,16)     Reserved keyword 'For'"},
                    KeywordNameCase{"LaterLocalConstant",
                                    "proc Main()\n  constant k = 2, Not = 3\nend",
                                    "Error   2342  (2,19)     Reserved keyword 'Not'"},
                    KeywordNameCase{"GlobalRegister", "register Menu",
                                    "Error   2342  (1,10)     Reserved keyword 'Menu'"},
                    KeywordNameCase{"LocalRegister", "proc Main()\n  register BREAK\nend",
                                    "Error   2342  (2,12)     Reserved keyword 'BREAK'"},
                    KeywordNameCase{"FirstParameter", "proc p(integer Do) end",
                                    "Error   2342  (1,16)     Reserved keyword 'Do'"},
                    KeywordNameCase{"LaterParameter", "proc p(integer a, string eNd) end",
                                    "Error   2342  (1,26)     Reserved keyword 'eNd'"},
                    KeywordNameCase{"LabelOfAGoto", "proc Main()\n  goto Continue\nend",
                                    "Error   2342  (2,8)      Reserved keyword 'Continue'"},
                    KeywordNameCase{"DefineName", "#define Return 1",
                                    "Error   2342  (1,9)      Reserved keyword 'Return'"},
                    KeywordNameCase{"ProcedureName", "proc Otherwise() end",
                                    "Error   2342  (1,6)      Reserved keyword 'Otherwise'"}),
    ByName());

// Tokens that are neither names nor keywords keep their own reports.
struct OtherTokenCase {
  std::string name;
  const char* source;
  // Compared after Reports appends its newline.
  const char* report;
};

// Shows the source text of a failing case, as for KeywordNameCase.
void PrintTo(const OtherTokenCase& c, std::ostream* os) { *os << c.source; }

class OtherTokenTest : public WholeSourceTest,
                       public testing::WithParamInterface<OtherTokenCase> {};

// Only the report text is checked here; the compile result is not.
TEST_P(OtherTokenTest, KeepsItsExpectation) {
  Compile(GetParam().source);
  // "integer x, 5" expects 2336 at column 12, the first character after "integer x, ", where the
  // number starts.
  EXPECT_EQ(Reports(), std::string(GetParam().report) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Positions, OtherTokenTest,
    testing::Values(
        OtherTokenCase{"NumberAfterInteger", "integer x, 5",
                       "Error   2336  (1,12)     variable or constant identifier expected"},
        OtherTokenCase{"NumberAfterString", "string 5[2]",
                       "Error   2336  (1,8)      variable identifier expected"},
        OtherTokenCase{"NumberAfterGoto", "proc Main()\n  goto 5\nend",
                       "Error   2336  (2,8)      label identifier expected"}),
    ByName());

// --- #ifdef and #ifndef look the name up as written ---

struct SymbolConditionCase {
  std::string name;
  const char* source;
  const char* taken;  // the constant the active branch declares
};

void PrintTo(const SymbolConditionCase& c, std::ostream* os) { *os << c.source; }

class SymbolConditionTest : public WholeSourceTest,
                            public testing::WithParamInterface<SymbolConditionCase> {};

TEST_P(SymbolConditionTest, SelectsTheBranchSilently) {
  // Flag is defined before compiling, so the FLAG and flag cases still find it although they spell
  // it in another case.
  compilation.symbols.DefineConstantSymbol("Flag", 1);
  // Run gives no value and nothing is reported. Choosing a branch stays silent, even for the
  // unknown _X_.
  EXPECT_EQ(Compile(GetParam().source), std::nullopt);
  EXPECT_EQ(Reports(), "");
  Symbols& symbols = compilation.symbols;
  // The active branch declared its constant in the global scope.
  EXPECT_NE(symbols.global_scope().Find(GetParam().taken), nullptr);
  // Every case below lists "yes", so the other name checked is always "no". Finding it would mean
  // both branches were compiled.
  const char* other = std::string(GetParam().taken) == "yes" ? "no" : "yes";
  EXPECT_EQ(symbols.global_scope().Find(other), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SymbolConditionTest,
    testing::Values(
        SymbolConditionCase{"IfdefOfUiMacro",
                            "#ifdef _UI_MACRO_\nconstant yes\n#else\nconstant no\n#endif", "yes"},
        SymbolConditionCase{"IfndefOfUiMacro",
                            "#ifndef _ui_macro_\nconstant no\n#else\nconstant yes\n#endif", "yes"},
        SymbolConditionCase{"IfdefOfCommandLineSymbol",
                            "#ifdef FLAG\nconstant yes\n#else\nconstant no\n#endif", "yes"},
        SymbolConditionCase{"IfndefOfCommandLineSymbol",
                            "#ifndef flag\nconstant no\n#else\nconstant yes\n#endif", "yes"},
        SymbolConditionCase{"IfdefOfUnknownUnderscoreWord",
                            "#ifdef _X_\nconstant no\n#else\nconstant yes\n#endif", "yes"},
        SymbolConditionCase{"IfndefOfUnknownUnderscoreWord",
                            "#ifndef _X_\nconstant yes\n#else\nconstant no\n#endif", "yes"}),
    ByName());

// Only the name of the #ifdef is read quietly: the word after it is
// ordinary source again.
TEST_F(WholeSourceTest, UnknownUnderscoreWordAfterIfdefNameIsReported) {
  // KeepGoingAfterFatal is set, and the check searches AllDiagnostics rather than Reports. So the
  // line is found wherever it falls among the messages.
  snippets.KeepGoingAfterFatal();
  // _UI_MACRO_ after #ifdef is read without a report, while _Bogus_ on the next line is read as
  // ordinary source.
  Compile("#ifdef _UI_MACRO_\nconstant c = _Bogus_\n#endif");
  EXPECT_NE(snippets.AllDiagnostics().find("Unknown keyword '_Bogus_'"), std::string::npos)
      << snippets.AllDiagnostics();
}

}  // namespace
}  // namespace zu32
