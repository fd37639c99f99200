/*
 * Checks the built-in constant table and its lookup: the table's size and end records, the form
 * every stored name takes, and that FindBuiltinConstant finds each name regardless of case and
 * underscores. A lookup returns the value of the first record with that name and nullopt for any
 * other text. FindBuiltinConstantIn runs the same lookup over a table the caller passes.
 */
#include "codegen/builtin_constants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace zu32 {
namespace {

TEST(BuiltinConstantTableTest, Holds429Records) {
  EXPECT_EQ(kBuiltinConstants.size(), 429u);
  EXPECT_EQ(kBuiltinConstants.front().name, "quiet");
  EXPECT_EQ(kBuiltinConstants.back().name, "mcperson");
  EXPECT_EQ(kBuiltinConstants.back().value, 32672);
}

// A name is stored with a one-byte length, in lower case and without the
// underscores a source writes around and inside it.
TEST(BuiltinConstantTableTest, NamesAreShortLowerCaseWithoutUnderscores) {
  for (const BuiltinConstant& constant : kBuiltinConstants) {
    EXPECT_FALSE(constant.name.empty());
    EXPECT_LE(constant.name.size(), 255u);
    for (char c : constant.name) {
      EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) << constant.name;
    }
  }
}

// Every name is found with the value of its first record.
TEST(BuiltinConstantTableTest, EveryNameFindsItsFirstRecord) {
  for (size_t i = 0; i < kBuiltinConstants.size(); ++i) {
    const BuiltinConstant& constant = kBuiltinConstants[i];
    std::optional<int32_t> first;
    // Scans only records 0..i, so the search always stops at or before i and first is never left
    // empty; with a repeated name it picks the earliest record.
    for (size_t j = 0; j <= i && !first; ++j) {
      if (kBuiltinConstants[j].name == constant.name) first = kBuiltinConstants[j].value;
    }
    // Wraps the stored name in underscores as a source writes it: for "quiet" this is a 7-byte
    // "_______", and copying the name in at offset 1 gives "_quiet_".
    std::string word(constant.name.size() + 2, '_');
    std::copy(constant.name.begin(), constant.name.end(), word.begin() + 1);
    EXPECT_EQ(FindBuiltinConstant(word), first) << constant.name;
  }
}

struct LookupCase {
  const char* text;
  std::optional<int32_t> value;
};

// GoogleTest calls this to print a parameter in failure messages, so a case shows as its quoted
// text rather than raw bytes.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class FindBuiltinConstantTest : public testing::TestWithParam<LookupCase> {};

TEST_P(FindBuiltinConstantTest, FindsByNameWithoutUnderscores) {
  const LookupCase& c = GetParam();
  EXPECT_EQ(FindBuiltinConstant(c.text), c.value);
}

// Case and underscores inside or around the name are ignored, but only a whole name matches:
// "_quie_" and "_quiets_" fail. Empty or underscore-only text finds nothing, and a non-ASCII byte
// among the letters stops a match.
INSTANTIATE_TEST_SUITE_P(
    Names, FindBuiltinConstantTest,
    testing::Values(LookupCase{"_quiet_", 1}, LookupCase{"_QUIET_", 1}, LookupCase{"_qu_iet_", 1},
                    LookupCase{"quiet", 1}, LookupCase{"_Dont_Expand_", 256},
                    LookupCase{"_DONT_EXPAND_", 256}, LookupCase{"_LINE_", 4},
                    LookupCase{"_COLUMN_", 8}, LookupCase{"_Inclusive_", 1},
                    LookupCase{"_NON_INCLUSIVE_", 2}, LookupCase{"_AtEol_", -1},
                    LookupCase{"_BeyondEol_", -2}, LookupCase{"_25Lines_", 1},
                    LookupCase{"_Exclusive_", 536870912}, LookupCase{"_McPerson_", 32672},
                    LookupCase{"_", std::nullopt}, LookupCase{"__", std::nullopt},
                    LookupCase{"", std::nullopt}, LookupCase{"_quie_", std::nullopt},
                    LookupCase{"_quiets_", std::nullopt}, LookupCase{"_no_such_", std::nullopt},
                    LookupCase{"_q\xd5iet_", std::nullopt}));

// The shipped table repeats no name, so a table of its own shows the order.
TEST(FindBuiltinConstantInTest, FirstOfEqualNamesWins) {
  constexpr BuiltinConstant kTable[] = {{"other", 5}, {"twice", 1}, {"twice", 2}};
  // Both "twice" records match; the result 1 shows the earlier record is the one returned.
  EXPECT_EQ(FindBuiltinConstantIn(kTable, "_TWICE_"), 1);
  EXPECT_EQ(FindBuiltinConstantIn(kTable, "_other_"), 5);
  EXPECT_EQ(FindBuiltinConstantIn(kTable, "_quiet_"), std::nullopt);
}

}  // namespace
}  // namespace zu32
