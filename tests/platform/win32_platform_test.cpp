// The host layer as it behaves on Windows, against a private temporary
// directory. The file marks that only Windows has are set through the system
// itself.
#if defined(_WIN32)

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "test_support/temporary_directory.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace zu32 {
namespace {

namespace fs = std::filesystem;

// Clears every attribute before the temporary directory is removed. The error_code overload keeps
// a failure to walk the tree from throwing during cleanup.
class Win32PlatformTest : public testing_support::TemporaryDirectoryTest {
 protected:
  // A read-only mark would keep a file from being removed.
  void TearDown() override {
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(dir_, ignored)) {
      SetFileAttributesA(entry.path().string().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    TemporaryDirectoryTest::TearDown();
  }

  void Mark(const std::string& name, DWORD attributes) const {
    ASSERT_TRUE(SetFileAttributesA(PathOf(name).c_str(), attributes)) << name;
  }

  DWORD AttributesOf(const std::string& name) const {
    // For a missing file GetFileAttributesA returns INVALID_FILE_ATTRIBUTES.
    return GetFileAttributesA(PathOf(name).c_str());
  }

  Platform& platform_ = HostPlatform();
};

TEST_F(Win32PlatformTest, WritesAndReadsBytesWithoutLineEndTranslation) {
  const std::string bytes("line\r\nnext\n\0\x1a\xff end\r", 20);
  Platform::Handle out = platform_.Open(PathOf("bytes"), OpenMode::kWrite);
  ASSERT_NE(out, Platform::kNoHandle);
  EXPECT_EQ(platform_.Write(out, bytes.data(), bytes.size()), static_cast<int64_t>(bytes.size()));
  EXPECT_TRUE(platform_.Close(out));
  EXPECT_EQ(ReadFile("bytes"), bytes);

  Platform::Handle in = platform_.Open(PathOf("bytes"), OpenMode::kRead);
  ASSERT_NE(in, Platform::kNoHandle);
  // The buffer is larger than the file, so the returned count shows whether any bytes were added
  // or dropped.
  std::string read(64, '\0');
  EXPECT_EQ(platform_.Read(in, read.data(), read.size()), static_cast<int64_t>(bytes.size()));
  EXPECT_EQ(read.substr(0, bytes.size()), bytes);
  EXPECT_TRUE(platform_.Close(in));
}

class ReplaceMarkedFileTest : public Win32PlatformTest,
                              public testing::WithParamInterface<DWORD> {};

TEST_P(ReplaceMarkedFileTest, WriteModeReplacesTheFileAndKeepsItsMarks) {
  WriteFile("out.mac", "old content");
  Mark("out.mac", GetParam());
  // Opening a hidden or system file for writing must succeed. The error code is printed if it does
  // not.
  Platform::Handle out = platform_.Open(PathOf("out.mac"), OpenMode::kWrite);
  ASSERT_NE(out, Platform::kNoHandle) << "error " << platform_.LastError();
  EXPECT_EQ(platform_.Write(out, "new", 3), 3);
  EXPECT_TRUE(platform_.Close(out));
  EXPECT_EQ(ReadFile("out.mac"), "new");
  // Only the tested marks are compared, so other attribute bits do not matter.
  EXPECT_EQ(AttributesOf("out.mac") & GetParam(), GetParam());
}

TEST_P(ReplaceMarkedFileTest, ReplaceKeepsTheMarksOfTheReplacedFile) {
  WriteFile("out.mac", "old content");
  Mark("out.mac", GetParam());
  WriteFile("out.tmp", "new");
  ASSERT_TRUE(platform_.Replace(PathOf("out.tmp"), PathOf("out.mac")))
      << "error " << platform_.LastError();
  EXPECT_EQ(ReadFile("out.mac"), "new");
  EXPECT_EQ(AttributesOf("out.mac") & GetParam(), GetParam());
  EXPECT_FALSE(fs::exists(dir_ / "out.tmp"));
}

// Hidden alone, system alone, and both together.
INSTANTIATE_TEST_SUITE_P(Marks, ReplaceMarkedFileTest,
                         testing::Values(FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_SYSTEM,
                                         FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));

TEST_F(Win32PlatformTest, OnlyAReadOnlyFileIsWriteProtected) {
  WriteFile("locked.mac", "old");
  WriteFile("hidden.mac", "old");
  Mark("locked.mac", FILE_ATTRIBUTE_READONLY);
  Mark("hidden.mac", FILE_ATTRIBUTE_HIDDEN);
  EXPECT_TRUE(platform_.IsWriteProtected(PathOf("locked.mac")));
  // A hidden mark alone does not make a file write-protected, and a missing file is not protected
  // either.
  EXPECT_FALSE(platform_.IsWriteProtected(PathOf("hidden.mac")));
  EXPECT_FALSE(platform_.IsWriteProtected(PathOf("absent.mac")));
}

TEST_F(Win32PlatformTest, WriteModeCreatesAnUnmarkedFile) {
  Platform::Handle out = platform_.Open(PathOf("new.mac"), OpenMode::kWrite);
  ASSERT_NE(out, Platform::kNoHandle);
  EXPECT_TRUE(platform_.Close(out));
  // A file created for writing must carry neither the hidden nor the system mark.
  EXPECT_EQ(AttributesOf("new.mac") & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM), 0u);
}

TEST_F(Win32PlatformTest, FindFilesSkipsHiddenSystemAndDirectoryEntriesAndSorts) {
  // "b.s" is created before "a.s", so the expected order shows sorting rather than creation order.
  for (const char* name : {"b.s", "a.s", "hidden.s", "system.s", "other.txt"}) WriteFile(name, "");
  fs::create_directory(dir_ / "folder.s");
  Mark("hidden.s", FILE_ATTRIBUTE_HIDDEN);
  Mark("system.s", FILE_ATTRIBUTE_SYSTEM);
  std::vector<std::string> names;
  for (const FoundFile& found : platform_.FindFiles(PathOf("*.s"))) names.push_back(found.name);
  // The hidden, system and directory entries are left out, and "other.txt" does not match.
  EXPECT_EQ(names, (std::vector<std::string>{"a.s", "b.s"}));
}

TEST_F(Win32PlatformTest, FindFilesWithoutMatchFindsNothing) {
  EXPECT_TRUE(platform_.FindFiles(PathOf("*.none")).empty());
}

// Sets an environment variable for one test and puts the old state back.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    // With no buffer the call returns the size needed including the terminator, or 0 when the
    // variable is unset.
    DWORD length = GetEnvironmentVariableA(name, nullptr, 0);
    if (length > 0) {
      std::string old(length, '\0');
      // The second call returns the length without the terminator, so resize drops it.
      old.resize(GetEnvironmentVariableA(name, old.data(), length));
      old_ = old;
    }
    // A null value removes the variable.
    SetEnvironmentVariableA(name, value);
  }
  // Restores the saved value, or removes the variable when none was saved.
  ~ScopedVariable() { SetEnvironmentVariableA(name_, old_ ? old_->c_str() : nullptr); }

 private:
  // Points at the caller's string, which must outlive this object.
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(Win32PlatformTest, ReadsTheHomeFolderVariables) {
  for (const char* name : {"USERPROFILE", "HOMEDRIVE", "HOMEPATH"}) {
    {
      ScopedVariable set(name, "d:\\users\\me");
      EXPECT_EQ(platform_.GetEnvironment(name), "d:\\users\\me") << name;
    }
    {
      ScopedVariable empty(name, "");
      // An empty value is still a value and must not read as absent.
      EXPECT_EQ(platform_.GetEnvironment(name), "") << name;
    }
    {
      ScopedVariable absent(name, nullptr);
      // Once removed, the variable reads as no value at all.
      EXPECT_EQ(platform_.GetEnvironment(name), std::nullopt) << name;
    }
  }
}

