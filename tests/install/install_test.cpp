// The output step of -b and -s: the burn-in, the offer of separate files,
// and the separate files themselves.
#include <gtest/gtest.h>

#include "driver/console.h"
#include "install/burn_in.h"
#include "install/host_fault_fixture.h"
#include "install/install_fixture.h"
#include "install/separate_files.h"
#include "test_support/driver_run.h"

namespace zu32 {
namespace {

using testing_support::AsBytes;
using testing_support::Bytes;
using testing_support::EditorArea;
using testing_support::FakeExecutable;
using testing_support::InstallFixture;

// Printed last by every run that writes separate files, even one with nothing to write; the fault
// tests check that it is absent.
const char kFilesCreated[] = "Installation successful! Separate interface file(s) created.\n";
// Printed after a failed burn-in, before the fall-back is decided; the version-mismatch test and
// the 0x94 test show failed runs that never print it.
const char kUnable[] = "Unable to burn in interface - continuing...\n";
// The prompt ends in a space with no newline, so in the expected text the next message follows it
// directly.
const char kQuestion[] = "Create separate automatically-loaded interface file(s) instead? [Y/N] ";

// The factory image as a settings file: origin 1, and the source name the
// interface file recorded before it.
Bytes SettingsFile(const InstallFixture& f, const std::string& recorded_name = "~/ui/my.ui") {
  // Starts from the whole factory image, so only the bytes patched below may differ from it.
  Bytes file(f.image.bytes().begin(), f.image.bytes().end());
  file[9] = 1;
  // Clears the 255 bytes from 74 up to 329 before the name goes in, so a shorter name is
  // NUL-padded and a name of at most 254 characters still leaves a NUL.
  std::fill(file.begin() + 74, file.begin() + 329, 0);
  std::copy(recorded_name.begin(), recorded_name.end(), file.begin() + 74);
  return file;
}

// burn_in and write_to_disk together: the expected output has no burning line, so this setup goes
// straight to the separate files.
class WriteToDiskTest : public testing::Test {
 protected:
  WriteToDiskTest() {
    f.compilation.options.burn_in = true;
    f.compilation.options.write_to_disk = true;
  }
  // The path goes in as the editor name, and the files land in the directory taken from it: "/ed/"
  // keeps "/ed/", while "/ed" gives "/".
  std::string Run(const std::string& path) {
    f.compilation.names.editor_name = path;
    Install(f.compilation, f.content);
    return f.Output();
  }
  InstallFixture f;
};

TEST_F(WriteToDiskTest, WritesBothFilesIntoTheGivenDirectory) {
  f.platform.AddDirectory("/ed");
  EXPECT_EQ(Run("/ed/"), std::string("Creating separate user-interface file '/ed/olmui.dat'\n"
                                     "Creating separate settings files '/ed/olmcfg.dat'\n") +
                             kFilesCreated);
  EXPECT_EQ(AsBytes(f.platform.FileContents("/ed/olmui.dat")), f.InterfaceBlock());
  EXPECT_EQ(AsBytes(f.platform.FileContents("/ed/olmcfg.dat")), SettingsFile(f));
  // With the two target files excluded, nothing else may exist, so no work file under a temporary
  // name is left behind.
  EXPECT_EQ(f.OtherFiles({"/ed/olmui.dat", "/ed/olmcfg.dat"}), std::vector<std::string>{});
}

// "/ed" counts as a file inside "/", so both files land in the root and not in "/ed".
TEST_F(WriteToDiskTest, APathWithoutFinalSeparatorCountsUpToItsLastOne) {
  Run("/ed");
  EXPECT_TRUE(f.platform.HasFile("/olmui.dat"));
  EXPECT_TRUE(f.platform.HasFile("/olmcfg.dat"));
}

// With no separator the directory is empty, the messages show the bare names, and the platform
// resolves them against its current directory, /work.
TEST_F(WriteToDiskTest, NoPathWritesToTheCurrentDirectoryUnderThePlainNames) {
  EXPECT_EQ(Run(""), std::string("Creating separate user-interface file 'olmui.dat'\n"
                                 "Creating separate settings files 'olmcfg.dat'\n") +
                         kFilesCreated);
  EXPECT_TRUE(f.platform.HasFile("/work/olmui.dat"));
  EXPECT_TRUE(f.platform.HasFile("/work/olmcfg.dat"));
}

TEST_F(WriteToDiskTest, NoConfigurationWritesNoSettingsFile) {
  f.content.configuration_present = false;
  EXPECT_EQ(Run("/ed/"),
            std::string("Creating separate user-interface file '/ed/olmui.dat'\n") + kFilesCreated);
  EXPECT_FALSE(f.platform.HasFile("/ed/olmcfg.dat"));
}

// The settings file is still written, but the expected source-name field is all zeros.
TEST_F(WriteToDiskTest, NoInterfaceWritesNoInterfaceFileAndNoSourceName) {
  f.NoInterface();
  EXPECT_EQ(Run("/ed/"),
            std::string("Creating separate settings files '/ed/olmcfg.dat'\n") + kFilesCreated);
  EXPECT_FALSE(f.platform.HasFile("/ed/olmui.dat"));
  EXPECT_EQ(AsBytes(f.platform.FileContents("/ed/olmcfg.dat")), SettingsFile(f, ""));
}

// Nothing is written, yet the success line still appears on its own.
TEST_F(WriteToDiskTest, NothingToInstallStillSucceeds) {
  f.NoInterface();
  f.content.configuration_present = false;
  EXPECT_EQ(Run("/ed/"), kFilesCreated);
  EXPECT_EQ(f.OtherFiles(), std::vector<std::string>{});
}

// The comparison covers the whole file, so an old file is replaced outright, with no leftover tail
// and no appended data.
TEST_F(WriteToDiskTest, ExistingFilesAreReplaced) {
  f.platform.AddFile("/ed/olmui.dat", "old interface");
  f.platform.AddFile("/ed/olmcfg.dat", "old settings");
  Run("/ed/");
  EXPECT_EQ(AsBytes(f.platform.FileContents("/ed/olmui.dat")), f.InterfaceBlock());
  EXPECT_EQ(AsBytes(f.platform.FileContents("/ed/olmcfg.dat")), SettingsFile(f));
  EXPECT_EQ(f.OtherFiles({"/ed/olmui.dat", "/ed/olmcfg.dat"}), std::vector<std::string>{});
}

// With no_prompt the digit rule applies: "/home/me/4711/my.ui" becomes "/home/me/ui/my.ui", and
// the home folder then turns it into "~/ui/my.ui".
TEST_F(WriteToDiskTest, UnattendedRunsRecordANumberedDirectoryAsUi) {
  f.compilation.options.no_prompt = true;
  f.compilation.names.source_name = "/home/me/4711/my.ui";
  Run("/ed/");
  EXPECT_EQ(AsBytes(f.platform.FileContents("/ed/olmui.dat")), f.InterfaceBlock("~/ui/my.ui"));
}

// The fixture's source name is "/home/me/ui/my.ui"; without HOME there is no prefix to turn into
// "~".
TEST_F(WriteToDiskTest, WithoutAHomeFolderTheNameIsRecordedAsItIs) {
  f.platform.environment.erase("HOME");
  Run("/ed/");
  EXPECT_EQ(AsBytes(f.platform.FileContents("/ed/olmui.dat")),
            f.InterfaceBlock("/home/me/ui/my.ui"));
}

// A failure while a separate file is written ends the run; the file that
// was there stays as it was, and no work file is left.
class SeparateFileFaultTest : public testing_support::HostFaultTest {};

// Calls without faults: opens 1 interface file, 2 settings file (each
// under a temporary name);
// writes 1-4 the interface block, 5 the settings; replacements 1, 2.
TEST_P(SeparateFileFaultTest, KeepsTheOldFile) {
  compilation.options.burn_in = true;
  compilation.options.write_to_disk = true;
  // The fault fixture has its own compilation, which Install uses here, so the source name is
  // copied into it.
  compilation.names.source_name = f.compilation.names.source_name;
  compilation.names.editor_name = "/ed/";
  f.platform.AddFile("/ed/olmui.dat", "old interface");
  f.platform.AddFile("/ed/olmcfg.dat", "old settings");
  InstallContent content = f.content;
  // RunUntilExit gives the exit code when the run ends by exiting; a run that simply returns gives
  // nullopt.
  auto exit = f.RunUntilExit([&] { Install(compilation, content); });
  EXPECT_EQ(exit, 2);
  // Exactly one fault was injected, so the report comes from the chosen call and not from a later
  // one.
  EXPECT_EQ(faulty.injected_count(), 1);
  EXPECT_NE(f.Output().find(GetParam().report), std::string::npos) << f.Output();
  EXPECT_EQ(f.Output().find(kFilesCreated), std::string::npos);
  // Only the settings file is checked, because each listed fault hits a call on the settings file:
  // the second open, close or replacement, or the fifth write.
  EXPECT_EQ(f.platform.FileContents("/ed/olmcfg.dat"), "old settings");
  EXPECT_EQ(f.OtherFiles({"/ed/olmui.dat", "/ed/olmcfg.dat"}), std::vector<std::string>{});
}

using testing_support::HostCall;
using testing_support::HostFault;

// Each fault names the kind of host call and which call of that kind fails, with the report
// expected for it. The rename report shows the work-file name: the target, then ".zu32-", the
// process id 4242 and ".tmp".
INSTANTIATE_TEST_SUITE_P(
    Faults, SeparateFileFaultTest,
    testing::Values(
        HostFault{"DiskFull", HostCall::kWrite, 5, true, "Error   2314  (0,0)      Disk full\n"},
        HostFault{"CannotBeCreated", HostCall::kOpen, 2, false,
                  "Error   2306  (0,0)      Error creating file '/ed/olmcfg.dat'\n"},
        HostFault{"CloseFails", HostCall::kClose, 2, false,
                  "Error   2307  (0,0)      Error closing file '/ed/olmcfg.dat'\n"},
        HostFault{"ReplacementFails", HostCall::kReplace, 2, false,
                  "Error   2311  (0,0)      Error renaming '/ed/olmcfg.dat.zu32-4242.tmp' to "
                  "'/ed/olmcfg.dat'\n"}),
    testing_support::HostFaultName);

// -b: the burn-in first, the separate files as its fall-back.
class BurnInDriverTest : public testing::Test {
 protected:
  // The input string is what the console reads when the question is asked; the default executable
  // contains an area, so the default burn-in succeeds.
  explicit BurnInDriverTest(std::string input = "") : f(std::move(input)) {
    f.compilation.options.burn_in = true;
    f.AddExecutable(FakeExecutable(EditorArea(0xAA)));
  }
  // nullopt means Install returned without exiting; otherwise the value is the exit code.
  std::optional<int> Run() {
    return f.RunUntilExit([&] { Install(f.compilation, f.content); });
  }
  InstallFixture f;
};

TEST_F(BurnInDriverTest, ABurnInNeedsNoSeparateFiles) {
  EXPECT_EQ(Run(), std::nullopt);
  EXPECT_EQ(f.Output(),
            "\nBurning configuration into file '/work/ed.exe'\n"
            "Installation successful! Interface burned into editor.\n");
  EXPECT_EQ(f.compilation.diagnostics.max_severity(), 0);
  EXPECT_EQ(f.OtherFiles(), std::vector<std::string>{});
}

// no_prompt skips the question. The failure becomes error 2228 at severity 2, yet Install returns
// without exiting, and the executable stays byte for byte as it was.
TEST_F(BurnInDriverTest, WithoutPromptsAFailureEndsWithTheError) {
  f.compilation.options.no_prompt = true;
  f.AddExecutable(AsBytes("no area here"));
  EXPECT_EQ(Run(), std::nullopt);
  EXPECT_EQ(f.Output(), std::string("\nBurning configuration into file '/work/ed.exe'\n"
                                    "Warning 1320  (0,0)      Configuration area not found\n") +
                            kUnable +
                            "Error   2228  (0,0)      Error burning in configuration in "
                            "'/work/ed.exe'\n");
  EXPECT_EQ(f.compilation.diagnostics.max_severity(), 2);
  EXPECT_EQ(f.platform.FileContents("/work/ed.exe"), "no area here");
  EXPECT_EQ(f.OtherFiles(), std::vector<std::string>{});
}

// A version mismatch is not a case for the fall-back: the run exits with 2 right after the
// warning, printing neither the unable line nor the question.
TEST_F(BurnInDriverTest, VersionMismatchEndsWithoutTheOffer) {
  f.AddExecutable(FakeExecutable(EditorArea(0xAA, 0x3091)));
  EXPECT_EQ(Run(), 2);
  EXPECT_EQ(f.Output(),
            "\nBurning configuration into file '/work/ed.exe'\n"
            "Warning 1321  (0,0)      Version number mismatch\n");
}

// One typed reply to the question, and whether the separate files should follow it.
struct Answer {
  const char* typed;
  bool files;
};

class OfferTest : public testing::TestWithParam<Answer> {};

TEST_P(OfferTest, OnlyAnAnswerBeginningWithYWritesTheFiles) {
  InstallFixture f(GetParam().typed);
  f.compilation.options.burn_in = true;
  // An executable with no area makes the burn-in fail, which leads to the question.
  f.AddExecutable(AsBytes("no area here"));
  Install(f.compilation, f.content);
  std::string expected = std::string("\nBurning configuration into file '/work/ed.exe'\n"
                                     "Warning 1320  (0,0)      Configuration area not found\n") +
                         kUnable + kQuestion;
  if (GetParam().files) {
    expected += std::string("Creating separate user-interface file '/work/olmui.dat'\n") +
                "Creating separate settings files '/work/olmcfg.dat'\n" + kFilesCreated;
  } else {
    expected += "Error   2228  (0,0)      Error burning in configuration in '/work/ed.exe'\n";
  }
  EXPECT_EQ(f.Output(), expected);
  EXPECT_EQ(f.platform.HasFile("/work/olmui.dat"), GetParam().files);
  EXPECT_EQ(f.platform.HasFile("/work/olmcfg.dat"), GetParam().files);
}

// Only the first character decides. "y" and "Yes please" accept; "n", an empty line, no input at
// all, and " y" with a leading space decline, and a declined offer ends with error 2228.
INSTANTIATE_TEST_SUITE_P(Answers, OfferTest,
                         testing::Values(Answer{"y\n", true}, Answer{"Yes please\n", true},
                                         Answer{"n\n", false}, Answer{"\n", false},
                                         Answer{"", false}, Answer{" y\n", false}));

// 73 is 0x49, which sets none of 0x04, 0x10 or 0x80, so each pass tests one of those bits alone in
// the value at slot 60.
TEST(GuiStartupFlagsTest, BitsOf0x94AskForTheFilesAfterTheBurnIn) {
  for (int bit : {0x04, 0x10, 0x80}) {
    InstallFixture f;
    f.compilation.options.burn_in = true;
    f.image.set_integer_slot(60, static_cast<uint16_t>(73 | bit));
    f.AddExecutable(FakeExecutable(EditorArea(0xAA)));
    Install(f.compilation, f.content);
    EXPECT_EQ(f.Output(), std::string("\nBurning configuration into file '/work/ed.exe'\n"
                                      "Installation successful! Interface burned into editor.\n"
                                      "Creating separate user-interface file '/work/olmui.dat'\n"
                                      "Creating separate settings files '/work/olmcfg.dat'\n") +
                              kFilesCreated)
        << bit;
    // Any of these bits switches both options on, which is why the files follow without a
    // question.
    EXPECT_TRUE(f.compilation.options.write_to_disk);
    EXPECT_TRUE(f.compilation.options.no_prompt);
  }
}

// With 0x94, a failed burn-in goes straight to the files, with neither the unable line nor the
// question.
TEST(GuiStartupFlagsTest, AFailedBurnInWritesTheFilesWithoutAsking) {
  InstallFixture f;
  f.compilation.options.burn_in = true;
  f.image.set_integer_slot(60, 0x94);
  f.AddExecutable(AsBytes("no area here"));
  Install(f.compilation, f.content);
  EXPECT_EQ(f.Output(), std::string("\nBurning configuration into file '/work/ed.exe'\n"
                                    "Warning 1320  (0,0)      Configuration area not found\n"
                                    "Creating separate user-interface file '/work/olmui.dat'\n"
                                    "Creating separate settings files '/work/olmcfg.dat'\n") +
                            kFilesCreated);
}

// The start-up menu's "B": the interface and the editor are asked for,
// then the whole compile burns in.
TEST(MenuBurnInTest, AsksForInterfaceAndEditorThenBurnsIn) {
  testing_support::DriverRun run;
  run.platform.set_terminal(true);
  run.platform.AddFile("/work/my.ui", "proc Main()\nend\n");
  const Bytes editor = FakeExecutable(EditorArea(0xAA));
  run.platform.AddFile("/work/ed.exe", testing_support::AsString(editor));
  // The input answers the menu with "b", the interface prompt with "my" and the editor prompt with
  // "ed"; they resolve to /work/my.ui and /work/ed.exe. Exit code 0 means success.
  EXPECT_EQ(run.Run({}, "b\nmy\ned\n"), 0);
  EXPECT_EQ(run.Output(), testing_support::Banner() +
                              "B - Burnin/Configure editor\n"
                              "C - Compile stand-alone Macro\n"
                              "? - Show command-line parameters\n"
                              "\n"
                              "Choice: \nFilename of interface file: "
                              "Filename of The Tolvane Editor:  [/work/y32.exe] "
                              "\nFile: /work/my.ui.\n"
                              "\nBurning configuration into file '/work/ed.exe'\n"
                              "Installation successful! Interface burned into editor.\n");
  const std::string burned = run.platform.FileContents("/work/ed.exe");
  // The burn-in makes the editor file longer, and the seven bytes right after the original image
  // must match a fixed marker.
  ASSERT_GT(burned.size(), editor.size());
  EXPECT_EQ(burned.substr(editor.size(), 7), "\xFF\xFF" "Dromk");
}

}  // namespace
}  // namespace zu32
