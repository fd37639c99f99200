/*
 * Checks OpenEditorTarget, which opens the editor to burn into in slot 1 of the file table, stores
 * its full path in names.editor_name and announces that path. Without a given name it tries the
 * kEditorBaseNames entries with .exe in /work, in table order, until one exists. A given name gets
 * .exe and is never swapped for another.
 */
#include "driver/editor_target.h"

#include <gtest/gtest.h>

#include <cstring>

#include "test_support/compilation_fixture.h"

namespace zu32 {
namespace {

using testing_support::CompilationFixture;

// y32 and o32 come first, and the three remaining entries are single letters.
TEST(EditorBaseNamesTest, CurrentBuildsFirstThenThreeOneLetterNames) {
  EXPECT_STREQ(kEditorBaseNames[0], "y32");
  EXPECT_STREQ(kEditorBaseNames[1], "o32");
  for (size_t i = 2; i < kEditorBaseNames.size(); ++i) {
    EXPECT_EQ(std::strlen(kEditorBaseNames[i]), 1u) << kEditorBaseNames[i];
  }
  EXPECT_EQ(kEditorBaseNames.size(), 5u);
}

struct TargetCase {
  const char* named;                  // the -b value or the menu answer
  std::vector<const char*> existing;  // editor files present
  const char* expected;
};

class OpenEditorTargetTest : public testing::TestWithParam<TargetCase> {};

TEST_P(OpenEditorTargetTest, OpensTheFirstEditorThatExists) {
  const TargetCase& c = GetParam();
  CompilationFixture f;
  for (const char* file : c.existing) f.platform.AddFile(file, "MZ");
  f.compilation.names.editor_name = c.named;
  int slot = OpenEditorTarget(f.compilation, 'u');
  EXPECT_EQ(slot, 1);
  EXPECT_EQ(f.compilation.files.editor_slot(), 1);
  EXPECT_EQ(f.compilation.names.editor_name, c.expected);
  EXPECT_EQ(f.Output(), std::string("\nBurning configuration into file '") + c.expected + "'\n");
}

// Unnamed: y32 beats o32, o32 beats o, and o beats e. The name ed.bin opens /work/ed.exe even
// though y32.exe exists.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenEditorTargetTest,
    testing::Values(TargetCase{"", {"/work/y32.exe", "/work/o32.exe"}, "/work/y32.exe"},
                    TargetCase{"", {"/work/o32.exe", "/work/o.exe"}, "/work/o32.exe"},
                    TargetCase{"", {"/work/e.exe"}, "/work/e.exe"},
                    TargetCase{"", {"/work/o.exe", "/work/e.exe"}, "/work/o.exe"},
                    TargetCase{"ed.bin", {"/work/ed.exe", "/work/y32.exe"}, "/work/ed.exe"}));

// When no editor exists, only the last name, /work/e.exe, is announced and reported as error 305,
// and the run ends with 2.
TEST(OpenEditorTargetTest, NoEditorAnywhereFailsOnTheLastName) {
  CompilationFixture f;
  auto exit = f.RunUntilExit([&] { OpenEditorTarget(f.compilation, 'u'); });
  EXPECT_EQ(exit, 2);
  EXPECT_EQ(f.Output(),
            "\nBurning configuration into file '/work/e.exe'\n"
            "Error   2305  (0,0)      Error opening file '/work/e.exe'\n");
}

// The missing named editor ends the run with 2 without falling back to y32.exe.
TEST(OpenEditorTargetTest, ANamedEditorIsNotReplacedByAnother) {
  CompilationFixture f;
  f.platform.AddFile("/work/y32.exe", "MZ");
  f.compilation.names.editor_name = "missing";
  auto exit = f.RunUntilExit([&] { OpenEditorTarget(f.compilation, 'r'); });
  EXPECT_EQ(exit, 2);
  EXPECT_EQ(f.compilation.names.editor_name, "/work/missing.exe");
}

}  // namespace
}  // namespace zu32
