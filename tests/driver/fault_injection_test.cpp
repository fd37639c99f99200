// Every failure of the host's file calls ends the run with its message and
// exit code 2, and leaves no half-written map or macro file and no stale
// macro file from an earlier run. A run killed at any call leaves each
// output as it was before or complete.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "driver/compilation.h"
#include "driver/driver.h"
#include "driver/exit_request.h"
#include "test_support/faulty_platform.h"
#include "test_support/memory_platform.h"

namespace zu32 {
namespace {

using testing_support::FaultyPlatform;
using testing_support::HostCall;
using testing_support::MemoryPlatform;

// The file traffic of one compile of hello.s with -m, in the order the
// compile does it.
enum class Flow {
  kCompile,
  // The error is counted while reading, so no macro file is written.
  kCompileWithError,
  // The finished file replaces the old one through a work file.
  kReplaceThroughWorkFile,
};

class FaultRun {
 public:
  FaultRun() : compilation_(faulty_, out_, in_) {
    compilation_.options.quiet = true;
    compilation_.names.output_name = "hello.mac";
    memory_.AddFile("hello.s", "proc Main()\nend\n");
    memory_.AddFile("hello.mac", "stale");
  }

  std::optional<int> Run(Flow flow) {
    try {
      Traffic(flow);
    } catch (const ExitRequest& exit) {
      return exit.exit_code;
    }
    return std::nullopt;
  }

  MemoryPlatform& memory() { return memory_; }
  FaultyPlatform& faulty() { return faulty_; }
  std::string Console() const { return out_.str(); }

 private:
  void Traffic(Flow flow) {
    FileTable& files = compilation_.files;
    int source = files.OpenFile('r', "hello.s");
    files.set_source_slot(source);
    files.CreateMapFile("hello.map");
    files.WriteMapText("Main                 0000     0004\r\n");
    if (flow == Flow::kCompileWithError) {
      compilation_.diagnostics.ReportAt("invalid number", 5, 2, 0, 205);
    }
    // The end of the source closes its slot.
    files.CloseFile(source);
    files.set_top_slot(files.top_slot() - 1);
    files.WriteMapText("Procedures            0004\r\n");
    if (flow != Flow::kCompileWithError) WriteMacFile(flow);
    files.SetDeleteOnClose(files.map_slot(), false);
    files.CloseAllAndExit();
  }

  void WriteMacFile(Flow flow) {
    FileTable& files = compilation_.files;
    bool through_work = flow == Flow::kReplaceThroughWorkFile;
    int out = files.CreateOutputFile('w', through_work ? "w4242.mac" : "hello.mac");
    files.SetDeleteOnClose(out, true);
    files.set_output_slot(out);
    files.WriteBytes(50, std::string(50, '\0').data(), out);
    files.WriteBytes(4, "\x01\x02\x03\x04", out);
    // The header's section sizes are known only at the end.
    files.SeekFile(0, 44, out);
    files.WriteBytes(2, "\x04\x00", out);
    files.SeekFile(2, 0, out);
    files.WriteBytes(3, "dbg", out);
    files.CloseFinishedFile(out);
    if (through_work) {
      files.EraseFile("hello.mac");
      files.RenameFile("hello.mac", "w4242.mac");
    }
  }

