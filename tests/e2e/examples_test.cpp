// Every shipped example compiles without a single diagnostic.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "platform/platform.h"

namespace zu32 {
namespace {

namespace fs = std::filesystem;

// Collects the file names (not paths) in the examples directory that end in .s or .ui, ignoring
// every other extension, and sorts them so the parameter order does not depend on the order in
// which the directory is iterated.
std::vector<std::string> ExampleNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(ZU32_SOURCE_DIR) / "examples")) {
    std::string extension = entry.path().extension().string();
    if (extension == ".s" || extension == ".ui") names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class ExampleTest : public testing::TestWithParam<std::string> {};

TEST_P(ExampleTest, CompilesCleanly) {
  // A copy, so that nothing is written beside the shipped example.
  fs::path directory =
      fs::temp_directory_path() / ("zu32-example-" + std::to_string(HostPlatform().ProcessId()));
  // Clearing first means outputs left by an earlier process with the same id cannot make the
  // existence checks below pass.
  fs::remove_all(directory);
  fs::create_directories(directory);
  fs::path source = directory / GetParam();
  fs::copy_file(fs::path(ZU32_SOURCE_DIR) / "examples" / GetParam(), source);
  std::istringstream in;
  std::ostringstream out;
  // An interface is installed as separate files beside it; a macro compiles
  // to its .mac.
  bool interface = source.extension() == ".ui";
  std::vector<std::string> args = {"zu32", "-q", "-!"};
  // Appending an empty path gives the directory with a trailing separator, for example
  // "/tmp/zu32-example-123/", so the separate files are written into the copy's directory.
  if (interface) args.push_back("-s" + (directory / "").string());
  args.push_back(source.string());
  int code = RunCompiler(args, in, out, HostPlatform());
  fs::path output = source;
  output.replace_extension(".mac");
  std::vector<fs::path> outputs = {output};
  // For an interface, the two separate files replace the .mac as the expected outputs.
  if (interface) outputs = {directory / "olmui.dat", directory / "olmcfg.dat"};
  std::vector<bool> written;
  // Existence is recorded before the directory is removed, so the cleanup happens even when an
  // expectation below fails.
  for (const fs::path& path : outputs) written.push_back(fs::exists(path));
  fs::remove_all(directory);

  EXPECT_EQ(code, 0) << out.str();
  for (size_t i = 0; i < outputs.size(); ++i) {
    EXPECT_TRUE(written[i]) << outputs[i].filename() << " was not written";
  }
  // A severity only counts at the start of a line, so a word such as "Error" inside a message body
  // does not match.
  for (const char* severity : {"\nNote", "\nWarning", "\nError"}) {
    EXPECT_EQ(out.str().find(severity), std::string::npos) << out.str();
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleTest, testing::ValuesIn(ExampleNames()),
                         [](const testing::TestParamInfo<std::string>& example) {
                           // Test names may only hold letters, digits and underscores, so
                           // "my-macro.s" becomes "my_macro".
                           std::string name = fs::path(example.param).stem().string();
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace zu32
