/*
 * Tests the work-file helpers. WorkFileNamer makes lower-case hex names from a sequence started
 * from the platform's process id. TargetDirectory keeps a path up to and including its last
 * separator. CreateWorkFile tries names from the namer in a directory until one can be created,
 * and puts it in the compilation's file table marked for deletion. A default MemoryPlatform
 * reports process id 4242, so the names are fixed and the tests can spell them out.
 */
#include "install/work_file.h"

#include <gtest/gtest.h>

#include "test_support/compilation_fixture.h"

namespace zu32 {
namespace {

using testing_support::CompilationFixture;
using testing_support::MemoryPlatform;

TEST(WorkFileNamerTest, ProductsOfTwoNumbersFromTheProcessIdInHex) {
  MemoryPlatform platform;  // process id 4242
  WorkFileNamer namer;
  // A fresh namer on the same process id repeats this sequence, which CreateWorkFileTest relies
  // on.
  EXPECT_EQ(namer.NextName(platform), "125b5c91");
  EXPECT_EQ(namer.NextName(platform), "37556f1");
  EXPECT_EQ(namer.NextName(platform), "18811e97");
}

// The names are not zero-padded; the second name above has only seven digits.
TEST(WorkFileNamerTest, NamesHaveAtMostEightLowerCaseHexDigits) {
  MemoryPlatform platform;
  WorkFileNamer namer;
  for (int i = 0; i < 1000; ++i) {
    std::string name = namer.NextName(platform);
    EXPECT_FALSE(name.empty());
    EXPECT_LE(name.size(), 8u);
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos) << name;
  }
}

struct DirectoryCase {
  const char* name;
  const char* directory;
};

class TargetDirectoryTest : public testing::TestWithParam<DirectoryCase> {};

TEST_P(TargetDirectoryTest, KeepsTheNameUpToItsLastSeparator) {
  CompilationFixture f;
  EXPECT_EQ(TargetDirectory(f.compilation, GetParam().name), GetParam().directory);
}

INSTANTIATE_TEST_SUITE_P(Cases, TargetDirectoryTest,
                         testing::Values(DirectoryCase{"", ""}, DirectoryCase{"ed.exe", ""},
                                         DirectoryCase{"/ed/", "/ed/"},
                                         DirectoryCase{"/ed", "/"},
                                         DirectoryCase{"/work/y32.exe", "/work/"},
                                         DirectoryCase{"tools/ed/", "tools/ed/"},
                                         // A drive alone stands for its root.
                                         DirectoryCase{"c:ed.exe", "c:/"}));

// The namer's first name already exists, so creation moves on to the second name and leaves the
// existing file as it was.
TEST(CreateWorkFileTest, CreatesTheFirstFreeNameMarkedForDeletion) {
  CompilationFixture f;
  f.platform.AddFile("/out/125b5c91.mac", "taken");
  int slot = CreateWorkFile(f.compilation, "/out/", ".mac");
  ASSERT_NE(slot, -1);
  EXPECT_EQ(f.compilation.files.SlotName(slot), "/out/37556f1.mac");
  EXPECT_EQ(f.platform.FileContents("/out/125b5c91.mac"), "taken");
  // The failed try gave its slot back.
  EXPECT_EQ(slot, 1);
  // Closing the slot deletes the file, because it was marked for deletion.
  f.compilation.files.CloseFile(slot);
  EXPECT_FALSE(f.platform.HasFile("/out/37556f1.mac"));
}

TEST(CreateWorkFileTest, AFullFileTableIsReportedOnce) {
  CompilationFixture f;
  f.compilation.files.set_top_slot(FileTable::kSlotCount - 1);
  // Report level 1 lets the warning through; it appears once, not once for each try.
  f.compilation.diagnostics.set_report_level(1);
  EXPECT_EQ(CreateWorkFile(f.compilation, "", ".exe"), -1);
  EXPECT_EQ(f.Output(), "Warning 1317  (0,0)      Too many files open\n");
}

}  // namespace
}  // namespace zu32
