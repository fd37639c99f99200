// Several sources on one command line, compiled by child processes and with
// -j in this process: the console text, every file and the exit code must
// be the same byte for byte.
#if !defined(_WIN32)

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace zu32 {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int exit_code = -1;
  std::string console;
  std::map<std::string, std::string> files;  // by path relative to the run directory
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

const char kGood[] = "proc Main()\n  Message(\"good\")\nend\n";
const char kBad[] = "proc Main()\n  Message(\nend\n";
// The text it compiles depends on the -d value of V.
const char kVaries[] =
    "proc Main()\n#if V <> 1\n  Message(\"two\")\n#else\n  Message(\"one\")\n#endif\nend\n";

// The sources every case may name.
std::map<std::string, std::string> SourceFiles() {
  std::map<std::string, std::string> files = {
      {"a.s", kGood},
      {"b.s", kGood},
      {"c.s", kGood},
      {"bad.s", kBad},
      {"v.s", kVaries},
      {"sub/d.s", kGood},
      {"list", "a.s\nmissing.s\n-m b.s\n\nsub/d.s\n"},
      {"twice", "-dV=1 v.s\n-dV=2 v.s\n-dV=1 v.s\n-mone.map a.s\n-mone.map c.s\n"},
  };
  for (int i = 0; i < 40; ++i) {
    std::string name = "gen/g" + std::to_string(100 + i) + ".s";
    files[name] = i == 17 ? kBad : i % 5 == 0 ? kVaries : kGood;
  }
  return files;
}

class ManySourcesTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("zu32-many-" + std::to_string(::getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs zu32 with `args` in a fresh run directory holding the sources; the
  // directory is the same for every run, so names on the console agree.
  Outcome Run(const std::vector<std::string>& args) {
    fs::remove_all(dir_);
    // Debugger information records each source's time: every run's sources
    // get the same one, or a run crossing a two-second step would differ.
    for (const auto& [name, bytes] : SourceFiles()) {
      WriteFile(dir_ / name, bytes);
      fs::last_write_time(dir_ / name, written_);
    }
    fs::path console = dir_.string() + ".out";
    std::vector<std::string> words = {ZU32_BINARY};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, console.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    fs::path previous = fs::current_path();
    fs::current_path(dir_);
    pid_t child = -1;
    int error = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    fs::current_path(previous);
    posix_spawn_file_actions_destroy(&actions);
    Outcome outcome;
    if (error != 0) return outcome;
    int status = 0;
    waitpid(child, &status, 0);
    outcome.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    outcome.console = ReadFile(console);
    fs::remove(console);
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
      if (entry.is_regular_file()) {
        outcome.files[fs::relative(entry.path(), dir_).string()] = ReadFile(entry.path());
      }
    }
    return outcome;
  }

  fs::path dir_;
  const fs::file_time_type written_ = fs::file_time_type::clock::now();
};

struct ManyCase {
  const char* what;
  std::vector<std::string> args;
  int exit_code;
};

// Done when each set gives the same console, files and exit code with
// child processes, with -j (several at a time) and with -j1.
const ManyCase kCases[] = {
    {"plain names with switches between them",
     {"-m", "a.s", "-v", "-dV=1", "v.s", "-mall.map", "c.s", "sub/d"},
     0},
    {"a wildcard", {"gen/*.s"}, 2},
    {"a response file with a missing name", {"@list"}, 2},
    {"a failing source in the middle", {"a.s", "bad.s", "c.s"}, 2},
    {"sources whose outputs collide",
     {"-dV=1", "v.s", "-dV=2", "v.s", "-mout.map", "a.s", "-mout.map", "b.s", "sub/../a.s",
      "@twice", "-dV=2", "./v"},
     0},
    {"a wildcard without match after sources", {"a.s", "b.s", "*.none", "c.s"}, 2},
    {"a burn-in switch before a pattern", {"a.s", "-b", "*.s", "c.s"}, 0},
};

TEST_F(ManySourcesTest, InThisProcessEverythingIsAsWithChildProcesses) {
  for (const ManyCase& c : kCases) {
    SCOPED_TRACE(c.what);
    Outcome children = Run(c.args);
    EXPECT_EQ(children.exit_code, c.exit_code);
    for (const char* jobs : {"-j4", "-j1", "-j"}) {
      std::vector<std::string> args = {jobs};
      args.insert(args.end(), c.args.begin(), c.args.end());
      Outcome here = Run(args);
      EXPECT_EQ(here.exit_code, children.exit_code) << jobs;
      EXPECT_EQ(here.console, children.console) << jobs;
      EXPECT_EQ(here.files, children.files) << jobs;
    }
  }
}

// Repeated, so that compiles meeting on one file would have had their
// chances to overtake each other.
TEST_F(ManySourcesTest, CollidingOutputsEndAsInSequence) {
  std::vector<std::string> args;
  for (int i = 0; i < 12; ++i) {
    args.push_back("-dV=" + std::to_string(i % 2 + 1));
    args.push_back("v.s");
    args.push_back("-mshared.map");
    args.push_back(i % 2 == 0 ? "a.s" : "b.s");
  }
  Outcome children = Run(args);
  ASSERT_EQ(children.exit_code, 0);
  args.insert(args.begin(), "-j8");
  for (int round = 0; round < 3; ++round) {
    Outcome here = Run(args);
    EXPECT_EQ(here.exit_code, 0);
    EXPECT_EQ(here.console, children.console);
    EXPECT_EQ(here.files, children.files);
  }
}

// The mend of the exit code: a source that fails in a child fails the run.
TEST_F(ManySourcesTest, AFailingSourceFailsTheWholeRun) {
  Outcome outcome = Run({"a.s", "bad.s"});
  EXPECT_EQ(outcome.exit_code, 2);
  EXPECT_EQ(outcome.files.count("a.mac"), 1u);
  EXPECT_EQ(outcome.files.count("bad.mac"), 0u);
  EXPECT_EQ(Run({"a.s", "c.s"}).exit_code, 0);
}

}  // namespace
}  // namespace zu32

#endif
