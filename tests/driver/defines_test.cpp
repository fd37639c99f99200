/*
 * Tests DefineOption, which turns command-line text of the form NAME or NAME=value into a global
 * symbol in the compilation's symbol table, reports bad values and refuses names that are already
 * taken or reserved. Each test builds a fresh CompilationFixture and reads back the symbol and the
 * captured diagnostics.
 */
#include "driver/defines.h"

#include <gtest/gtest.h>

#include "symbols/symbol.h"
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
  const Symbol* symbol = f.compilation.symbols.SymbolFind(c.name);
  ASSERT_NE(symbol, nullptr);
  EXPECT_TRUE(symbol->is_global);
  // Every defined symbol gets the same kind, type and flags, whatever its value.
  EXPECT_EQ(symbol->kind, 10u);
  EXPECT_EQ(symbol->type, 0x12u);
  EXPECT_EQ(symbol->flags, 0x1fu);
  EXPECT_EQ(symbol->value, c.value);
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
  // The 70-character name is cut to its first 65, and the value after = is still read.
  std::string name(70, 'N');
  DefineOption(f.compilation, name + "=3");
  const Symbol* symbol = f.compilation.symbols.SymbolFind(std::string(65, 'N'));
  ASSERT_NE(symbol, nullptr);
  EXPECT_EQ(symbol->name, std::string(65, 'N'));
  EXPECT_EQ(symbol->value, 3);
}

struct RefusedCase {
  const char* second;
  const char* expected;
};

class RefusedDefineTest : public testing::TestWithParam<RefusedCase> {};

// Before any file is opened internal mode is on, so hidden command names are
// reserved too.
TEST_P(RefusedDefineTest, EndsTheRunAtLineAndColumnMinusOne) {
  CompilationFixture f;
  // Defining Twice first lets the second definition collide with it or with a name a fresh
  // compilation already has.
  DefineOption(f.compilation, "Twice");
  // A refused name ends the run with exit code 2 instead of only counting an error.
  auto exit = f.RunUntilExit([&] { DefineOption(f.compilation, GetParam().second); });
  EXPECT_EQ(exit, 2);
  EXPECT_EQ(f.Output(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, RefusedDefineTest,
    testing::Values(
        RefusedCase{"twice=2", "Error   2327  (-1,-1)    duplicate identifier 'twice'\n"},
        RefusedCase{"True", "Error   2327  (-1,-1)    duplicate identifier 'True'\n"},
        RefusedCase{"Message", "Error   2342  (-1,-1)    Reserved keyword 'Message'\n"}));

}  // namespace
}  // namespace zu32
