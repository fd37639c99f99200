#include "driver/defines.h"

#include <gtest/gtest.h>

#include "test_support/compilation_fixture.h"

namespace zu32 {
namespace {

using testing_support::CompilationFixture;

struct DefineCase {
  const char* text;
  const char* name;
  int32_t value;
  bool invalid_number;
};

class DefineOptionTest : public testing::TestWithParam<DefineCase> {};

TEST_P(DefineOptionTest, KeepsNameAndValue) {
  const DefineCase& c = GetParam();
  CompilationFixture f;
  DefineOption(f.compilation, c.text);
  ASSERT_EQ(f.compilation.defined_symbols.size(), 1u);
  EXPECT_EQ(f.compilation.defined_symbols[0].name, c.name);
  EXPECT_EQ(f.compilation.defined_symbols[0].value, c.value);
  // Nothing has been read yet, so the report has no position and no file.
  EXPECT_EQ(f.Output(), c.invalid_number ? "Error   2205  (0,0)      invalid number\n" : "");
  EXPECT_EQ(f.compilation.diagnostics.error_count(), c.invalid_number ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Values, DefineOptionTest,
    testing::Values(DefineCase{"DEBUG", "DEBUG", 1, false}, DefineCase{"X=0x10", "X", 16, false},
                    DefineCase{"X=10h", "X", 16, false}, DefineCase{"X=101b", "X", 5, false},
                    DefineCase{"X=-7", "X", -7, false}, DefineCase{"X=+42", "X", 42, false},
                    DefineCase{"X=abc", "X", 0, true}, DefineCase{"X=12z", "X", 12, true},
                    DefineCase{"X=1=2", "X", 1, true}, DefineCase{"X=", "X", 0, false}));

TEST(DefineOptionTest, NameKeepsAtMost65Characters) {
  CompilationFixture f;
  std::string name(70, 'N');
  DefineOption(f.compilation, name + "=3");
  ASSERT_EQ(f.compilation.defined_symbols.size(), 1u);
  EXPECT_EQ(f.compilation.defined_symbols[0].name, std::string(65, 'N'));
  EXPECT_EQ(f.compilation.defined_symbols[0].value, 3);
}

TEST(DefineOptionTest, DefinitionsKeepTheirOrder) {
  CompilationFixture f;
  DefineOption(f.compilation, "A=1");
  DefineOption(f.compilation, "B");
  ASSERT_EQ(f.compilation.defined_symbols.size(), 2u);
  EXPECT_EQ(f.compilation.defined_symbols[0].name, "A");
  EXPECT_EQ(f.compilation.defined_symbols[1].name, "B");
}

}  // namespace
}  // namespace zu32
