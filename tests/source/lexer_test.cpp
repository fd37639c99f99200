/*
 * Tests the Lexer token by token through a CompilationFixture that serves in-memory files. Most
 * cases go through Lex, which opens "t.s" and collects every token up to end of input into Lexed
 * records. Expected token ids are written as raw numbers, so each expectation pins the exact id
 * the lexer returns. Other tests drive the lexer by hand for key literals, dollar lines, the token
 * queue and positions. Long inputs are used to check behavior where the input buffer is refilled.
 * The error cases capture printed messages, and the exit code when lexing stops.
 */
#include "source/lexer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "test_support/compilation_fixture.h"

namespace zu32 {
namespace {

using testing_support::CompilationFixture;

// Comparable snapshot of a token; operator== compares all three fields, so Id and Op expectations
// also require value 0 on non-number tokens.
struct Lexed {
  int id;
  std::string text;  // identifiers, keywords, strings; empty for numbers
  int32_t value;
  bool operator==(const Lexed&) const = default;
};

void PrintTo(const Lexed& t, std::ostream* os) {
  *os << "{" << t.id << ", \"" << t.text << "\", " << t.value << "}";
}

Lexed Id(int id, std::string text) { return {id, std::move(text), 0}; }
Lexed Num(int32_t value) { return {kTokNumber, "", value}; }
Lexed Op(int id, char c) { return {id, std::string(1, c), 0}; }

// Adds "t.s" to the fixture, so it is meant to be called once per fixture; the end-of-input token
// is not included in the result.
std::vector<Lexed> Lex(CompilationFixture& f, const std::string& source) {
  f.platform.AddFile("t.s", source);
  f.compilation.reader.OpenSource(0, 0, 0, "t.s");
  std::vector<Lexed> out;
  Lexer& lexer = f.compilation.lexer;
  while (lexer.NextToken() != kTokEof) {
    const Token& t = lexer.token();
    // Number tokens keep only their value, so whatever text the lexer leaves on them does not
    // affect the comparison.
    out.push_back({t.id, t.id == kTokNumber ? "" : t.text, t.value});
  }
  return out;
}

struct LexCase {
  const char* name;
  const char* source;
  std::vector<Lexed> expected;
};

class LexerStreamTest : public testing::TestWithParam<LexCase> {};

TEST_P(LexerStreamTest, ProducesTheTokens) {
  CompilationFixture f;
  EXPECT_EQ(Lex(f, GetParam().source), GetParam().expected);
  EXPECT_EQ(f.Output(), "");
}

const std::string kLongDigits = "1234567890123456789012345678901234567890";

INSTANTIATE_TEST_SUITE_P(
    Texts, LexerStreamTest,
    testing::Values(
        LexCase{"EqualEqual", "a==b", {Id(1, "a"), Op(18, '='), Id(1, "b")}},
        LexCase{"Assign", "a=b", {Id(1, "a"), Op(25, '='), Id(1, "b")}},
        LexCase{"NotEqual", "a<>b", {Id(1, "a"), Op(17, '<'), Id(1, "b")}},
        LexCase{"Range", "1..5", {Num(1), Op(99, '.'), Num(5)}},
        LexCase{"Comparisons",
                "x<=y>=z<w>v",
                {Id(1, "x"), Op(15, '<'), Id(1, "y"), Op(14, '>'), Id(1, "z"), Op(16, '<'),
                 Id(1, "w"), Op(13, '>'), Id(1, "v")}},
        LexCase{"CommentsDoNotNest", "/* a /* b */ c */", {Id(1, "c"), Op(8, '*'), Op(7, '/')}},
        LexCase{"LineComment", "a // b c\nd", {Id(1, "a"), Id(1, "d")}},
        LexCase{"KeywordCase",
                "WHILE While while",
                {Id(55, "WHILE"), Id(55, "While"), Id(55, "while")}},
        LexCase{"KeywordPrefixIsIdentifier",
                "integers integer",
                {Id(1, "integers"), Id(77, "integer")}},
        LexCase{"OperatorKeywords",
                "not mod shr shl in and or",
                {Id(5, "not"), Id(6, "mod"), Id(11, "shr"), Id(12, "shl"), Id(22, "in"),
                 Id(23, "and"), Id(24, "or")}},
        LexCase{"BuiltinConstants",
                "_LINE_ _COLUMN_ _Inclusive_ _NON_INCLUSIVE_ _qu_iet_",
                {Num(4), Num(8), Num(1), Num(2), Num(1)}},
        LexCase{"Radixes", "0x1F 1Fh 101b 10", {Num(31), Num(31), Num(5), Num(10)}},
        LexCase{"FortyDigits", "1234567890123456789012345678901234567890", {Num(-1505606453)}},
        LexCase{"DecimalsWrapAt32Bits",
                "4294967296 4294967295 2147483648 1234567890123456 007",
                {Num(0), Num(-1), Num(-2147483648), Num(1015724736), Num(7)}},
        LexCase{"NumberEndsAtAnyOtherCharacter",
                "1)22;333\n4444/*x*/5",
                {Num(1), Op(95, ')'), Num(22), Op(91, ';'), Num(333), Num(4444), Num(5)}},
        LexCase{"EitherQuote",
                "\"it's\" 'say \"hi\"' \"a\\b\"",
                {Id(93, "it's"), Id(93, "say \"hi\""), Id(93, "a\\b")}},
        LexCase{"HighByteInsideStringAndComment",
                "\"\xe9\" /* \xe9 */ x",
                {Id(93, "\xe9"), Id(1, "x")}},
        LexCase{"Punctuation",
                "[](),;:&^|~#$+-*",
                {Op(2, '['), Op(96, ']'), Op(3, '('), Op(95, ')'), Op(26, ','), Op(91, ';'),
                 Op(90, ':'), Op(19, '&'), Op(20, '^'), Op(21, '|'), Op(4, '~'), Op(102, '#'),
                 Op(100, '$'), Op(10, '+'), Op(9, '-'), Op(8, '*')}},
        LexCase{"BlanksAndFormFeeds", "\ta\f\x1a b", {Id(1, "a"), Id(1, "b")}},
        LexCase{"TextsShrinkAndGrow",
                "abcdef ab=abcdefgh x(yz",
                {Id(1, "abcdef"), Id(1, "ab"), Op(25, '='), Id(1, "abcdefgh"), Id(1, "x"),
                 Op(3, '('), Id(1, "yz")}}),
    [](const testing::TestParamInfo<LexCase>& param) { return std::string(param.param.name); });

// Letters past the 64th are dropped instead of starting a second token, so "z" is still the second
// token.
TEST(LexerTest, LongIdentifierKeepsItsFirstSixtyFourLetters) {
  CompilationFixture f;
  std::vector<Lexed> tokens = Lex(f, std::string(70, 'q') + " z");
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(tokens[0], Id(1, std::string(64, 'q')));
  EXPECT_EQ(tokens[1], Id(1, "z"));
}

// Blanks and words that run into the end of a fill continue in the next.
TEST(LexerTest, BlanksAndWordsAcrossAFillEnd) {
  // Each count shifts the text one byte, so a refill boundary moves across the blank run and
  // across each word.
  for (size_t blanks : {4090u, 4091u, 4092u, 4093u, 4094u, 4095u}) {
    CompilationFixture f;
    std::vector<Lexed> tokens = Lex(f, "ab" + std::string(blanks, ' ') + "cdefg hi");
    std::vector<Lexed> expected = {Id(1, "ab"), Id(1, "cdefg"), Id(1, "hi")};
    EXPECT_EQ(tokens, expected) << blanks;
    // The end of input stands one column past the final "i".
    EXPECT_EQ(f.compilation.lexer.token().position.column, static_cast<int>(blanks) + 11);
  }
}

// Numbers that run into the end of a fill continue in the next.
TEST(LexerTest, NumbersAcrossAFillEnd) {
  for (size_t blanks : {4088u, 4089u, 4090u, 4091u, 4092u, 4093u, 4094u, 4095u}) {
    CompilationFixture f;
    std::vector<Lexed> tokens = Lex(f, std::string(blanks, ' ') + "12345 678,0x1f 9");
    std::vector<Lexed> expected = {Num(12345), Num(678), Op(26, ','), Num(31), Num(9)};
    EXPECT_EQ(tokens, expected) << blanks;
    EXPECT_EQ(f.Output(), "") << blanks;
  }
}

// Comments and strings that run into the end of a fill continue in the
// next, with the lines they hold counted.
TEST(LexerTest, CommentsAndStringsAcrossAFillEnd) {
  // Twenty counts move a refill boundary over the line comment, the block comment and both
  // strings.
  for (size_t blanks = 4076; blanks <= 4095; ++blanks) {
    CompilationFixture f;
    f.platform.AddFile("t.s",
                       std::string(blanks, ' ') + "// c1\r\nx /* a * b\n */ \"str ing\" 'q\"' y");
    f.compilation.reader.OpenSource(0, 0, 0, "t.s");
    Lexer& lexer = f.compilation.lexer;
    std::vector<Lexed> tokens;
    while (lexer.NextToken() != kTokEof) {
      tokens.push_back({lexer.id(), lexer.token().text, lexer.token().value});
    }
    std::vector<Lexed> expected = {Id(1, "x"), Id(93, "str ing"), Id(93, "q\""), Id(1, "y")};
    EXPECT_EQ(tokens, expected) << blanks;
    EXPECT_EQ(lexer.token().position.line, 3) << blanks;
    EXPECT_EQ(lexer.token().position.column, 21) << blanks;
    EXPECT_EQ(f.Output(), "") << blanks;
  }
}

// A string keeps at most 1024 characters; with errors suppressed the rest up
// to the quote is dropped.
TEST(LexerTest, StringTextStopsAt1024Characters) {
  struct Case {
    size_t blanks;
    size_t length;
  };
  // The blank counts shift where the string starts, so the 1024-character cut also falls across a
  // refill boundary.
  for (const Case c : {Case{0, 1023}, Case{0, 1024}, Case{0, 1025}, Case{0, 3000}, Case{3070, 1024},
                       Case{3071, 1025}, Case{3500, 5000}}) {
    CompilationFixture f;
    f.compilation.lexer.set_lex_errors_suppressed(true);
    std::vector<Lexed> tokens =
        Lex(f, std::string(c.blanks, ' ') + "'" + std::string(c.length, 's') + "' z");
    std::vector<Lexed> expected = {Id(93, std::string(std::min<size_t>(c.length, 1024), 's')),
                                   Id(1, "z")};
    EXPECT_EQ(tokens, expected) << c.blanks << " " << c.length;
  }
}

// Without suppression, a string one character too long is reported as not terminated at its
// opening quote (column 3), even though the closing quote is present.
TEST(LexerTest, StringAbove1024CharactersIsNotTerminated) {
  CompilationFixture f;
  auto exit = f.RunUntilExit([&] { Lex(f, "x '" + std::string(1025, 's') + "'"); });
  EXPECT_EQ(exit, 2);
  EXPECT_EQ(f.Output(), "Error   2330  (1,3)      String not terminated\n");
}

TEST(LexerTest, NulBytesInCommentsAndStringsAreText) {
  CompilationFixture f;
  // The size minus one drops the array's final terminator but keeps the NUL bytes embedded in the
  // text.
  constexpr char kText[] = "/*\0*/ '\0a\0' // \0\n b";
  std::vector<Lexed> tokens = Lex(f, std::string(kText, sizeof kText - 1));
  std::vector<Lexed> expected = {Id(93, std::string("\0a\0", 3)), Id(1, "b")};
  EXPECT_EQ(tokens, expected);
  EXPECT_EQ(f.Output(), "");
}

TEST(LexerTest, PositionsCountFromOneAndLineStartKeyLiteral) {
  CompilationFixture f;
  f.platform.AddFile("t.s", "  ab <x>\n<F1> y\n");
  Lexer& lexer = f.compilation.lexer;
  f.compilation.reader.OpenSource(0, 0, 0, "t.s");
  lexer.NextToken();
  EXPECT_EQ(lexer.token().position.line, 1);
  EXPECT_EQ(lexer.token().position.column, 3);
  // '<' that is not the first token of its line lexes as an ordinary operator, not as a key
  // literal.
  EXPECT_EQ(lexer.NextToken(), kTokLess);  // not the first token of its line
  lexer.NextToken();
  lexer.NextToken();
  EXPECT_EQ(lexer.NextToken(), kTokKeyLiteral);
  EXPECT_EQ(lexer.token().position.line, 2);
  EXPECT_EQ(lexer.token().position.column, 1);
  // ReadKeyLiteral must be called to fill the token text with the key name between the angle
  // brackets.
  lexer.ReadKeyLiteral();
  EXPECT_EQ(lexer.token().text, "F1");
  EXPECT_EQ(lexer.NextToken(), kTokIdentifier);
  EXPECT_EQ(lexer.token().text, "y");
}

struct KeyCase {
  const char* source;
  const char* key;
};

class KeyLiteralTest : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyLiteralTest, ReadsTheKeyText) {
  CompilationFixture f;
  f.platform.AddFile("t.s", GetParam().source);
  f.compilation.reader.OpenSource(0, 0, 0, "t.s");
  Lexer& lexer = f.compilation.lexer;
  lexer.NextToken();
  // Skips the leading "x" in the "x <=Alt>" case, so ReadKeyLiteral always starts from the token
  // holding '<'.
  if (lexer.id() == kTokIdentifier) lexer.NextToken();
  lexer.ReadKeyLiteral();
  EXPECT_EQ(lexer.token().text, GetParam().key);
  EXPECT_EQ(lexer.token().id, kTokKeyLiteral);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyLiteralTest,
                         testing::Values(KeyCase{"<Ctrl-A>", "Ctrl-A"}, KeyCase{"<>>", ">"},
                                         KeyCase{"x <=Alt>", "=Alt"}, KeyCase{"<a b>", "a b"}));

TEST(LexerTest, QueueGivesOneThenTheHeldToken) {
  CompilationFixture f;
  f.platform.AddFile("t.s", "] x");
  f.compilation.reader.OpenSource(0, 0, 0, "t.s");
  Lexer& lexer = f.compilation.lexer;
  lexer.NextToken();
  // The lexer returns the number 1 first, then the held ']' token, then resumes the file with "x".
  lexer.QueueOneThen(lexer.token());
  EXPECT_EQ(lexer.NextToken(), kTokNumber);
  EXPECT_EQ(lexer.token().value, 1);
  EXPECT_EQ(lexer.NextToken(), kTokRightBracket);
  EXPECT_EQ(lexer.NextToken(), kTokIdentifier);
}

TEST(LexerTest, DollarLineDropsTheBlankAndKeepsTheLineEnd) {
  CompilationFixture f;
  f.platform.AddFile("t.s", "$ Title text\nx\n$\ny");
  f.compilation.reader.OpenSource(0, 0, 0, "t.s");
  Lexer& lexer = f.compilation.lexer;
  EXPECT_EQ(lexer.NextToken(), kTokDollar);
  // ReadDollarLine drops only the blank after '$' and leaves the line end, so the next token
  // starts the following line.
  lexer.ReadDollarLine();
  EXPECT_EQ(lexer.token().text, "Title text");
  EXPECT_EQ(lexer.NextToken(), kTokIdentifier);
  EXPECT_EQ(lexer.token().position.line, 2);
  EXPECT_EQ(lexer.NextToken(), kTokDollar);
  lexer.ReadDollarLine();
  EXPECT_EQ(lexer.token().text, "");
  EXPECT_EQ(lexer.NextToken(), kTokIdentifier);
  EXPECT_EQ(lexer.token().position.line, 4);
}

TEST(LexerTest, EndOfFileRepeats) {
  CompilationFixture f;
  f.platform.AddFile("t.s", "x");
  f.compilation.reader.OpenSource(0, 0, 0, "t.s");
  Lexer& lexer = f.compilation.lexer;
  EXPECT_EQ(lexer.NextToken(), kTokIdentifier);
  // Once input is exhausted, every further NextToken call returns kTokEof again.
  EXPECT_EQ(lexer.NextToken(), kTokEof);
  EXPECT_EQ(lexer.NextToken(), kTokEof);
}

struct LexErrorCase {
  const char* name;
  const char* source;
  // Empty when the error does not stop lexing; the run then reaches end of input and RunUntilExit
  // gives no code.
  std::optional<int> exit_code;
  const char* output;
};

class LexerErrorTest : public testing::TestWithParam<LexErrorCase> {};

TEST_P(LexerErrorTest, ReportsAtTheRightPlace) {
  CompilationFixture f;
  f.platform.AddFile("t.s", GetParam().source);
  f.compilation.reader.OpenSource(0, 0, 0, "t.s");
  Lexer& lexer = f.compilation.lexer;
  auto exit = f.RunUntilExit([&] {
    while (lexer.NextToken() != kTokEof) {
      // Key literals are read as they appear, so the unclosed-key cases reach ReadKeyLiteral and
      // report there.
      if (lexer.id() == kTokKeyLiteral) lexer.ReadKeyLiteral();
    }
  });
  EXPECT_EQ(exit, GetParam().exit_code);
  EXPECT_EQ(f.Output(), GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, LexerErrorTest,
    testing::Values(
        LexErrorCase{"InvalidCharacter", "a \xe9", 2,
                     "Error   2346  (1,3)      Invalid character '\xe9' (0xe9)\n"},
        LexErrorCase{"Backslash", "\n  \\", 2,
                     "Error   2346  (2,3)      Invalid character '\\' (0x5c)\n"},
        LexErrorCase{"UnterminatedString", "x = \"abc\ny", 2,
                     "Error   2330  (1,5)      String not terminated\n"},
        LexErrorCase{"StringAtEndOfInput", "'abc", 2,
                     "Error   2330  (1,1)      String not terminated\n"},
        LexErrorCase{
            "UnterminatedComment", "a /* x\n  yy", 2,
            "Error   2326  (2,5)      Unexpected end of file in comment started at (1,4)\n"},
        LexErrorCase{"InvalidNumber", "12abc x", std::nullopt,
                     "Error   2205  (1,1)      invalid number\n"},
        LexErrorCase{"UnknownConstant", "_nosuch_ _", std::nullopt,
                     "Error   2203  (1,1)      Unknown keyword '_nosuch_'\n"
                     "Error   2203  (1,10)     Unknown keyword '_'\n"},
        LexErrorCase{"KeyNotClosed", "<F1\nx", 2, "Error   2331  (1,1)      Key not closed\n"},
        LexErrorCase{"EmptyKeyAtLineEnd", "<\nx", 2, "Error   2331  (1,1)      Key not closed\n"}),
    [](const testing::TestParamInfo<LexErrorCase>& param) {
      return std::string(param.param.name);
    });

TEST(LexerTest, NulByteIsAnInvalidCharacter) {
  CompilationFixture f;
  auto exit = f.RunUntilExit([&] { Lex(f, std::string("a\0b", 3)); });
  EXPECT_EQ(exit, 2);
  // The message shows nothing between the quotes for the NUL byte itself, then its hex code.
  EXPECT_EQ(f.Output(), std::string("Error   2346  (1,2)      Invalid character '' (0x0)\n"));
}

TEST(LexerTest, SuppressedErrorsEndAStringAtItsLineEnd) {
  CompilationFixture f;
  f.compilation.lexer.set_lex_errors_suppressed(true);
  std::vector<Lexed> tokens = Lex(f, "\"abc\nx \xe9 12abc _nosuch_");
  // With errors suppressed, the string ends at its line end, the invalid byte becomes a token with
  // id 0, "12abc" gives just 12, and the unknown constant gives 0.
  std::vector<Lexed> expected = {Id(93, "abc"), Id(1, "x"), Op(0, '\xe9'), Num(12), Num(0)};
  EXPECT_EQ(tokens, expected);
  EXPECT_EQ(f.Output(), "");
}

}  // namespace
}  // namespace zu32
