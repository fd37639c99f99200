#include "driver/file_table.h"

#include <gtest/gtest.h>

#include "test_support/compilation_fixture.h"

namespace zu32 {
namespace {

using testing_support::CompilationFixture;

TEST(FileTableTest, SourcesStackUpwardAndTheTenthOpenIsRefused) {
  CompilationFixture f;
  f.platform.AddFile("a.s", "x");
  FileTable& files = f.compilation.files;
  for (int expected = 1; expected <= 9; ++expected) EXPECT_EQ(files.OpenFile('r', "a.s"), expected);
  auto exit = f.RunUntilExit([&] { files.OpenFile('r', "a.s"); });
  EXPECT_EQ(exit, 2);
  EXPECT_EQ(f.Output(), "Error   2317  (0,0)      Too many files open\n");
}

TEST(FileTableTest, MapFileAlwaysTakesSlotZero) {
  CompilationFixture f;
  f.platform.AddFile("a.s", "x");
  FileTable& files = f.compilation.files;
  files.OpenFile('r', "a.s");
  files.OpenFile('r', "a.s");
  EXPECT_EQ(files.CreateMapFile("a.map"), 0);
  EXPECT_EQ(files.top_slot(), 2);
  EXPECT_EQ(files.map_slot(), 0);
  EXPECT_EQ(files.OpenFile('r', "a.s"), 3);
}

TEST(FileTableTest, MissingFileReportsItsName) {
  CompilationFixture f;
  auto exit = f.RunUntilExit([&] { f.compilation.files.OpenFile('r', "nope.s"); });
  EXPECT_EQ(exit, 2);
  EXPECT_EQ(f.Output(), "Error   2305  (0,0)      Error opening file 'nope.s'\n");
}

TEST(FileTableTest, NameLongerThanASlotHoldsCannotBeOpened) {
  CompilationFixture f;
  std::string long_name(255, 'a');
  f.platform.AddFile(long_name, "x");
  auto exit = f.RunUntilExit([&] { f.compilation.files.OpenFile('r', long_name); });
  EXPECT_EQ(exit, 2);
}

TEST(FileTableTest, UpdateModeFailsForAMissingFile) {
  CompilationFixture f;
  f.compilation.diagnostics.set_report_level(1);
  EXPECT_EQ(f.compilation.files.OpenFile('u', "missing.bin"), -1);
  EXPECT_FALSE(f.platform.HasFile("missing.bin"));
}

TEST(FileTableTest, DeleteOnCloseRemovesUnfinishedOutput) {
  CompilationFixture f;
  FileTable& files = f.compilation.files;
  int slot = files.CreateOutputFile('w', "out.mac");
  files.SetDeleteOnClose(slot, true);
  files.WriteBytes(3, "abc", slot);
  EXPECT_EQ(files.CloseFile(slot), 1);
  EXPECT_FALSE(f.platform.HasFile("out.mac"));

  int kept = files.CreateOutputFile('w', "kept.mac");
  files.WriteBytes(3, "a\r\n", kept);
  files.CloseFile(kept);
  EXPECT_EQ(f.platform.FileContents("kept.mac"), "a\r\n");
}

TEST(FileTableTest, ClosingTwiceIsHarmlessAndSlotMinusOneIsInternal) {
  CompilationFixture f;
  f.platform.AddFile("a.s", "x");
  FileTable& files = f.compilation.files;
  int slot = files.OpenFile('r', "a.s");
  EXPECT_EQ(files.CloseFile(slot), 1);
  EXPECT_EQ(files.CloseFile(slot), 1);
  auto exit = f.RunUntilExit([&] { files.CloseFile(-1); });
  EXPECT_EQ(exit, 2);
  EXPECT_NE(f.Output().find("2347"), std::string::npos);
  EXPECT_NE(f.Output().find("Invalid file handle"), std::string::npos);
}

TEST(FileTableTest, ZeroByteWriteSucceedsWithoutTouchingTheFile) {
  CompilationFixture f;
  FileTable& files = f.compilation.files;
  int slot = files.CreateOutputFile('w', "o.bin");
  EXPECT_EQ(files.WriteBytes(0, nullptr, slot), 1);
  files.CloseFile(slot);
  EXPECT_EQ(f.platform.FileContents("o.bin"), "");
}

TEST(FileTableTest, SeekReadAndRename) {
  CompilationFixture f;
  f.platform.AddFile("data.bin", std::string("0123\0" "56789", 10));
  FileTable& files = f.compilation.files;
  int slot = files.OpenFile('u', "data.bin");
  EXPECT_EQ(files.SeekFile(2, -3, slot), 7);
  char buffer[8] = {};
  EXPECT_EQ(files.ReadBytes(8, buffer, slot), 3);
  EXPECT_EQ(std::string(buffer, 3), "789");
  EXPECT_EQ(files.SeekFile(0, 4, slot), 4);
  EXPECT_EQ(files.ReadBytes(1, buffer, slot), 1);
  EXPECT_EQ(buffer[0], '\0');
  files.CloseFile(slot);
  EXPECT_EQ(files.RenameFile("moved.bin", "data.bin"), 1);
  EXPECT_TRUE(f.platform.HasFile("moved.bin"));
  f.platform.AddFile("other.bin", "o");
  auto exit = f.RunUntilExit([&] { files.RenameFile("other.bin", "moved.bin"); });
  EXPECT_EQ(exit, 2);
  EXPECT_NE(f.Output().find("Error renaming 'moved.bin' to 'other.bin'"), std::string::npos);
}

TEST(FileTableTest, DirectorySearchSkipsHiddenFilesAndDirectories) {
  CompilationFixture f;
  f.platform.AddFile("b.s", "", DosDateTime{0x6000, 0x5a21});
  f.platform.AddFile("a.s", "");
  f.platform.AddFile(".hidden.s", "");
  f.platform.AddDirectory("dir.s");
  FileTable& files = f.compilation.files;
  int handle = files.FindFirstMatch(0, "*.s");
  ASSERT_NE(handle, -1);
  EXPECT_EQ(files.found_name(), "a.s");
  ASSERT_TRUE(files.FindNextMatch(0, handle));
  EXPECT_EQ(files.found_name(), "b.s");
  EXPECT_EQ(files.found_dos_time().time, 0x6000);
  EXPECT_EQ(files.found_dos_time().date, 0x5a21);
  EXPECT_FALSE(files.FindNextMatch(0, handle));
  EXPECT_TRUE(files.FileExists("a.s"));
  EXPECT_FALSE(files.FileExists("dir.s"));
  EXPECT_FALSE(files.FileExists("*.x"));
}

struct ExitCase {
  int code;               // the one diagnostic of the run
  bool output_opened;     // the compiled file was opened before the end
  bool stale_survives;    // a previous output of the same name is left
};

class StaleOutputTest : public testing::TestWithParam<ExitCase> {};

TEST_P(StaleOutputTest, FailedCompileErasesThePreviousOutput) {
  const ExitCase& c = GetParam();
  CompilationFixture f;
  f.platform.AddFile("hello.s", "proc Main() end\n");
  f.platform.AddFile("hello.mac", "old");
  Compilation& comp = f.compilation;
  comp.names.output_name = "hello.mac";
  comp.files.set_source_slot(comp.files.OpenFile('r', "hello.s"));
  if (c.output_opened) comp.files.set_output_slot(comp.files.OpenFile('r', "hello.mac"));
  auto exit = f.RunUntilExit([&] {
    comp.diagnostics.ReportAt("x", 1, 1, 0, c.code);
    comp.files.CloseAllAndExit();
  });
  EXPECT_TRUE(exit.has_value());
  EXPECT_EQ(f.platform.HasFile("hello.mac"), c.stale_survives);
}

INSTANTIATE_TEST_SUITE_P(Runs, StaleOutputTest,
                         testing::Values(ExitCase{201, false, false}, ExitCase{333, false, false},
                                         ExitCase{101, false, true}, ExitCase{201, true, true}));

TEST(FileTableTest, FatalErrorRemovesAnUnfinishedMapButAFinishedOneStays) {
  for (bool finished : {false, true}) {
    CompilationFixture f;
    FileTable& files = f.compilation.files;
    files.CreateMapFile("a.map");
    files.WriteMapText("line\r\n");
    if (finished) files.SetDeleteOnClose(files.map_slot(), false);
    f.RunUntilExit([&] { f.compilation.diagnostics.ReportPlain("x", 333); });
    EXPECT_EQ(f.platform.HasFile("a.map"), finished);
  }
}

}  // namespace
}  // namespace zu32
