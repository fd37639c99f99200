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

std::vector<std::string> ExampleNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(ZU32_SOURCE_DIR) / "examples")) {
    if (entry.path().extension() == ".s") names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class ExampleTest : public testing::TestWithParam<std::string> {};

TEST_P(ExampleTest, CompilesCleanly) {
  // A copy, so that nothing is written beside the shipped example.
  fs::path directory =
      fs::temp_directory_path() / ("zu32-example-" + std::to_string(HostPlatform().ProcessId()));
  fs::remove_all(directory);
  fs::create_directories(directory);
  fs::path source = directory / GetParam();
  fs::copy_file(fs::path(ZU32_SOURCE_DIR) / "examples" / GetParam(), source);
  std::istringstream in;
  std::ostringstream out;
  int code = RunCompiler({"zu32", "-q", source.string()}, in, out, HostPlatform());
  fs::path output = source;
  output.replace_extension(".mac");
  bool written = fs::exists(output);
  fs::remove_all(directory);

  EXPECT_EQ(code, 0) << out.str();
  EXPECT_TRUE(written);
  for (const char* severity : {"\nNote", "\nWarning", "\nError"}) {
    EXPECT_EQ(out.str().find(severity), std::string::npos) << out.str();
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleTest, testing::ValuesIn(ExampleNames()),
                         [](const testing::TestParamInfo<std::string>& example) {
                           std::string name = fs::path(example.param).stem().string();
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace zu32
