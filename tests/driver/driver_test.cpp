/*
 * Runs the whole driver through DriverRun on an in-memory platform whose working directory is
 * /work, and compares its full console output and exit code. The options choose the mode. A usage
 * request or an error ends with code 2, --show_defines lists the built-in symbols, a source
 * compiles to a .mac beside it, and -b or -s burn an interface into an editor or into separate
 * files. With no arguments and a terminal, a menu asks for the mode and the names, reading answers
 * from the given input. Tests of map names and of old outputs look at the platform's files.
 */
#include "driver/driver.h"

#include <gtest/gtest.h>

#include "test_support/driver_run.h"

namespace zu32 {
namespace {

using testing_support::Banner;
using testing_support::DriverRun;

// The menu as printed before each "Choice: " prompt, including its trailing blank line.
constexpr char kMenu[] =
    "B - Burnin/Configure editor\n"
    "C - Compile stand-alone Macro\n"
    "? - Show command-line parameters\n"
    "\n";

TEST(UsageTest, TextIsExact) {
  EXPECT_STREQ(kUsageText,
               "\n"
               "Syntax:  ZU32 [options] <source> [<source2> <source3> ...]\n"
               "\n"
               "source      - Macro source or interface filename.\n"
               "              If standalone macro, default extension is '.s'\n"
               "              If burning in a new configuration, default extension is '.ui'\n"
               "\n"
               "                               Options\n"
               "\n"
               "-b[Editor]  - Burn-in new interface into the editor\n"
               "              [Editor] is optional filename of OLM executable\n"
               "              Default is 'o32.exe'\n"
               "-s[Path]    - Same as -b, except the interface is written to disk\n"
               "              [Path] is optional path of where to write the interface\n"
               "-m[Mapfile] - Generate map file\n"
               "              [Mapfile] is optional name of map file\n"
               "              Default is <source> with '.map' extension\n"
               "-dSym[=Val] - Define symbol Sym and optionally define to constant value Val\n"
               "-v          - Generate macro debugger information\n"
               "-!          - No prompting\n"
               "-? or /?    - Show Syntax\n");
}

struct RunCase {
  std::vector<std::string> args;
  std::string output;
  int exit_code;
};

class UsageErrorTest : public testing::TestWithParam<RunCase> {};

TEST_P(UsageErrorTest, PrintsTheReasonAndTheUsage) {
  const RunCase& c = GetParam();
  DriverRun run;
  EXPECT_EQ(run.Run(c.args), c.exit_code);
  EXPECT_EQ(run.Output(), c.output);
}

// -? or /? shows the usage and fails with 2 even when a source is given, and -q before it drops
// the banner. An invalid option, a wildcard with -b or an @ list with -s puts a blank line before
// the usage. A missing source or a bad -d value does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsageErrorTest,
    testing::Values(
        RunCase{{"-?"}, Banner() + kUsageText, 2}, RunCase{{"/?", "a.s"}, Banner() + kUsageText, 2},
        RunCase{{"-q", "-?"}, kUsageText, 2},
        RunCase{{"-z", "a.s"},
                Banner() + "Error   2201  (0,0)      Invalid option '-z'\n\n" + kUsageText,
                2},
        RunCase{{"-m"}, Banner() + "No source file specified\n" + kUsageText, 2},
        RunCase{{"-b", "*.ui"}, Banner() + "Can't burnin multiple files\n\n" + kUsageText, 2},
        RunCase{{"-s", "@list"},
                Banner() + "Option burnin needs a single source file, @ is invalid here\n\n" +
                    kUsageText,
                2},
        RunCase{{"-dX=abc", "-?"},
                Banner() + "Error   2205  (0,0)      invalid number\n" + kUsageText,
                2}));

// --show_defines overrides -? and exits 0. It lists only the fourteen built-in symbols, leaving
// out EXTRA from -d.
TEST(ShowDefinesTest, ListsTheFourteenTableValuesWithoutBanner) {
  DriverRun run;
  EXPECT_EQ(run.Run({"-dEXTRA=5", "-q", "--show_defines", "-?"}), 0);
  EXPECT_EQ(run.Output(),
            "False 0\n"
            "Off 0\n"
            "On 1\n"
            "True 1\n"
            "MaxInt 2147483647\n"
            "MinInt -2147483648\n"
            "MaxLineLen 32000\n"
            "MaxStringLen 255\n"
            "QC_INVOKED 1\n"
            "EDITOR_VERSION 17664\n"
            "_UI_MACRO_ 0\n"
            "INTERNAL_VERSION 12432\n"
            "WIN32 1\n"
            "WIN32CONSOLE 1\n");
}

// The option matches in any case and still lists _UI_MACRO_ as 0 in burn-in mode. No banner text
// appears even without -q.
TEST(ShowDefinesTest, ListsEvenForABurnIn) {
  DriverRun run;
  EXPECT_EQ(run.Run({"-b", "--Show_Defines"}), 0);
  EXPECT_NE(run.Output().find("\n_UI_MACRO_ 0\n"), std::string::npos);
  EXPECT_EQ(run.Output().find("QIL Compiler"), std::string::npos);
}

// Each menu test starts from a terminal and a /work that holds a source and an empty interface
// file.
class MenuTest : public testing::Test {
 protected:
  void SetUp() override {
    run.platform.set_terminal(true);
    run.platform.AddFile("/work/hello.s", "proc Main()\nend\n");
    run.platform.AddFile("/work/ui.ui", "");
  }
  DriverRun run;
};

// When output is not a terminal, the usage follows the menu and the run ends with 0 before any
// answer is read, so the queued "c" never compiles.
TEST_F(MenuTest, RedirectedOutputTakesTheUsageAnswer) {
  run.platform.set_terminal(false);
  EXPECT_EQ(run.Run({}, "c\nhello.s\n"), 0);
  EXPECT_EQ(run.Output(), Banner() + kMenu + "\n" + kUsageText);
}

// Running out of input at the first prompt ends the run with 0.
TEST_F(MenuTest, EndOfInputEndsTheRun) {
  EXPECT_EQ(run.Run({}, ""), 0);
  EXPECT_EQ(run.Output(), Banner() + kMenu + "Choice: ");
}

TEST_F(MenuTest, QuestionMarkShowsUsageAndSucceeds) {
  EXPECT_EQ(run.Run({}, "?\n"), 0);
  EXPECT_EQ(run.Output(), Banner() + kMenu + "Choice: \n" + kUsageText);
}

// Upper-case C works like c, and the answer "hello" gets the default .s extension.
TEST_F(MenuTest, CompileAsksForTheSource) {
  EXPECT_EQ(run.Run({}, "C\nhello\n"), 0);
  EXPECT_EQ(run.Output(), Banner() + kMenu +
                              "Choice: \nName of source file to compile: \nFile: /work/hello.s.\n"
                              "Writing output to file '/work/hello.mac'\n");
}

// An empty source name ends the run with 0 and compiles nothing.
TEST_F(MenuTest, EmptySourceNameEndsTheRun) {
  EXPECT_EQ(run.Run({}, "c\n\n"), 0);
  EXPECT_EQ(run.Output(), Banner() + kMenu + "Choice: \nName of source file to compile: ");
}

// An unknown choice prints the whole menu again and asks once more.
TEST_F(MenuTest, OtherAnswersShowTheMenuAgain) {
  EXPECT_EQ(run.Run({}, "x\nc\nhello.s\n"), 0);
  EXPECT_EQ(run.Output(), Banner() + kMenu + "Choice: \n" + kMenu +
                              "Choice: \nName of source file to compile: \nFile: /work/hello.s.\n"
                              "Writing output to file '/work/hello.mac'\n");
}

TEST_F(MenuTest, LongChoiceLeavesTheRestForTheNextQuestion) {
  // Nine characters make the choice; the rest is the answer to the next one.
  EXPECT_EQ(run.Run({}, "c23456789hello.s\n"), 0);
  // The leading c of the nine-character choice selects compile.
  EXPECT_EQ(run.Output(), Banner() + kMenu +
                              "Choice: \nName of source file to compile: \nFile: /work/hello.s.\n"
                              "Writing output to file '/work/hello.mac'\n");
}

// Without an editor to burn into, the offer of separate files follows;
// the end of the input declines it.
TEST_F(MenuTest, BurnInAsksForInterfaceAndEditor) {
  // Answers: b, then "ui" (resolved to /work/ui.ui), then an empty editor answer that keeps
  // /work/y32.exe, then end of input. The missing editor appears as warning 1305 and the run goes
  // on to the Y/N offer. Declining it leaves error 228 and exit code 2.
  EXPECT_EQ(run.Run({}, "b\nui\n\n"), 2);
  EXPECT_EQ(run.Output(),
            Banner() + kMenu +
                "Choice: \nFilename of interface file: "
                "Filename of The Tolvane Editor:  [/work/y32.exe] "
                "\nFile: /work/ui.ui\n"
                "\nBurning configuration into file '/work/y32.exe'\n"
                "Warning 1305  (0,0)      Error opening file '/work/y32.exe'\n"
                "Unable to burn in interface - continuing...\n"
                "Create separate automatically-loaded interface file(s) instead? [Y/N] "
                "Error   2228  (0,0)      Error burning in configuration in '/work/y32.exe'\n");
}

// End of input at the interface prompt ends the run with 0.
TEST_F(MenuTest, BurnInWithoutInterfaceEndsTheRun) {
  EXPECT_EQ(run.Run({}, "b\n"), 0);
  EXPECT_EQ(run.Output(), Banner() + kMenu + "Choice: \nFilename of interface file: ");
}

class CompileOneTest : public testing::Test {
 protected:
  void SetUp() override {
    run.platform.AddDirectory("/work/out");
    run.platform.AddFile("/work/hello.s", "proc Main()\nend\n");
  }
  DriverRun run;
};

TEST_F(CompileOneTest, ShowsTheSourceAndSucceeds) {
  EXPECT_EQ(run.Run({"hello.s"}), 0);
  EXPECT_EQ(run.Output(),
            Banner() + "\nFile: /work/hello.s.\nWriting output to file '/work/hello.mac'\n");
}

// The extensionless name gets .s and is resolved in /work. The failed open is error 305, which
// ends the run with 2.
TEST_F(CompileOneTest, MissingSourceEndsTheRun) {
  EXPECT_EQ(run.Run({"nothere"}), 2);
  EXPECT_EQ(run.Output(),
            Banner() + "Error   2305  (0,0)      Error opening file '/work/nothere.s'\n");
}

// A 300-character name fails to open with the same error 305, even though such a file was added.
TEST_F(CompileOneTest, NameLongerThanABufferCannotBeOpened) {
  std::string name(300, 'n');
  run.platform.AddFile(name + ".s", "");
  EXPECT_EQ(run.Run({name + ".s"}), 2);
  EXPECT_NE(run.Output().find("Error   2305  (0,0)      Error opening file '/work/nnn"),
            std::string::npos);
}

// The bad -d value is reported but the source is still read. The run then fails with 2, prints no
// output line and erases the old hello.mac.
TEST_F(CompileOneTest, BadDefineValueFailsTheRunAndErasesTheOldOutput) {
  run.platform.AddFile("/work/hello.mac", "old");
  EXPECT_EQ(run.Run({"-dX=abc", "hello.s"}), 2);
  EXPECT_EQ(run.Output(),
            Banner() + "Error   2205  (0,0)      invalid number\n\nFile: /work/hello.s.\n");
  EXPECT_FALSE(run.platform.HasFile("/work/hello.mac"));
}

// Only existence is checked: a successful run must not delete the existing hello.mac.
TEST_F(CompileOneTest, SuccessfulRunLeavesTheOldOutputAlone) {
  run.platform.AddFile("/work/hello.mac", "old");
  EXPECT_EQ(run.Run({"hello.s"}), 0);
  EXPECT_TRUE(run.platform.HasFile("/work/hello.mac"));
}

// args follow the "-q" the test adds, file is the source that must be opened, and output is the
// macro file reported as written.
struct SourceCase {
  std::vector<std::string> args;
  const char* file;
  const char* output;  // none with burn-in
};

// An empty interface written as separate files: nothing to write.
const char kNothingInstalled[] = "Installation successful! Separate interface file(s) created.\n";

class SourceExtensionTest : public testing::TestWithParam<SourceCase> {};

// Under -q the output starts with the blank line before "File:". Then comes either the line naming
// the written macro file or the separate-file success line.
TEST_P(SourceExtensionTest, DefaultsByMode) {
  DriverRun run;
  for (const char* name : {"/work/a.s", "/work/a.ui", "/work/a.si", "/work/a.txt"}) {
    run.platform.AddFile(name, "");
  }
  std::vector<std::string> args = GetParam().args;
  args.insert(args.begin(), "-q");
  EXPECT_EQ(run.Run(args), 0);
  std::string expected = std::string("\nFile: ") + GetParam().file + "\n";
  // Only a compile without burn-in writes a macro file.
  if (GetParam().output != nullptr) {
    expected += std::string("Writing output to file '") + GetParam().output + "'\n";
  } else {
    expected += kNothingInstalled;
  }
  EXPECT_EQ(run.Output(), expected);
}

// Default extensions are .s for a compile, .si with -i and .ui with -s; -s outranks -i, and a path
// after -s does not change the source. An explicit .s or .txt is kept, surrounding quotes are
// stripped, and the macro file takes the source's base name with .mac.
INSTANTIATE_TEST_SUITE_P(Cases, SourceExtensionTest,
                         testing::Values(SourceCase{{"a"}, "/work/a.s", "/work/a.mac"},
                                         SourceCase{{"-s", "a"}, "/work/a.ui", nullptr},
                                         SourceCase{{"-sdir", "a"}, "/work/a.ui", nullptr},
                                         SourceCase{{"-i", "a"}, "/work/a.si", "/work/a.mac"},
                                         SourceCase{{"-i", "-s", "a"}, "/work/a.ui", nullptr},
                                         SourceCase{{"-s", "a.s"}, "/work/a.s", nullptr},
                                         SourceCase{{"a.txt"}, "/work/a.txt", "/work/a.mac"},
                                         SourceCase{{"\"a\""}, "/work/a.s", "/work/a.mac"}));

struct MapCase {
  std::vector<std::string> args;
  const char* map_file;  // "" when none may be written
};

class MapFileTest : public testing::TestWithParam<MapCase> {};

// Each candidate must exist exactly when it is the expected map, so a map written under any other
// listed name fails the test.
TEST_P(MapFileTest, IsCreatedUnderTheDerivedName) {
  DriverRun run;
  run.platform.AddDirectory("/work/out");
  run.platform.AddFile("/work/hello.s", "");
  EXPECT_EQ(run.Run(GetParam().args), 0);
  for (const char* candidate : {"/work/hello.map", "/work/out/hello.map", "/work/list.",
                                "/work/list.map", "/work/list.txt"}) {
    EXPECT_EQ(run.platform.HasFile(candidate), std::string(candidate) == GetParam().map_file)
        << candidate;
  }
}

// -m alone gives the source name with .map, and the directory out receives hello.map. A name
// ending in a dot is used as given, a bare name gets .map and an explicit extension stays. An -m
// after the source creates none of these files.
INSTANTIATE_TEST_SUITE_P(Cases, MapFileTest,
                         testing::Values(MapCase{{"-m", "hello.s"}, "/work/hello.map"},
                                         MapCase{{"-mout", "hello.s"}, "/work/out/hello.map"},
                                         MapCase{{"-mlist.", "hello.s"}, "/work/list."},
                                         MapCase{{"-mlist", "hello.s"}, "/work/list.map"},
                                         MapCase{{"-mlist.txt", "hello.s"}, "/work/list.txt"},
                                         MapCase{{"hello.s", "-m"}, ""}));

// The map is still present after a bad -d value makes the run fail with 2.
TEST(MapFileTest, SurvivesACompileWithErrors) {
  DriverRun run;
  run.platform.AddFile("/work/hello.s", "");
  EXPECT_EQ(run.Run({"-m", "-dX=abc", "hello.s"}), 2);
  EXPECT_TRUE(run.platform.HasFile("/work/hello.map"));
}

}  // namespace
}  // namespace zu32