  MemoryPlatform memory_;
  FaultyPlatform faulty_{memory_};
  std::ostringstream out_;
  std::istringstream in_;
  Compilation compilation_;
};

std::string ErrorLine(int code, const std::string& text) {
  return "Error   " + std::to_string(2000 + code) + "  (0,0)      " + text + "\n";
}

TEST(FaultInjectionTest, WithoutFaultsTheRunKeepsItsOutput) {
  FaultRun run;
  EXPECT_EQ(run.Run(Flow::kCompile), 0);
  EXPECT_EQ(run.Console(), "");
  std::string expected(50, '\0');
  expected[44] = 4;
  expected += std::string("\x01\x02\x03\x04", 4) + "dbg";
  EXPECT_EQ(run.memory().FileContents("hello.mac"), expected);
  EXPECT_EQ(run.memory().FileContents("hello.map"),
            "Main                 0000     0004\r\nProcedures            0004\r\n");
}

struct Fault {
  HostCall operation;
  int nth;
};

struct FaultCase {
  const char* name;
  Flow flow;
  std::vector<Fault> faults;
  int short_write;  // 0: none
  std::string console;
  std::vector<std::string> absent;
  // Files left beside the outputs, the temporaries of unfinished ones.
  std::vector<std::string> others = {};
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class FileFaultTest : public testing::TestWithParam<FaultCase> {};

TEST_P(FileFaultTest, EndsWithExitCodeTwoAndNoOutputLeft) {
  const FaultCase& c = GetParam();
  FaultRun run;
  for (const Fault& fault : c.faults) run.faulty().FailNth(fault.operation, fault.nth);
  if (c.short_write != 0) run.faulty().ShortWriteNth(c.short_write);
  EXPECT_EQ(run.Run(c.flow), 2);
  EXPECT_GT(run.faulty().injected_count(), 0) << "the fault was never reached";
  EXPECT_EQ(run.Console(), c.console);
  for (const std::string& name : c.absent) EXPECT_FALSE(run.memory().HasFile(name)) << name;
  std::vector<std::string> others;
  for (const std::string& path : run.memory().FilePaths()) {
    if (path.find(".zu32-") != std::string::npos) others.push_back(path);
  }
  EXPECT_EQ(others, c.others);
}

// Calls in a run without faults: opens 1 source, 2 map, 3 macro file (both
// temporaries); writes 1-2 map, 3-4 header and code, 5 patch, 6 debugger
// information; closes 1 source, 2 macro file, 3 map; seeks 1 to the patch,
// 2 back to the end; replaces 1 macro file, 2 map (at the exit).
const std::vector<std::string> kOutputs = {"hello.mac", "hello.map"};

INSTANTIATE_TEST_SUITE_P(
    Faults, FileFaultTest,
    testing::Values(
        FaultCase{"MapCannotBeCreated",
                  Flow::kCompile,
                  {{HostCall::kOpen, 2}},
                  0,
                  ErrorLine(306, "Error creating file 'hello.map'"),
                  kOutputs},
        FaultCase{"MacroFileCannotBeCreated",
                  Flow::kCompile,
                  {{HostCall::kOpen, 3}},
                  0,
                  ErrorLine(306, "Error creating file 'hello.mac'"),
                  kOutputs},
        FaultCase{"MapWriteFails",
                  Flow::kCompile,
                  {{HostCall::kWrite, 1}},
                  0,
                  ErrorLine(308, "Error writing file 'hello.map'"),
                  kOutputs},
        FaultCase{"MacroFileWriteFails",
                  Flow::kCompile,
                  {{HostCall::kWrite, 4}},
                  0,
                  ErrorLine(308, "Error writing file 'hello.mac'"),
                  kOutputs},
        FaultCase{"DiskFullInTheMap", Flow::kCompile, {}, 2, ErrorLine(314, "Disk full"), kOutputs},
        FaultCase{
            "DiskFullInTheMacroFile", Flow::kCompile, {}, 6, ErrorLine(314, "Disk full"), kOutputs},
        FaultCase{"SourceCloseFails",
                  Flow::kCompile,
                  {{HostCall::kClose, 1}},
                  0,
                  ErrorLine(307, "Error closing file 'hello.s'"),
                  kOutputs},
        FaultCase{"FinishedMacroFileCloseFails",
                  Flow::kCompile,
                  {{HostCall::kClose, 2}},
                  0,
                  ErrorLine(307, "Error closing file 'hello.mac'"),
                  kOutputs},
        FaultCase{"PatchSeekFails",
                  Flow::kCompile,
                  {{HostCall::kSeek, 1}},
                  0,
                  ErrorLine(310, "Seek error in file 'hello.mac'"),
                  kOutputs},
        FaultCase{"SeekBackToTheEndFails",
                  Flow::kCompile,
                  {{HostCall::kSeek, 2}},
                  0,
                  ErrorLine(310, "Seek error in file 'hello.mac'"),
                  kOutputs},
        // The first deletion of the unfinished macro file fails, the second
        // one succeeds.
        FaultCase{"DeletionRetriedOnce",
                  Flow::kCompile,
                  {{HostCall::kWrite, 4}, {HostCall::kRemove, 1}},
                  0,
                  ErrorLine(308, "Error writing file 'hello.mac'"),
                  kOutputs},
        FaultCase{"WorkFileCannotBeRenamed",
                  Flow::kReplaceThroughWorkFile,
                  {{HostCall::kRename, 1}},
                  0,
                  ErrorLine(311, "Error renaming 'w4242.mac' to 'hello.mac'"),
                  kOutputs},
        FaultCase{"OldFileCannotBeErased",
                  Flow::kReplaceThroughWorkFile,
                  {{HostCall::kRemove, 1}},
                  0,
                  ErrorLine(312, "Error erasing file 'hello.mac'"),
                  {"hello.map"}},
        // Neither deletion of the unfinished macro file succeeds.
        FaultCase{"UnfinishedFileCannotBeErased",
                  Flow::kCompile,
                  {{HostCall::kWrite, 4}, {HostCall::kRemove, 1}, {HostCall::kRemove, 2}},
                  0,
                  ErrorLine(308, "Error writing file 'hello.mac'") +
                      ErrorLine(312, "Error erasing file 'hello.mac.zu32-4242.tmp'"),
                  kOutputs,
                  {"/work/hello.mac.zu32-4242.tmp"}},
        FaultCase{"FinishedMacroFileCannotReplaceTheOld",
                  Flow::kCompile,
                  {{HostCall::kReplace, 1}},
                  0,
                  ErrorLine(311, "Error renaming 'hello.mac.zu32-4242.tmp' to 'hello.mac'"),
                  kOutputs},
        // The macro file is finished by then and stays.
        FaultCase{"FinishedMapCannotReplaceTheOld",
                  Flow::kCompile,
                  {{HostCall::kReplace, 2}},
                  0,
                  ErrorLine(311, "Error renaming 'hello.map.zu32-4242.tmp' to 'hello.map'"),
                  {"hello.map"}},
        // After an error the stale macro file of an earlier run is erased.
        FaultCase{"StaleMacroFileCannotBeErased",
                  Flow::kCompileWithError,
                  {{HostCall::kRemove, 1}},
                  0,
                  "Error   2205  (2,5)      invalid number\n" +
                      ErrorLine(312, "Error erasing file 'hello.mac'"),
                  {}}),
    [](const testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.name); });

TEST(FaultInjectionTest, AfterAnErrorTheStaleMacroFileIsErasedAndTheMapKept) {
  FaultRun run;
  EXPECT_EQ(run.Run(Flow::kCompileWithError), 2);
  EXPECT_FALSE(run.memory().HasFile("hello.mac"));
  EXPECT_TRUE(run.memory().HasFile("hello.map"));
}

// The same failures in a whole compile of hello.s with -m and -v.
struct CompileFault {
  const char* name;
  HostCall call;  // ignored with a short write
  int nth;
  bool short_write;
  std::string report;
};

void PrintTo(const CompileFault& c, std::ostream* os) { *os << c.name; }

class CompileFaultTest : public testing::TestWithParam<CompileFault> {
 protected:
  CompileFaultTest() { memory_.AddFile("hello.s", "proc Main()\n  Message(\"hi\")\nend\n"); }