TEST_F(Win32PlatformTest, AValueLongerThanAPathIsReadWhole) {
  // 5000 characters is far longer than MAX_PATH, so the value cannot be read whole through a fixed
  // path-sized buffer.
  const std::string value(5000, 'x');
  ScopedVariable set("ZU32_LONG_VALUE", value.c_str());
  EXPECT_EQ(platform_.GetEnvironment("ZU32_LONG_VALUE"), value);
}

TEST_F(Win32PlatformTest, OwnProgramPathIsTheRunningProgramWhateverItWasCalled) {
  // The name passed in does not decide the result. The path must be the absolute path of an
  // existing .exe.
  std::string path = OwnProgramPath("zu32");
  EXPECT_TRUE(fs::path(path).is_absolute()) << path;
  EXPECT_TRUE(fs::exists(path)) << path;
  EXPECT_EQ(fs::path(path).extension(), ".exe");
}

// The child is the compiler itself: what it writes shows the arguments it
// received. A directory with a blank, and a map directory given with a final
// backslash, split or swallow the quote when quoted naively.
TEST_F(Win32PlatformTest, RunChildHandsOverArgumentsWithBlanksAndFinalBackslashes) {
  fs::create_directory(dir_ / "sp dir");
  fs::create_directory(dir_ / "map dir");
  WriteFile("sp dir\\a b.s", "proc Main()\nend\n");
  // ZU32_BINARY names the compiler built alongside the tests.
  const std::string program = fs::absolute(ZU32_BINARY).string();
  // The first argument carries its own quotes. The map option ends in a backslash, and the source
  // path holds a blank.
  EXPECT_EQ(platform_.RunChild(program, {'"' + program + '"', "-q", "-!",
                                         "-m" + PathOf("map dir") + "\\", PathOf("sp dir\\a b.s")}),
            0);
  // The output files appear only if the child received both paths intact.
  EXPECT_TRUE(fs::exists(dir_ / "sp dir" / "a b.mac"));
  EXPECT_TRUE(fs::exists(dir_ / "map dir" / "a b.map"));
}

TEST_F(Win32PlatformTest, RunChildOfAMissingProgramGivesTheErrorNumber) {
  // Either no value or a nonzero code passes this check.
  EXPECT_NE(platform_.RunChild(PathOf("absent.exe"), {PathOf("absent.exe")}), 0);
}

}  // namespace
}  // namespace zu32

#endif  // _WIN32
