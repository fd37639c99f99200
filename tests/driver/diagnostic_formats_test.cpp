/*
 * Tests the one-line GNU-style and JSON renderings of a DiagnosticRecord and the JsonString
 * escaper behind the JSON form. In the cases a record holds file, line, column, severity (0 note,
 * 1 warning, 2 error), code and text. A line and column of 0 or -1 drop the position, an empty
 * file becomes null in JSON and the program name in the GNU form, and a trailing newline in the
 * text is removed.
 */
#include "driver/diagnostic_formats.h"

#include <gtest/gtest.h>

namespace zu32 {
namespace {

struct FormatCase {
  DiagnosticRecord record;
  const char* gnu;
  const char* json;
};

class DiagnosticFormatsTest : public testing::TestWithParam<FormatCase> {};

TEST_P(DiagnosticFormatsTest, GnuAndJsonLines) {
  EXPECT_EQ(GnuDiagnosticLine(GetParam().record), GetParam().gnu);
  EXPECT_EQ(JsonDiagnosticLine(GetParam().record), GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(
    Records, DiagnosticFormatsTest,
    testing::Values(
        FormatCase{{"/w/a.s", 12, 5, 2, 2333, "syntax error"},
                   "/w/a.s:12:5: error: syntax error [2333]",
                   R"({"file":"/w/a.s","line":12,"column":5,"severity":"error","code":2333,)"
                   R"("text":"syntax error"})"},
        FormatCase{{"lib.inc", 3, 1, 0, 7, "Message directive: hi"},
                   "lib.inc:3:1: note: Message directive: hi [7]",
                   R"({"file":"lib.inc","line":3,"column":1,"severity":"note","code":7,)"
                   R"("text":"Message directive: hi"})"},
        // No position: neither line nor column; the console layout's own
        // line end is dropped.
        FormatCase{{"a.s", 0, 0, 1, 1105, "String truncated\n"},
                   "a.s: warning: String truncated [1105]",
                   R"({"file":"a.s","line":null,"column":null,"severity":"warning","code":1105,)"
                   R"("text":"String truncated"})"},
        // Before any source is open.
        FormatCase{{"", -1, -1, 2, 2201, "Invalid option '-z'\n"},
                   "zu32: error: Invalid option '-z' [2201]",
                   R"({"file":null,"line":null,"column":null,"severity":"error","code":2201,)"
                   R"("text":"Invalid option '-z'"})"}));

TEST(DiagnosticFormatsTest, GnuKeepsOneLineWhateverTheText) {
  // The explicit length 13 keeps the view exact. The GNU form writes the newline, control bytes
  // and 0x7f as lowercase \x escapes but leaves quotes and backslashes unchanged.
  DiagnosticRecord record{"a.s", 1, 1, 0, 7, std::string_view("a\nb\x01\tc\x7f \"q\" \\", 13)};
  EXPECT_EQ(GnuDiagnosticLine(record), "a.s:1:1: note: a\\x0ab\\x01\\x09c\\x7f \"q\" \\ [7]");
}

struct JsonStringCase {
  std::string_view bytes;
  const char* literal;
};

class JsonStringTest : public testing::TestWithParam<JsonStringCase> {};

TEST_P(JsonStringTest, EscapesEveryByte) {
  EXPECT_EQ(JsonString(GetParam().bytes), GetParam().literal);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, JsonStringTest,
    testing::Values(JsonStringCase{"plain", R"("plain")"},
                    JsonStringCase{"say \"hi\" \\ /", R"("say \"hi\" \\ /")"},
                    JsonStringCase{"\n\r\t", R"("\n\r\t")"},
                    JsonStringCase{std::string_view("\0\x01\x1f\x7f", 4), R"("\u0000\u0001\u001f\u007f")"},
                    // Well-formed UTF-8 passes through.
                    JsonStringCase{"\xc3\xa4 \xe2\x82\xac \xf0\x9f\x98\x80", "\"\xc3\xa4 \xe2\x82\xac \xf0\x9f\x98\x80\""},
                    // Any other byte is the character of its number.
                    JsonStringCase{"\xe4 \xc3 \xc0\x80 \xff", R"("\u00e4 \u00c3 \u00c0\u0080 \u00ff")"},
                    // A sequence cut short by the end of the text.
                    JsonStringCase{"\xe2\x82", R"("\u00e2\u0082")"}));

}  // namespace
}  // namespace zu32
