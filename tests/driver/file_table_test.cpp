/*
 * Tests FileTable, the slot table behind every file the compiler opens. Inputs take slots 1 to 9
 * in turn, and the map file always takes slot 0. An output is written to a temporary beside its
 * name, and it only replaces that name through CloseFinishedFile or a close after delete-on-close
 * was cleared. A fatal exit through CloseAllAndExit erases stale outputs and unfinished maps.
 * Failures end the run: RunUntilExit gives the exit code, and Output gives the printed diagnostic
 * lines.
 */
#include "driver/file_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/compilation_fixture.h"

namespace zu32 {
namespace {

using testing_support::CompilationFixture;

// Nine opens of the same file return slots 1 to 9. The tenth ends the run with code 2 and error
// 2317.
TEST(FileTableTest, SourcesStackUpwardAndTheTenthOpenIsRefused) {
  CompilationFixture f;
  f.platform.AddFile("a.s", "x");
  FileTable& files = f.compilation.files;
  for (int expected = 1; expected <= 9; ++expected) EXPECT_EQ(files.OpenFile('r', "a.s"), expected);
  auto exit = f.RunUntilExit([&] { files.OpenFile('r', "a.s"); });
  EXPECT_EQ(exit, 2);
  EXPECT_EQ(f.Output(), "Error   2317  (0,0)      Too many files open\n");
}

// The map goes to slot 0 without moving top_slot, so the next input still gets slot 3.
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

// The file exists on the platform, yet a 255-character name still ends the run.
TEST(FileTableTest, NameLongerThanASlotHoldsCannotBeOpened) {
  CompilationFixture f;
  std::string long_name(255, 'a');
  f.platform.AddFile(long_name, "x");
  auto exit = f.RunUntilExit([&] { f.compilation.files.OpenFile('r', long_name); });
  EXPECT_EQ(exit, 2);
}

// With report level 1, the failed open comes back as -1. Mode 'u' creates nothing.
TEST(FileTableTest, UpdateModeFailsForAMissingFile) {
  CompilationFixture f;
  f.compilation.diagnostics.set_report_level(1);
  EXPECT_EQ(f.compilation.files.OpenFile('u', "missing.bin"), -1);
  EXPECT_FALSE(f.platform.HasFile("missing.bin"));
}

// Until it is finished an output is a temporary beside its name, and the
// name keeps its old file.
TEST(FileTableTest, AnOutputReplacesItsNameOnlyWhenFinished) {
  CompilationFixture f;
  f.platform.AddFile("out.mac", "old");
  FileTable& files = f.compilation.files;
  // SlotName reports the final name, not the temporary.
  int slot = files.CreateOutputFile('w', "out.mac");
  EXPECT_EQ(files.SlotName(slot), "out.mac");
  files.WriteBytes(3, "new", slot);
  EXPECT_EQ(f.platform.FileContents("out.mac"), "old");
  EXPECT_EQ(f.platform.FileContents("out.mac.zu32-4242.tmp"), "new");
  // Finishing returns 1 and moves the temporary over "out.mac", leaving only that path.
  EXPECT_EQ(files.CloseFinishedFile(slot), 1);
  EXPECT_EQ(f.platform.FileContents("out.mac"), "new");
  EXPECT_EQ(f.platform.FilePaths(), std::vector<std::string>{"/work/out.mac"});
}

// Replacing or erasing the name would get past the protection its owner
// set, so it is neither written nor erased as stale.
TEST(FileTableTest, AWriteProtectedOutputIsRefusedAndKept) {
  // Both errors are printed: the refused create, and then the failed erase of the stale output on
  // the way out.
  CompilationFixture f;
  f.platform.AddFile("out.s", "proc Main() end\n");
  f.platform.AddFile("out.mac", "old");
  f.platform.SetReadOnly("out.mac");
  Compilation& comp = f.compilation;
  comp.names.output_name = "out.mac";
  comp.files.set_source_slot(comp.files.OpenFile('r', "out.s"));
  auto exit = f.RunUntilExit([&] { comp.files.CreateOutputFile('w', "out.mac"); });
  EXPECT_EQ(exit, 2);
  EXPECT_EQ(f.Output(),
            "Error   2306  (0,0)      Error creating file 'out.mac'\n"
            "Error   2312  (0,0)      Error erasing file 'out.mac'\n");
  EXPECT_EQ(f.platform.FilePaths(), (std::vector<std::string>{"/work/out.mac", "/work/out.s"}));
  EXPECT_EQ(f.platform.FileContents("out.mac"), "old");
}

// A plain CloseFile of an unfinished output returns 1, discards the temporary and keeps the old
// contents.
TEST(FileTableTest, ClosingAnUnfinishedOutputLeavesTheOldFile) {
  CompilationFixture f;
  f.platform.AddFile("out.mac", "old");
  FileTable& files = f.compilation.files;
  int slot = files.CreateOutputFile('w', "out.mac");
  files.WriteBytes(3, "abc", slot);
  EXPECT_EQ(files.CloseFile(slot), 1);
  EXPECT_EQ(f.platform.FilePaths(), std::vector<std::string>{"/work/out.mac"});
  EXPECT_EQ(f.platform.FileContents("out.mac"), "old");
}

// The map is kept so: its mark is cleared long before the exit path closes it.
TEST(FileTableTest, AnOutputWhoseMarkIsClearedIsFinishedByAnyClose) {
  CompilationFixture f;
  FileTable& files = f.compilation.files;
  int kept = files.CreateOutputFile('w', "kept.mac");
  files.SetDeleteOnClose(kept, false);
  // The bytes arrive unchanged, including the CR LF, with no text translation.
  files.WriteBytes(3, "a\r\n", kept);
  files.CloseFile(kept);
  EXPECT_EQ(f.platform.FileContents("kept.mac"), "a\r\n");
}

// A file that lost bytes is not finished, even when its writer goes on (as
// the burn-in does, its errors shown as warnings).
TEST(FileTableTest, AnOutputWithAFailedWriteIsNeverFinished) {
  CompilationFixture f;
  f.compilation.diagnostics.set_report_level(1);
  f.platform.AddFile("out.mac", "old");
  FileTable& files = f.compilation.files;
  int slot = files.CreateOutputFile('w', "out.mac");
  files.WriteBytes(3, "new", slot);
  // A seek to offset -1 from the start fails and returns 0 under report level 1. That marks the
  // output, so finishing it returns 0 and removes the temporary.
  EXPECT_EQ(files.SeekFile(0, -1, slot), 0);
  EXPECT_EQ(files.CloseFinishedFile(slot), 0);
  EXPECT_EQ(f.platform.FilePaths(), std::vector<std::string>{"/work/out.mac"});
  EXPECT_EQ(f.platform.FileContents("out.mac"), "old");
}

// The bytes, including 0xff and a NUL, are written as given and replace the old file with no
// temporary left.
TEST(FileTableTest, WriteOutputFileWritesTheWholeFileAtOnce) {
  CompilationFixture f;
  f.platform.AddFile("olmcfg.dat", "old");
  const uint8_t bytes[] = {0xff, 0x00, 0x0d, 0x0a};
  EXPECT_EQ(f.compilation.files.WriteOutputFile("olmcfg.dat", bytes), 1);
  EXPECT_EQ(f.platform.FileContents("olmcfg.dat"), std::string("\xff\0\r\n", 4));
  EXPECT_EQ(f.platform.FilePaths(), std::vector<std::string>{"/work/olmcfg.dat"});
}

// A killed run with the same process id left its temporary behind.
TEST(FileTableTest, ATemporaryLeftBehindIsNotReused) {
  CompilationFixture f;
  f.platform.AddFile("out.mac.zu32-4242.tmp", "left");
  FileTable& files = f.compilation.files;
  // The existing temporary is left alone, and the new one adds "-1" before ".tmp".
  int slot = files.CreateOutputFile('w', "out.mac");
  files.WriteBytes(3, "new", slot);
  EXPECT_EQ(f.platform.FileContents("out.mac.zu32-4242-1.tmp"), "new");
  files.CloseFinishedFile(slot);
  EXPECT_EQ(f.platform.FileContents("out.mac"), "new");
  EXPECT_EQ(f.platform.FileContents("out.mac.zu32-4242.tmp"), "left");
}

// name becomes the test's name, both through PrintTo and through the name generator passed to
// INSTANTIATE_TEST_SUITE_P.
struct CreateRefusal {
  const char* name;
  std::string output;
};

void PrintTo(const CreateRefusal& c, std::ostream* os) { *os << c.name; }

class CreateRefusalTest : public testing::TestWithParam<CreateRefusal> {};

// Refused before any file is created; the input is untouched.
TEST_P(CreateRefusalTest, ReportsErrorCreatingFile) {
  // The three refused outputs are the open input itself, the same input reached through "../work",
  // and a directory.
  CompilationFixture f;
  f.platform.AddFile("a.s", "source");
  f.platform.AddDirectory("dir.mac");
  FileTable& files = f.compilation.files;
  files.OpenFile('r', "a.s");
  auto exit = f.RunUntilExit([&] { files.CreateOutputFile('w', GetParam().output); });
  EXPECT_EQ(exit, 2);
  EXPECT_EQ(f.Output(),
            "Error   2306  (0,0)      Error creating file '" + GetParam().output + "'\n");
  EXPECT_EQ(f.platform.FilePaths(), std::vector<std::string>{"/work/a.s"});
  EXPECT_EQ(f.platform.FileContents("a.s"), "source");
}

INSTANTIATE_TEST_SUITE_P(Outputs, CreateRefusalTest,
                         testing::Values(CreateRefusal{"TheSourceItself", "a.s"},
                                         CreateRefusal{"TheSourceByAnotherPath", "../work/a.s"},
                                         CreateRefusal{"ADirectory", "dir.mac"}),
                         [](const testing::TestParamInfo<CreateRefusal>& param) {
                           return std::string(param.param.name);
                         });

// A file read after the output was created is caught when finishing.
TEST(FileTableTest, AnOutputNamingALaterInputIsNotFinished) {
  // The map is created under the name of a file that is only opened as an input afterwards.
  // Finishing then ends the run with 2306, the input keeps its text and the temporary is gone.
  CompilationFixture f;
  f.platform.AddFile("inc.h", "#define X 1\n");
  FileTable& files = f.compilation.files;
  int map = files.CreateMapFile("inc.h");
  files.WriteMapText("map\r\n");
  files.OpenFile('r', "inc.h");
  auto exit = f.RunUntilExit([&] { files.CloseFinishedFile(map); });
  EXPECT_EQ(exit, 2);
  EXPECT_EQ(f.Output(), "Error   2306  (0,0)      Error creating file 'inc.h'\n");
  EXPECT_EQ(f.platform.FileContents("inc.h"), "#define X 1\n");
  EXPECT_EQ(f.platform.FilePaths(), std::vector<std::string>{"/work/inc.h"});
}

// A special file and a directory both end the run with the same open error, 2305.
TEST(FileTableTest, OnlyRegularFilesOpen) {
  for (const char* name : {"pipe.h", "dir.s"}) {
    CompilationFixture run;
    run.platform.AddSpecialFile("pipe.h");
    run.platform.AddDirectory("dir.s");
    auto exit = run.RunUntilExit([&] { run.compilation.files.OpenFile('r', name); });
    EXPECT_EQ(exit, 2);
    EXPECT_EQ(run.Output(),
              std::string("Error   2305  (0,0)      Error opening file '") + name + "'\n");
  }
}

// A second close of a slot returns 1 again. Slot -1 ends the run with error 2347.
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
  // A zero length with null data is accepted and returns 1.
  EXPECT_EQ(files.WriteBytes(0, nullptr, slot), 1);
  files.CloseFile(slot);
  EXPECT_EQ(f.platform.FileContents("o.bin"), "");
}

// The file holds 10 bytes with a NUL at index 4. Origin 2 counts from the end, so the seek lands
// at 10 - 3 = 7, and a read of 8 gets only 3 bytes. Origin 0 is absolute. RenameFile takes the new
// name first, and renaming onto an existing name ends the run.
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

// Matches come back in name order (a.s before b.s, though b.s was added first). The hidden file
// and the directory are skipped, and the DOS time is the one stored with b.s. FileExists is false
// for a directory and for a pattern with no match.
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

enum class OutputFate { kNeverOpened, kOpenedOnly, kFinished };

// Each case pairs a diagnostic code and the output's fate with whether the output's name should
// still exist after the exit.
struct ExitCase {
  int code;            // the one diagnostic of the run
  OutputFate output;   // what became of the compiled file
  bool file_left;      // a file of the output's name is there at the end
};

class StaleOutputTest : public testing::TestWithParam<ExitCase> {};

// With an open source and output_name set, CloseAllAndExit erases an unfinished or never-opened
// output after codes 201 and 333. It keeps the old file after 101, and it keeps a finished output
// after 201.
TEST_P(StaleOutputTest, FailedCompileErasesThePreviousOutput) {
  const ExitCase& c = GetParam();
  CompilationFixture f;
  f.platform.AddFile("hello.s", "proc Main() end\n");
  f.platform.AddFile("hello.mac", "old");
  Compilation& comp = f.compilation;
  comp.names.output_name = "hello.mac";
  FileTable& files = comp.files;
  files.set_source_slot(files.OpenFile('r', "hello.s"));
  if (c.output != OutputFate::kNeverOpened) {
    files.set_output_slot(files.CreateOutputFile('w', "hello.mac"));
    files.WriteBytes(3, "new", files.output_slot());
  }
  if (c.output == OutputFate::kFinished) files.CloseFinishedFile(files.output_slot());
  auto exit = f.RunUntilExit([&] {
    comp.diagnostics.ReportAt("x", 1, 1, 0, c.code);
    files.CloseAllAndExit();
  });
  EXPECT_TRUE(exit.has_value());
  EXPECT_EQ(f.platform.HasFile("hello.mac"), c.file_left);
  if (c.file_left) {
    EXPECT_EQ(f.platform.FileContents("hello.mac"),
              c.output == OutputFate::kFinished ? "new" : "old");
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, StaleOutputTest,
                         testing::Values(ExitCase{201, OutputFate::kNeverOpened, false},
                                         ExitCase{333, OutputFate::kNeverOpened, false},
                                         ExitCase{101, OutputFate::kNeverOpened, true},
                                         ExitCase{201, OutputFate::kOpenedOnly, false},
                                         ExitCase{101, OutputFate::kOpenedOnly, true},
                                         ExitCase{201, OutputFate::kFinished, true}));

// A read-only volume refuses to remove even a name that is not there.
TEST(FileTableTest, NoStaleOutputToEraseIsNoError) {
  // There is no hello.mac to erase, so only the reported diagnostic appears, with code 201 printed
  // as 2201.
  CompilationFixture f;
  f.platform.AddFile("hello.s", "proc Main() end\n");
  f.platform.read_only = true;
  Compilation& comp = f.compilation;
  comp.names.output_name = "hello.mac";
  comp.files.set_source_slot(comp.files.OpenFile('r', "hello.s"));
  auto exit = f.RunUntilExit([&] {
    comp.diagnostics.ReportAt("x", 1, 1, 0, 201);
    comp.files.CloseAllAndExit();
  });
  EXPECT_EQ(exit, 2);
  EXPECT_EQ(f.Output(), "Error   2201  (1,1)      x\n");
}

// A source named like its own output (x.mac) is no stale output.
TEST(FileTableTest, AFailedCompileKeepsASourceNamedLikeItsOutput) {
  // output_name resolves to the open source, so the exit path leaves it untouched.
  CompilationFixture f;
  f.platform.AddFile("x.mac", "proc Main() end\n");
  Compilation& comp = f.compilation;
  comp.names.output_name = "/work/x.mac";
  comp.files.set_source_slot(comp.files.OpenFile('r', "x.mac"));
  f.RunUntilExit([&] {
    comp.diagnostics.ReportAt("x", 1, 1, 0, 201);
    comp.files.CloseAllAndExit();
  });
  EXPECT_EQ(f.platform.FileContents("x.mac"), "proc Main() end\n");
}

// The map of an earlier run goes too: a run that ends before its map is
// complete leaves none, whatever was there before.
TEST(FileTableTest, FatalErrorRemovesAnUnfinishedMapButAFinishedOneStays) {
  // All four combinations are run. Code 333 through ReportPlain ends the run. An unfinished map is
  // then removed whether or not an old one existed, while a finished map keeps the newly written
  // line.
  for (bool old_map : {false, true}) {
    for (bool finished : {false, true}) {
      CompilationFixture f;
      if (old_map) f.platform.AddFile("a.map", "old\r\n");
      FileTable& files = f.compilation.files;
      files.CreateMapFile("a.map");
      files.WriteMapText("line\r\n");
      if (finished) files.SetDeleteOnClose(files.map_slot(), false);
      f.RunUntilExit([&] { f.compilation.diagnostics.ReportPlain("x", 333); });
      EXPECT_EQ(f.platform.HasFile("a.map"), finished) << old_map;
      if (finished) {
        EXPECT_EQ(f.platform.FileContents("a.map"), "line\r\n");
      }
    }
  }
}

}  // namespace
}  // namespace zu32
