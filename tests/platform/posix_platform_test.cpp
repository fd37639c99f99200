// The host layer as it behaves on a POSIX system, against a private
// temporary directory.
#if !defined(_WIN32)

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "test_support/temporary_directory.h"

namespace zu32 {
namespace {

namespace fs = std::filesystem;

class PosixPlatformTest : public testing_support::TemporaryDirectoryTest {
 protected:
  // Reads through a 7-byte buffer so that any content longer than seven bytes takes several Read
  // calls, the last one short. The loop stops on the first result that is not positive. The check
  // after it requires that stop to be a clean end of file (0) and not an error.
  std::string ReadAll(Platform::Handle handle) {
    std::string bytes;
    char chunk[7];
    int64_t got;
    while ((got = platform_.Read(handle, chunk, sizeof chunk)) > 0) bytes.append(chunk, got);
    EXPECT_EQ(got, 0);
    return bytes;
  }

  // A reference to the host platform object that every test in this fixture works through.
  Platform& platform_ = HostPlatform();
};

// The explicit length keeps the string from ending at the embedded NUL. The bytes mix CR LF, a
// lone LF, NUL, 0x1A, 0xFF and a final CR, any of which a text-mode layer could translate or stop
// at.
const std::string kAwkwardBytes("line\r\nnext\n\0\x1a\xff end\r", 20);

TEST_F(PosixPlatformTest, WritesAndReadsBytesUnchanged) {
  Platform::Handle out = platform_.Open(PathOf("bytes"), OpenMode::kWrite);
  ASSERT_NE(out, Platform::kNoHandle);
  EXPECT_EQ(platform_.Write(out, kAwkwardBytes.data(), kAwkwardBytes.size()),
            static_cast<int64_t>(kAwkwardBytes.size()));
  EXPECT_TRUE(platform_.Close(out));
  // ReadFile reads the file outside Platform, so what Write put on disk is checked apart from
  // Read.
  EXPECT_EQ(ReadFile("bytes"), kAwkwardBytes);

  Platform::Handle in = platform_.Open(PathOf("bytes"), OpenMode::kRead);
  ASSERT_NE(in, Platform::kNoHandle);
  EXPECT_EQ(ReadAll(in), kAwkwardBytes);
  EXPECT_TRUE(platform_.Close(in));
}

TEST_F(PosixPlatformTest, ReadFillsTheWholeRequestBeforeTheEnd) {
  WriteFile("ten", "0123456789");
  Platform::Handle in = platform_.Open(PathOf("ten"), OpenMode::kRead);
  char buffer[16];
  EXPECT_EQ(platform_.Read(in, buffer, 4), 4);
  // Four of the ten bytes are already consumed, so a 16-byte request gets the remaining 6. A
  // following request at the end gets 0.
  EXPECT_EQ(platform_.Read(in, buffer, 16), 6);
  EXPECT_EQ(platform_.Read(in, buffer, 16), 0);
  platform_.Close(in);
}

TEST_F(PosixPlatformTest, OpeningAMissingFileFailsForReadAndUpdate) {
  for (OpenMode mode : {OpenMode::kRead, OpenMode::kUpdate}) {
    // Neither mode may create the file. The check after the loop confirms nothing appeared on
    // disk.
    EXPECT_EQ(platform_.Open(PathOf("absent"), mode), Platform::kNoHandle);
    EXPECT_TRUE(platform_.IsMissingFileError(platform_.LastError()));
  }
  EXPECT_FALSE(fs::exists(PathOf("absent")));
}

TEST_F(PosixPlatformTest, ADirectoryCannotBeOpenedAsAFile) {
  EXPECT_EQ(platform_.Open(dir_.string(), OpenMode::kRead), Platform::kNoHandle);
  // Only a nonzero error code is required here, not any particular value.
  EXPECT_NE(platform_.LastError(), 0);
}

// A write at `seek_to` (from the start; -1 where the last one ended).
struct WriteStep {
  // Offset from the start of the file to seek to before writing; -1 means write where the last
  // write ended.
  int64_t seek_to;
  std::string bytes;
};

struct WriteModeCase {
  const char* name;
  std::string old_content;
  std::vector<WriteStep> steps;
  std::string expected;
};

class WriteModeTest : public PosixPlatformTest,
                      public testing::WithParamInterface<WriteModeCase> {};

// Whatever the file held before, it ends as exactly what was written.
TEST_P(WriteModeTest, LeavesExactlyWhatWasWritten) {
  const WriteModeCase& test = GetParam();
  // An empty old_content means the file does not exist before the open, so the "NewFile" case also
  // covers creation.
  if (!test.old_content.empty()) WriteFile("out", test.old_content);
  Platform::Handle out = platform_.Open(PathOf("out"), OpenMode::kWrite);
  ASSERT_NE(out, Platform::kNoHandle);
  for (const WriteStep& step : test.steps) {
    if (step.seek_to >= 0) {
      // Seek must report the new offset. For the gap case that offset lies past the current end.
      ASSERT_EQ(platform_.Seek(out, step.seek_to, SeekOrigin::kStart), step.seek_to);
    }
    ASSERT_EQ(platform_.Write(out, step.bytes.data(), step.bytes.size()),
              static_cast<int64_t>(step.bytes.size()));
  }
  EXPECT_TRUE(platform_.Close(out));
  EXPECT_EQ(ReadFile("out"), test.expected);
}

// In GapPastTheEndReadsAsZeros, the truncated file holds "ab", a seek to 5 and a write of "z"
// leave bytes 2 to 4 as zeros. Thus "234" from the old content does not come back. In
// HeaderPatchedAfterTheBody, "hh" overwrites the first two of the six written bytes and the old 16
// bytes are gone.
INSTANTIATE_TEST_SUITE_P(Cases, WriteModeTest,
                         testing::Values(WriteModeCase{"NewFile", "", {{-1, "new"}}, "new"},
                                         WriteModeCase{"ShorterThanTheOldContent",
                                                       "a much longer old content",
                                                       {{-1, "new"}},
                                                       "new"},
                                         WriteModeCase{"LongerThanTheOldContent",
                                                       "short",
                                                       {{-1, "a longer new content"}},
                                                       "a longer new content"},
                                         WriteModeCase{"NothingWritten", "old", {}, ""},
                                         WriteModeCase{"GapPastTheEndReadsAsZeros",
                                                       "0123456789",
                                                       {{-1, "ab"}, {5, "z"}},
                                                       std::string("ab\0\0\0z", 6)},
                                         WriteModeCase{"HeaderPatchedAfterTheBody",
                                                       "0123456789abcdef",
                                                       {{-1, "HHbody"}, {0, "hh"}},
                                                       "hhbody"}),
                         [](const testing::TestParamInfo<WriteModeCase>& param) {
                           // Names each generated test after the case's name field, so those names
                           // must stay unique identifiers.
                           return std::string(param.param.name);
                         });

// An existing file opened for writing reads, seeks and ends as if it had
// been truncated, whatever it held before.
TEST_F(PosixPlatformTest, WriteModeShowsOnlyWhatWasWrittenBeforeTheClose) {
  WriteFile("old", "0123456789abcdef");
  Platform::Handle out = platform_.Open(PathOf("old"), OpenMode::kWrite);
  ASSERT_NE(out, Platform::kNoHandle);
  // The old 16 bytes are already gone at open: the end of the file is at 0.
  EXPECT_EQ(platform_.Seek(out, 0, SeekOrigin::kEnd), 0);
  EXPECT_EQ(platform_.Write(out, "new", 3), 3);
  EXPECT_EQ(platform_.Seek(out, 0, SeekOrigin::kEnd), 3);
  // After "new" the end is 3, so 2 back from the end is offset 1.
  EXPECT_EQ(platform_.Seek(out, -2, SeekOrigin::kEnd), 1);
  // A handle opened for writing can also be read, and a read there sees only "ew" from the new
  // bytes.
  EXPECT_EQ(ReadAll(out), "ew");
  EXPECT_EQ(platform_.Seek(out, 1, SeekOrigin::kStart), 1);
  // Overwrites the 'e' at offset 1, giving "nEw".
  EXPECT_EQ(platform_.Write(out, "E", 1), 1);
  EXPECT_TRUE(platform_.Close(out));
  EXPECT_EQ(ReadFile("old"), "nEw");
}

TEST_F(PosixPlatformTest, UpdateModeKeepsTheContentAndWritesInPlace) {
  WriteFile("kept", "abcdef");
  Platform::Handle file = platform_.Open(PathOf("kept"), OpenMode::kUpdate);
  ASSERT_NE(file, Platform::kNoHandle);
  EXPECT_EQ(platform_.Seek(file, 2, SeekOrigin::kStart), 2);
  // Update mode does not truncate. The two bytes replace offsets 2 and 3 and the rest stays.
  platform_.Write(file, "XY", 2);
  platform_.Close(file);
  EXPECT_EQ(ReadFile("kept"), "abXYef");
}

TEST_F(PosixPlatformTest, SeeksFromTheStartAndFromTheEnd) {
  WriteFile("seek", "0123456789");
  Platform::Handle file = platform_.Open(PathOf("seek"), OpenMode::kRead);
  char c = 0;
  EXPECT_EQ(platform_.Seek(file, 0, SeekOrigin::kEnd), 10);
  // Ten bytes, so 3 back from the end is offset 7, which holds '7'.
  EXPECT_EQ(platform_.Seek(file, -3, SeekOrigin::kEnd), 7);
  platform_.Read(file, &c, 1);
  EXPECT_EQ(c, '7');
  EXPECT_EQ(platform_.Seek(file, 4, SeekOrigin::kStart), 4);
  platform_.Read(file, &c, 1);
  EXPECT_EQ(c, '4');
  // A negative offset from the start is refused and reported as -1.
  EXPECT_EQ(platform_.Seek(file, -1, SeekOrigin::kStart), -1);
  platform_.Close(file);
}

TEST_F(PosixPlatformTest, RenameMovesTheFile) {
  WriteFile("from", "content");
  EXPECT_TRUE(platform_.Rename(PathOf("from"), PathOf("to")));
  EXPECT_FALSE(fs::exists(PathOf("from")));
  EXPECT_EQ(ReadFile("to"), "content");
}

TEST_F(PosixPlatformTest, RenameOntoAnExistingFileFailsAndTouchesNeither) {
  WriteFile("from", "new");
  WriteFile("to", "old");
  // Rename must not overwrite an existing target. Both files keep their content and LastError is
  // set.
  EXPECT_FALSE(platform_.Rename(PathOf("from"), PathOf("to")));
  EXPECT_NE(platform_.LastError(), 0);
  EXPECT_EQ(ReadFile("from"), "new");
  EXPECT_EQ(ReadFile("to"), "old");
}

TEST_F(PosixPlatformTest, CreateNewRefusesAnExistingFileAndLeavesIt) {
  WriteFile("taken", "keep");
  // kCreateNew fails on an existing name without truncating it, then creates and writes a name
  // that was free.
  EXPECT_EQ(platform_.Open(PathOf("taken"), OpenMode::kCreateNew), Platform::kNoHandle);
  EXPECT_EQ(ReadFile("taken"), "keep");

  Platform::Handle fresh = platform_.Open(PathOf("fresh"), OpenMode::kCreateNew);
  ASSERT_NE(fresh, Platform::kNoHandle);
  EXPECT_EQ(platform_.Write(fresh, "new", 3), 3);
  EXPECT_TRUE(platform_.Close(fresh));
  EXPECT_EQ(ReadFile("fresh"), "new");
}

TEST_F(PosixPlatformTest, ReplacePutsTheNewFileInTheOldOnesPlaceWithItsPermissions) {
  WriteFile("editor", "old");
  // Gives the target permissions that differ from those a freshly written file would get, so
  // keeping them is observable.
  fs::permissions(PathOf("editor"), fs::perms::owner_all | fs::perms::group_read);
  WriteFile("work", "new bytes");
  // The target's content comes from the source while its permission bits stay those set above. The
  // source name no longer exists afterwards.
  ASSERT_TRUE(platform_.Replace(PathOf("work"), PathOf("editor")));
  EXPECT_EQ(ReadFile("editor"), "new bytes");
  EXPECT_FALSE(fs::exists(PathOf("work")));
  EXPECT_EQ(fs::status(PathOf("editor")).permissions(),
            fs::perms::owner_all | fs::perms::group_read);
}

TEST_F(PosixPlatformTest, ReplaceOfAMissingTargetIsARename) {
  WriteFile("work", "data");
  // With no target to replace, Replace still succeeds and the source's content lands under the
  // target name.
  ASSERT_TRUE(platform_.Replace(PathOf("work"), PathOf("target")));
  EXPECT_EQ(ReadFile("target"), "data");
}

TEST_F(PosixPlatformTest, ReplaceFromAMissingFileFailsAndKeepsTheTarget) {
  WriteFile("target", "old");
  // A missing source fails with a missing-file error and leaves the target untouched.
  EXPECT_FALSE(platform_.Replace(PathOf("absent"), PathOf("target")));
  EXPECT_TRUE(platform_.IsMissingFileError(platform_.LastError()));
  EXPECT_EQ(ReadFile("target"), "old");
}

TEST_F(PosixPlatformTest, RemoveDeletesAndReportsAMissingFile) {
  WriteFile("doomed", "x");
  EXPECT_TRUE(platform_.Remove(PathOf("doomed")));
  EXPECT_FALSE(fs::exists(PathOf("doomed")));
  // A second Remove of the same name fails, and its error is recognised as a missing file.
  EXPECT_FALSE(platform_.Remove(PathOf("doomed")));
  EXPECT_TRUE(platform_.IsMissingFileError(platform_.LastError()));
}

TEST_F(PosixPlatformTest, CreateNewRefusesAnExistingName) {
  WriteFile("taken", "old");
  EXPECT_EQ(platform_.Open(PathOf("taken"), OpenMode::kCreateNew), Platform::kNoHandle);
  EXPECT_EQ(ReadFile("taken"), "old");
  Platform::Handle fresh = platform_.Open(PathOf("fresh"), OpenMode::kCreateNew);
  ASSERT_NE(fresh, Platform::kNoHandle);
  EXPECT_EQ(platform_.Write(fresh, "new", 3), 3);
  EXPECT_TRUE(platform_.Close(fresh));
  EXPECT_EQ(ReadFile("fresh"), "new");
}

TEST_F(PosixPlatformTest, ReplacePutsTheNewFileInPlaceWithTheOldRights) {
  WriteFile("new", "new");
  WriteFile("old", "old content");
  // Owner read, write and execute plus group read must survive the replacement.
  fs::permissions(PathOf("old"), fs::perms::owner_all | fs::perms::group_read);
  EXPECT_TRUE(platform_.Replace(PathOf("new"), PathOf("old")));
  EXPECT_EQ(ReadFile("old"), "new");
  EXPECT_FALSE(fs::exists(PathOf("new")));
  EXPECT_EQ(fs::status(PathOf("old")).permissions(), fs::perms::owner_all | fs::perms::group_read);
}

TEST_F(PosixPlatformTest, ReplaceOntoAMissingNameMovesTheFile) {
  WriteFile("new", "new");
  EXPECT_TRUE(platform_.Replace(PathOf("new"), PathOf("target")));
  EXPECT_EQ(ReadFile("target"), "new");
  EXPECT_FALSE(fs::exists(PathOf("new")));
  // The source was moved away by the first call, so a repeat fails and the target keeps "new".
  EXPECT_FALSE(platform_.Replace(PathOf("new"), PathOf("target")));
  EXPECT_EQ(ReadFile("target"), "new");
}

// A hard link, a symbolic link, a path that climbs out through ".." and back in by the directory's
// name, and a handle opened through the link all give one FileId. A different file with equal
// content gets a different one, and a missing path gets none.
TEST_F(PosixPlatformTest, IdentifySeesOneFileUnderEveryName) {
  WriteFile("file", "x");
  WriteFile("other", "x");
  fs::create_hard_link(PathOf("file"), PathOf("hard"));
  fs::create_symlink(PathOf("file"), PathOf("soft"));
  std::optional<FileId> id = platform_.Identify(PathOf("file"));
  ASSERT_TRUE(id.has_value());
  EXPECT_EQ(platform_.Identify(PathOf("hard")), id);
  EXPECT_EQ(platform_.Identify(PathOf("soft")), id);
  EXPECT_EQ(platform_.Identify(PathOf("./../" + dir_.filename().string() + "/file")), id);
  EXPECT_NE(platform_.Identify(PathOf("other")), id);
  EXPECT_FALSE(platform_.Identify(PathOf("absent")).has_value());
  Platform::Handle handle = platform_.Open(PathOf("soft"), OpenMode::kRead);
  EXPECT_EQ(platform_.Identify(handle), id);
  platform_.Close(handle);
}

// A FIFO without a writer would block an open for reading for good.
TEST_F(PosixPlatformTest, OnlyRegularFilesOpenAndAFifoDoesNotBlock) {
  // Creates a named pipe that has no writer.
  ASSERT_EQ(::mkfifo(PathOf("fifo").c_str(), 0600), 0);
  for (OpenMode mode : {OpenMode::kRead, OpenMode::kUpdate, OpenMode::kWrite}) {
    // Every mode must return at once with no handle, and the error must not pass for a missing
    // file.
    EXPECT_EQ(platform_.Open(PathOf("fifo"), mode), Platform::kNoHandle);
    EXPECT_FALSE(platform_.IsMissingFileError(platform_.LastError()));
  }
  // A device node is not a regular file either, so it is refused too.
  EXPECT_EQ(platform_.Open("/dev/null", OpenMode::kRead), Platform::kNoHandle);
}

TEST_F(PosixPlatformTest, AFileWithoutWritePermissionIsWriteProtected) {
  WriteFile("locked.mac", "old");
  WriteFile("open.mac", "old");
  // Replaces every permission bit with owner read alone, so even the owner may not write.
  fs::permissions(PathOf("locked.mac"), fs::perms::owner_read, fs::perm_options::replace);
  EXPECT_FALSE(platform_.IsWriteProtected(PathOf("open.mac")));
  EXPECT_FALSE(platform_.IsWriteProtected(PathOf("absent.mac")));
  // A privileged user may write any file, and so is refused nothing.
  if (std::ofstream(PathOf("locked.mac"), std::ios::app)) GTEST_SKIP() << "running privileged";
  // Reached only when the append open above failed, so the platform must report the file as
  // protected.
  EXPECT_TRUE(platform_.IsWriteProtected(PathOf("locked.mac")));
}

TEST_F(PosixPlatformTest, IsDirectory) {
  WriteFile("plain", "x");
  fs::create_directory(dir_ / "sub");
  EXPECT_TRUE(platform_.IsDirectory(dir_.string()));
  EXPECT_TRUE(platform_.IsDirectory(PathOf("sub")));
  EXPECT_FALSE(platform_.IsDirectory(PathOf("plain")));
  EXPECT_FALSE(platform_.IsDirectory(PathOf("absent")));
}

TEST(PosixPlatformPathTest, SeparatorIsTheSlashOnly) {
  Platform& platform = HostPlatform();
  EXPECT_EQ(platform.Separator(), '/');
  EXPECT_TRUE(platform.IsSeparator('/'));
  // A backslash is an ordinary name character on POSIX, not a separator.
  EXPECT_FALSE(platform.IsSeparator('\\'));
}

struct PathCase {
  const char* path;
  const char* expected;  // a leading "~" stands for the current directory
  friend void PrintTo(const PathCase& c, std::ostream* out) { *out << '"' << c.path << '"'; }
};

class AbsolutePathTest : public testing::TestWithParam<PathCase> {};

TEST_P(AbsolutePathTest, CompletesAndResolvesTextually) {
  std::string expected = GetParam().expected;
  // The current directory is known only at run time, so a leading '~' in the expectation is
  // swapped for it here.
  if (!expected.empty() && expected[0] == '~') {
    expected = fs::current_path().string() + expected.substr(1);
  }
  EXPECT_EQ(HostPlatform().AbsolutePath(GetParam().path), expected);
}

// Resolution is textual, with no lookups. "a/../b" drops "a" whether or not it exists, "a/." drops
// the dot but "a/" keeps its slash, "..." and a trailing dot stay names, "/.." stops at the root,
// and an empty path stays empty.
INSTANTIATE_TEST_SUITE_P(Cases, AbsolutePathTest,
                         testing::Values(PathCase{"hello.s", "~/hello.s"},
                                         PathCase{"a/b/c.s", "~/a/b/c.s"},
                                         PathCase{"./a/./b", "~/a/b"}, PathCase{"a//b", "~/a/b"},
                                         PathCase{"a/../b", "~/b"}, PathCase{"list.", "~/list."},
                                         PathCase{"dir/list.", "~/dir/list."},
                                         PathCase{"a/.", "~/a"}, PathCase{"a/", "~/a/"},
                                         PathCase{"...", "~/..."}, PathCase{"/x/y/../z", "/x/z"},
                                         PathCase{"//x///y", "/x/y"}, PathCase{"/x/./y/.", "/x/y"},
                                         PathCase{"/..", "/"}, PathCase{"/../../x", "/x"},
                                         PathCase{"/", "/"}, PathCase{"/x/.hidden", "/x/.hidden"},
                                         PathCase{"/x/a.b.", "/x/a.b."}, PathCase{"", ""}));

TEST(PosixPlatformPathTest, DotDotClimbsAboveTheCurrentDirectory) {
  fs::path current = fs::current_path();
  // At the root, ".." resolves to the root itself and parent_path would give the same path, so the
  // check would prove nothing.
  if (current == current.root_path()) GTEST_SKIP() << "the current directory is the root";
  EXPECT_EQ(HostPlatform().AbsolutePath(".."), current.parent_path().string());
  EXPECT_EQ(HostPlatform().AbsolutePath("."), current.string());
}

class FindFilesTest : public PosixPlatformTest {
 protected:
  void SetUp() override {
    PosixPlatformTest::SetUp();
    // The names cover the cases the patterns probe. "B.s" sorts before "a.s" by byte value, "a.si"
    // separates "*.s" from "*.s?", "list." ends in a dot, and ".hidden.s" starts with one. The
    // directory "dir.s" matches "*.s" by name.
    for (const char* name : {"b.s", "a.s", "B.s", "ab.s", "a.si", "c.ui", "list.", ".hidden.s"}) {
      WriteFile(name, "x");
    }
    fs::create_directory(dir_ / "dir.s");
  }

