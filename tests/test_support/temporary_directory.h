// A test that works on real files, in a directory of its own that goes
// when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>

namespace zu32::testing_support {

// Each test gets a new directory under the system temporary path, and TearDown deletes it along
// with everything in it.
class TemporaryDirectoryTest : public testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    // create_directory returns false when the name already exists, so a name taken by another run
    // just draws a new number; after 100 tries the test fails and dir_ stays empty.
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::filesystem::path candidate =
          std::filesystem::temp_directory_path() / ("zu32-test-" + std::to_string(seed()));
      if (std::filesystem::create_directory(candidate)) {
        dir_ = std::filesystem::absolute(candidate);
        return;
      }
    }
    FAIL() << "no private temporary directory";
  }

  void TearDown() override {
    std::error_code ignored;
    // An empty dir_ means SetUp never made a directory, so there is nothing to remove; the
    // error_code overload keeps a failed removal from throwing.
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }

  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

  void WriteFile(const std::string& name, const std::string& bytes) const {
    // Binary mode writes the bytes unchanged, with no line-end translation on Windows.
    std::ofstream(PathOf(name), std::ios::binary) << bytes;
  }

  std::string ReadFile(const std::string& name) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path dir_;
};

}  // namespace zu32::testing_support
