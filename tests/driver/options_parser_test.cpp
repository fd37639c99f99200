/*
 * Tests the command-line parser of the driver: ParseOptions, IsMultipleRequest and IsSwitch. Every
 * case puts "zu32" in front of its arguments as the program name, as argv would have it. The parse
 * runs against a CompilationFixture. Each test then checks the returned RunMode, the switches read
 * back through FlagsOf, the file names stored in the compilation, any console output, and the job
 * count. IsSwitch is also run against a host that uses backslash paths, to show how a leading "/"
 * is read on each kind of host.
 */
#include "driver/options_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "test_support/compilation_fixture.h"

namespace zu32 {
namespace {

using testing_support::CompilationFixture;

// The switches that are on, one letter each, in a fixed order.
std::string FlagsOf(const CompilerOptions& o) {
  // Builds the switch string by walking the table below, so two option sets compare with a single
  // string equality.
  std::string flags;
  // The order of this table fixes the order of letters in every expected flags string. For
  // example, -v, -!, -Q, -i, -A, -c and -~ must be written "v!qiac~". A switch with no entry here,
  // such as -x or -d, leaves no letter.
  const std::pair<bool, char> all[] = {
      {o.burn_in, 'b'},   {o.write_to_disk, 's'}, {o.map_wanted, 'm'}, {o.debug_info, 'v'},
      {o.no_prompt, '!'}, {o.quiet, 'q'},         {o.show_usage, '?'}, {o.force_internal, 'i'},
      {o.bind_mode, 'a'}, {o.config_flag, 'c'},   {o.tilde_flag, '~'}};
  for (auto [on, letter] : all) {
    if (on) flags.push_back(letter);
  }
  return flags;
}

// One row of the grammar table. The args exclude the program name. The expected flags are given in
// FlagsOf order. A name left at "" means the case expects that name never to be set.
struct GrammarCase {
  std::vector<std::string> args;
  RunMode mode;
  const char* flags;
  const char* source_name = "";
  const char* map_name = "";
  const char* editor_name = "";
};

class OptionGrammarTest : public testing::TestWithParam<GrammarCase> {};

TEST_P(OptionGrammarTest, SetsSwitchesNamesAndRunMode) {
  const GrammarCase& c = GetParam();
  CompilationFixture f;
  // Starts with quiet off, so a 'q' in the expected flags can only come from -q or -Q in the
  // arguments.
  f.compilation.options.quiet = false;
  // Element 0 stands for the program name, and the parser reads past it.
  std::vector<std::string> args = {"zu32"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  EXPECT_EQ(ParseOptions(f.compilation, args), c.mode);
  EXPECT_EQ(FlagsOf(f.compilation.options), c.flags);
  EXPECT_EQ(f.compilation.names.source_name, c.source_name);
  EXPECT_EQ(f.compilation.names.map_name, c.map_name);
  EXPECT_EQ(f.compilation.names.editor_name, c.editor_name);
}

// Worked rules from the rows below. A later -M replaces the map name given by -m. "-bfoo" followed
// by a bare "-b" keeps "foo". -S sets both 'b' and 's'. Quotes are stripped from names, including
// quotes inside a switch. -? stops the reading, so in "-m -? -b" only 'm' and '?' are set.
// --show_defines matches in any case. Burn-in with a pattern or an @ list is a usage error. A
// second source, "*" or "@" makes the run kCompileMultiple.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionGrammarTest,
    testing::Values(
        GrammarCase{{}, RunMode::kMenu, ""}, GrammarCase{{"a.s"}, RunMode::kCompileOne, "", "a.s"},
        GrammarCase{{"-m", "a.s"}, RunMode::kCompileOne, "m", "a.s"},
        GrammarCase{
            {"-mfirst.map", "-Msecond.map", "a.s"}, RunMode::kCompileOne, "m", "a.s", "second.map"},
        GrammarCase{{"-bfoo.bin", "a.ui"}, RunMode::kCompileOne, "b", "a.ui", "", "foo.bin"},
        GrammarCase{{"-bfoo", "-b", "a.ui"}, RunMode::kCompileOne, "b", "a.ui", "", "foo"},
        GrammarCase{{"-Sout", "a.ui"}, RunMode::kCompileOne, "bs", "a.ui", "", "out"},
        GrammarCase{{"-v1", "-!", "-Q", "-i", "-A", "-c", "-x", "-~", "a.s"},
                    RunMode::kCompileOne,
                    "v!qiac~",
                    "a.s"},
        GrammarCase{{"-dX=1", "a.s"}, RunMode::kCompileOne, "", "a.s"},
        GrammarCase{{"--anything", "a.s"}, RunMode::kCompileOne, "", "a.s"},
        GrammarCase{{"\"my file.s\"", "-mlater"}, RunMode::kCompileOne, "", "my file.s"},
        GrammarCase{{"-m\"my list\".map", "a.s"}, RunMode::kCompileOne, "m", "a.s", "my list.map"},
        // Switches after the source are left to the children.
        GrammarCase{{"a.s", "-m"}, RunMode::kCompileOne, "", "a.s"},
        GrammarCase{{"-?"}, RunMode::kUsageError, "?"},
        GrammarCase{{"/?", "a.s"}, RunMode::kUsageError, "?"},
        GrammarCase{{"-m", "-?", "-b", "a.s"}, RunMode::kUsageError, "m?"},
        GrammarCase{{"--show_defines", "-m"}, RunMode::kShowDefines, ""},
        GrammarCase{{"-q", "--SHOW_DEFINES"}, RunMode::kShowDefines, "q"},
        GrammarCase{{"-z", "a.s"}, RunMode::kUsageError, ""},
        GrammarCase{{"-", "a.s"}, RunMode::kUsageError, ""},
        GrammarCase{{"-m"}, RunMode::kUsageError, "m"},
        GrammarCase{{"-b", "*.ui"}, RunMode::kUsageError, "b"},
        GrammarCase{{"-s", "a?.ui"}, RunMode::kUsageError, "bs"},
        GrammarCase{{"-b", "@list"}, RunMode::kUsageError, "b"},
        GrammarCase{{"a.s", "b.s"}, RunMode::kCompileMultiple, ""},
        GrammarCase{{"-m", "*.s"}, RunMode::kCompileMultiple, "m"},
        GrammarCase{{"@list"}, RunMode::kCompileMultiple, ""},
        GrammarCase{{"a.s", "-b", "b.ui"}, RunMode::kCompileMultiple, ""},
        // Where "/" starts an absolute path it names a source.
        GrammarCase{{"/work/a.s"}, RunMode::kCompileOne, "", "/work/a.s"}));

// One usage-error row: the arguments and the exact console text expected after the parse.
struct OutputCase {
  std::vector<std::string> args;
  const char* output;
};

class OptionMessageTest : public testing::TestWithParam<OutputCase> {};

TEST_P(OptionMessageTest, PrintsTheMessageOfAUsageError) {
  const OutputCase& c = GetParam();
  CompilationFixture f;
  std::vector<std::string> args = {"zu32"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  EXPECT_EQ(ParseOptions(f.compilation, args), RunMode::kUsageError);
  EXPECT_EQ(f.Output(), c.output);
}

// -j0 and -j1025 are rejected while -j1024 is accepted elsewhere, so a given count must lie in
// 1..1024. -? ends in a usage error yet prints nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionMessageTest,
    testing::Values(OutputCase{{"-z"}, "Error   2201  (0,0)      Invalid option '-z'\n\n"},
                    OutputCase{{"-m", "-Kfoo", "a.s"},
                               "Error   2201  (0,0)      Invalid option '-Kfoo'\n\n"},
                    OutputCase{{"-m"}, "No source file specified\n"},
                    OutputCase{{"-b", "x*.ui"}, "Can't burnin multiple files\n\n"},
                    OutputCase{{"-sdir", "@list"},
                               "Option burnin needs a single source file, @ is invalid here\n\n"},
                    OutputCase{{"-?"}, ""},
                    OutputCase{{"-j0", "a.s", "b.s"},
                               "Error   2201  (0,0)      Invalid option '-j0'\n\n"},
                    OutputCase{{"-jx", "a.s"}, "Error   2201  (0,0)      Invalid option '-jx'\n\n"},
                    OutputCase{{"-j1025", "a.s"},
                               "Error   2201  (0,0)      Invalid option '-j1025'\n\n"}));

// jobs is the count the parse must leave in options.jobs, with 0 meaning no -j was given before
// the first source.
struct JobCountCase {
  std::vector<std::string> args;
  int jobs;
};

class JobCountTest : public testing::TestWithParam<JobCountCase> {};

TEST_P(JobCountTest, ReadsTheCountOfCompilesInThisProcess) {
  CompilationFixture f;
  std::vector<std::string> args = {"zu32"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  // Only checks that the parse is not a usage error; the run mode itself varies from row to row.
  EXPECT_NE(ParseOptions(f.compilation, args), RunMode::kUsageError);
  EXPECT_EQ(f.compilation.options.jobs, GetParam().jobs);
}

// The last -j before the source wins: "-j3 -j -j2" leaves 2. -J works the same way as -j.
INSTANTIATE_TEST_SUITE_P(
    Cases, JobCountTest,
    testing::Values(JobCountCase{{"a.s", "b.s"}, 0}, JobCountCase{{"-j1", "a.s", "b.s"}, 1},
                    JobCountCase{{"-J16", "a.s"}, 16}, JobCountCase{{"-j1024", "a.s"}, 1024},
                    JobCountCase{{"-j3", "-j", "-j2", "*.s"}, 2},
                    // Written after the first source it is left to the children.
                    JobCountCase{{"a.s", "-j4", "b.s"}, 0}));

TEST(JobCountTest, WithoutACountTakesEveryCore) {
  CompilationFixture f;
  ParseOptions(f.compilation, {"zu32", "-j", "a.s", "b.s"});
  // hardware_concurrency may return 0 when the count is unknown, so the expectation is floored at
  // one job.
  EXPECT_EQ(f.compilation.options.jobs,
            static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
}

struct MultipleCase {
  std::vector<std::string> args;
  bool multiple;
};

class IsMultipleRequestTest : public testing::TestWithParam<MultipleCase> {};

// IsMultipleRequest reads only the argument list and the platform, with no Compilation at all.
TEST_P(IsMultipleRequestTest, LooksAtEverySourceArgument) {
  testing_support::MemoryPlatform platform;
  std::vector<std::string> args = {"zu32"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  EXPECT_EQ(IsMultipleRequest(platform, args), GetParam().multiple);
}

// Every source argument counts, even after switches: "a.s -m b.s" is multiple. A "*" inside a
// switch such as "-b*" is not a pattern.
INSTANTIATE_TEST_SUITE_P(Cases, IsMultipleRequestTest,
                         testing::Values(MultipleCase{{}, false}, MultipleCase{{"a.s"}, false},
                                         MultipleCase{{"-m", "a.s", "-v"}, false},
                                         MultipleCase{{"a.s", "-m", "b.s"}, true},
                                         MultipleCase{{"-m", "@list"}, true},
                                         MultipleCase{{"a?.s"}, true},
                                         MultipleCase{{"src/*"}, true},
                                         MultipleCase{{"-b*", "a.s"}, false}));

// A host whose paths use backslashes and drive letters.
class BackslashHost : public testing_support::MemoryPlatform {
 public:
  // Makes paths on this host use '\\' as their separator.
  char Separator() const override { return '\\'; }
  // Both '/' and '\\' separate path parts here, as on a drive-letter host.
  bool IsSeparator(char c) const override { return c == '/' || c == '\\'; }
};

// On the POSIX host "/v" is a path but "/?" is still a switch. On the backslash host every leading
// "/" starts a switch. An empty argument and an inner '-' are never switches.
TEST(IsSwitchTest, SlashStartsASwitchOnlyWhereItStartsNoPath) {
  testing_support::MemoryPlatform posix;
  BackslashHost backslash;
  EXPECT_TRUE(IsSwitch(posix, "-m"));
  EXPECT_TRUE(IsSwitch(posix, "/?"));
  EXPECT_FALSE(IsSwitch(posix, "/v"));
  EXPECT_FALSE(IsSwitch(posix, ""));
  EXPECT_FALSE(IsSwitch(posix, "a-b.s"));
  EXPECT_TRUE(IsSwitch(backslash, "/v"));
  EXPECT_TRUE(IsSwitch(backslash, "/mlist"));
}

}  // namespace
}  // namespace zu32
