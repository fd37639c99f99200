/*
 * Checks how compiler messages are printed and counted, and how the console shows prompts, using a
 * fresh CompilationFixture per test and comparing its whole captured output. A report line has
 * four parts: an eight-wide severity word, a four-digit number equal to severity times 1000 plus
 * the code, an eleven-wide "(line,column)" field and the text. The code decides the severity,
 * whether the run ends and whether a switched-off warning hides the report. RunUntilExit wraps
 * calls that may end the run and yields the exit code when one does.
 */
#include "driver/diagnostics.h"

#include <gtest/gtest.h>

#include "test_support/compilation_fixture.h"

namespace zu32 {
namespace {

using testing_support::CompilationFixture;

// One report and the exact line it must print; report_level is set before the report is made.
struct LayoutCase {
  int code;
  int line;
  int column;
  int report_level;
  const char* expected;
};

class DiagnosticLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(DiagnosticLayoutTest, PrintsOneFixedWidthLine) {
  const LayoutCase& c = GetParam();
  CompilationFixture f;
  f.compilation.diagnostics.set_report_level(c.report_level);
  // RunUntilExit lets a code that ends the run still leave its line to compare, and the exit code
  // is not checked here. Column comes before line among ReportAt's arguments.
  auto exit = f.RunUntilExit([&] {
    f.compilation.diagnostics.ReportAt("text", c.column, c.line, 0, c.code);
  });
  EXPECT_EQ(f.Output(), std::string(c.expected) + "\n");
  (void)exit;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, DiagnosticLayoutTest,
    testing::Values(LayoutCase{333, 12, 5, 2, "Error   2333  (12,5)     text"},
                    LayoutCase{105, 120, 33, 2, "Warning 1105  (120,33)   text"},
                    LayoutCase{7, 3, 1, 2, "Note    0007  (3,1)      text"},
                    LayoutCase{205, 0, 0, 2, "Error   2205  (0,0)      text"},
                    LayoutCase{205, -1, -1, 2, "Error   2205  (-1,-1)    text"},
                    LayoutCase{333, 1234567, 12, 2, "Error   2333  (1234567,12text"},
                    LayoutCase{250, 1, 1, 1, "Warning 1250  (1,1)      text"},
                    LayoutCase{333, 1, 1, 1, "Warning 1333  (1,1)      text"}));

// Code 3 is a note (0), 101 a warning (1) and 201 an error (2). max_severity keeps the highest so
// far, error_count counts only the error and message_count counts all three.
TEST(DiagnosticsTest, SeverityAndCountersFollowTheCode) {
  CompilationFixture f;
  Diagnostics& d = f.compilation.diagnostics;
  d.ReportAt("n", 1, 1, 0, 3);
  EXPECT_EQ(d.max_severity(), 0);
  d.ReportAt("w", 1, 1, 0, 101);
  EXPECT_EQ(d.max_severity(), 1);
  EXPECT_EQ(d.error_count(), 0);
  d.ReportAt("e", 1, 1, 0, 201);
  EXPECT_EQ(d.max_severity(), 2);
  EXPECT_EQ(d.error_count(), 1);
  EXPECT_EQ(d.message_count(), 3);
}

TEST(DiagnosticsTest, FatalCodeEndsTheRunWithExitCodeTwo) {
  CompilationFixture f;
  auto exit = f.RunUntilExit([&] { f.compilation.diagnostics.ReportAt("boom", 1, 1, 0, 300); });
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(*exit, 2);
}

// At report level 1, code 305 no longer ends the run and lifts max_severity only to 1, yet
// error_count still counts it.
TEST(DiagnosticsTest, NothingIsFatalAtReportLevelOne) {
  CompilationFixture f;
  f.compilation.diagnostics.set_report_level(1);
  auto exit = f.RunUntilExit([&] { f.compilation.diagnostics.ReportAt("x", 1, 1, 0, 305); });
  EXPECT_FALSE(exit.has_value());
  EXPECT_EQ(f.compilation.diagnostics.max_severity(), 1);
  EXPECT_EQ(f.compilation.diagnostics.error_count(), 1);
}

// Code 1, which belongs to the switched-off index, is neither printed nor counted, while code 2
// still prints as a note.
TEST(DiagnosticsTest, SwitchedOffWarningIsNeitherPrintedNorCounted) {
  CompilationFixture f;
  Diagnostics& d = f.compilation.diagnostics;
  d.SetWarningOff(Diagnostics::WarningIndexByName("declaredbutneverused"), true);
  d.ReportAt("unused", 1, 1, 0, 1);
  EXPECT_EQ(f.Output(), "");
  EXPECT_EQ(d.message_count(), 0);
  d.ReportAt("assigned", 1, 1, 0, 2);
  EXPECT_EQ(f.Output(), "Note    0002  (1,1)      assigned\n");
}

// Code 50 has no warning index, so it becomes internal error 347 at (0,0) and ends the run with 2.
TEST(DiagnosticsTest, UnlistedNoteCodeIsAnInternalError) {
  CompilationFixture f;
  auto exit = f.RunUntilExit([&] { f.compilation.diagnostics.ReportAt("x", 1, 1, 0, 50); });
  EXPECT_EQ(exit, 2);
  EXPECT_EQ(f.Output(), "Error   2347  (0,0)      Warning index out of range\n");
}

// Indices 1 to 17 sit in order at positions 0 to 16, and the table ends with an index-0 entry. The
// shorter "NotUse" finds no name and gives 0.
TEST(DiagnosticsTest, WarningNamesCoverEveryIndexOnce) {
  const auto& names = Diagnostics::WarningNames();
  EXPECT_EQ(names.back().index, 0);
  for (int i = 1; i <= 17; ++i) EXPECT_EQ(names[static_cast<size_t>(i - 1)].index, i);
  EXPECT_EQ(Diagnostics::WarningIndexOf(108), 15);
  EXPECT_EQ(Diagnostics::WarningIndexOf(8), 17);
  EXPECT_EQ(Diagnostics::WarningIndexByName("NOTUSED"), 15);
  EXPECT_EQ(Diagnostics::WarningIndexByName("NotUse"), 0);
}

// Of the 300 calls only 257 print; the closing line comes right after the last report and the
// remaining calls never run.
TEST(DiagnosticsTest, TheMessageAfterTheLimitEndsTheRun) {
  CompilationFixture f;
  auto exit = f.RunUntilExit([&] {
    for (int i = 0; i < 300; ++i) f.compilation.diagnostics.ReportAt("w", 1, 1, 0, 101);
  });
  EXPECT_EQ(exit, 2);
  std::string out = f.Output();
  size_t lines = static_cast<size_t>(std::count(out.begin(), out.end(), '\n'));
  EXPECT_EQ(lines, 258u);  // 257 reports and the closing line
  EXPECT_NE(out.find("Warning 1101  (1,1)      w\nToo many warnings/errors\n"), std::string::npos);
}

// A "File:" line comes only when a report's source differs from the previous report's. ReportAt's
// fourth argument 1 ties c to inc.s, and 0 returns d to main.s.
TEST(DiagnosticsTest, FileLineOnlyWhenTheFileChanges) {
  CompilationFixture f;
  f.platform.AddFile("main.s", "#include x\n");
  f.platform.AddFile("inc.s", "x\n");
  Compilation& c = f.compilation;
  c.reader.OpenSource(0, 0, 0, "main.s");
  c.console.ShowFileLine(0);
  c.diagnostics.ReportAt("a", 1, 1, 0, 201);
  c.diagnostics.ReportAt("b", 1, 2, 0, 201);
  c.reader.OpenSource(10, 1, 0, "inc.s");
  c.diagnostics.ReportAt("c", 1, 1, 1, 201);
  c.diagnostics.ReportAt("d", 1, 3, 0, 201);
  EXPECT_EQ(f.Output(),
            "File: main.s\n"
            "Error   2201  (1,1)      a\n"
            "Error   2201  (2,1)      b\n"
            "File: inc.s\n"
            "Error   2201  (1,1)      c\n"
            "File: main.s\n"
            "Error   2201  (3,1)      d\n");
}

// The report first ends the line holding the two pending dots; ReportPlain has no position and
// prints (0,0).
TEST(DiagnosticsTest, ProgressDotsEndTheirLineBeforeAReport) {
  CompilationFixture f;
  f.compilation.console.ProgressDot();
  f.compilation.console.ProgressDot();
  f.compilation.diagnostics.ReportPlain("x", 201);
  EXPECT_EQ(f.Output(), "..\nError   2201  (0,0)      x\n");
}

// The banner and a blank line precede only the first PutLine.
TEST(ConsoleTest, BannerComesOnceBeforeTheFirstOutputUnlessQuiet) {
  CompilationFixture f;
  f.compilation.options.quiet = false;
  f.compilation.console.PutLine("a");
  f.compilation.console.PutLine("b");
  EXPECT_EQ(f.Output(), BannerText() + "\na\nb\n");
  EXPECT_EQ(BannerText().rfind("QIL Compiler V4.50.20 - Windows 32-bit (", 0), 0u);
  EXPECT_NE(BannerText().find(") 2026 Feb 28 (12432)"), std::string::npos);
}

#if defined(__GNUC__) && !defined(__clang__)
// A compiler that reports only its major number (MinGW's "12-posix") must
// not be shown with an invented minor one.
TEST(ConsoleTest, BuildTagShowsTheCompilersOwnVersionText) {
  const std::string version = __VERSION__;
  const std::string tag = BuildTag();
  ASSERT_EQ(tag.rfind("g++ ", 0), 0u);
  const std::string shown = tag.substr(4);
  EXPECT_FALSE(shown.empty());
  // The text after "g++ " must be a nonempty leading part of __VERSION__ made only of digits and
  // dots.
  EXPECT_EQ(version.rfind(shown, 0), 0u) << tag << " for " << version;
  EXPECT_EQ(shown.find_first_not_of("0123456789."), std::string::npos) << tag;
}
#endif

struct AnswerCase {
  const char* input;
  int maximum;
  const char* first;
  const char* second;
};

class AskLineTest : public testing::TestWithParam<AnswerCase> {};

TEST_P(AskLineTest, ReadsAtMostMaximumMinusOneCharacters) {
  const AnswerCase& c = GetParam();
  CompilationFixture f(c.input);
  std::string answer;
  f.compilation.console.AskLine(c.maximum, answer, "Choice: ");
  EXPECT_EQ(answer, c.first);
  f.compilation.console.AskLine(c.maximum, answer, "Choice: ");
  EXPECT_EQ(answer, c.second);
}

// With maximum 10 each answer holds at most nine characters, and the rest of a longer line answers
// the next call ("abcdefghi", then "jk"). A trailing carriage return is dropped, empty input gives
// empty answers, and a final line without a newline still counts.
INSTANTIATE_TEST_SUITE_P(Answers, AskLineTest,
                         testing::Values(AnswerCase{"b\nc\n", 10, "b", "c"},
                                         AnswerCase{"abcdefghijk\n", 10, "abcdefghi", "jk"},
                                         AnswerCase{"x\r\ny\r\n", 10, "x", "y"},
                                         AnswerCase{"", 10, "", ""},
                                         AnswerCase{"last", 10, "last", ""}));

// An empty answer keeps the name and returns 0, while "new.exe" replaces it and returns 1. Nothing
// echoes the answer, and each prompt shows the name held before that answer was read.
TEST(ConsoleTest, AskNameKeepsTheNameOnAnEmptyAnswer) {
  CompilationFixture f("\nnew.exe\n");
  std::string name = "y32.exe";
  EXPECT_EQ(f.compilation.console.AskName(name, "Editor: "), 0);
  EXPECT_EQ(name, "y32.exe");
  EXPECT_EQ(f.compilation.console.AskName(name, "Editor: "), 1);
  EXPECT_EQ(name, "new.exe");
  EXPECT_EQ(f.Output(), "Editor: [y32.exe] Editor: [y32.exe] ");
}

}  // namespace
}  // namespace zu32
