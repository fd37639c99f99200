/*
 * Compiles calls to the built-ins that take lists of string pieces, then checks the bytes, the
 * result type, that nothing is reported and that the call used the whole source. Each piece after
 * the first is joined into a 255-byte temporary, and a semicolon adds a space piece. Width, fill
 * and radix after colons become extra pushed values and commands around the conversion.
 */
#include <gtest/gtest.h>

#include "codegen/call_fixture.h"

namespace zu32 {
namespace {

struct PieceCase {
  std::string name;
  const char* source;
  const char* hex;
  uint32_t result_type;
};

// Lets gtest show the source text for a failing case.
void PrintTo(const PieceCase& c, std::ostream* os) { *os << c.source; }

class PieceListTest : public CallTest, public testing::WithParamInterface<PieceCase> {};

// An integer piece in Message compiles to the same bytes as Format(n), ad 10 a0 a4 fa 14, before
// it is appended.
TEST_P(PieceListTest, JoinsThePieces) {
  EXPECT_EQ(CallBuiltin(GetParam().source), GetParam().result_type);
  EXPECT_EQ(EmittedHex(), GetParam().hex);
  // Empty output means no diagnostics, and the lexer at end of file means the whole call was
  // consumed.
  EXPECT_EQ(fixture.Output(), "");
  EXPECT_EQ(compilation.lexer.id(), kTokEof);
}

// Joining: PUSH, a 255-byte temporary (aa ff fe), SWAP, STSTR 255; then per
// further piece PUSH, the piece, APPSTR 255.
INSTANTIATE_TEST_SUITE_P(
    Joining, PieceListTest,
    testing::Values(PieceCase{"SinglePiece", "Write(\"ab\")", "ba 02 00 61 62 f8 12", 0},
                    PieceCase{"CommaSeparated", "Write(\"a\", \"b\")",
                              "ba 01 00 61 9d aa ff fe cd bc ff 9d ba 01 00 62 be ff f8 12", 0},
                    PieceCase{"SemicolonInsertsASpace", "Write(\"a\"; \"b\")",
                              "ba 01 00 61 9d aa ff fe cd bc ff 9d ba 01 00 20 be ff "
                              "9d ba 01 00 62 be ff f8 12",
                              0},
                    PieceCase{"SemicolonThenComma", "Write(\"a\";, \"b\")",
                              "ba 01 00 61 9d aa ff fe cd bc ff 9d ba 01 00 20 be ff "
                              "9d ba 01 00 62 be ff f8 12",
                              0},
                    PieceCase{"TrailingSemicolon", "Write(\"ab\";)",
                              "ba 02 00 61 62 9d aa ff fe cd bc ff 9d ba 01 00 20 be ff f8 12", 0},
                    PieceCase{"LeadingSemicolon", "Warn(;s)",
                              "ba 01 00 20 9d aa ff fe cd bc ff 9d ae 00 01 be ff fa 90", 0x11},
                    PieceCase{"IntegerPiece", "Message(\"x\", n)",
                              "ba 01 00 78 9d aa ff fe cd bc ff 9d ad 10 a0 a4 fa 14 be ff f9 86",
                              0x11},
                    PieceCase{"StringVariable", "Warn(s)", "ae 00 01 fa 90", 0x11},
                    PieceCase{"WriteLineAlone", "WriteLine()", "f8 13", 0},
                    PieceCase{"WriteLineWritesItsPiecesFirst", "WriteLine(\"ab\")",
                              "ba 02 00 61 62 f8 12 f8 13", 0}));

// A numeric piece without a width has a4 where a6 05 stands once a width is given. Fill and radix
// each push their value (a6 30, a6 10) between a PUSH and a command, and a string piece with a
// width adds a1 before its width.
INSTANTIATE_TEST_SUITE_P(
    Widths, PieceListTest,
    testing::Values(
        PieceCase{"FormatIntegerIsNoCommand", "Format(n)", "ad 10 a0 a4 fa 14", 0x28},
        PieceCase{"IntegerWidth", "Format(n:5)", "ad 10 a0 a6 05 fa 14", 0x28},
        PieceCase{"IntegerWidthAndFill", "Format(n:5:\"0\")",
                  "ad 10 a0 a6 05 9d a6 30 fa 20 9c fa 14", 0x28},
        PieceCase{"IntegerWidthFillAndRadix", "Format(n:5:\"0\":16)",
                  "ad 10 a0 a6 05 9d a6 30 9d a6 10 fa 1f 9c fa 20 9c fa 14", 0x28},
        PieceCase{"StringWidth", "Format(s:10)", "ae 00 01 a1 a6 0a fa 13", 0x28},
        PieceCase{"StringWidthAndFill", "Format(s:10:\"*\")",
                  "ae 00 01 a1 a6 0a 9d a6 2a fa 20 9c fa 13", 0x28},
        PieceCase{"WidthsInAList", "Format(s:10, n:3)",
                  "ae 00 01 a1 a6 0a fa 13 9d aa ff fe cd bc ff 9d ad 10 a0 a6 03 fa 14 be ff",
                  0x28}));

// The piece P() is rejected as neither string nor numeric, and the report ends the run.
TEST_F(CallTest, PieceOfNeitherClassIsReported) {
  std::optional<int> exit = fixture.RunUntilExit([&] { CallBuiltin("Write(P())"); });
  EXPECT_TRUE(exit.has_value());
  EXPECT_TRUE(Reported("String or Numeric expression expected"));
}

}  // namespace
}  // namespace zu32
