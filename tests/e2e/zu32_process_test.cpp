// The built program as a POSIX process meets it on a user's machine: a
// console pipe whose reader has gone, a FIFO among the includes, a kill in
// the middle of writing.
#if !defined(_WIN32)

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "test_support/temporary_directory.h"

extern char** environ;

namespace zu32 {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class ProcessTest : public testing_support::TemporaryDirectoryTest {
 protected:

  // Starts zu32 with `args` in the test's directory, its console on `out`.
  pid_t Start(const std::vector<std::string>& args, int out) {
    std::vector<std::string> words = {ZU32_BINARY};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::string previous = fs::current_path().string();
    fs::current_path(dir_);
    pid_t child = -1;
    int error = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    fs::current_path(previous);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(error, 0);
    return child;
  }

  // The wait status, or none when the child was still running after
  // `limit` (it is killed then).
  static std::optional<int> Wait(pid_t child, std::chrono::milliseconds limit) {
    Clock::time_point end = Clock::now() + limit;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
      if (Clock::now() > end) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return std::nullopt;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return status;
  }

  // Runs zu32 with its console on a pipe that nobody reads any more.
  std::optional<int> RunIntoClosedPipe(const std::vector<std::string>& args) {
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    close(ends[0]);
    pid_t child = Start(args, ends[1]);
    close(ends[1]);
    return Wait(child, std::chrono::seconds(20));
  }
};

// Enough procedures that the run prints a dot for each and takes a while;
// each calls the one before, so that none goes unused.
std::string BigSource(const std::string& greeting) {
  std::ostringstream source;
  for (int i = 0; i < 400; ++i) {
    source << "proc P" << i << "()\n  Message(\"" << greeting << ' ' << i << "\")\n";
    if (i > 0) source << "  P" << i - 1 << "()\n";
    source << "end\n";
  }
  source << "proc Main()\n  P399()\nend\n";
  return source.str();
}

TEST_F(ProcessTest, AClosedConsolePipeStillGivesTheOutputAndTheExitCode) {
  WriteFile("big.s", BigSource("hello"));
  std::optional<int> status = RunIntoClosedPipe({"-!", "big.s"});
  ASSERT_TRUE(status.has_value()) << "the run did not end";
  ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  EXPECT_GT(fs::file_size(PathOf("big.mac")), 4000u);
}

TEST_F(ProcessTest, AClosedConsolePipeStillErasesTheStaleOutputOfAFailedRun) {
  WriteFile("bad.s", BigSource("hello") + "proc Broken(\n");
  WriteFile("bad.mac", "stale");
  std::optional<int> status = RunIntoClosedPipe({"-!", "bad.s"});
  ASSERT_TRUE(status.has_value()) << "the run did not end";
  ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
  EXPECT_EQ(WEXITSTATUS(*status), 2);
  EXPECT_FALSE(fs::exists(PathOf("bad.mac")));
}

TEST_F(ProcessTest, AFifoIncludeIsRefusedWithoutWaitingForAWriter) {
  ASSERT_EQ(mkfifo(PathOf("pipe.h").c_str(), 0600), 0);
  WriteFile("main.s", "#include \"pipe.h\"\nproc Main()\nend\n");
  int out = open(PathOf("console.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t child = Start({"-q", "-!", "main.s"}, out);
  close(out);
  std::optional<int> status = Wait(child, std::chrono::seconds(20));
  ASSERT_TRUE(status.has_value()) << "the open of the FIFO blocked";
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 2);
  EXPECT_NE(ReadFile("console.txt").find("Error opening file 'pipe.h'"), std::string::npos)
      << ReadFile("console.txt");
}

// A kill -9 at any moment of a run leaves the old output or the new one,
// byte for byte; the kills are spread over the run's whole length.
TEST_F(ProcessTest, AKillAtAnyMomentLeavesTheOldOutputOrTheNewOne) {
  int null = open("/dev/null", O_WRONLY);
  auto compile = [&] {
    pid_t child = Start({"-q", "-!", "big.s"}, null);
    std::optional<int> status = Wait(child, std::chrono::seconds(20));
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  };
  // The old file is the longer one, so that new bytes over old ones would
  // leave an old tail.
  WriteFile("big.s", BigSource("old, a little longer"));
  compile();
  const std::string old_mac = ReadFile("big.mac");
  WriteFile("big.s", BigSource("new"));
  Clock::time_point start = Clock::now();
  compile();
  auto run_time = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
  const std::string new_mac = ReadFile("big.mac");
  ASSERT_NE(old_mac, new_mac);

  // The output is written at the very end, so most kills aim there.
  std::mt19937 random(12345);
  std::uniform_int_distribution<long> anywhere(0, run_time.count());
  std::uniform_int_distribution<long> near_the_end(run_time.count() * 7 / 10,
                                                   run_time.count() * 13 / 10);
  int killed_before_the_end = 0;
  for (int round = 0; round < 100; ++round) {
    long delay = round % 4 == 0 ? anywhere(random) : near_the_end(random);
    WriteFile("big.mac", old_mac);
    pid_t child = Start({"-q", "-!", "big.s"}, null);
    std::this_thread::sleep_for(std::chrono::microseconds(delay));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) ++killed_before_the_end;
    std::string mac = ReadFile("big.mac");
    ASSERT_TRUE(mac == old_mac || mac == new_mac)
        << "round " << round << ": a mixture of " << mac.size() << " bytes";
    for (const auto& entry : fs::directory_iterator(dir_)) {
      std::string name = entry.path().filename().string();
      bool known = name == "big.s" || name == "big.mac" || name.find(".zu32-") != std::string::npos;
      EXPECT_TRUE(known) << name;
      if (name.find(".zu32-") != std::string::npos) fs::remove(entry.path());
    }
  }
  close(null);
  EXPECT_GT(killed_before_the_end, 0);
}

}  // namespace
}  // namespace zu32

#endif  // !defined(_WIN32)
