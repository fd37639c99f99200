/*
 * Tests FormatMessage, which fills a printf-like format from a list of numbers and strings.
 * Without "l", %d and %x use the low 16 bits: 0x18000 keeps 0x8000 and prints -32768, and %x of
 * 0x8000 prints sign-extended as ffff8000. %c uses the low byte, so 0x141 gives 'A'. A number
 * wider than its field prints as asterisks ("%2x" of 0x123 gives "**").
 */
#include "driver/format_message.h"

#include <gtest/gtest.h>

namespace zu32 {
namespace {

struct FormatCase {
  const char* format;
  int32_t value;
  const char* expected;
};

class FormatNumberTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberTest, FormatsOneNumber) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FormatMessage(c.format, {c.value}), c.expected);
}

// Other cases show "%lq" printing just "q", and "%-03d" padding on the right with zeros ("500").
INSTANTIATE_TEST_SUITE_P(
    WidthFillAndSize, FormatNumberTest,
    testing::Values(FormatCase{"%4x", 0x123, " 123"}, FormatCase{"%2x", 0x123, "**"},
                    FormatCase{"%04x", 0x1f, "001f"}, FormatCase{"%-4d", 7, "7   "},
                    FormatCase{"%d", 0x18000, "-32768"}, FormatCase{"%d", 65535, "-1"},
                    FormatCase{"%x", 0x8000, "ffff8000"}, FormatCase{"%x", 0x7fff, "7fff"},
                    FormatCase{"%ld", -2147483647 - 1, "-2147483648"},
                    FormatCase{"%lx", -1, "ffffffff"}, FormatCase{"%li", 70000, "70000"},
                    FormatCase{"%c", 0x141, "A"}, FormatCase{"%lq", 0, "q"},
                    FormatCase{"100%%", 0, "100%"}, FormatCase{"%-03d", 5, "500"}));

// "%fs" prints its string like "%s", and mixed numbers and strings are consumed in order.
TEST(FormatMessageTest, TextsAndFileNames) {
  EXPECT_EQ(FormatMessage("Error opening file '%s'", {"a.s"}), "Error opening file 'a.s'");
  EXPECT_EQ(FormatMessage("duplicate identifier '%fs'", {"Count"}),
            "duplicate identifier 'Count'");
  EXPECT_EQ(FormatMessage("Invalid character '%s' (0x%x)", {"\xe9", 0xe9}),
            "Invalid character '\xe9' (0xe9)");
  EXPECT_EQ(FormatMessage("%4x%4lx%4lx%fs", {1, 0x20, 0x300, "name"}), "   1  20 300name");
}

}  // namespace
}  // namespace zu32