  std::vector<std::string> Names(const std::string& pattern) {
    std::vector<std::string> names;
    // Keeps FindFiles' order so the expectations can check the sorting.
    for (const FoundFile& found : platform_.FindFiles(PathOf(pattern))) {
      names.push_back(found.name);
    }
    return names;
  }
};

struct FindCase {
  const char* pattern;
  std::vector<std::string> expected;
  friend void PrintTo(const FindCase& c, std::ostream* out) { *out << '"' << c.pattern << '"'; }
};

class FindFilesPatternTest : public FindFilesTest, public testing::WithParamInterface<FindCase> {};

TEST_P(FindFilesPatternTest, MatchesSkippingHiddenFilesAndDirectoriesInByteOrder) {
  EXPECT_EQ(Names(GetParam().pattern), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, FindFilesPatternTest,
    testing::Values(FindCase{"*", {"B.s", "a.s", "a.si", "ab.s", "b.s", "c.ui", "list."}},
                    FindCase{"*.s", {"B.s", "a.s", "ab.s", "b.s"}},
                    FindCase{"?.s", {"B.s", "a.s", "b.s"}}, FindCase{"a*", {"a.s", "a.si", "ab.s"}},
                    FindCase{"*.s?", {"a.si"}}, FindCase{"*.*i", {"a.si", "c.ui"}},
                    FindCase{"a*s", {"a.s", "ab.s"}}, FindCase{"b.s", {"b.s"}},
                    FindCase{"list.", {"list."}}, FindCase{"A.S", {}}, FindCase{"dir.s", {}},
                    FindCase{"*.x", {}}, FindCase{"absent/*", {}}, FindCase{".hidden.s", {}},
                    FindCase{"absent.s", {}}, FindCase{"absent/b.s", {}}));

TEST_F(FindFilesTest, AWildcardMatchingOnlyDirectoriesFindsNothing) {
  fs::create_directory(dir_ / "only");
  fs::create_directory(dir_ / "only" / "sub");
  // The only entry under "only" is a directory, so a wildcard there yields no files.
  EXPECT_TRUE(Names("only/*").empty());
}

TEST_F(FindFilesTest, GivesTheLastWriteTimeAsLocalDosWords) {
  // 2021-07-15 13:45:59 local time: no zone changes its clock at that hour.
  std::tm local{};
  local.tm_year = 2021 - 1900;
  local.tm_mon = 7 - 1;
  local.tm_mday = 15;
  local.tm_hour = 13;
  local.tm_min = 45;
  local.tm_sec = 59;
  // -1 lets mktime decide whether daylight saving applies to that local time.
  local.tm_isdst = -1;
  std::time_t written = std::mktime(&local);
  ASSERT_NE(written, static_cast<std::time_t>(-1));
  auto system_time = std::chrono::system_clock::from_time_t(written);
  // Sets the file's modification time to that instant, converted from the system clock to the file
  // clock.
  fs::last_write_time(PathOf("a.s"), std::chrono::file_clock::from_sys(system_time));

  std::vector<FoundFile> found = platform_.FindFiles(PathOf("a.s"));
  ASSERT_EQ(found.size(), 1u);
  // DOS time keeps seconds in two-second units, so 59 seconds is stored as 29.
  EXPECT_EQ(found[0].written.time, 13 * 2048 + 45 * 32 + 29);
  // The year is stored as an offset from 1980: 2021 gives 41.
  EXPECT_EQ(found[0].written.date, 41 * 512 + 7 * 32 + 15);
}

TEST(PosixPlatformClockTest, CurrentTimeIsTheUtcTimeInDosWords) {
  // Builds the expected words from the system clock. Flooring to whole days gives the UTC calendar
  // date, and the remainder gives the time of day.
  auto words_of = [](std::chrono::system_clock::time_point when) {
    auto day = std::chrono::floor<std::chrono::days>(when);
    std::chrono::year_month_day date(day);
    std::chrono::hh_mm_ss time(std::chrono::floor<std::chrono::seconds>(when - day));
    return std::pair<int, int>(
        static_cast<int>(time.hours().count() * 2048 + time.minutes().count() * 32 +
                         time.seconds().count() / 2),
        (static_cast<int>(date.year()) - 1980) * 512 +
            static_cast<int>(static_cast<unsigned>(date.month())) * 32 +
            static_cast<int>(static_cast<unsigned>(date.day())));
  };
  auto before = words_of(std::chrono::system_clock::now());
  std::optional<DosDateTime> now = HostPlatform().CurrentDosDateTimeUtc();
  auto after = words_of(std::chrono::system_clock::now());
  ASSERT_TRUE(now.has_value());
  std::pair<int, int> got(now->time, now->date);
  // The words can change between readings of the clock, so a match with the value before or after
  // the call is enough.
  EXPECT_TRUE(got == before || got == after);
}

TEST_F(PosixPlatformTest, RunChildWaitsForTheChildAndGivesItsExitCode) {
  std::string marker = PathOf("ran");
  // The argument list repeats the program name as its first element.
  EXPECT_EQ(platform_.RunChild("true", {"true"}), 0);
  EXPECT_EQ(platform_.RunChild("sh", {"sh", "-c", "exit 3"}), 3);
  EXPECT_EQ(platform_.RunChild("sh", {"sh", "-c", "exit 255"}), 255);
  // A child a signal ended shows as a shell shows it.
  EXPECT_EQ(platform_.RunChild("sh", {"sh", "-c", "kill -9 $$"}), 128 + 9);
  // The child writes the marker only after sleeping, so finding it on the next line shows RunChild
  // waited for the child to end.
  EXPECT_EQ(platform_.RunChild("sh", {"sh", "-c", "sleep 0.2; echo done > '" + marker + "'"}), 0);
  EXPECT_EQ(ReadFile("ran"), "done\n");
}

TEST_F(PosixPlatformTest, RunChildFindsAProgramPathGivenInQuotes) {
  const std::string quoted = "\"/bin/sh\"";
  // The quotes around the program path must be stripped before the program is looked up.
  EXPECT_EQ(platform_.RunChild(quoted, {quoted, "-c", "echo ran > '" + PathOf("ran") + "'"}), 0);
  EXPECT_EQ(ReadFile("ran"), "ran\n");
}

TEST_F(PosixPlatformTest, RunChildOfAMissingProgramGivesNoExitCodeButTheErrorNumber) {
  // A bare name searched for and an absolute path that does not exist both give no exit code, and
  // LastError holds ENOENT.
  EXPECT_EQ(platform_.RunChild("zu32-no-such-program", {"zu32-no-such-program"}), std::nullopt);
  EXPECT_EQ(platform_.LastError(), ENOENT);
  EXPECT_EQ(platform_.RunChild(PathOf("absent"), {PathOf("absent")}), std::nullopt);
  EXPECT_EQ(platform_.LastError(), ENOENT);
}

TEST(PosixPlatformProcessTest, EnvironmentAndProcessId) {
  Platform& platform = HostPlatform();
  // Relies on PATH being set in the test environment.
  EXPECT_TRUE(platform.GetEnvironment("PATH").has_value());
  EXPECT_FALSE(platform.GetEnvironment("ZU32_SURELY_UNSET_VARIABLE").has_value());
  EXPECT_GT(platform.ProcessId(), 0);
  // HomeFolder must equal HOME, or be empty when HOME is unset.
  EXPECT_EQ(platform.HomeFolder(), platform.GetEnvironment("HOME").value_or(""));
  EXPECT_FALSE(platform.FoldsPathCase());
}

}  // namespace
}  // namespace zu32

#endif  // !defined(_WIN32)
