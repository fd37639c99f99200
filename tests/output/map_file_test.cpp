/*
 * Tests the map file written when the driver runs with -m, and the pieces that build it. The first
 * tests pin down the kMapLabels table and FormatMapLine's fixed-width layout: a 9-character label,
 * a space or `*` for public, the name padded to 32 characters, then code and stack sizes
 * right-aligned in 8 columns each, ending in CRLF. Heading, SummaryLine and TotalLine rebuild the
 * expected heading, summary and total lines. The driver tests compile a source held in the test
 * platform and compare the map text, or check that no map is written.
 */
#include "output/map_file.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support/driver_run.h"

namespace zu32 {
namespace {

using testing_support::DriverRun;

std::string Spaces(size_t count) { return std::string(count, ' '); }

// The labels are indexed by MapLabel, so the enum's order must match the table's order.
TEST(MapLabelsTest, ElevenLabelsOfNineCharactersInTableOrder) {
  ASSERT_EQ(kMapLabels.size(), 11u);
  for (const MapLabelRow& row : kMapLabels) EXPECT_EQ(row.text.size(), 9u) << row.text;
  EXPECT_EQ(kMapLabels[static_cast<size_t>(MapLabel::kProc)].text, "Proc:    ");
  EXPECT_EQ(kMapLabels[static_cast<size_t>(MapLabel::kVariable)].text, "Variable:");
  EXPECT_EQ(kMapLabels[static_cast<size_t>(MapLabel::kCmdMap)].summary,
            MapSummaryRule::kInternalModeOnly);
  EXPECT_EQ(kMapLabels[static_cast<size_t>(MapLabel::kLabel)].summary, MapSummaryRule::kNever);
}

struct LineCase {
  const char* name;
  std::string item_name;
  bool is_public;
  std::string expected;
};

// Lets gtest print a failing parameter by its case name instead of its raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class MapLineTest : public testing::TestWithParam<LineCase> {};

// With code 123 and stack 45, each number fills 8 columns: "     123" and "      45".
TEST_P(MapLineTest, LaysOutLabelMarkNameAndNumbers) {
  const LineCase& c = GetParam();
  EXPECT_EQ(FormatMapLine(MapLabel::kProc, c.is_public, c.item_name, 123, 45), c.expected);
}

// Seventy characters, over the 65 a name may keep. The expected line is "..." plus the last 62
// characters, 3 + 62 = 65, so the first 8 characters are dropped.
const std::string kSeventy = "A123456789" + std::string(50, 'b') + "C123456789";

INSTANTIATE_TEST_SUITE_P(
    Cases, MapLineTest,
    testing::Values(
        LineCase{"FiveCharactersArePaddedTo32", "Hello", false,
                 "Proc:     Hello" + Spaces(27) + "     123      45\r\n"},
        LineCase{"PublicMark", "Pub", true, "Proc:    *Pub" + Spaces(29) + "     123      45\r\n"},
        LineCase{"ThirtyTwoCharactersHaveNoPadding", std::string(32, 'n'), false,
                 "Proc:     " + std::string(32, 'n') + "     123      45\r\n"},
        LineCase{"SixtyFiveCharactersStayWhole", std::string(65, 'n'), false,
                 "Proc:     " + std::string(65, 'n') + "     123      45\r\n"},
        LineCase{"SeventyCharactersKeepTheirLast62", kSeventy, false,
                 "Proc:     ..." + kSeventy.substr(8) + "     123      45\r\n"}),
    [](const testing::TestParamInfo<LineCase>& param) { return std::string(param.param.name); });

std::string Heading(const std::string& source) {
  return "Map file of: /work/" + source + "\r\n\r\n" + Spaces(47) + "Code   Stack\r\n";
}

// Puts the label and 34 spaces, then the total right-aligned in 8 columns. It assumes at most
// eight digits, since `8 - number.size()` is unsigned.
std::string SummaryLine(const std::string& label, int total) {
  std::string number = std::to_string(total);
  return label + Spaces(34) + Spaces(8 - number.size()) + number + "\r\n";
}

// "Total" plus 38 spaces is 43 characters, the same width as a label plus 34 spaces, so the total
// lines up under the summary numbers.
std::string TotalLine(int total) {
  std::string number = std::to_string(total);
  return "\r\nTotal" + Spaces(38) + Spaces(8 - number.size()) + number + "\r\n";
}

constexpr char kSummaryHead[] = "\r\n                         *** Summary ***\r\n\r\n";

// Checks the totals: 11 + 0 + 46 + 10 + 0 + 0 + 0 + 13 = 80. A .s source gets no CmdMap summary
// line, unlike the .si source of the test further down.
TEST(MapFileTest, ListsEachItemInCompileOrderWithTheSummary) {
  DriverRun run;
  // Helper: FRAME 4 (3), LDONE (1), STLOCAL8 -4 (2), RETURN (1) = 7 bytes;
  // 4 bytes of locals. Main: the FRAME goes, CALL 8 (3) and RETURN (1).
  run.platform.AddFile("m.s",
                       "integer g, h = 2\n"
                       "string s[3]\n"
                       "public proc Helper()\n"
                       "  integer x\n"
                       "  x = 1\n"
                       "end\n"
                       "proc Main()\n"
                       "  Helper()\n"
                       "end\n");
  EXPECT_EQ(run.Run({"-q", "-!", "-m", "m.s"}), 0) << run.Output();
  std::string expected = Heading("m.s") +
                         "Proc:    *Helper" + Spaces(26) + "       7       4\r\n" +
                         "Proc:     Main" + Spaces(28) + "       4       0\r\n" +
                         "KeyDef:   unnamed" + Spaces(25) + "      10       0\r\n" + kSummaryHead +
                         SummaryLine("Proc:    ", 11) + SummaryLine("Binary:  ", 0) +
                         // ++main++ and Helper: 4 + (14 + 8) + (14 + 6).
                         SummaryLine("Publics: ", 46) + SummaryLine("KeyDef:  ", 10) +
                         SummaryLine("Menu:    ", 0) + SummaryLine("Help:    ", 0) +
                         SummaryLine("Data:    ", 0) + SummaryLine("Variable:", 13) +
                         TotalLine(80);
  // The whole map is compared, so item order, the public mark and every column width are checked
  // together.
  EXPECT_EQ(run.platform.FileContents("m.map"), expected);
}

// Main is an entry point, not a new public name, but its definition says
// `public`; Later was made public by its forward declaration.
TEST(MapFileTest, PublicMarkForADefinitionSayingPublicAndForAForwardPublic) {
  DriverRun run;
  run.platform.AddFile("m.s",
                       "public proc Main()\n"
                       "end\n"
                       "forward public proc Later()\n"
                       "proc Later()\n"
                       "end\n");
  EXPECT_EQ(run.Run({"-q", "-!", "-m", "m.s"}), 0) << run.Output();
  std::string map = run.platform.FileContents("m.map");
  // The heading must be followed directly by both lines, so Main and Later are the first two items
  // and both carry `*`.
  EXPECT_NE(map.find(Heading("m.s") + "Proc:    *Main" + Spaces(28) + "       1       0\r\n" +
                     "Proc:    *Later" + Spaces(27) + "       1       0\r\n"),
            std::string::npos)
      << map;
}

// Compiled from a .si file, the CmdMap row appears between KeyDef and Menu even with a total of 0.
TEST(MapFileTest, CommandMapsAreSummedOnlyInInternalMode) {
  DriverRun run;
  run.platform.AddFile("m.si", "proc Main()\nend\n");
  EXPECT_EQ(run.Run({"-q", "-!", "-m", "m.si"}), 0) << run.Output();
  std::string map = run.platform.FileContents("m.map");
  EXPECT_NE(map.find(SummaryLine("KeyDef:  ", 10) + SummaryLine("CmdMap:  ", 0) +
                     SummaryLine("Menu:    ", 0)),
            std::string::npos)
      << map;
}

// Key tables: the unnamed block is 2 + 8 + 2 × 6 = 22 for <F1> and <F9>, and Early is 8 + 6 = 14,
// giving KeyDef 36. The Proc summary of 7 is Main's 1 plus the two 3-byte bodies, and the total is
// 7 + 26 + 36 + 22 = 91.
TEST(MapFileTest, KeyAssignmentsCountAsProceduresAndKeyTablesComeLast) {
  DriverRun run;
  // Up() is command 1 and Down() command 4. <F1> becomes that command and
  // leaves no code; the other two bodies keep 3 bytes each. The command
  // map: one body of 3 bytes and its record of 16 + 3 bytes.
  run.platform.AddFile("k.si",
                       "<F1> Up()\n"
                       "<F9> Down() Up()\n"
                       "keydef Early\n"
                       "  <F2> Up() Down()\n"
                       "end\n"
                       "cmdmap Plain\n"
                       "  [Down] Up() Down()\n"
                       "end\n"
                       "proc Main()\n"
                       "end\n");
  EXPECT_EQ(run.Run({"-q", "-!", "-m", "k.si"}), 0) << run.Output();
  // Key tables: the area's head of 2 bytes, then a block of 4 + 4 bytes
  // and 6 per key.
  std::string expected = Heading("k.si") +
                         "CmdMap:   Plain" + Spaces(27) + "      22       0\r\n" +
                         "Proc:     Main" + Spaces(28) + "       1       0\r\n" +
                         "KeyDef:   unnamed" + Spaces(25) + "      22       0\r\n" +
                         "KeyDef:   Early" + Spaces(27) + "      14       0\r\n" + kSummaryHead +
                         SummaryLine("Proc:    ", 7) + SummaryLine("Binary:  ", 0) +
                         SummaryLine("Publics: ", 26) + SummaryLine("KeyDef:  ", 36) +
                         SummaryLine("CmdMap:  ", 22) + SummaryLine("Menu:    ", 0) +
                         SummaryLine("Help:    ", 0) + SummaryLine("Data:    ", 0) +
                         SummaryLine("Variable:", 0) + TotalLine(91);
  EXPECT_EQ(run.platform.FileContents("k.map"), expected);
}

TEST(MapFileTest, BinaryBlockIsListedByItsFileNameEvenAfterItsError) {
  DriverRun run;
  run.platform.AddFile("code.bin", std::string(5, '\x90'));
  run.platform.AddFile("m.s",
                       "integer g\n"
                       "binary \"code.bin\"\n"
                       "  proc Ext() : 2\n"
                       "end\n");
  // Status 2 marks the error, yet the map is still written and lists the binary block.
  EXPECT_EQ(run.Run({"-q", "-!", "-m", "m.s"}), 2);
  // The block starts at the next multiple of 16, after 12 bytes of padding.
  std::string map = run.platform.FileContents("m.map");
  EXPECT_NE(map.find("Binary:   code.bin" + Spaces(24) + "       5       0\r\n"),
            std::string::npos)
      << map;
  // The binary's 5 bytes appear in the summary as well as in its own line.
  EXPECT_NE(map.find(SummaryLine("Binary:  ", 5)), std::string::npos) << map;
  EXPECT_FALSE(run.platform.HasFile("m.mac"));
}

TEST(MapFileTest, AFatalErrorLeavesNoMap) {
  DriverRun run;
  run.platform.AddFile("m.s", "proc Main()\n  x = 1\nend\n");
  // The assignment to the undeclared `x` ends the run with status 2, and no map is written at all.
  EXPECT_EQ(run.Run({"-q", "-!", "-m", "m.s"}), 2);
  EXPECT_FALSE(run.platform.HasFile("m.map"));
}

TEST(MapFileTest, WithoutTheSwitchNoMapIsMade) {
  DriverRun run;
  run.platform.AddFile("m.s", "proc Main()\nend\n");
  EXPECT_EQ(run.Run({"-q", "-!", "m.s"}), 0);
  EXPECT_FALSE(run.platform.HasFile("m.map"));
}

}  // namespace
}  // namespace zu32
