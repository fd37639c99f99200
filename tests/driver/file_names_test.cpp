/*
 * Tests the file-name helpers against an in-memory platform whose working directory is /work. They
 * cover removing quotes, building a default name from a base source name, a user-given name and an
 * extension, finding where the bare file name starts, and building the editor name.
 * DefaultFileName is checked twice per case: on its return value and on the string it rewrites in
 * place. Each parameterized case also expects that nothing is printed.
 */
#include "driver/file_names.h"

#include <gtest/gtest.h>

#include "test_support/compilation_fixture.h"

namespace zu32 {
namespace {

using testing_support::CompilationFixture;

// StripQuotes edits its argument in place and also returns it. Quotes anywhere are removed,
// including an adjacent pair, and a name with no quotes comes back unchanged.
TEST(StripQuotesTest, RemovesEveryDoubleQuote) {
  std::string name = "\"my dir\"/a\"\".s\"";
  EXPECT_EQ(StripQuotes(name), "my dir/a.s");
  EXPECT_EQ(name, "my dir/a.s");
  std::string plain = "a.s";
  EXPECT_EQ(StripQuotes(plain), "a.s");
}

// When force is true, the cases show an existing extension being replaced ("x.bin" becomes
// "x.mac"). When it is false, an extension the user gave is kept.
struct NameCase {
  bool force;
  const char* extension;
  const char* base;
  const char* name;
  const char* expected;
};

class DefaultFileNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(DefaultFileNameTest, DerivesTheName) {
  const NameCase& c = GetParam();
  CompilationFixture f;
  // These entries make "out" resolve to a directory, so the base name goes inside it. "list" has
  // no entry and is taken as a file name.
  f.platform.AddDirectory("/work/out");
  f.platform.AddDirectory("/work/src");
  f.platform.AddFile("/work/src/hello.s", "");
  std::string name = c.name;
  EXPECT_EQ(DefaultFileName(f.compilation, c.force, c.extension, c.base, name), c.expected);
  EXPECT_EQ(name, c.expected);
  EXPECT_EQ(f.Output(), "");
}

constexpr const char* kSource = "/work/src/hello.s";

// An empty name takes base's directory and stem. The dot in "x.y" is part of a directory, not an
// extension, so ".map" is still added. The ".." is resolved away.
INSTANTIATE_TEST_SUITE_P(
    MapNames, DefaultFileNameTest,
    testing::Values(NameCase{false, ".map", kSource, "", "/work/src/hello.map"},
                    NameCase{false, ".map", kSource, "list", "/work/list.map"},
                    // The dot stays: this host keeps a name ending in ".".
                    NameCase{false, ".map", kSource, "list.", "/work/list."},
                    NameCase{false, ".map", kSource, "list.txt", "/work/list.txt"},
                    NameCase{false, ".map", kSource, "out", "/work/out/hello.map"},
                    NameCase{false, ".map", kSource, "out/", "/work/out/hello.map"},
                    NameCase{false, ".map", kSource, ".", "/work/hello.map"},
                    NameCase{false, ".map", kSource, "\"my list\".txt", "/work/my list.txt"},
                    NameCase{false, ".map", kSource, "src/../x.y/list", "/work/x.y/list.map"}));

// With force, "x." loses its bare dot for ".mac". A name equal to an extensionless base
// ("src/hello") gains ".s".
INSTANTIATE_TEST_SUITE_P(
    OutputAndSourceNames, DefaultFileNameTest,
    testing::Values(NameCase{true, ".mac", kSource, "", "/work/src/hello.mac"},
                    NameCase{true, ".c", kSource, "", "/work/src/hello.c"},
                    NameCase{true, ".mac", kSource, "x.bin", "/work/x.mac"},
                    NameCase{true, ".mac", kSource, "x.", "/work/x.mac"},
                    NameCase{false, ".s", "src/hello.s", "src/hello.s", "/work/src/hello.s"},
                    NameCase{false, ".s", "src/hello", "src/hello", "/work/src/hello.s"}));

INSTANTIATE_TEST_SUITE_P(EditorNames, DefaultFileNameTest,
                         testing::Values(NameCase{true, ".exe", "y32", "", "/work/y32.exe"},
                                         NameCase{true, ".exe", "y32", "foo.bin", "/work/foo.exe"},
                                         NameCase{true, ".exe", "y32", "foo", "/work/foo.exe"},
                                         NameCase{true, ".exe", "y32", "out",
                                                  "/work/out/y32.exe"}));

// The directory listing spells the file "Hello.S", and that spelling is returned even though
// "hello.s" was asked for.
TEST(DefaultFileNameTest, TakesTheSpellingTheDirectoryLists) {
  CompilationFixture f;
  f.platform.fold_case_in_searches = true;
  f.platform.AddFile("/work/Hello.S", "");
  std::string name = "hello.s";
  EXPECT_EQ(DefaultFileName(f.compilation, false, ".s", name, name), "/work/Hello.S");
}

// The directory name is 6 + 245 = 251 characters, so it is taken as the file name and gets ".map".
TEST(DefaultFileNameTest, DirectoryTooLongForTheBaseNameGetsOnlyTheExtension) {
  CompilationFixture f;
  std::string directory = "/work/" + std::string(245, 'd');
  f.platform.AddDirectory(directory);
  std::string name = directory;
  // "/hello" would pass 254 characters, so only the extension is forced.
  EXPECT_EQ(DefaultFileName(f.compilation, false, ".map", kSource, name), directory + ".map");
}

// Both slash kinds count as separators here, and the drive colon ends a prefix, unlike on the
// default POSIX platform.
class BackslashHost : public testing_support::MemoryPlatform {
 public:
  char Separator() const override { return '\\'; }
  bool IsSeparator(char c) const override { return c == '/' || c == '\\'; }
};

// In "c:\dir/sub\a.s" the last separator is at index 10, so the name starts at 11. On POSIX, "c:"
// is ordinary text and the start is 0.
TEST(FileNameStartTest, AfterTheLastSeparatorOrDrive) {
  testing_support::MemoryPlatform posix;
  BackslashHost backslash;
  EXPECT_EQ(FileNameStart(posix, "/work/a.s"), 6u);
  EXPECT_EQ(FileNameStart(posix, "a.s"), 0u);
  EXPECT_EQ(FileNameStart(posix, "c:a.s"), 0u);
  EXPECT_EQ(FileNameStart(backslash, "c:a.s"), 2u);
  EXPECT_EQ(FileNameStart(backslash, "c:\\dir/sub\\a.s"), 11u);
}

// DefaultEditorName rewrites names.editor_name in place. It swaps ".bin" for ".exe" and resolves
// the name under /work.
TEST(DefaultFileNameTest, EditorNameAlwaysEndsInExe) {
  CompilationFixture f;
  f.compilation.names.editor_name = "tools/olm.bin";
  DefaultEditorName(f.compilation);
  EXPECT_EQ(f.compilation.names.editor_name, "/work/tools/olm.exe");
}

}  // namespace
}  // namespace zu32
