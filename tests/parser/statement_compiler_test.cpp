// Whole procedures through the compile loop: the bytes each statement
// leaves after jumps are resolved and shortened and an empty FRAME is gone.
#include <gtest/gtest.h>

#include "codegen/instruction_set.h"
#include "parser/parser_test_support.h"

namespace zu32 {
namespace {

// One whole source and the exact hex text that snippets.Hex() must show for the code buffer after
// compiling it.
struct ShapeCase {
  std::string name;
  const char* source;
  const char* hex;
};

// Makes gtest print the source, instead of the raw struct, when a case fails.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.source; }

// Compiles whole files through CompileSourceFile, rather than single expressions, and searches the
// fixture's printed output for reports.
class ProgramTest : public testing::Test {
 protected:
  // Compiles `source` as a whole file; the exit code when a fatal report
  // ended it.
  std::optional<int> Compile(const std::string& source) {
    // The loop reads the first token itself.
    snippets.fixture.platform.AddFile("program.s", source);
    // The file must be added to the platform before OpenSource names it.
    compilation.reader.OpenSource(0, 0, 0, "program.s");
    // Yields nullopt when the compile ran to its end; otherwise it yields the exit code of the
    // fatal report, 2 in the diagnostic cases below.
    return snippets.Run([&] { compilation.procedures.CompileSourceFile(); });
  }
  // Disassembles the code buffer; it is used only as the failure text next to the hex comparisons.
  std::string Listing() const { return DisassembleListing(compilation.code_buffer.bytes()); }
  // A plain substring search over all output, so the expected text may include the position
  // prefix, for example "(1,10)     ".
  bool Reported(std::string_view text) const {
    return snippets.fixture.Output().find(text) != std::string::npos;
  }

