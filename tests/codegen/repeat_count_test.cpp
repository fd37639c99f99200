#include <gtest/gtest.h>

#include "codegen/call_fixture.h"

namespace zu32 {
namespace {

struct RepeatCase {
  std::string name;
  const char* source;
  const char* hex;
};

void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.source; }

class RepeatCountTest : public CallTest, public testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatCountTest, EmitsTheCommandOrItsLoop) {
  EXPECT_EQ(CallBuiltin(GetParam().source), kResultTruth);
  EXPECT_EQ(EmittedHex(), GetParam().hex);
  EXPECT_EQ(fixture.Output(), "");
}

// A loop is the count, PUSH, the command and LOOPBACK back to the command;
// a constant count writes the command out while that is shorter.
INSTANTIATE_TEST_SUITE_P(
    Counts, RepeatCountTest,
    testing::Values(
        RepeatCase{"NoCount", "Down()", "04"}, RepeatCase{"Zero", "Down(0)", ""},
        RepeatCase{"Negative", "Down(-2)", ""}, RepeatCase{"One", "Down(1)", "04"},
        RepeatCase{"Three", "Down(3)", "04 04 04"},
        RepeatCase{"FiveIsShorterThanTheLoop", "Down(5)", "04 04 04 04 04"},
        RepeatCase{"SixIsAsLongAsTheLoop", "Down(6)", "a6 06 9d 04 cc fe"},
        RepeatCase{"FoldedConstant", "Down(2 * 3)", "a6 06 9d 04 cc fe"},
        RepeatCase{"ThreeHundred", "Down(300)", "a7 2c 01 9d 04 cc fe"},
        // JFS skips to the first byte after the LOOPBACK.
        RepeatCase{"Variable", "Down(n)", "ad 10 d3 05 9d 04 cc fe"},
        RepeatCase{"TwoByteCommandThree", "DupLine(3)", "fb 01 fb 01 fb 01"},
        RepeatCase{"TwoByteCommandFour", "DupLine(4)", "a6 04 9d fb 01 cc fd"},
        RepeatCase{"TwoByteCommandVariable", "DupLine(n)", "ad 10 d3 06 9d fb 01 cc fd"},
        RepeatCase{"TwoByteCommandTwoHundredFiftySix", "KillLine(256)", "a7 00 01 9d fb 2a cc fd"},
        // Twice the count is far below the loop's length, not
        // wrapped round into a large number.
        RepeatCase{"TwoByteCommandLargeNegative", "DupLine(-1073741825)", ""}));

}  // namespace
}  // namespace zu32
