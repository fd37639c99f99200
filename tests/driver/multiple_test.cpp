/*
 * Tests the driver's multiple-file mode. The parent runs the program once per source as a child
 * with "-q" and "-!", plus the switches written just before that source. Sources can come from
 * plain names, wildcard patterns and "@" response files. DriverRun's platform records each child's
 * arguments, can give each child an exit code or make starting fail, and calls on_child_start as
 * each child begins. The run's exit code combines the parent's own result with every child's.
 */
#include "driver/multiple.h"

#include <gtest/gtest.h>

#include <streambuf>

#include "test_support/compilation_fixture.h"
#include "test_support/driver_run.h"

namespace zu32 {
namespace {

using testing_support::Banner;
using testing_support::CompilationFixture;
using testing_support::DriverRun;
using Vector = std::vector<std::string>;

// The quoted program name is the first argument each child receives.
const std::string kProgram = "\"zu32\"";

class CompileMultipleTest : public testing::Test {
 protected:
  // d.s is a directory, .hidden.s is hidden, and xa has no extension, which gives the pattern
  // tests their edge cases.
  void SetUp() override {
    run.platform.AddDirectory("/work/src");
    run.platform.AddDirectory("/work/src/d.s");
    for (const char* name : {"/work/b.s", "/work/a.s", "/work/c.txt", "/work/.hidden.s",
                             "/work/src/x.s", "/work/src/xa", "/work/src/y.s"}) {
      run.platform.AddFile(name, "");
    }
  }
  DriverRun run;
};

// Switches travel only with the next plain source, so c.s's child gets none.
TEST_F(CompileMultipleTest, SwitchesTravelWithTheNextPlainSource) {
  EXPECT_EQ(run.Run({"-m", "a.s", "-v", "-dX=1", "b.s", "c.s"}), 0);
  EXPECT_EQ(run.platform.children,
            (std::vector<Vector>{{kProgram, "-q", "-!", "-m", "a.s"},
                                 {kProgram, "-q", "-!", "-v", "-dX=1", "b.s"},
                                 {kProgram, "-q", "-!", "c.s"}}));
  EXPECT_EQ(run.platform.child_programs, (Vector{"zu32", "zu32", "zu32"}));
  EXPECT_EQ(run.Output(), Banner() + "Compiling multiple files...\n");
}

// The "-m" before a pattern is not passed on. Matches come in name order, and "xa" is given ".s".
TEST_F(CompileMultipleTest, WildcardRunsOneChildPerMatchWithoutTheSwitchesBeforeIt) {
  EXPECT_EQ(run.Run({"-m", "*.s", "src/x*"}), 0);
  EXPECT_EQ(run.platform.children, (std::vector<Vector>{{kProgram, "-q", "-!", "a.s"},
                                                        {kProgram, "-q", "-!", "b.s"},
                                                        {kProgram, "-q", "-!", "src/x.s"},
                                                        {kProgram, "-q", "-!", "src/xa.s"}}));
}

TEST_F(CompileMultipleTest, MatchWithoutAnyDotGetsTheSourceExtension) {
  run.platform.AddFile("/work/xyz", "");
  EXPECT_EQ(run.Run({"x?z"}), 0);
  EXPECT_EQ(run.platform.children, (std::vector<Vector>{{kProgram, "-q", "-!", "xyz.s"}}));
}

// Lines are split at blanks and blank lines are dropped, along with CR and trailing spaces. The
// 300-character word is cut into 253 + 47. The "-v" before "@list" reaches no child.
TEST_F(CompileMultipleTest, ResponseFileLinesAreSplitIntoWords) {
  std::string long_line(300, 'L');
  run.platform.AddFile("/work/list", "a.s\r\n\r\n  -m   b.s \n" + long_line + "\nlast.s");
  EXPECT_EQ(run.Run({"-v", "@list"}), 0);
  EXPECT_EQ(run.platform.children,
            (std::vector<Vector>{{kProgram, "-q", "-!", "a.s"},
                                 {kProgram, "-q", "-!", "-m", "b.s"},
                                 {kProgram, "-q", "-!", long_line.substr(0, 253)},
                                 {kProgram, "-q", "-!", long_line.substr(253)},
                                 {kProgram, "-q", "-!", "last.s"}}));
}

// The "-bed" switch goes with b.s. When the "*.s" pattern comes after it, the run prints "Can't
// burnin multiple files" and no more children run, c.s included, while the exit code stays 0.
TEST_F(CompileMultipleTest, BurnInBeforeAPatternStopsTheChildren) {
  EXPECT_EQ(run.Run({"a.s", "-bed", "b.s", "-s", "*.s", "c.s"}), 0);
  EXPECT_EQ(run.platform.children, (std::vector<Vector>{{kProgram, "-q", "-!", "a.s"},
                                                        {kProgram, "-q", "-!", "-bed", "b.s"}}));
  EXPECT_EQ(run.Output(),
            Banner() + "Compiling multiple files...\nCan't burnin multiple files\n\n");
}

// "-B" is not taken as burn-in, so the run goes on: a.s plus the two "*.s" matches make 3
// children.
TEST_F(CompileMultipleTest, UpperCaseBurnInSwitchIsNoBurnInMark) {
  EXPECT_EQ(run.Run({"a.s", "-B", "*.s"}), 0);
  EXPECT_EQ(run.platform.children.size(), 3u);
}

// The first child has already run when "*.q" matches nothing. The run then stops with 2313 and
// exit code 2, so b.s never runs.
TEST_F(CompileMultipleTest, PatternWithoutMatchEndsTheRun) {
  EXPECT_EQ(run.Run({"a.s", "*.q", "b.s"}), 2);
  EXPECT_EQ(run.platform.children, (std::vector<Vector>{{kProgram, "-q", "-!", "a.s"}}));
  EXPECT_EQ(run.Output(), Banner() +
                              "Compiling multiple files...\n"
                              "Error   2313  (0,0)      No files matching: '*.q'\n");
}

// "src/d*" finds only a directory and ".h*" only a hidden file, so no child runs and the exit code
// is 2.
TEST_F(CompileMultipleTest, PatternMatchingOnlyDirectoriesAndHiddenFilesMatchesNothing) {
  EXPECT_EQ(run.Run({"src/d*", ".h*"}), 2);
  EXPECT_TRUE(run.platform.children.empty());
}

TEST_F(CompileMultipleTest, MissingResponseFileEndsTheRun) {
  EXPECT_EQ(run.Run({"@nolist"}), 2);
  EXPECT_EQ(run.Output(), Banner() +
                              "Compiling multiple files...\n"
                              "Error   2305  (0,0)      Error opening file 'nolist'\n");
}

struct ChildExitCase {
  std::vector<int> child_codes;
  Vector args;
  int exit_code;
};

class ChildExitCodeTest : public testing::TestWithParam<ChildExitCase> {};

// A source that fails in a child fails the whole run.
TEST_P(ChildExitCodeTest, RunEndsWithTheHighestOfItsOwnAndEveryChildsCode) {
  DriverRun run;
  run.platform.AddFile("/work/a.s", "");
  run.platform.child_exit_codes = GetParam().child_codes;
  EXPECT_EQ(run.Run(GetParam().args), GetParam().exit_code);
  EXPECT_EQ(run.platform.children.size(), GetParam().child_codes.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChildExitCodeTest,
    testing::Values(ChildExitCase{{0, 0, 0}, {"a.s", "b.s", "c.s"}, 0},
                    ChildExitCase{{0, 2, 0}, {"a.s", "b.s", "c.s"}, 2},
                    ChildExitCase{{1, 0}, {"a.s", "b.s"}, 1},
                    ChildExitCase{{2, 1}, {"a.s", "b.s"}, 2},
                    ChildExitCase{{1}, {"*.s"}, 1},
                    // A child a signal ended, and a Windows crash status.
                    ChildExitCase{{0, 139}, {"a.s", "b.s"}, 139},
                    ChildExitCase{{-1073741819, 0}, {"a.s", "b.s"}, 2},
                    // The parent's own invalid number counts as well.
                    ChildExitCase{{0, 1}, {"-dX=abc", "a.s", "b.s"}, 2}));

// A failed start prints "error 2 on zu32", records no child and gives exit code 2.
TEST_F(CompileMultipleTest, ChildThatCannotStartStopsTheRest) {
  run.platform.child_error = 2;
  EXPECT_EQ(run.Run({"a.s", "b.s"}), 2);
  EXPECT_EQ(run.Output(), Banner() + "Compiling multiple files...\nerror 2 on zu32\n");
  EXPECT_TRUE(run.platform.children.empty());
}

// Keeps what is written until the stream is flushed.
class FlushTrackingBuffer : public std::streambuf {
 public:
  std::string flushed;

 protected:
  // Single characters go to pending_ and stay unflushed until sync.
  int_type overflow(int_type c) override {
    if (c != traits_type::eof()) pending_.push_back(static_cast<char>(c));
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    pending_.append(s, static_cast<size_t>(n));
    return n;
  }
  // Only sync moves pending text into flushed, so flushed shows exactly what a flush had
  // delivered.
  int sync() override {
    flushed += pending_;
    pending_.clear();
    return 0;
  }

 private:
  std::string pending_;
};

// With "-q" there is no banner, and each child sees the "Compiling multiple files..." line already
// flushed before it starts.
TEST_F(CompileMultipleTest, ConsoleIsFlushedBeforeEachChild) {
  FlushTrackingBuffer buffer;
  std::ostream out(&buffer);
  std::istringstream in;
  std::vector<std::string> seen;
  run.platform.on_child_start = [&] { seen.push_back(buffer.flushed); };
  RunCompiler({"zu32", "-q", "a.s", "b.s"}, in, out, run.platform);
  EXPECT_EQ(seen, (Vector{"Compiling multiple files...\n", "Compiling multiple files...\n"}));
}

// entries is cleared even when no source is found, the call returns true and the response file is
// closed again (top_slot 0).
TEST(ExpandSourceArgumentTest, ResponseFileWithOnlyBlankLinesNamesNoSource) {
  CompilationFixture f;
  f.platform.AddFile("/work/empty.lst", "\n\r\n");
  std::vector<std::string> entries = {"stale"};
  EXPECT_TRUE(ExpandSourceArgument(f.compilation, "@empty.lst", entries));
  EXPECT_TRUE(entries.empty());
  EXPECT_EQ(f.compilation.files.top_slot(), 0);
}

// "@list" gets no ".s" added, so list.s is not found and the run ends with code 2.
TEST(ExpandSourceArgumentTest, ResponseFileIsOpenedExactlyByItsName) {
  CompilationFixture f;
  f.platform.AddFile("/work/list.s", "a.s\n");
  std::vector<std::string> entries;
  auto exit = f.RunUntilExit([&] { ExpandSourceArgument(f.compilation, "@list", entries); });
  EXPECT_EQ(exit, 2);
}

}  // namespace
}  // namespace zu32
