// Runs every case folder under tests/e2e/cases through the same entry point
// as the command line, in a private directory, and compares console text,
// exit code and output bytes.
#include <gtest/gtest.h>

#include <filesystem>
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

namespace zu32 {
namespace {

namespace fs = std::filesystem;

// Absolute, drive included where the host has drives: relative paths are
// taken from it, and a rooted path without a drive cannot be made canonical.
fs::path CasesRoot() { return fs::absolute(fs::path(ZU32_TEST_DIR) / "e2e" / "cases"); }

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> ReadLines(const fs::path& path) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(path));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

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
  explicit ScopedDirectory(const std::string& name) {
    path_ = fs::temp_directory_path() /
            ("zu32-e2e-" + name + "-" + std::to_string(HostPlatform().ProcessId()));
    fs::remove_all(path_);
    fs::create_directories(path_);
    previous_ = fs::current_path();
    fs::current_path(path_);
  }
  ~ScopedDirectory() {
    fs::current_path(previous_);
    fs::remove_all(path_);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
  fs::path previous_;
};

std::span<const uint8_t> AsBytes(const std::string& bytes) {
  return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

bool IsCaseControlFile(const std::string& name) {
  return name == "args" || name == "stdin" || name == "absent" || name.rfind("expected_", 0) == 0;
}

class EndToEndTest : public testing::TestWithParam<std::string> {};

TEST_P(EndToEndTest, MatchesConsoleExitCodeAndFiles) {
  const fs::path source = CasesRoot() / GetParam();
  ScopedDirectory run(GetParam());
  for (const auto& entry : fs::recursive_directory_iterator(source)) {
    fs::path relative = fs::relative(entry.path(), source);
    if (IsCaseControlFile(relative.begin()->string())) continue;
    if (entry.is_directory()) {
      fs::create_directories(run.path() / relative);
    } else {
      fs::copy_file(entry.path(), run.path() / relative);
    }
  }

  std::vector<std::string> args = {"zu32"};
  if (fs::exists(source / "args")) {
    for (const std::string& arg : ReadLines(source / "args")) args.push_back(arg);
  }
  std::istringstream in(fs::exists(source / "stdin") ? ReadFile(source / "stdin") : "");
  std::ostringstream out;
  int code = RunCompiler(args, in, out, HostPlatform());

  std::string console = out.str();
  const std::string banner = BannerText() + "\n";
  if (console.rfind(banner, 0) == 0) console.replace(0, banner.size(), "<banner>\n");
  // File names are shown as absolute paths inside the run directory.
  for (const std::string& directory : {fs::current_path().string(), run.path().string()}) {
    console = ReplaceAll(console, directory, "<dir>");
  }
  EXPECT_EQ(console, testing_support::HostPaths(ReadFile(source / "expected_stdout"), "<dir>"));
  EXPECT_EQ(code, std::stoi(ReadFile(source / "expected_exit")));

  if (fs::exists(source / "expected_files")) {
    for (const auto& entry : fs::directory_iterator(source / "expected_files")) {
      std::string name = entry.path().filename().string();
      std::string expected = ReadFile(entry.path());
      if (entry.path().extension() == ".hex") {
        name = entry.path().stem().string();
        expected = HexToBytes(expected);
      }
      ASSERT_TRUE(fs::exists(run.path() / name)) << name << " was not written";
      std::string actual = ReadFile(run.path() / name);
      EXPECT_EQ(BytesToHex(actual), BytesToHex(expected)) << name;
      if (entry.path().extension() == ".hex" && actual != expected) {
        ADD_FAILURE() << "expected " << name << ":\n"
                      << DescribeMacFile(AsBytes(expected)) << "actual:\n"
                      << DescribeMacFile(AsBytes(actual));
      }
    }
  }
  if (fs::exists(source / "absent")) {
    for (const std::string& name : ReadLines(source / "absent")) {
      if (name.empty()) continue;
      EXPECT_FALSE(fs::exists(run.path() / name)) << name << " should not exist";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, EndToEndTest, testing::ValuesIn(CaseNames()),
                         [](const testing::TestParamInfo<std::string>& param) {
                           std::string name = param.param;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EndToEndTest);

}  // namespace
}  // namespace zu32
