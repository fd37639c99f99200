// Runs every case folder under tests/e2e/cases through the same entry point
// as the command line, in a private directory, and compares console text,
// exit code and output bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "driver/console.h"
#include "driver/driver.h"
#include "output/mac_file_listing.h"
#include "platform/platform.h"
#include "test_support/host_expectations.h"
#include "test_support/memory_platform.h"

namespace zu32 {
namespace {

namespace fs = std::filesystem;

// Absolute, drive included where the host has drives: relative paths are
// taken from it, and a rooted path without a drive cannot be made canonical.
fs::path CasesRoot() { return fs::absolute(fs::path(ZU32_TEST_DIR) / "e2e" / "cases"); }

// Reads in binary so CR bytes survive. A file that cannot be opened reads as empty text.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Drops a trailing '\r' from each line, so case files with CRLF line ends give the same lines. A
// last line without a newline is still returned.
std::vector<std::string> ReadLines(const fs::path& path) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(path));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Skips every character that is not a hex digit, so spacing and line breaks in a .hex file don't
// matter. Digits pair up in order, so "1F 0a" gives the bytes 31 and 10. An odd digit left at the
// end is dropped.
std::string HexToBytes(const std::string& hex) {
  std::string bytes;
  int pending = -1;
  for (char c : hex) {
    int digit =
        std::isxdigit(static_cast<unsigned char>(c))
            ? (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (c | 0x20) - 'a' + 10)
            : -1;
    if (digit < 0) continue;
    if (pending < 0) {
      pending = digit;
    } else {
      bytes.push_back(static_cast<char>(pending * 16 + digit));
      pending = -1;
    }
  }
  return bytes;
}

// Writes 16 bytes per line, so a mismatch shows up in the failure message on the line that differs
// rather than in one long string.
std::string BytesToHex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
    hex += (i % 16 == 15) ? '\n' : ' ';
  }
  return hex;
}