  testing_support::SnippetCompiler snippets;
  // This must be declared after `snippets`, because members are built in declaration order and the
  // reference binds to snippets' own compilation.
  Compilation& compilation = snippets.compilation;
};

class StatementShapeTest : public ProgramTest, public testing::WithParamInterface<ShapeCase> {};

TEST_P(StatementShapeTest, CompilesToTheseBytes) {
  // No fatal report may have ended the compile.
  EXPECT_EQ(Compile(GetParam().source), std::nullopt) << snippets.AllDiagnostics();
  EXPECT_EQ(snippets.Hex(), GetParam().hex) << Listing();
  // Warnings are allowed, but any error fails the case even if the bytes match.
  EXPECT_EQ(compilation.diagnostics.error_count(), 0) << snippets.AllDiagnostics();
}

// x is the only parameter (offset 12): PARAMS 4 stays, the empty FRAME
// goes. Jumps are shown short, their displacement counted from the
// operand byte.
INSTANTIATE_TEST_SUITE_P(
    Shapes, StatementShapeTest,
    testing::Values(
        ShapeCase{"EmptyProcedureIsOneReturn", "proc p() end", "97"},
        ShapeCase{"ReturnOfASum", "integer proc add(integer a, integer b) return(a + b) end",
                  "95 08 00 ab 10 9d ab 0c e0 97"},
        // x == 0 is the load and NOT; the JF absorbs the NOT.
        ShapeCase{"IfAbsorbsTheNot", "proc p(integer x) if x == 0 x = 1 endif end",
                  "95 04 00 ab 0c d2 04 a5 b4 0c 97"},
        ShapeCase{"IfElseifElse",
                  "proc p(integer x) if x == 1 x = 2 elseif x == 2 x = 3 else x = 4 endif end",
                  "95 04 00 ab 0c 9d a5 f1 d3 07 a6 02 b4 0c d1 13 ab 0c 9d a6 02 f1 d3 07 a6 "
                  "03 b4 0c d1 05 a6 04 b4 0c 97"},
        ShapeCase{"WhileTestsAtTheTop", "proc p(integer x) while x > 0 x = x - 1 endwhile end",
                  "95 04 00 ab 0c 9d a4 ea d3 08 ab 0c d7 b4 0c d1 f3 97"},
        ShapeCase{"RepeatTestsAtUntil", "proc p(integer x) repeat x = x - 1 until x == 0 end",
                  "95 04 00 ab 0c d7 b4 0c ab 0c d2 f8 97"},
        // The JF out of the `if` lands on the loop's JMP and is threaded
        // straight to the top.
        ShapeCase{"LoopWithBreak",
                  "proc p(integer x) loop x = x + 1 if x > 9 break endif endloop end",
                  "95 04 00 ab 0c d6 b4 0c ab 0c 9d a6 09 ea d3 f4 d1 03 d1 f0 97"},
        // i at -4, the limit held at -8: FRAME 8.
        ShapeCase{"ForUpward", "proc p() integer i for i = 1 to 10 endfor end",
                  "96 08 00 a5 b4 fc a6 0a b4 f8 ab fc 9d ab f8 cd e9 d2 08 ab fc d6 b4 fc d1 "
                  "f3 97"},
        // The step held at -12; downward: no SWAP, SUB.
        ShapeCase{"ForDownwardWithStep", "proc p() integer i for i = 10 downto 1 by 2 endfor end",
                  "96 0c 00 a6 0a b4 fc a5 b4 f8 a6 02 b4 f4 ab fc 9d ab f8 e9 d2 0b ab fc 9d ab "
                  "f4 e1 b4 fc d1 f1 97"},
        // A constant count above 0 needs no test before the body.
        ShapeCase{"DoConstantTimes", "proc p(integer x) do 3 times x = x + 1 enddo end",
                  "95 04 00 96 04 00 a6 03 b4 fc ab 0c d6 b4 0c ab fc d7 b4 fc d2 f5 97"},
        ShapeCase{"DoRunTimeTimes", "proc p(integer x) do x times halt enddo end",
                  "95 04 00 96 04 00 ab 0c b4 fc 9d a4 cd e9 d3 09 98 ab fc d7 b4 fc d2 f9 97"},
        ShapeCase{"CaseWithListRangeAndOtherwise",
                  "proc p(integer x) case x when 1, 3..5 x = 10 when 7 x = 20 otherwise x = 30 "
                  "endcase end",
                  "95 04 00 ab 0c 9d cb a5 f1 d2 0e cb a6 03 e9 d2 0f cb a6 05 cd e9 d2 08 9c a6 "
                  "0a b4 0c d1 13 cb a6 07 f1 d3 08 9c a6 14 b4 0c d1 06 9c a6 1e b4 0c 97"},
        // The selector is pushed as the expression leaves it: an `and`
        // gets no TOBOOL.
        ShapeCase{"CaseSelectorIsPushedUnreduced",
                  "proc p(integer a, integer b) case a and b when 1 halt endcase end",
                  "95 08 00 ab 10 d3 03 ab 0c 9d cb a5 f1 d3 05 9c 98 d1 02 9c 97"},
        ShapeCase{"GotoForward", "proc p(integer x) goto done x = 1 done: end",
                  "95 04 00 d1 04 a5 b4 0c 97"},
        // Jumps to the end land on the RETURN of `return`, which is not doubled.
        ShapeCase{"ReturnLastNeedsNoSecondReturn",
                  "integer proc f(integer x) if x == 0 return(1) endif return(2) end",
                  "95 04 00 ab 0c d2 03 a5 97 a6 02 97"},
        ShapeCase{"ParameterOffsetsLastNearestTheBase",
                  "integer proc f(integer a, string s, var integer v) return(a + v) end",
                  "95 0c 00 ab 14 9d ab 0c b2 e0 97"},
        ShapeCase{"VarStringTakesTwoSlots", "proc g(var string t) end", "95 08 00 97"},
        ShapeCase{"StringResultGetsAnEmptyString", "string proc s() end", "ba 00 00 97"},
        ShapeCase{"HaltAndBareIif", "proc p(integer x) iif(x, 1, 2) halt end",
                  "95 04 00 ab 0c d3 04 a5 d1 03 a6 02 98 97"},
        // The ten members of a global register are its 40 zero bytes; `ax`
        // is the second: LDLIT 5, STGLOBAL8 4.
        ShapeCase{"RegisterMemberAssignment", "register r proc p() r.ax = 5 end",
                  "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                  "00 00 00 00 00 00 00 00 00 00 00 00 00 00 a6 05 b6 04 97"}),
    ByName());

// f has three 4-byte parameter slots, giving size 12. The first number of each descriptor is the
// type code in decimal: 18 is 0x12 integer, 1064 is 0x428 string parameter and 3090 is 0xC12 var
// integer, matching the codes the fixture uses.
TEST_F(ProgramTest, ParametersGetTheirDescriptors) {
  Compile("integer proc f(integer a, string s, var integer v) return(a) end");
  Symbol* f = compilation.symbols.global_scope().Find("f");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->size, 12);
  std::vector<ParameterDescriptor> expected = {{18, 7}, {1064, 15}, {3090, 14}};
  EXPECT_EQ(f->parameters, expected);
  // All three bits of the mask 0x118 must be set on f.
  EXPECT_EQ(f->flags & 0x118, 0x118u);
}

// Each find looks for its bytes anywhere in the code, so only their presence is checked, not their
// distance apart.
TEST_F(ProgramTest, VarStringAddressLiesAboveItsCapacity) {
  Compile("proc g(var string t) t = \"ab\" end");
  // The address slot at 16 is pushed, then the capacity slot at 12 loaded.
  EXPECT_NE(snippets.Hex().find("ab 10 9d"), std::string::npos) << Listing();
  EXPECT_NE(snippets.Hex().find("ab 0c bd"), std::string::npos) << Listing();
}

// The modifiers keep the type codes 18 and 1064 but change the second numbers from the 7 and 15
// that plain parameters get in ParametersGetTheirDescriptors to 3 and 11; `strptrref` changes it
// even though it is reported as incompatible.
TEST_F(ProgramTest, ModifierReplacesThePassingMode) {
  Compile("dll \"k.dll\" proc a(integer n : word, string s : strptrref) end");
  Symbol* a = compilation.symbols.global_scope().Find("a");
  ASSERT_NE(a, nullptr);
  std::vector<ParameterDescriptor> expected = {{18, 3}, {1064, 11}};
  EXPECT_EQ(a->parameters, expected);
  EXPECT_TRUE(Reported("Incompatible modifier 'strptrref'")) << snippets.AllDiagnostics();
}

// A loop whose only exit is a `return` must not get the "Possibly infinite loop" warning that an
// empty loop gets in LoopWithoutExit.
TEST_F(ProgramTest, ReturnInsideALoopIsAnExit) {
  Compile("proc p(integer x) loop if x return() endif endloop end");
  EXPECT_FALSE(Reported("Possibly infinite loop")) << snippets.AllDiagnostics();
  EXPECT_EQ(compilation.diagnostics.error_count(), 0) << snippets.AllDiagnostics();
}

TEST_F(ProgramTest, ContinueInForGoesToTheStep) {
  Compile("proc p() integer i for i = 1 to 3 continue endfor end");
  // The JMP of `continue` lands on the step right after it: its short
  // displacement skips nothing but its own operand.
  EXPECT_NE(snippets.Hex().find("d1 01 ab fc d6"), std::string::npos) << Listing();
}

// In repeat, `continue` jumps straight to the `until` test, which starts by loading x from offset
// 12.
TEST_F(ProgramTest, ContinueInRepeatGoesToTheTest) {
  Compile("proc p(integer x) repeat continue until x end");
  EXPECT_NE(snippets.Hex().find("d1 01 ab 0c d3"), std::string::npos) << Listing();
}

// The statements after `,` still carry the value (the first `if` keeps
// its NOT); a `return` among them ends that, so the second `if` absorbs it.
TEST_F(ProgramTest, ReturnAmongReturnStatementsEndsTheValueMode) {
  // Uses the file name program.si rather than the program.s that Compile writes, so it opens and
  // runs the compile loop directly.
  snippets.fixture.platform.AddFile(
      "program.si",
      "integer proc f(integer x) return(x, if x == 0 halt endif return(x) if x == 0 halt endif) "
      "end");
  compilation.reader.OpenSource(0, 0, 0, "program.si");
  EXPECT_EQ(snippets.Run([&] { compilation.procedures.CompileSourceFile(); }), std::nullopt)
      << snippets.AllDiagnostics();
  // The whole buffer must match exactly: the first `if` keeps its own step before the jump, and
  // the second one, after the inner `return`, has it absorbed as in IfAbsorbsTheNot.
  EXPECT_EQ(snippets.Hex(), "95 04 00 ab 0c 9d ab 0c db d3 02 98 ab 0c 97 ab 0c d2 02 98 9c 97")
      << Listing();
}

// Each `$` line drops one character after the `$`: "$ first" loses its space, but "$third" loses
// its `t` and gives "hird". The first line becomes the header text and the later ones are
// collected in order.
TEST_F(ProgramTest, DollarLinesMakeTheHeaderTexts) {
  Compile("$ first\n$ second\n$third\n");
  EXPECT_EQ(compilation.procedures.header_text(), "first");
  std::vector<std::string> later = {"second", "hird"};
  EXPECT_EQ(compilation.procedures.later_header_lines(), later);
  // A source with only `$` lines never opens the code body.
  EXPECT_FALSE(compilation.procedures.code_body_opened());
}

// The first header line is cut to 256 characters and later ones to 255; each cut gives a "String
// truncated" warning at column 1 of its own line.
TEST_F(ProgramTest, OverlongDollarLinesAreCut) {
  std::string first(300, 'a');
  std::string second(260, 'b');
  Compile("$ " + first + "\n$ " + second + "\n");
  EXPECT_EQ(compilation.procedures.header_text(), first.substr(0, 256));
  EXPECT_EQ(compilation.procedures.later_header_lines().at(0), second.substr(0, 255));
  EXPECT_TRUE(Reported("(1,1)      String truncated")) << snippets.AllDiagnostics();
  EXPECT_TRUE(Reported("(2,1)      String truncated")) << snippets.AllDiagnostics();
}

// Forward declarations emit no bytes, but they still enter their names with the right kind, menu
// and key definition included.
TEST_F(ProgramTest, ForwardDeclarationLeavesNoCode) {
  Compile("forward proc f(integer a) forward menu m() forward keydef k");
  EXPECT_EQ(snippets.Hex(), "");
  EXPECT_EQ(compilation.symbols.global_scope().Find("m")->kind, SymbolKind::kMenu);
  EXPECT_EQ(compilation.symbols.global_scope().Find("k")->kind, SymbolKind::kKeyDef);
}

TEST_F(ProgramTest, ProcedureDeclaredAgainInABlockIsARedeclaration) {
  Compile("forward proc Far()\ndll \"x.dll\" proc Far() end");
  EXPECT_TRUE(Reported("(2,18)     Error in redeclaration of 'Far'")) << snippets.AllDiagnostics();
}

// The code starts with the byte 0x80 and Far's offset is 5. With the mask 0x19a, the flags must
// equal 0x9a, so the 0x100 bit must be clear and the other mask bits set.
TEST_F(ProgramTest, DllLibraryWithoutBracketsStartsWith80) {
  Compile("dll \"x.dll\" proc pascal Far(integer n) end");
  EXPECT_EQ(snippets.Hex(), "80 0a 00 00 00 00 10 00 00 00 78 2e 64 6c 6c 00 46 61 72 00");
  const Symbol* far = compilation.symbols.global_scope().Find("Far");
  EXPECT_EQ(far->offset, 5);
  EXPECT_EQ(far->flags & 0x19a, 0x9au);
}

// With a number where the loop variable belongs, the compile must still reach its end after a
// report containing "Variable".
TEST_F(ProgramTest, ForWithoutAVariableStillEnds) {
  snippets.KeepGoingAfterFatal();
  Compile("proc p() for 5 = 1 to 3 endfor end");
  EXPECT_TRUE(Reported("Variable")) << snippets.AllDiagnostics();
}

// Each source gets a fresh SnippetCompiler, so no symbols, reports or code from one source reach
// the next.
TEST_F(ProgramTest, MalformedProgramsEndAtTheLowerReportLevel) {
  for (const char* source : {"proc p() 5 6 7 end", "proc p( end", "proc p() if endif", ")",
                             "proc p() case 1 when endcase end", "dll proc", "binary 1 2",
                             "proc p() while", "public", "forward 3", "integer proc"}) {
    testing_support::SnippetCompiler fresh;
    // With fatal reports allowed to go on, every source must finish with at least one error
    // counted.
    fresh.KeepGoingAfterFatal();
    fresh.fixture.platform.AddFile("program.s", source);
    fresh.compilation.reader.OpenSource(0, 0, 0, "program.s");
    fresh.Run([&] { fresh.compilation.procedures.CompileSourceFile(); });
    EXPECT_GT(fresh.compilation.diagnostics.error_count(), 0) << source;
  }
}

// One source, the text its report must contain, and how the compile must end: nullopt if it ran to
// its end, otherwise the fatal exit code.
struct DiagnosticCase {
  std::string name;
  const char* source;
  const char* message;  // the whole line after the position
  std::optional<int> exit;
};

void PrintTo(const DiagnosticCase& c, std::ostream* os) { *os << c.source; }

class StatementDiagnosticTest : public ProgramTest,
                                public testing::WithParamInterface<DiagnosticCase> {};

// Both checks must hold: the way the compile ended and the presence of the message.
TEST_P(StatementDiagnosticTest, ReportsAtTheSpot) {
  EXPECT_EQ(Compile(GetParam().source), GetParam().exit);
  EXPECT_TRUE(Reported(GetParam().message)) << snippets.AllDiagnostics();
}

// Positioned messages pad "(line,col)" with spaces to 11 characters: "(1,10)" gets five spaces and
// "(1,1)" gets six. Cases with exit 2 stop at their report, while the nullopt cases report and
// still finish.
INSTANTIATE_TEST_SUITE_P(
    Messages, StatementDiagnosticTest,
    testing::Values(
        DiagnosticCase{"LoopWithoutExit", "proc p() loop endloop end",
                       "(1,10)     Possibly infinite loop", std::nullopt},
        DiagnosticCase{"ForDownwardWithNegativeStep",
                       "proc p() integer i for i = 10 downto 1 by -1 endfor end",
                       "(1,40)     Possibly infinite loop - 'by' == 0 or 'downto' with 'by' < 0",
                       std::nullopt},
        DiagnosticCase{"ForWithZeroStep", "proc p() integer i for i = 1 to 3 by 0 endfor end",
                       "Possibly infinite loop - 'by' == 0", std::nullopt},
        DiagnosticCase{"ForWithoutTo", "proc p() integer i for i = 1 upto 3 endfor end",
                       "(1,30)     'to' or 'downto' expected", 2},
        DiagnosticCase{"DoWithoutTimes", "proc p() do 3 halt enddo end", "'times' expected", 2},
        DiagnosticCase{"BreakOutsideLoops", "proc p() break end",
                       "(1,10)     'Break' statement only allowed in loops", std::nullopt},
        DiagnosticCase{"ContinueOutsideLoops", "proc p() continue end",
                       "'Break' statement only allowed in loops", std::nullopt},
        DiagnosticCase{"DuplicateLabel", "proc p() here: here: end",
                       "(1,16)     duplicate label 'here'", std::nullopt},
        DiagnosticCase{"LabelNeverTargeted", "proc p() here: end",
                       "(1,10)     'here' declared but never used", std::nullopt},
        DiagnosticCase{"GotoNowhere", "proc p() goto nowhere end",
                       "'nowhere' declared but not defined", std::nullopt},
        DiagnosticCase{"GotoWithoutName", "proc p() goto 5 end", "label identifier expected", 2},
        DiagnosticCase{"UndefinedName", "proc p() nothing end",
                       "(1,10)     Undefined symbol 'nothing' encountered", 2},
        DiagnosticCase{"KeyDefinitionStartsNoStatement", "forward keydef k proc p() k end",
                       "(1,27)     Invalid use of identifier 'k'", 2},
        DiagnosticCase{"NumberStartsNoStatement", "proc p() 5 end", "(1,10)     syntax error", 2},
        DiagnosticCase{"DeclarationAfterAStatement", "proc p() halt integer i end",
                       "(1,15)     syntax error", 2},
        DiagnosticCase{"MissingEndifAtEndOfFile", "proc p(integer x) if x halt",
                       "Unexpected end-of-file", 2},
        DiagnosticCase{"MissingEndwhile", "proc p(integer x) while x halt end",
                       "'end' keyword expected", 2},
        DiagnosticCase{"ConditionFromAnAssignment", "proc p(integer x) if x = 5 endif end",
                       "Comparison required in expression", std::nullopt},
        DiagnosticCase{"ReturnValueMissingOnAPath",
                       "integer proc f(integer x) if x return(1) endif end",
                       "(1,48)     Return value expected", std::nullopt},
        DiagnosticCase{"WrongNameAfterEnd", "proc p() end q", "identifier 'p' expected", 2},
        DiagnosticCase{"ReturnWithoutValue", "integer proc f() return() end",
                       "numeric expression expected", 2},
        DiagnosticCase{"AssignedConstant", "constant k = 1 proc p() k = 2 end",
                       "(1,25)     Constant identifier not allowed", std::nullopt},
        DiagnosticCase{"UnknownRegisterMember", "register r proc p() r.q = 1 end",
                       "(1,23)     Variable 'r' not found", 2}),
    ByName());

}  // namespace
}  // namespace zu32
