/*
 * Checks how a program path and its arguments are joined into one Windows command line. Each
 * argument must come back unchanged when the C runtime splits the line. The parameterized suite
 * passes each case as the second argument after "-q", then compares the whole line. A separate
 * test covers how the program name is enclosed in quotes. Arguments with no blank or quote stay
 * bare, while an empty argument, a blank or a tab makes the whole argument quoted.
 */
#include "platform/windows_command_line.h"

#include <gtest/gtest.h>

namespace zu32 {
namespace {

struct QuoteCase {
  const char* name;
  std::string arg;
  // Expected form of the argument; quotes and doubled backslashes are written here exactly as
  // WindowsCommandLine must emit them.
  std::string quoted;  // as it stands on the command line
};

class WindowsCommandLineTest : public testing::TestWithParam<QuoteCase> {};

// The program is always quoted and each argument follows after a single space, so only the quoting
// of GetParam().arg can differ between cases.
TEST_P(WindowsCommandLineTest, QuotesTheArgumentSoTheRuntimeSplitsItBack) {
  EXPECT_EQ(WindowsCommandLine("zu32.exe", {"-q", GetParam().arg}),
            "\"zu32.exe\" -q " + GetParam().quoted);
}

// The runtime's rules: 2n backslashes before a quote give n and the quote
// delimits; 2n+1 give n and a literal quote; backslashes elsewhere are
// literal.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsCommandLineTest,
    testing::Values(QuoteCase{"plain", "a.s", "a.s"},
                    QuoteCase{"plain_path_keeps_its_backslashes", R"(C:\dir\a.s)", R"(C:\dir\a.s)"},
                    QuoteCase{"trailing_backslash_without_blank", R"(-mC:\dir\)", R"(-mC:\dir\)"},
                    QuoteCase{"empty", "", R"("")"},
                    QuoteCase{"space", R"(sp dir\a.s)", R"("sp dir\a.s")"},
                    QuoteCase{"tab", "a\tb", "\"a\tb\""},
                    QuoteCase{"trailing_backslash", R"(-mC:\sp dir\)", R"("-mC:\sp dir\\")"},
                    QuoteCase{"trailing_backslashes", R"(sp dir\\)", R"("sp dir\\\\")"},
                    QuoteCase{"inner_backslashes_stay", R"(a b\\c)", R"("a b\\c")"},
                    QuoteCase{"quote", R"(-dS="x y")", R"("-dS=\"x y\"")"},
                    QuoteCase{"quote_without_blank", R"(a"b)", R"("a\"b")"},
                    QuoteCase{"backslash_before_quote", R"(a\"b)", R"("a\\\"b")"},
                    QuoteCase{"backslashes_before_quote", R"(a\\"b)", R"("a\\\\\"b")"}),
    [](const testing::TestParamInfo<QuoteCase>& param) { return param.param.name; });

// A program name gets quotes even without a blank, and one that already starts and ends in quotes
// is not quoted again; with no arguments nothing follows the closing quote.
TEST(WindowsCommandLineProgramTest, EnclosesTheProgramOnce) {
  EXPECT_EQ(WindowsCommandLine(R"(C:\p q\zu32.exe)", {}), R"("C:\p q\zu32.exe")");
  EXPECT_EQ(WindowsCommandLine(R"("C:\p q\zu32.exe")", {"-!"}), R"("C:\p q\zu32.exe" -!)");
}

}  // namespace
}  // namespace zu32