  int Compile() {
    std::istringstream in;
    return RunCompiler({"zu32", "-q", "-!", "-m", "-v", "hello.s"}, in, out_, faulty_);
  }

  MemoryPlatform memory_;
  FaultyPlatform faulty_{memory_};
  std::ostringstream out_;
};

TEST_F(CompileFaultTest, WithoutFaultsBothFilesAreWritten) {
  EXPECT_EQ(Compile(), 0);
  EXPECT_TRUE(memory_.HasFile("hello.mac"));
  EXPECT_TRUE(memory_.HasFile("hello.map"));
}

TEST_P(CompileFaultTest, EndsWithExitCodeTwoAndNoMacroFile) {
  const CompileFault& c = GetParam();
  if (c.short_write) {
    faulty_.ShortWriteNth(c.nth);
  } else {
    faulty_.FailNth(c.call, c.nth);
  }
  EXPECT_EQ(Compile(), 2);
  EXPECT_EQ(faulty_.injected_count(), 1);
  EXPECT_NE(out_.str().find(c.report), std::string::npos) << out_.str();
  EXPECT_FALSE(memory_.HasFile("hello.mac"));
  // A map is only ever left whole: the one case that fails before it is
  // finished leaves none.
  if (std::string(c.name) == "MapWriteFails" || std::string(c.name) == "MapCannotBeCreated") {
    EXPECT_FALSE(memory_.HasFile("hello.map"));
  }
}

// Calls of a run without faults: opens 1 source, 2 map, 3 macro file;
// writes 1 the whole map, 2 the macro file, 3 its debugger information;
// closes 1 source, 2 map, 3 macro file.
INSTANTIATE_TEST_SUITE_P(
    Faults, CompileFaultTest,
    testing::Values(CompileFault{"MapCannotBeCreated", HostCall::kOpen, 2, false,
                                 ErrorLine(306, "Error creating file '/work/hello.map'")},
                    CompileFault{"MacroFileCannotBeCreated", HostCall::kOpen, 3, false,
                                 ErrorLine(306, "Error creating file '/work/hello.mac'")},
                    CompileFault{"MapWriteFails", HostCall::kWrite, 1, false,
                                 ErrorLine(308, "Error writing file '/work/hello.map'")},
                    CompileFault{"MacroFileWriteFails", HostCall::kWrite, 2, false,
                                 ErrorLine(308, "Error writing file '/work/hello.mac'")},
                    CompileFault{"DebuggerInformationWriteFails", HostCall::kWrite, 3, false,
                                 ErrorLine(308, "Error writing file '/work/hello.mac'")},
                    CompileFault{"DiskFull", HostCall::kWrite, 2, true,
                                 ErrorLine(314, "Disk full")},
                    CompileFault{"MacroFileCloseFails", HostCall::kClose, 3, false,
                                 ErrorLine(307, "Error closing file '/work/hello.mac'")}),
    [](const testing::TestParamInfo<CompileFault>& param) {
      return std::string(param.param.name);
    });

// A whole compile of hello.s with -m over outputs of an earlier run, killed
// at each host call in turn: every output is the old file or the new one,
// never a mixture, and at most temporaries are left beside them.
class KilledCompile {
 public:
  static constexpr const char* kOldMac = "an earlier run's hello.mac, longer than the new one";
  static constexpr const char* kOldMap = "an earlier run's hello.map";