// Sorted so the cases run in the same order every time. A missing cases root yields no cases,
// which the GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST line below permits.
std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  if (!fs::exists(CasesRoot())) return names;
  for (const auto& entry : fs::directory_iterator(CasesRoot())) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class ScopedDirectory {
 public:
  // The process id in the name keeps parallel test processes apart. remove_all first clears
  // anything left by an earlier run with the same id. The constructor then makes this directory
  // the working one.
  explicit ScopedDirectory(const std::string& name) {
    path_ = fs::temp_directory_path() /
            ("zu32-e2e-" + name + "-" + std::to_string(HostPlatform().ProcessId()));
    fs::remove_all(path_);
    fs::create_directories(path_);
    previous_ = fs::current_path();
    fs::current_path(path_);
  }
  // Moves back to the previous working directory before removing this one, so the removal never
  // targets the directory the process is standing in.
  ~ScopedDirectory() {
    fs::current_path(previous_);
    fs::remove_all(path_);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
  fs::path previous_;
};

// A view of the string's bytes with no copy, so it is valid only while that string lives and is
// unchanged.
std::span<const uint8_t> AsBytes(const std::string& bytes) {
  return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

// An empty `from` returns the text unchanged, since it would match at every position and the loop
// would never end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  // Each search resumes after the inserted text, so a replacement that contains `from` is not
  // rewritten again. For example, "aa" with "a" to "ba" gives "baba".
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Gets the first component of a relative path. Files and folders with these names steer the test
// and are not copied into the run directory. The "expected_" prefix covers expected_stdout,
// expected_exit and expected_files.
bool IsCaseControlFile(const std::string& name) {
  return name == "args" || name == "stdin" || name == "absent" || name == "fixed_host" ||
         name.rfind("expected_", 0) == 0;
}

// The run directory of a case on the fixed host.
constexpr char kFixedDirectory[] = "/work";

// "YYYY-MM-DD hh:mm:ss" as a DOS date and time.
DosDateTime ParseDosDateTime(const std::string& text) {
  // The text has a fixed layout and is not checked; std::stoi throws on a field that does not
  // start with digits.
  auto field = [&](size_t at, size_t width) { return std::stoi(text.substr(at, width)); };
  int year = field(0, 4), month = field(5, 2), day = field(8, 2);
  int hour = field(11, 2), minute = field(14, 2), second = field(17, 2);
  // The time word packs hour*2048 + minute*32 + second/2, so seconds keep only even values. For
  // example, 12:30:10 gives 24576 + 960 + 5 = 25541. The date word packs year-1980, month and day
  // in the same way.
  return DosDateTime{static_cast<uint16_t>(hour * 2048 + minute * 32 + second / 2),
                     static_cast<uint16_t>((year - 1980) * 512 + month * 32 + day)};
}

// Where a case runs: a private directory of the real host, or, for a case
// with a `fixed_host` file, the in-memory host, whose directory and file
// times are the same on every run, so outputs that name them can be
// compared byte for byte.
class CaseHost {
 public:
  CaseHost(const fs::path& source, const std::string& name) {
    if (fs::exists(source / "fixed_host")) {
      memory_.emplace();
      // The first line of `fixed_host` gives the time stamped on every file added to the in-memory
      // host; .at(0) throws if that file is empty.
      written_ = ParseDosDateTime(ReadLines(source / "fixed_host").at(0));
      memory_->set_current_directory(kFixedDirectory);
    } else {
      directory_.emplace(name);
    }
  }

  // Exactly one of memory_ and directory_ is set by the constructor, and this selects between
  // them.
  Platform& platform() { return memory_ ? static_cast<Platform&>(*memory_) : HostPlatform(); }
  void AddDirectory(const fs::path& relative) {
    if (memory_) {
      memory_->AddDirectory(relative.generic_string());
    } else {
      fs::create_directories(directory_->path() / relative);
    }
  }
  void AddFile(const fs::path& from, const fs::path& relative) {
    if (memory_) {
      // Every copied file gets the same write time, so outputs that record file times come out the
      // same on each run.
      memory_->AddFile(relative.generic_string(), ReadFile(from), written_);
    } else {
      fs::copy_file(from, directory_->path() / relative);
    }
  }
  bool Exists(const std::string& name) {
    return memory_ ? memory_->HasFile(name) : fs::exists(directory_->path() / name);
  }
  std::string Contents(const std::string& name) {
    return memory_ ? memory_->FileContents(name) : ReadFile(directory_->path() / name);
  }
  // The expected console text, written the POSIX way, as this host shows
  // it; the in-memory host is the same everywhere.
  std::string ExpectedConsole(const std::string& text) {
    return memory_ ? text : testing_support::HostPaths(text, "<dir>");
  }
  std::vector<std::string> AllFiles() {
    if (memory_) return memory_->FilePaths();
    std::vector<std::string> names;
    // Returns full paths, taken recursively from the run directory.
    for (const auto& entry : fs::recursive_directory_iterator(directory_->path())) {
      names.push_back(entry.path().string());
    }
    return names;
  }
  // The run directory as the console shows it.
  std::vector<std::string> Directories() {
    if (memory_) return {kFixedDirectory};
    // Both the working directory as the host reports it and the path as built are returned,
    // because the two can be spelt differently and either may appear in the console text.
    return {fs::current_path().string(), directory_->path().string()};
  }

 private:
  std::optional<testing_support::MemoryPlatform> memory_;
  std::optional<ScopedDirectory> directory_;
  // Set only on the in-memory host; the real-host path never reads it.
  DosDateTime written_;
};

class EndToEndTest : public testing::TestWithParam<std::string> {};

TEST_P(EndToEndTest, MatchesConsoleExitCodeAndFiles) {
  const fs::path source = CasesRoot() / GetParam();
  CaseHost run(source, GetParam());
  for (const auto& entry : fs::recursive_directory_iterator(source)) {
    fs::path relative = fs::relative(entry.path(), source);
    // Tests only the first component of the path, so an entire expected_files tree is skipped
    // along with the files inside it.
    if (IsCaseControlFile(relative.begin()->string())) continue;
    if (entry.is_directory()) {
      run.AddDirectory(relative);
    } else {
      run.AddFile(entry.path(), relative);
    }
  }

  std::vector<std::string> args = {"zu32"};
  if (fs::exists(source / "args")) {
    // One argument per line, unquoted by this test; an empty line becomes an empty argument.
    for (const std::string& arg : ReadLines(source / "args")) args.push_back(arg);
  }
  std::istringstream in(fs::exists(source / "stdin") ? ReadFile(source / "stdin") : "");
  std::ostringstream out;
  int code = RunCompiler(args, in, out, run.platform());

  std::string console = out.str();
  const std::string banner = BannerText() + "\n";
  // The banner is masked only when the output begins with it, so the expected text does not change
  // with each build.
  if (console.rfind(banner, 0) == 0) console.replace(0, banner.size(), "<banner>\n");
  console = ReplaceAll(console, "(" + BuildTag() + ")", "(<build>)");
  // File names are shown as absolute paths inside the run directory.
  for (const std::string& directory : run.Directories()) {
    // Turns every absolute path of the run directory into "<dir>", so the expected text does not
    // depend on where the temporary directory lives.
    console = ReplaceAll(console, directory, "<dir>");
  }
  EXPECT_EQ(console, run.ExpectedConsole(ReadFile(source / "expected_stdout")));
  EXPECT_EQ(code, std::stoi(ReadFile(source / "expected_exit")));

  if (fs::exists(source / "expected_files")) {
    for (const auto& entry : fs::directory_iterator(source / "expected_files")) {
      std::string name = entry.path().filename().string();
      std::string expected = ReadFile(entry.path());
      // A ".hex" file holds the expected bytes of the output named by its stem. For example,
      // "x.mac.hex" checks "x.mac".
      if (entry.path().extension() == ".hex") {
        name = entry.path().stem().string();
        expected = HexToBytes(expected);
      }
      ASSERT_TRUE(run.Exists(name)) << name << " was not written";
      std::string actual = run.Contents(name);
      // Compares the hex forms so that a failure prints the two sides line by line.
      EXPECT_EQ(BytesToHex(actual), BytesToHex(expected)) << name;
      // On a byte mismatch, also prints both files decoded by DescribeMacFile, to show which
      // fields differ.
      if (entry.path().extension() == ".hex" && actual != expected) {
        ADD_FAILURE() << "expected " << name << ":\n"
                      << DescribeMacFile(AsBytes(expected)) << "actual:\n"
                      << DescribeMacFile(AsBytes(actual));
      }
    }
  }
  // Each non-empty line of `absent` names a file that the run must not have written.
  if (fs::exists(source / "absent")) {
    for (const std::string& name : ReadLines(source / "absent")) {
      if (name.empty()) continue;
      EXPECT_FALSE(run.Exists(name)) << name << " should not exist";
    }
  }
  // Whatever the run did, no unfinished output is left beside the files.
  for (const std::string& name : run.AllFiles()) {
    // A name containing ".zu32-" is left-over unfinished output, and the test fails if any such
    // file remains after the run.
    EXPECT_EQ(name.find(".zu32-"), std::string::npos) << name << " was left behind";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, EndToEndTest, testing::ValuesIn(CaseNames()),
                         [](const testing::TestParamInfo<std::string>& param) {
                           // Test names may hold only letters, digits and '_', so any other
                           // character becomes '_'. For example, "a-b.c" becomes "a_b_c".
                           std::string name = param.param;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });
// Lets the suite have no cases when the cases root is missing, without gtest reporting an error.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EndToEndTest);

}  // namespace
}  // namespace zu32
