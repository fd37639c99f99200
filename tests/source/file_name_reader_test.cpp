/*
 * Tests two helpers used when a source file names another file. DirectoryPart keeps the leading
 * part of a path up to and including its last '/' or drive colon. ReadFileName reads a file name
 * from the current lexer token through a CompilationFixture. In LiteralStaysCurrent, the bracketed
 * name gains the opening source's directory, and the lexer is left on the token that ends the
 * name.
 */
#include "source/file_name_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "source/token_ids.h"
#include "test_support/compilation_fixture.h"

namespace zu32 {
namespace {

using testing_support::CompilationFixture;

// One DirectoryPart case: a path and the prefix expected back, which is empty when the path has
// neither a separator nor a drive colon.
struct DirectoryCase {
  const char* path;
  const char* directory;
};

class DirectoryPartTest : public testing::TestWithParam<DirectoryCase> {};

TEST_P(DirectoryPartTest, KeepsDriveAndDirectoryWithSeparator) {
  CompilationFixture f;
  EXPECT_EQ(DirectoryPart(f.compilation, GetParam().path), GetParam().directory);
}

INSTANTIATE_TEST_SUITE_P(Paths, DirectoryPartTest,
                         testing::Values(DirectoryCase{"main.s", ""},
                                         DirectoryCase{"src/main.s", "src/"},
                                         DirectoryCase{"/a/b/main.s", "/a/b/"},
                                         DirectoryCase{"c:main.s", "c:"},
                                         DirectoryCase{"c:/x/main.s", "c:/x/"}));

// With the flag false and an identifier current, ReadFileName reports no name, leaves that token
// current and prints nothing.
TEST(ReadFileNameTest, OptionalNameConsumesNothing) {
  CompilationFixture f;
  f.platform.AddFile("main.s", "word");
  f.compilation.reader.OpenSource(0, 0, 0, "main.s");
  f.compilation.lexer.NextToken();
  std::string name = "old";
  EXPECT_FALSE(ReadFileName(f.compilation, false, name));
  EXPECT_EQ(f.compilation.lexer.token().text, "word");
  EXPECT_EQ(f.Output(), "");
}

TEST(ReadFileNameTest, LiteralStaysCurrent) {
  CompilationFixture f;
  // The bracketed form comes first and a bare string literal follows, so one source exercises both
  // forms in turn.
  f.platform.AddFile("dir/main.s", "[\"a.bin\"] \"b.bin\"");
  f.compilation.reader.OpenSource(0, 0, 0, "dir/main.s");
  Lexer& lexer = f.compilation.lexer;
  lexer.NextToken();
  std::string name;
  ASSERT_TRUE(ReadFileName(f.compilation, false, name));
  // The bracketed name is prefixed with "dir/", the directory of the file that was opened.
  EXPECT_EQ(name, "dir/a.bin");
  EXPECT_EQ(lexer.id(), kTokRightBracket);
  lexer.NextToken();
  // The bare literal read with the flag true comes back as written, without the directory prefix.
  ASSERT_TRUE(ReadFileName(f.compilation, true, name));
  EXPECT_EQ(name, "b.bin");
  EXPECT_EQ(lexer.id(), kTokStringLiteral);
}

}  // namespace
}  // namespace zu32
