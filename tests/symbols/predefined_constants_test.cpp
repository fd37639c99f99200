/*
 * Pins the predefined constant table: its fourteen entries in order with their names, types and
 * values, and that no two names are equal when letter case is ignored.
 */
#include "symbols/predefined_constants.h"

#include <gtest/gtest.h>

#include "source/text.h"

namespace zu32 {
namespace {

TEST(PredefinedConstantsTest, FourteenInTableOrderWithTheirValues) {
  struct Expected {
    const char* name;
    uint32_t type;
    int32_t value;
  };
  const Expected expected[] = {{"False", 0x11, 0},
                               {"Off", 0x11, 0},
                               {"On", 0x11, 1},
                               {"True", 0x11, 1},
                               {"MaxInt", 0x12, 2147483647},
                               {"MinInt", 0x12, INT32_MIN},
                               {"MaxLineLen", 0x12, 32000},
                               {"MaxStringLen", 0x12, 255},
                               {"QC_INVOKED", 0x12, 1},
                               {"EDITOR_VERSION", 0x12, 0x4500},
                               {"_UI_MACRO_", 0x12, 0},
                               {"INTERNAL_VERSION", 0x12, 0x3090},
                               {"WIN32", 0x12, 1},
                               {"WIN32CONSOLE", 0x12, 1}};
  // ASSERT stops the test before the loop, so a shorter table is never indexed past its end.
  ASSERT_EQ(kPredefinedConstants.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_STREQ(kPredefinedConstants[i].name, expected[i].name) << i;
    EXPECT_EQ(kPredefinedConstants[i].type, expected[i].type) << expected[i].name;
    EXPECT_EQ(kPredefinedConstants[i].value, expected[i].value) << expected[i].name;
  }
}

TEST(PredefinedConstantsTest, NamesDifferIgnoringCase) {
  for (size_t i = 0; i < kPredefinedConstants.size(); ++i) {
    for (size_t j = i + 1; j < kPredefinedConstants.size(); ++j) {
      // Names must differ ignoring case because a scope links only the first of two such names for
      // lookup.
      EXPECT_FALSE(EqualIgnoringCase(kPredefinedConstants[i].name, kPredefinedConstants[j].name));
    }
  }
}

}  // namespace
}  // namespace zu32
