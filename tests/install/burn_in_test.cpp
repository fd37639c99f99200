/*
 * Tests burning a compiled configuration and interface into an editor executable over the
 * in-memory host. Each test builds a fake executable from filler bytes, a configuration area and
 * more filler, runs BurnIntoExecutable, and compares the whole file with one assembled from Head,
 * AreaAfter, Tail and the fixture's InterfaceBlock. A successful burn rewrites stamps, origin and
 * settings inside the area, and appends the interface after the size the area records. Failures
 * come from malformed files, taken work file names, a stopped clock or a host fault at a chosen
 * call; they must leave the executable byte for byte and no work file behind. The memory host's
 * fixed clock and process id make every stamp and work file name predictable.
 */
#include "install/burn_in.h"

#include <gtest/gtest.h>

#include "install/host_fault_fixture.h"
#include "install/install_fixture.h"
#include "test_support/faulty_platform.h"

namespace zu32 {
namespace {

using testing_support::AsBytes;
using testing_support::Bytes;
using testing_support::EditorArea;
using testing_support::FakeExecutable;
using testing_support::InstallFixture;
using testing_support::PutU16;
using testing_support::PutU32;

// These match FakeExecutable's defaults, so Head, Tail and the offsets below line up with every
// executable it builds without size arguments.
constexpr size_t kBefore = 100;
constexpr size_t kAfter = 40;
// The length of a fake executable before any interface. A first burn records it at area offset 58,
// and the interface block is appended at this offset.
constexpr size_t kExecutableSize = kBefore + kConfigAreaSize + kAfter;
// Printed by every run that gets a clock reading, whether it succeeds or fails; the path is
// InstallFixture's editor_name.
const char kBurning[] = "\nBurning configuration into file '/work/ed.exe'\n";
const char kBurned[] = "Installation successful! Interface burned into editor.\n";

// The editor's area after a burn-in: the size before the first interface,
// and, as burned, the configuration's stamp and settings and the
// interface's stamp and size.
struct Burned {
  // The defaults describe a first full burn of a fresh fake executable: nothing is appended before
  // it, settings are burned, and the origin keeps the editor's 5.
  uint32_t size_before = kExecutableSize;
  bool configuration = true;
  uint8_t origin = 5;
  size_t interface_size = 0;  // 0: no interface
};

// Offset 58 gets the size before the interface as a 32-bit little-endian value. A configuration
// stamps its date and time at 62 and 64, sets byte 9 and copies the settings to 329. An interface
// stamps 66 and 68 and records at 70 its size plus 329. Fields whose part is not burned keep the
// editor's values.
Bytes AreaAfter(Bytes area, const InstallFixture& f, const Burned& burned) {
  PutU32(area, 58, burned.size_before);
  if (burned.configuration) {
    PutU16(area, 62, InstallFixture::kDate);
    PutU16(area, 64, InstallFixture::kTime);
    area[9] = burned.origin;
    const Bytes settings = f.Settings();
    std::copy(settings.begin(), settings.end(), area.begin() + 329);
  }
  if (burned.interface_size != 0) {
    PutU16(area, 66, InstallFixture::kDate);
    PutU16(area, 68, InstallFixture::kTime);
    // For the first burn's 2-, 4- and 7-byte sections this records 342.
    PutU32(area, 70, static_cast<uint32_t>(329 + burned.interface_size));
  }
  return area;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Built around an empty area, these leave only the filler that FakeExecutable puts before and
// after the area.
Bytes Head() { return Bytes(FakeExecutable({}, kBefore, 0)); }
Bytes Tail() { return Bytes(FakeExecutable({}, 0, kAfter)); }

TEST(BurnInTest, FirstBurnChangesTheAreaAndAppendsTheInterface) {
  InstallFixture f;
  const Bytes area = EditorArea(0xAA);
  f.AddExecutable(FakeExecutable(area));
  EXPECT_TRUE(BurnIntoExecutable(f.compilation, f.content));
  // The key tables, publics and code that InstallFixture's constructor sets.
  const size_t interface_size = 2 + 4 + 7;
  EXPECT_EQ(f.Executable(), Concat({Head(), AreaAfter(area, f, {.interface_size = interface_size}),
                                    Tail(), f.InterfaceBlock()}));
  EXPECT_EQ(f.Output(), std::string(kBurning) + kBurned);
  // No work file is left beside the executable once it has taken the executable's place.
  EXPECT_TRUE(f.OtherFiles().empty());
}

TEST(BurnInTest, TheInterfaceBlockCarriesTheSectionTable) {
  InstallFixture f;
  f.AddExecutable(FakeExecutable(EditorArea(0)));
  ASSERT_TRUE(BurnIntoExecutable(f.compilation, f.content));
  const Bytes file = f.Executable();
  // The block starts at kExecutableSize. Block bytes 26 to 49 hold four six-byte entries, each a
  // 16-bit size and then a 32-bit offset, both little-endian. The offsets count from the start of
  // the section bytes.
  const Bytes table(file.begin() + kExecutableSize + 26, file.begin() + kExecutableSize + 50);
  // Key tables 2 bytes from 0, publics 4 from 2, code 7 from 6, nothing.
  EXPECT_EQ(table, (Bytes{2, 0, 0, 0, 0, 0, 4, 0, 2, 0, 0, 0, 7, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(BurnInTest, SecondBurnReplacesTheFirstInterface) {
  InstallFixture f;
  const Bytes area = EditorArea(0xAA);
  f.AddExecutable(FakeExecutable(area));
  ASSERT_TRUE(BurnIntoExecutable(f.compilation, f.content));

  InstallFixture second;
  second.AddExecutable(f.Executable());
  // No key tables, 4 bytes of publics and 3 of code, 7 in all. The expected file ends with only
  // the new block, so the burn cuts the file at kExecutableSize, still recorded at offset 58, and
  // drops the first block.
  second.SetSections({}, {1, 0, 0, 0}, {0xB0, 0xB0, 0xB0});
  EXPECT_TRUE(BurnIntoExecutable(second.compilation, second.content));
  EXPECT_EQ(second.Executable(), Concat({Head(), AreaAfter(area, second, {.interface_size = 7}),
                                         Tail(), second.InterfaceBlock()}));
}

TEST(BurnInTest, ConfigurationOnlyBurnKeepsTheInterface) {
  InstallFixture f;
  const Bytes area = EditorArea(0xAA);
  f.AddExecutable(FakeExecutable(area));
  ASSERT_TRUE(BurnIntoExecutable(f.compilation, f.content));
  const Bytes first = f.Executable();

  InstallFixture second;
  second.AddExecutable(first);
  second.NoInterface();
  second.image.set_integer_slot(158, 0x9904);  // a setting the first burn did not have
  EXPECT_TRUE(BurnIntoExecutable(second.compilation, second.content));
  // Only the new setting's two bytes differ. The fixed memory clock gives the same stamps again,
  // and with no interface the first block and its stamp at 66 to 73 stay in place.
  Bytes expected = first;
  expected[kBefore + 3927] = 0x04;  // TabWidth, integer slot 158
  expected[kBefore + 3928] = 0x99;
  EXPECT_EQ(second.Executable(), expected);
}

TEST(BurnInTest, InterfaceOnlyBurnLeavesTheSettingsAndTheirStamp) {
  InstallFixture f;
  // Only the default 13-byte interface is burned, so the settings stay 0xAA, the origin stays 5
  // and offsets 62 and 64 are untouched.
  f.content.configuration_present = false;
  const Bytes area = EditorArea(0xAA);
  f.AddExecutable(FakeExecutable(area));
  EXPECT_TRUE(BurnIntoExecutable(f.compilation, f.content));
  EXPECT_EQ(f.Executable(),
            Concat({Head(), AreaAfter(area, f, {.configuration = false, .interface_size = 13}),
                    Tail(), f.InterfaceBlock()}));
}

TEST(BurnInTest, TheTildeFlagMarksTheOrigin) {
  InstallFixture f;
  // The origin byte becomes 254 instead of the editor's 5. Without an interface nothing is
  // appended.
  f.compilation.options.tilde_flag = true;
  f.NoInterface();
  const Bytes area = EditorArea(0xAA);
  f.AddExecutable(FakeExecutable(area));
  EXPECT_TRUE(BurnIntoExecutable(f.compilation, f.content));
  EXPECT_EQ(f.Executable(), Concat({Head(), AreaAfter(area, f, {.origin = 254}), Tail()}));
}

TEST(BurnInTest, TheFirstMarkIsTheArea) {
  InstallFixture f;
  f.NoInterface();
  const Bytes area = EditorArea(0xAA);
  Bytes file = FakeExecutable(area);
  // A second area after the tail: only the first mark is burned, so the later copy keeps its 0xBB
  // settings. The recorded size counts the later copy because it lies before any interface.
  const Bytes later = EditorArea(0xBB);
  file.insert(file.end(), later.begin(), later.end());
  f.AddExecutable(file);
  EXPECT_TRUE(BurnIntoExecutable(f.compilation, f.content));
  EXPECT_EQ(f.Executable(),
            Concat({Head(), AreaAfter(area, f, {.size_before = uint32_t(file.size())}), Tail(),
                    later}));
}

TEST(BurnInTest, NeitherInterfaceNorConfigurationWritesNothing) {
  InstallFixture f;
  f.NoInterface();
  f.content.configuration_present = false;
  const Bytes file = FakeExecutable(EditorArea(0xAA));
  f.AddExecutable(file);
  // Having nothing to burn counts as a failure. False comes back after the Burning line, and no
  // work file is made.
  EXPECT_FALSE(BurnIntoExecutable(f.compilation, f.content));
  EXPECT_EQ(f.Executable(), file);
  EXPECT_EQ(f.Output(), kBurning);
  EXPECT_TRUE(f.OtherFiles().empty());
}

// Failures leave the executable as it was and no work file behind; their
// reports are warnings while burning in.
struct Failure {
  const char* name;
  Bytes executable;
  const char* report;
};

// Lets gtest show the case name instead of a byte dump.
void PrintTo(const Failure& c, std::ostream* os) { *os << c.name; }

class BurnInFailureTest : public testing::TestWithParam<Failure> {};

TEST_P(BurnInFailureTest, LeavesTheExecutableUnchanged) {
  const Failure& c = GetParam();
  InstallFixture f;
  f.compilation.diagnostics.set_report_level(1);
  f.AddExecutable(c.executable);
  EXPECT_FALSE(BurnIntoExecutable(f.compilation, f.content));
  EXPECT_EQ(f.Executable(), c.executable);
  EXPECT_EQ(f.Output(), std::string(kBurning) + c.report);
  EXPECT_TRUE(f.OtherFiles().empty());
}

// Keeps the area valid except for the size at offset 58. The two rows built from it require that
// size to lie between the area's end and the file's length.
Bytes WithRecordedSize(uint32_t size) {
  Bytes area = EditorArea(0xAA);
  PutU32(area, 58, size);
  return FakeExecutable(area);
}

// The area less its last byte, with nothing before or after it, so the mark starts a file one byte
// too short to hold an area.
Bytes CutOffArea() {
  Bytes area = EditorArea(0);
  area.pop_back();
  return area;
}

// Every row reports warning 1320, so a missing mark, a short file and an impossible recorded size
// all look the same.
INSTANTIATE_TEST_SUITE_P(
    Cases, BurnInFailureTest,
    testing::Values(
        Failure{"NoSignature", AsBytes(std::string(5000, 'x')),
                "Warning 1320  (0,0)      Configuration area not found\n"},
        Failure{"EmptyFile", {}, "Warning 1320  (0,0)      Configuration area not found\n"},
        // The mark alone, too near the end to hold an area.
        Failure{"AreaCutOffByTheEnd", CutOffArea(),
                "Warning 1320  (0,0)      Configuration area not found\n"},
        Failure{"RecordedSizeBeyondTheFile", WithRecordedSize(kExecutableSize + 1),
                "Warning 1320  (0,0)      Configuration area not found\n"},
        Failure{"RecordedSizeCuttingIntoTheArea", WithRecordedSize(kBefore + 3000),
                "Warning 1320  (0,0)      Configuration area not found\n"}),
    [](const testing::TestParamInfo<Failure>& param) { return std::string(param.param.name); });

TEST(BurnInTest, VersionMismatchEndsTheRunWithoutChange) {
  InstallFixture f;
  f.compilation.diagnostics.set_report_level(1);
  // One below EditorArea's default version of 12432. Unlike the table's failures this ends the
  // run, which RunUntilExit catches as exit code 2.
  const Bytes file = FakeExecutable(EditorArea(0xAA, 12431));
  f.AddExecutable(file);
  auto exit = f.RunUntilExit([&] { BurnIntoExecutable(f.compilation, f.content); });
  EXPECT_EQ(exit, 2);
  EXPECT_EQ(f.Executable(), file);
  EXPECT_EQ(f.Output(), std::string(kBurning) + "Warning 1321  (0,0)      Version number mismatch\n");
}

TEST(BurnInTest, AReadOnlyExecutableCannotBeOpened) {
  InstallFixture f;
  f.compilation.diagnostics.set_report_level(1);
  const Bytes file = FakeExecutable(EditorArea(0xAA));
  f.AddExecutable(file);
  f.platform.SetReadOnly("/work/ed.exe");
  EXPECT_FALSE(BurnIntoExecutable(f.compilation, f.content));
  EXPECT_EQ(f.Executable(), file);
  EXPECT_EQ(f.Output(),
            std::string(kBurning) + "Warning 1305  (0,0)      Error opening file '/work/ed.exe'\n");
}

TEST(BurnInTest, SixteenTakenWorkFileNamesFail) {
  InstallFixture f;
  f.compilation.diagnostics.set_report_level(1);
  const Bytes file = FakeExecutable(EditorArea(0xAA));
  f.AddExecutable(file);
  // The names this run will try, as another namer seeded alike gives them.
  WorkFileNamer namer;
  std::vector<std::string> taken;
  // Each taken name holds contents that must survive; the burn gives up with warning 1339 instead
  // of overwriting one.
  for (int i = 0; i < 16; ++i) {
    taken.push_back("/work/" + namer.NextName(f.platform) + ".exe");
    f.platform.AddFile(taken.back(), "someone else's");
  }
  EXPECT_FALSE(BurnIntoExecutable(f.compilation, f.content));
  EXPECT_EQ(f.Executable(), file);
  EXPECT_EQ(f.Output(), std::string(kBurning) + "Warning 1339  (0,0)      Cannot create work file\n");
  for (const std::string& name : taken) EXPECT_EQ(f.platform.FileContents(name), "someone else's");
  // No file remains beyond the executable and the taken names.
  EXPECT_EQ(f.OtherFiles(taken), std::vector<std::string>{});
}

TEST(BurnInTest, AFifteenthTakenNameStillLeavesTheSixteenth) {
  InstallFixture f;
  f.AddExecutable(FakeExecutable(EditorArea(0xAA)));
  WorkFileNamer namer;
  std::vector<std::string> taken;
  // Fifteen taken names succeed and sixteen fail, so exactly sixteen names are tried.
  for (int i = 0; i < 15; ++i) {
    taken.push_back("/work/" + namer.NextName(f.platform) + ".exe");
    f.platform.AddFile(taken.back(), "someone else's");
  }
  EXPECT_TRUE(BurnIntoExecutable(f.compilation, f.content));
  EXPECT_EQ(f.OtherFiles(taken), std::vector<std::string>{});
}

// A host whose clock cannot be read.
class StoppedClock : public testing_support::FaultyPlatform {
 public:
  using FaultyPlatform::FaultyPlatform;
  // Returning no date and time stands for a clock read that fails.
  std::optional<DosDateTime> CurrentDosDateTimeUtc() override { return std::nullopt; }
};

TEST(BurnInTest, WithoutTheTimeOfDayNothingIsOpened) {
  InstallFixture f;
  StoppedClock clock(f.platform);
  // A separate Compilation over the stopped clock that shares the fixture's console streams and
  // files. The names are copied because the fixture set them only on its own compilation.
  Compilation compilation(clock, f.out, f.in);
  compilation.options.quiet = true;
  compilation.names = f.compilation.names;
  compilation.diagnostics.set_report_level(1);
  const Bytes file = FakeExecutable(EditorArea(0xAA));
  f.AddExecutable(file);
  EXPECT_FALSE(BurnIntoExecutable(compilation, f.content));
  EXPECT_EQ(f.Executable(), file);
  // The warning comes without the Burning line, so the clock is read before that message and
  // before any open; editor_slot stays -1.
  EXPECT_EQ(f.Output(), "Warning 1300  (0,0)      Unknown error getting current time-of-day\n");
  EXPECT_EQ(compilation.files.editor_slot(), -1);
  EXPECT_TRUE(f.OtherFiles().empty());
}

// Host faults while the work file is written or put in place. The memory
// host's process id 4242 seeds the first work file name, 125b5c91.
class BurnInHostFaultTest : public testing_support::HostFaultTest {};

// Calls without faults: opens 1 executable, 2 work file; writes 1 the
// executable's bytes, 2-5 the interface block; closes 1 work file, 2
// executable; replacement 1.
TEST_P(BurnInHostFaultTest, LeavesTheExecutableUnchangedAndNoWorkFile) {
  // Copied because this compilation is built over the faulty host, not the fixture's own.
  compilation.names = f.compilation.names;
  compilation.diagnostics.set_report_level(1);
  const Bytes file = FakeExecutable(EditorArea(0xAA));
  f.AddExecutable(file);
  EXPECT_FALSE(BurnIntoExecutable(compilation, f.content));
  // Exactly one injection proves the numbered call was reached.
  EXPECT_EQ(faulty.injected_count(), 1);
  EXPECT_EQ(f.Executable(), file);
  EXPECT_EQ(f.Output(), kBurning + GetParam().report);
  // Prints the name of any leftover work file.
  EXPECT_TRUE(f.OtherFiles().empty()) << f.OtherFiles()[0];
}

using testing_support::HostCall;
using testing_support::HostFault;

// A short write, of the executable's bytes or of the last interface write, is reported as Disk
// full, while an outright failed write names the work file. A failed close names the file that the
// call order above closes at that position.
INSTANTIATE_TEST_SUITE_P(
    Faults, BurnInHostFaultTest,
    testing::Values(
        HostFault{"DiskFullInTheExecutableBytes", HostCall::kWrite, 1, true,
                  "Warning 1314  (0,0)      Disk full\n"},
        HostFault{"DiskFullInTheInterface", HostCall::kWrite, 5, true,
                  "Warning 1314  (0,0)      Disk full\n"},
        HostFault{"WriteFails", HostCall::kWrite, 2, false,
                  "Warning 1308  (0,0)      Error writing file '/work/125b5c91.exe'\n"},
        HostFault{"WorkFileCloseFails", HostCall::kClose, 1, false,
                  "Warning 1307  (0,0)      Error closing file '/work/125b5c91.exe'\n"},
        HostFault{"ExecutableCloseFails", HostCall::kClose, 2, false,
                  "Warning 1307  (0,0)      Error closing file '/work/ed.exe'\n"},
        HostFault{"ReplacementFails", HostCall::kReplace, 1, false,
                  "Warning 1311  (0,0)      Error renaming '/work/125b5c91.exe' to "
                  "'/work/ed.exe'\n"}),
    testing_support::HostFaultName);

}  // namespace
}  // namespace zu32