  KilledCompile() {
    memory_.AddFile("hello.s", "proc Main()\n  Message(\"hi\")\nend\n");
    memory_.AddFile("hello.mac", kOldMac);
    memory_.AddFile("hello.map", kOldMap);
  }

  // False when the kill came.
  bool Compile(bool map = true) {
    std::istringstream in;
    std::ostringstream out;
    std::vector<std::string> args = {"zu32", "-q", "-!", "-m", "hello.s"};
    if (!map) args.erase(args.begin() + 3);
    try {
      RunCompiler(args, in, out, faulty_);
    } catch (const testing_support::Killed&) {
      return false;
    }
    return true;
  }

  MemoryPlatform memory_;
  FaultyPlatform faulty_{memory_};
};

TEST(FaultInjectionTest, AKillAtAnyCallLeavesEachOutputOldOrComplete) {
  KilledCompile clean;
  ASSERT_TRUE(clean.Compile());
  const std::string new_mac = clean.memory_.FileContents("hello.mac");
  const std::string new_map = clean.memory_.FileContents("hello.map");
  ASSERT_NE(new_mac, KilledCompile::kOldMac);
  ASSERT_NE(new_map, KilledCompile::kOldMap);
  int kills = 0;
  for (HostCall call : {HostCall::kOpen, HostCall::kWrite, HostCall::kClose, HostCall::kSeek,
                        HostCall::kReplace, HostCall::kRemove}) {
    for (int nth = 1; nth <= clean.faulty_.CallCount(call); ++nth) {
      KilledCompile run;
      run.faulty_.KillAtNth(call, nth);
      ASSERT_FALSE(run.Compile());
      ++kills;
      std::string mac = run.memory_.FileContents("hello.mac");
      std::string map = run.memory_.FileContents("hello.map");
      SCOPED_TRACE("killed at call " + std::to_string(static_cast<int>(call)) + " #" +
                   std::to_string(nth));
      EXPECT_TRUE(mac == KilledCompile::kOldMac || mac == new_mac) << mac;
      EXPECT_TRUE(map == KilledCompile::kOldMap || map == new_map) << map;
      for (const std::string& path : run.memory_.FilePaths()) {
        bool known = path == "/work/hello.s" || path == "/work/hello.mac" ||
                     path == "/work/hello.map" || path.ends_with(".zu32-4242.tmp");
        EXPECT_TRUE(known) << path;
      }
    }
  }
  // Opens, writes, closes and the two replacements at least.
  EXPECT_GE(kills, 7);
}

// Killed between the last write and the replacement, the old file is there
// byte for byte. Without a map the macro file is the one replacement.
TEST(FaultInjectionTest, AKillBeforeTheReplacementLeavesTheOldOutput) {
  KilledCompile run;
  run.faulty_.KillAtNth(HostCall::kReplace, 1);
  ASSERT_FALSE(run.Compile(false));
  EXPECT_EQ(run.memory_.FileContents("hello.mac"), KilledCompile::kOldMac);
  EXPECT_NE(run.memory_.FileContents("hello.mac.zu32-4242.tmp"), "");
}

TEST(FaultInjectionTest, ChildThatCannotStartStopsTheRemainingSources) {
  MemoryPlatform memory;
  FaultyPlatform faulty(memory);
  faulty.FailNth(HostCall::kRunChild, 2);
  std::istringstream in;
  std::ostringstream out;
  int code = RunCompiler({"zu32", "-q", "-!", "a.s", "b.s", "c.s"}, in, out, faulty);
  // The child that ran succeeded, but b.s and c.s were never compiled.
  EXPECT_EQ(code, 2);
  EXPECT_EQ(out.str(), "Compiling multiple files...\nerror 5 on zu32\n");
  ASSERT_EQ(memory.children.size(), 1u);
  EXPECT_EQ(memory.children[0],
            (std::vector<std::string>{"\"zu32\"", "-q", "-!", "-q", "-!", "a.s"}));
  EXPECT_EQ(faulty.CallCount(HostCall::kRunChild), 2);
}

}  // namespace
}  // namespace zu32
