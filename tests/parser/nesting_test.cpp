// No source may exhaust the stack, however deeply it nests.
#include <gtest/gtest.h>

#include <string>

#include "test_support/driver_run.h"

namespace zu32 {
namespace {

using testing_support::DriverRun;

// Concatenates `text` `times` times; a count of zero or less gives an empty string.
std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Nests the literal 1 in `depth` pairs of parentheses on the right of an assignment in Main; depth
// 2 gives "x = ((1))".
std::string Parentheses(int depth) {
  return "proc Main()\n integer x\n x = " + Repeat("(", depth) + "1" + Repeat(")", depth) +
         "\n Message(str(x))\nend\n";
}

// Puts `depth` unary minuses, each followed by a space, before the literal.
std::string Negations(int depth) {
  return "proc Main()\n integer x\n x = " + Repeat("- ", depth) + "1\n Message(str(x))\nend\n";
}

// Opens `depth` nested if blocks, then closes them with as many endif lines.
std::string Blocks(int depth) {
  return "proc Main()\n" + Repeat("if 1 > 0\n", depth) + Repeat("endif\n", depth) + "end\n";
}

struct NestingCase {
  const char* name;
  std::string source;
  int exit_code;
};

class NestingTest : public testing::TestWithParam<NestingCase> {};

// Exit code 0 must mean no "Nesting too deep" report and a deep.mac file written; exit code 2 must
// mean that report and no output file.
TEST_P(NestingTest, DeepSourcesCompileOrStopCleanly) {
  DriverRun run;
  run.platform.AddFile("deep.s", GetParam().source);
  EXPECT_EQ(run.Run({"-q", "deep.s"}), GetParam().exit_code);
  bool stopped = run.Output().find("Nesting too deep") != std::string::npos;
  EXPECT_EQ(stopped, GetParam().exit_code == 2) << run.Output();
  EXPECT_EQ(run.platform.HasFile("deep.mac"), GetParam().exit_code == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, NestingTest,
    testing::Values(NestingCase{"ParenthesesWithinTheLimit", Parentheses(1500), 0},
                    NestingCase{"ParenthesesBeyondTheLimit", Parentheses(400000), 2},
                    NestingCase{"NegationsBeyondTheLimit", Negations(100000), 2},
                    NestingCase{"BlocksWithinTheLimit", Blocks(1000), 0},
                    NestingCase{"BlocksBeyondTheLimit", Blocks(100000), 2}),
    [](const testing::TestParamInfo<NestingCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace zu32
