// Runs the built disassembler as a user would: on a compiled file, on a
// source given by mistake and on a compiled file cut short.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "test_support/host_expectations.h"

namespace zu32 {
namespace {

namespace fs = std::filesystem;

// The disassembler's exit code and its two console streams, with each CR LF already turned into
// LF.
struct ToolRun {
  int exit_code;
  std::string out;
  std::string err;
};

// The console text with its line ends as "\n": a Windows console writes
// CR LF.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string lines = text.str();
  std::string plain;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Only a CR directly followed by LF is dropped; a lone CR, or one at the very end, is kept, so
    // "a\r\nb\r" becomes "a\nb\r".
    if (lines[i] == '\r' && i + 1 < lines.size() && lines[i + 1] == '\n') continue;
    plain += lines[i];
  }
  return plain;
}

// SetUp copies the examples/hello.s source into a fresh directory and compiles it there, so every
// test starts with its own hello.mac.
class Zu32disTest : public testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    dir_ = fs::temp_directory_path() / ("zu32dis-test-" + std::to_string(seed()));
    // There is a single try: if the random name already exists, create_directory returns false and
    // the test stops here.
    ASSERT_TRUE(fs::create_directory(dir_));
    source_ = dir_ / "hello.s";
    fs::copy_file(std::string(ZU32_SOURCE_DIR) + "/examples/hello.s", source_);
    // The compiler writes hello.mac beside its source, and the next lines check that it is there.
    ASSERT_EQ(Execute(ZU32_BINARY, "-q \"" + source_.string() + "\"").exit_code, 0);
    mac_ = dir_ / "hello.mac";
    ASSERT_TRUE(fs::exists(mac_));
  }

  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  ToolRun Execute(const std::string& program, const std::string& arguments) const {
    // Both streams go to files in the test directory and are read back once the command ends; each
    // run overwrites the files of the run before.
    fs::path out = dir_ / "out.txt";
    fs::path err = dir_ / "err.txt";
    std::string command = "\"" + program + "\" " + arguments + " > \"" + out.string() +
                          "\" 2> \"" + err.string() + "\"";
#ifdef _WIN32
    // The Windows shell drops the first and the last quote of a command
    // that starts with one; these two are for it to drop.
    command = "\"" + command + "\"";
#endif
    // std::system returns an implementation-defined status rather than the exit code, so it goes
    // through ExitCodeOf before the tests compare it.
    int status = std::system(command.c_str());
    return {testing_support::ExitCodeOf(status), ReadAll(out), ReadAll(err)};
  }

  ToolRun Disassemble(const std::string& options, const fs::path& file) const {
    // The path is quoted so that a temporary directory whose name has spaces reaches the tool as
    // one argument.
    return Execute(ZU32DIS_BINARY, options + " \"" + file.string() + "\"");
  }

  fs::path dir_;
  fs::path source_;
  fs::path mac_;
};

TEST_F(Zu32disTest, ListsACompiledFileWithCommandNames) {
  ToolRun run = Disassemble("", mac_);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // The readable listing pads the entry offset to four hex digits, names built-in command 646 and
  // puts a "Main:" label line before the first code line.
  EXPECT_NE(run.out.find("entry Main: 0000\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("CMD 646 Message\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" bytes\nMain:\n0000  "), std::string::npos) << run.out;
}

TEST_F(Zu32disTest, RawKeepsThePlainListing) {
  ToolRun run = Disassemble("--raw", mac_);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // In raw form the entry offset is unpadded and the command has no name, and no line may be a
  // "Main:" label.
  EXPECT_NE(run.out.find("entry Main: 0\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("CMD 646\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Main:\n"), std::string::npos) << run.out;
}

// Bind mode with -v writes the debugger information alone, under the
// compiled file's name; given beside a compiled file of the same source,
// its procedures label the code.
TEST_F(Zu32disTest, DebuggerFileBesideLabelsTheCode) {
  // Separate folders let both builds write m.mac without one overwriting the other.
  for (const char* folder : {"plain", "bind"}) ASSERT_TRUE(fs::create_directory(dir_ / folder));
  const std::string source = "proc Two()\n  Up()\nend\nproc Main()\n  Two()\nend\n";
  std::ofstream(dir_ / "plain" / "m.s", std::ios::binary) << source;
  std::ofstream(dir_ / "bind" / "m.si", std::ios::binary) << source;
  ASSERT_EQ(Execute(ZU32_BINARY, "-q \"" + (dir_ / "plain" / "m.s").string() + "\"").exit_code, 0);
  ASSERT_EQ(
      Execute(ZU32_BINARY, "-q -a -v \"" + (dir_ / "bind" / "m.si").string() + "\"").exit_code, 0);
  fs::path debug_file = dir_ / "bind" / "m.mac";
  ToolRun run = Execute(ZU32DIS_BINARY, "\"" + (dir_ / "plain" / "m.mac").string() + "\" \"" +
                                            debug_file.string() + "\"");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // Two is declared first, so its label comes right before offset 0000.
  EXPECT_NE(run.out.find("\nTwo:\n0000  "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\ndebugger file:\n"), std::string::npos) << run.out;
}

TEST_F(Zu32disTest, RefusesASecondFileThatIsNoDebuggerInformation) {
  // The source file can be read, so it is IsDebugInfo that rejects it: exit code 2 and nothing on
  // standard output.
  ToolRun run = Execute(ZU32DIS_BINARY, "\"" + mac_.string() + "\" \"" + source_.string() + "\"");
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "zu32dis: " + source_.string() + ": not debugger information\n");
}

TEST_F(Zu32disTest, RefusesASourceFileAndSaysWhy) {
  ToolRun run = Disassemble("", source_);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "zu32dis: " + source_.string() +
                         ": not a compiled macro file: no compiled macro file signature at the "
                         "start\n");
}

TEST_F(Zu32disTest, RefusesATruncatedFileAndSaysWhy) {
  std::string bytes = ReadAll(mac_);
  fs::path cut = dir_ / "cut.mac";
  // The file is one byte short. A 200-byte file cut to 199 bytes would report a code section
  // ending at 200, beyond the file's 199 bytes.
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() - 1);
  ToolRun run = Disassemble("", cut);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("not a compiled macro file: the code section ends at " +
                         std::to_string(bytes.size()) + ", beyond the file's " +
                         std::to_string(bytes.size() - 1) + " bytes\n"),
            std::string::npos)
      << run.err;
}

TEST_F(Zu32disTest, UnknownOptionGivesTheUsage) {
  // "--bogus" is not "--raw", so main counts it as a file whose name starts with '-' and answers
  // with the usage line.
  ToolRun run = Disassemble("--bogus", mac_);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.err, "usage: zu32dis [--raw] <file.mac> [<debugger file>]\n");
}

}  // namespace
}  // namespace zu32
