// The config section through the compile loop: where its values land in
// the configuration image and what it reports.
#include "config/config_section.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "test_support/snippet_compiler.h"

namespace zu32 {
namespace {

// Compiles a whole source file through the compile loop, then inspects the configuration area, the
// reports and the code buffer. The snippet compiler owns the compilation; compilation is only a
// reference into it.
class ConfigSectionTest : public testing::Test {
 protected:
  // Compiles `source` as a whole file; the exit code when a fatal report
  // ended it.
  std::optional<int> Compile(const std::string& source, const std::string& name = "config.ui") {
    // The file must be added to the platform before OpenSource reads it by name; each call adds
    // another file under the given name.
    snippets.fixture.platform.AddFile(name, source);
    compilation.reader.OpenSource(0, 0, 0, name);
    // CompileSourceFile runs inside Run, so a fatal report ends only this run and comes back as
    // its exit code.
    return snippets.Run([&] { compilation.procedures.CompileSourceFile(); });
  }
  std::optional<int> CompileSection(const std::string& body) {
    return Compile("config\n" + body + "\nendconfig\n");
  }
  bool Reported(std::string_view text) const {
    return snippets.fixture.Output().find(text) != std::string::npos;
  }
  // The report lines, without the progress dots.
  std::vector<std::string> Reports() const {
    std::vector<std::string> lines;
    for (const std::string& line : snippets.Diagnostics()) {
      // A line counts as a report when it holds any character other than a dot; lines made only of
      // progress dots are dropped.
      if (line.find_first_not_of('.') != std::string::npos) lines.push_back(line);
    }
    return lines;
  }
  // Integer and String read the slots straight from the compiled configuration area.
  uint16_t Integer(size_t slot) const { return compilation.config_area.integer_slot(slot); }
  std::string_view String(size_t slot) const { return compilation.config_area.string_slot(slot); }

