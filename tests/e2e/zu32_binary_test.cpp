// Runs the built program itself, as a user would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "driver/console.h"
#include "platform/platform.h"
#include "test_support/host_expectations.h"

namespace zu32 {
namespace {

struct ProgramRun {
  int exit_code;
  std::string output;
};

ProgramRun RunProgram(const std::string& arguments) {
  std::filesystem::path output =
      std::filesystem::temp_directory_path() /
      ("zu32_binary_test_" + std::to_string(std::hash<std::string>{}(arguments)) + ".txt");
  std::string command =
      "\"" + std::string(ZU32_BINARY) + "\" " + arguments + " > \"" + output.string() + "\"";
#ifdef _WIN32
  // The Windows shell drops the first and the last quote of a command that
  // starts with one; these two are for it to drop.
  command = "\"" + command + "\"";
#endif
  int status = std::system(command.c_str());
  std::ifstream in(output, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  in.close();
  std::filesystem::remove(output);
  return {testing_support::ExitCodeOf(status), text.str()};
}

std::string ConsoleText(const std::string& lines) {
  return testing_support::HostConsoleLines(lines);
}

TEST(Zu32BinaryTest, UsageSwitchPrintsTheUsageAndFails) {
  ProgramRun run = RunProgram("-?");
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.output, ConsoleText(BannerText() + "\n" + kUsageText));
}

TEST(Zu32BinaryTest, ExampleMacroCompilesToAMacroFile) {
  // A copy, so that nothing is written beside the shipped example.
  std::filesystem::path directory = std::filesystem::temp_directory_path() / "zu32_binary_test";
  std::filesystem::remove_all(directory);
  std::filesystem::create_directories(directory);
  std::filesystem::path source = directory / "hello.s";
  std::filesystem::path output = directory / "hello.mac";
  std::filesystem::copy_file(std::string(ZU32_SOURCE_DIR) + "/examples/hello.s", source,
                             std::filesystem::copy_options::overwrite_existing);
  ProgramRun run = RunProgram("-q \"" + source.string() + "\"");
  bool written = std::filesystem::exists(output);
  std::filesystem::remove_all(directory);
  EXPECT_EQ(run.exit_code, 0);
  // One procedure body, one progress dot.
  EXPECT_EQ(run.output, ConsoleText("\nFile: " + source.string() + ".\nWriting output to file '" +
                                    output.string() + "'\n"));
  EXPECT_TRUE(written);
}

// Each source goes to a child process of the program itself; a blank in the
// directory must not split the name the child receives.
TEST(Zu32BinaryTest, SeveralSourcesWithBlanksInTheirPathEachCompileInAChild) {
  std::filesystem::path directory =
      std::filesystem::temp_directory_path() /
      ("zu32_binary_test_children_" + std::to_string(HostPlatform().ProcessId())) / "sp dir";
  std::filesystem::remove_all(directory.parent_path());
  std::filesystem::create_directories(directory);
  for (const char* name : {"a.s", "b.s"}) {
    std::filesystem::copy_file(std::string(ZU32_SOURCE_DIR) + "/examples/hello.s",
                               directory / name);
  }
  ProgramRun run = RunProgram("-q \"" + (directory / "a.s").string() + "\" \"" +
                              (directory / "b.s").string() + "\"");
  bool written = std::filesystem::exists(directory / "a.mac") &&
                 std::filesystem::exists(directory / "b.mac");
  std::filesystem::remove_all(directory.parent_path());
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output.rfind(ConsoleText("Compiling multiple files...\n"), 0), 0u) << run.output;
  EXPECT_EQ(run.output.find("rror"), std::string::npos) << run.output;
  EXPECT_TRUE(written) << run.output;
}

}  // namespace
}  // namespace zu32