  testing_support::SnippetCompiler snippets;
  // Must be declared after snippets, because it is bound to a member of snippets when the fixture
  // is built.
  Compilation& compilation = snippets.compilation;
};

// Body of a section, the integer slot it writes, and the 16-bit value expected there.
struct IntegerCase {
  const char* body;
  size_t slot;
  uint16_t value;
};

void PrintTo(const IntegerCase& c, std::ostream* os) { *os << c.body; }

class ConfigIntegerTest : public ConfigSectionTest,
                          public testing::WithParamInterface<IntegerCase> {};

TEST_P(ConfigIntegerTest, LandsInItsSlot) {
  EXPECT_EQ(CompileSection(GetParam().body), std::nullopt) << snippets.AllDiagnostics();
  EXPECT_EQ(Integer(GetParam().slot), GetParam().value);
  // Not even warnings are allowed for these values.
  EXPECT_EQ(Reports(), std::vector<std::string>{});
  EXPECT_TRUE(compilation.config_section.present());
  // Nothing of the section stays in the code.
  EXPECT_EQ(compilation.code_buffer.code_size(), 0);
}

// The cases cover variable names and keyword values in any letter case, folded expressions,
// constants and macros, two variables sharing slot 19, and chr(). Unchecked slots keep only the
// low 16 bits, so 0x12345 gives 0x2345 and -1 gives 0xFFFF. StartupVideoMode 0x12345678 splits
// into 0x1234 for slot 73 and 0x5678 for slot 74. Insert = 1 > 2 stores the folded comparison, 0.
INSTANTIATE_TEST_SUITE_P(
    Values, ConfigIntegerTest,
    testing::Values(IntegerCase{"TabWidth = 12", 158, 12}, IntegerCase{"tabwidth = 255", 158, 255},
                    IntegerCase{"Insert = 0", 152, 0}, IntegerCase{"Insert = 1 > 2", 152, 0},
                    IntegerCase{"RightMargin = 60 + 2 * 10", 138, 80},
                    IntegerCase{"constant wide = 100\nRightMargin = wide", 138, 100},
                    IntegerCase{"HelpTextAttr = 0x1F", 19, 31},
                    IntegerCase{"HelpTopicAttr = 0x20", 19, 32},
                    // Unchecked slots keep the low 16 bits without a word.
                    IntegerCase{"TextAttr = 0x12345", 1, 0x2345},
                    IntegerCase{"GuiStartupFlags = -1", 60, 0xFFFF},
                    IntegerCase{"MouseBlockType = _INCLUSIVE_", 145, 0},
                    IntegerCase{"MouseBlockType = _non_inclusive_", 145, 1},
                    IntegerCase{"MouseBlockType = _Line_", 145, 2},
                    IntegerCase{"MouseBlockType = _COLUMN_", 145, 3},
                    IntegerCase{"StartupVideoMode = 0x12345678", 73, 0x1234},
                    IntegerCase{"StartupVideoMode = 0x12345678", 74, 0x5678},
                    IntegerCase{"#define MARGIN 9\nLeftMargin = MARGIN", 121, 9},
                    IntegerCase{"LineDrawChar = chr(196)", 57, 196},
                    IntegerCase{"StatusLineFillChar = chr(0x2D)", 157, 45}));

// Body is a std::string so cases can be built from k65.
struct StringCase {
  std::string body;
  size_t slot;
  std::string value;
};

void PrintTo(const StringCase& c, std::ostream* os) { *os << c.body; }

class ConfigStringTest : public ConfigSectionTest,
                         public testing::WithParamInterface<StringCase> {};

TEST_P(ConfigStringTest, LandsInItsSlot) {
  EXPECT_EQ(CompileSection(GetParam().body), std::nullopt) << snippets.AllDiagnostics();
  EXPECT_EQ(String(GetParam().slot), GetParam().value);
  EXPECT_EQ(Reports(), std::vector<std::string>{});
}

// 64 letters k and an x make 65 characters, the full capacity of KbdPath's slot 14; the final x
// lets a test see where a cut lands.
const std::string k65 = std::string(64, 'k') + "x";

// KbdPath gains a trailing backslash unless it is empty or already ends in a slash or backslash; a
// forward slash inside the path is kept. DefaultExt is lowered, and FindOptions at exactly
// capacity 6 is kept whole.
INSTANTIATE_TEST_SUITE_P(Values, ConfigStringTest,
                         testing::Values(StringCase{"BackupExt = \".old\"", 20, ".old"},
                                         StringCase{"BackupExt = \"\"", 20, ""},
                                         StringCase{"FontName = \"Lucida\" + \" Console\"", 23,
                                                    "Lucida Console"},
                                         StringCase{"FindOptions = \"abcdef\"", 11, "abcdef"},
                                         StringCase{"KbdPath = \"c:\\keys\"", 14, "c:\\keys\\"},
                                         StringCase{"KbdPath = \"c:/keys\"", 14, "c:/keys\\"},
                                         StringCase{"KbdPath = \"c:\\keys\\\"", 14, "c:\\keys\\"},
                                         StringCase{"KbdPath = \"keys/\"", 14, "keys/"},
                                         StringCase{"KbdPath = \"\"", 14, ""},
                                         // A full slot has no room for the backslash.
                                         StringCase{"KbdPath = \"" + k65 + "\"", 14, k65},
                                         StringCase{"DefaultExt = \"S UI\"", 15, "s ui"},
                                         StringCase{"DefaultExt = \"Txt_9\"", 15, "txt_9"}));

TEST_F(ConfigSectionTest, ShorterStringClearsTheRestOfTheSlot) {
  EXPECT_EQ(CompileSection("BackupExt = \".backup\"\nBackupExt = \"x\""), std::nullopt);
  // BackupExt is string slot 20 at 3228; its text begins 4 bytes in.
  const auto bytes = compilation.config_area.bytes().subspan(3228);
  // The length word drops from 7 for .backup to 1.
  EXPECT_EQ(bytes[2], 1);
  EXPECT_EQ(bytes[4], 'x');
  // The text area of a capacity 32 slot is 33 bytes, so bytes 5 through 36 must all be zero and
  // nothing of .backup remains.
  for (size_t i = 5; i < 4 + 33; ++i) EXPECT_EQ(bytes[i], 0) << i;
}

TEST_F(ConfigSectionTest, StringLongerThanTheSlotIsCut) {
  // The string is cut to 6 characters. The warning points at the literal, at column 15 after the
  // 14 characters of the name and the =, and the compile goes on.
  EXPECT_EQ(CompileSection("FindOptions = \"abcdefgh\""), std::nullopt);
  EXPECT_EQ(String(11), "abcdef");
  EXPECT_EQ(Reports(), std::vector<std::string>{"Warning 1105  (2,15)     String truncated"});
  // The next slot's capacity is untouched.
  EXPECT_EQ(compilation.config_area.string_capacity(12), 6);
  // The low byte of slot 12's capacity word, which the cut string must not overwrite.
  EXPECT_EQ(compilation.config_area.bytes()[2662], 6);
}

TEST_F(ConfigSectionTest, TruncatedKbdPathGetsNoBackslash) {
  // Cut to the full 65 characters, the path has no room left, so no backslash is appended.
  EXPECT_EQ(CompileSection("KbdPath = \"" + k65 + "yz\""), std::nullopt);
  EXPECT_EQ(String(14), k65);
  EXPECT_TRUE(Reported("String truncated"));
}

// Body, slot, the 16-bit value left in the slot, and the two expected report lines.
struct RangeCase {
  const char* body;
  size_t slot;
  uint16_t stored;
  const char* report;
  const char* limits;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.body; }

class ConfigRangeTest : public ConfigSectionTest, public testing::WithParamInterface<RangeCase> {};

// The value is stored anyway, after the report and the line with the
// limits.
TEST_P(ConfigRangeTest, ReportsAndStores) {
  const RangeCase& c = GetParam();
  EXPECT_EQ(CompileSection(c.body), std::nullopt);
  EXPECT_EQ(Integer(c.slot), c.stored);
  // Exactly two lines: the error, then the limits with the actual value before any cut to 16 bits.
  EXPECT_EQ(Reports(), (std::vector<std::string>{c.report, c.limits}));
  // The range error counts once and is not fatal, since the compile returned no exit code.
  EXPECT_EQ(compilation.diagnostics.error_count(), 1);
}

// Stored values keep only the low 16 bits: 65544 is 0x10008, so 8 lands in the slot, and 65536
// becomes 0. The column points at the value; in the Transparency case the two leading spaces move
// it to 18.
INSTANTIATE_TEST_SUITE_P(
    Limits, ConfigRangeTest,
    testing::Values(
        RangeCase{"TabWidth = 0", 158, 0, "Error   2223  (2,12)     Value out of range",
                  "min 1  max 255  actual 0"},
        RangeCase{"TabWidth = 256", 158, 256, "Error   2223  (2,12)     Value out of range",
                  "min 1  max 255  actual 256"},
        // The whole 32-bit value is checked; the slot keeps its low half.
        RangeCase{"TabWidth = 65544", 158, 8, "Error   2223  (2,12)     Value out of range",
                  "min 1  max 255  actual 65544"},
        RangeCase{"LeftMargin = -1", 121, 0xFFFF, "Error   2223  (2,14)     Value out of range",
                  "min 0  max 32000  actual -1"},
        RangeCase{"PrintCopies = 65536", 130, 0, "Error   2223  (2,15)     Value out of range",
                  "min 1  max 65535  actual 65536"},
        RangeCase{"Insert = 2", 152, 2, "Error   2223  (2,10)     Value out of range",
                  "min 0  max 1  actual 2"},
        RangeCase{"  Transparency = 81", 162, 81, "Error   2223  (2,18)     Value out of range",
                  "min 0  max 80  actual 81"}));

// The checked integers lie between EOFType and KeepWinOnTop.
TEST(ValueRangeTest, EveryRangeLimitsAnIntegerSlot) {
  // Exactly 40 ranges. Each belongs to an integer variable in slots 116 to 163, is found again
  // through FindValueRange, and has its minimum below its maximum.
  ASSERT_EQ(ValueRanges().size(), 40u);
  for (const ValueRange& range : ValueRanges()) {
    const EditorVariable* variable = FindEditorVariable(range.name, false);
    ASSERT_NE(variable, nullptr) << range.name;
    EXPECT_EQ(variable->type, EditorVariableType::kInteger) << range.name;
    EXPECT_TRUE(variable->InIntegerSlot()) << range.name;
    EXPECT_GE(variable->location, 116u) << range.name;
    EXPECT_LE(variable->location, 163u) << range.name;
    EXPECT_EQ(FindValueRange(*variable), &range) << range.name;
    EXPECT_LT(range.minimum, range.maximum) << range.name;
  }
  // An unchecked variable such as TextAttr has no range.
  EXPECT_EQ(FindValueRange(*FindEditorVariable("TextAttr", false)), nullptr);
  const ValueRange* boolean = FindValueRange(*FindEditorVariable("KeepWinOnTop", false));
  ASSERT_NE(boolean, nullptr);
  EXPECT_EQ(boolean->minimum, 0);
  EXPECT_EQ(boolean->maximum, 1);
}

// Values inside the ranges, such as 65535 for MaxHistorySize, are stored without any report.
TEST_F(ConfigSectionTest, LimitsInsideTheRangeAreAccepted) {
  EXPECT_EQ(CompileSection("MaxHistorySize = 65535\nPrintLineSpacing = 256\nDateFormat = 1"),
            std::nullopt);
  EXPECT_EQ(Reports(), std::vector<std::string>{});
  EXPECT_EQ(Integer(123), 65535);
  EXPECT_EQ(Integer(134), 256);
  EXPECT_EQ(Integer(117), 1);
}

// A whole source file and the last report line it must produce.
struct ErrorCase {
  const char* source;
  const char* report;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.source; }

class ConfigErrorTest : public ConfigSectionTest, public testing::WithParamInterface<ErrorCase> {};

// Each of these ends the compile; the image keeps its factory values.
TEST_P(ConfigErrorTest, EndsTheCompile) {
  // Exit code 2 marks a fatal end; only the last report line is compared, so earlier lines may
  // differ.
  EXPECT_EQ(Compile(GetParam().source), 2) << snippets.AllDiagnostics();
  EXPECT_EQ(Reports().back(), GetParam().report);
  ConfigArea factory;
  EXPECT_TRUE(std::ranges::equal(compilation.config_area.bytes(), factory.bytes()));
}

// The cases: declarations before a section, even after an earlier section, refused at the config
// line; an unknown name; a constant before end of file; options barred in the section; a
// MouseBlockType value other than its four keywords, including a sum of two; a string where a
// number is needed; a number for a string, reported on the next line; and a missing =.
INSTANTIATE_TEST_SUITE_P(
    Reports, ConfigErrorTest,
    testing::Values(
        ErrorCase{"integer x\nconfig\nendconfig",
                  "Error   2303  (2,1)      No declarations allowed before configuration"},
        ErrorCase{"proc p() end\nconfig\nendconfig",
                  "Error   2303  (2,1)      No declarations allowed before configuration"},
        ErrorCase{"config\nendconfig\ninteger x\nconfig\nendconfig",
                  "Error   2303  (4,1)      No declarations allowed before configuration"},
        ErrorCase{"config\n  NoSuchThing = 1\nendconfig",
                  "Error   2336  (2,3)      configuration variable expected"},
        ErrorCase{"config\nconstant a = 3\n",
                  "Error   2336  (3,1)      configuration variable expected"},
        ErrorCase{"config\nCursor = 0\nendconfig",
                  "Error   2319  (2,1)      Option may not be set within Config/EndConfig"},
        ErrorCase{"config\nHelpFile = \"x\"\nendconfig",
                  "Error   2319  (2,1)      Option may not be set within Config/EndConfig"},
        ErrorCase{"config\nScreenRows = 50\nendconfig",
                  "Error   2319  (2,1)      Option may not be set within Config/EndConfig"},
        ErrorCase{"config\nMarking = 1\nendconfig",
                  "Error   2319  (2,1)      Option may not be set within Config/EndConfig"},
        ErrorCase{"config\nMouseBlockType = 3\nendconfig",
                  "Error   2319  (2,18)     Unrecognized value for MouseBlockType"},
        ErrorCase{"config\nMouseBlockType = _LINE_ + _COLUMN_\nendconfig",
                  "Error   2319  (2,18)     Unrecognized value for MouseBlockType"},
        ErrorCase{"config\nTabWidth = \"8\"\nendconfig",
                  "Error   2336  (2,12)     numeric expression expected"},
        ErrorCase{"config\nBackupExt = 5\nendconfig",
                  "Error   2302  (3,1)      type mismatch error"},
        ErrorCase{"config\nTabWidth 8\nendconfig", "Error   2336  (2,10)     '=' expected"}));

TEST_F(ConfigSectionTest, RunTimeValuesAreRefused) {
  snippets.KeepGoingAfterFatal();
  Compile("config\nTabWidth = Query(TabWidth)\nBackupExt = Query(BackupExt)\nendconfig");
  EXPECT_TRUE(Reported("(2,12)     constant expression expected")) << snippets.AllDiagnostics();
  EXPECT_TRUE(Reported("(3,13)     constant string required")) << snippets.AllDiagnostics();
  ConfigArea factory;
  // Neither slot changes, and no code is emitted for the Query calls.
  EXPECT_EQ(Integer(158), factory.integer_slot(158));
  EXPECT_EQ(String(20), factory.string_slot(20));
  EXPECT_EQ(compilation.code_buffer.code_size(), 0);
}

TEST_F(ConfigSectionTest, VariableNotUsedInThisVersionIsWarnedAndStoresNothing) {
  EXPECT_EQ(CompileSection("AnsiColor = 1\nLeftHandedMouse = 1"), std::nullopt);
  // Each variable has its own message text; the first ends with a trailing space after the period,
  // and the second adds the Control Panel hint.
  EXPECT_EQ(Reports(),
            (std::vector<std::string>{
                "Warning 1108  (2,1)      'AnsiColor' not used in the Win32 version. ",
                "Warning 1108  (3,1)      'LeftHandedMouse' not used in the Win32 version. "
                "Instead, use the Windows Control Panel to set this option"}));
  ConfigArea factory;
  EXPECT_TRUE(std::ranges::equal(compilation.config_area.bytes(), factory.bytes()));
}

// Its text is measured against no slot.
TEST_F(ConfigSectionTest, StringVariableNotUsedTakesAnyLength) {
  // A 100-character text draws only the not-used warning and writes nothing to the image.
  EXPECT_EQ(CompileSection("SwapPath = \"" + std::string(100, 'p') + "\""), std::nullopt);
  EXPECT_EQ(Reports(), std::vector<std::string>{
                           "Warning 1108  (2,1)      'SwapPath' not used in the Win32 version. "});
  ConfigArea factory;
  EXPECT_TRUE(std::ranges::equal(compilation.config_area.bytes(), factory.bytes()));
}

TEST_F(ConfigSectionTest, NotUsedAndRefusedReportsBoth) {
  // AttrSet draws the warning first, then the fatal refusal, ending with exit code 2.
  EXPECT_EQ(CompileSection("AttrSet = 1"), 2);
  EXPECT_EQ(Reports(),
            (std::vector<std::string>{
                "Warning 1108  (2,1)      'AttrSet' not used in the Win32 version. ",
                "Error   2319  (2,1)      Option may not be set within Config/EndConfig"}));
}

TEST_F(ConfigSectionTest, TwoSectionsInARowBothLand) {
  // A second section is allowed after the first, unlike declarations, and values from both stay in
  // the image.
  EXPECT_EQ(Compile("config\nTabWidth = 3\nendconfig\nconfig\nInsert = 0\nendconfig"),
            std::nullopt);
  EXPECT_EQ(Integer(158), 3);
  EXPECT_EQ(Integer(152), 0);
}

TEST_F(ConfigSectionTest, ConstantsAreTheSectionsOwn) {
  // Constants declared in the section are usable inside it but are not added to the global scope;
  // Main after the section still compiles.
  EXPECT_EQ(Compile("config\nconstant unused = 4, used = 5\nTabWidth = used\nendconfig\n"
                    "proc Main() end"),
            std::nullopt);
  EXPECT_EQ(Integer(158), 5);
  EXPECT_EQ(compilation.symbols.global_scope().Find("used"), nullptr);
}

TEST_F(ConfigSectionTest, InternalSourceWithTheCFlagMayHaveCodeFirst) {
  // With internal mode and the config flag, a declaration may come before the section and the
  // value still lands, but present() stays false.
  compilation.internal_mode = true;
  compilation.options.config_flag = true;
  EXPECT_EQ(Compile("integer x\nconfig\nTabWidth = 4\nendconfig", "config.si"), std::nullopt)
      << snippets.AllDiagnostics();
  EXPECT_FALSE(compilation.config_section.present());
  EXPECT_EQ(Integer(158), 4);
}

TEST_F(ConfigSectionTest, HiddenVariablesOnlyInInternalMode) {
  // MenuBarY, stored in slot 183, is accepted in internal mode when compiling a .si file.
  compilation.internal_mode = true;
  EXPECT_EQ(Compile("config\nMenuBarY = 2\nendconfig", "config.si"), std::nullopt)
      << snippets.AllDiagnostics();
  EXPECT_EQ(Integer(183), 2);
  EXPECT_TRUE(compilation.config_section.present());
}

}  // namespace
}  // namespace zu32
