// Whole compiles of string concatenations next to other operators: the code
// a procedure gets, byte for byte, as the written macro file carries it.
// Every concatenation must build its result in a temporary of its own
// unless its left side already is one; appending to a variable or to a
// literal in the code would change the macro's data or code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "driver/driver.h"
#include "parser/parser_test_support.h"
#include "platform/platform.h"

namespace zu32 {
namespace {

namespace fs = std::filesystem;

// Global data ahead of every procedure: gs0 at 0 (20 bytes), the integer
// r at 0x14 and the string gt[40] at 0x18 (42 bytes).
constexpr const char* kGlobals = "string gs0[18] = \"alphaZed\"\ninteger r\nstring gt[40]\n";
constexpr size_t kGlobalBytes = 66;
// gs0: length 8, "alphaZed", 10 bytes of room; r: 0; gt: length 0 and 40
// bytes of room.
std::string GlobalData() {
  std::string hex = "08 00 61 6c 70 68 61 5a 65 64";
  for (size_t i = 10; i < kGlobalBytes; ++i) hex += " 00";
  return hex;
}

struct CodeCase {
  std::string name;
  const char* source;  // after the globals
  const char* code;    // the code after the global data
  bool internal = false;
};

void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.source; }

std::string Hex(const std::string& bytes) {
  std::string text;
  for (unsigned char byte : bytes) {
    static const char kDigits[] = "0123456789abcdef";
    if (!text.empty()) text += ' ';
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

unsigned Word(const std::string& bytes, size_t at) {
  return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

// The code section of a macro file: its size and start in the header's
// section table, the start counted from the end of the header texts.
std::string CodeSection(const std::string& mac) {
  constexpr size_t kHeaderBytes = 50;
  if (mac.size() < kHeaderBytes) return {};
  const size_t start = kHeaderBytes + Word(mac, 44) + Word(mac, 40);
  return mac.substr(start, Word(mac, 38));
}

class ConcatenationCodeTest : public testing::TestWithParam<CodeCase> {
 protected:
  // Compiles the source; the code section, empty when no file was written.
  std::string Compile(const std::string& source, bool internal) {
    const fs::path directory =
        fs::temp_directory_path() / ("zu32-concatenation-" + GetParam().name + "-" +
                                     std::to_string(HostPlatform().ProcessId()));
    fs::remove_all(directory);
    fs::create_directories(directory);
    const fs::path file = directory / (internal ? "case.si" : "case.s");
    std::ofstream(file, std::ios::binary) << source;
    std::istringstream in;
    std::ostringstream out;
    RunCompiler({"zu32", "-q", file.string()}, in, out, HostPlatform());
    console_ = out.str();
    std::ifstream mac(directory / "case.mac", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(mac)), std::istreambuf_iterator<char>());
    mac.close();  // Windows removes no open file
    fs::remove_all(directory);
    return CodeSection(bytes);
  }

  std::string console_;
};

TEST_P(ConcatenationCodeTest, EmitsExactly) {
  const CodeCase& c = GetParam();
  const std::string code = Compile(std::string(kGlobals) + c.source, c.internal);
  ASSERT_GE(code.size(), kGlobalBytes) << console_;
  EXPECT_EQ(Hex(code.substr(0, kGlobalBytes)), GlobalData());
  EXPECT_EQ(Hex(code.substr(kGlobalBytes)), c.code) << c.source;
}

// Temporaries: T1 = LDLOCALADDR -257 (aa ff fe), T2 = -514 (aa fe fd),
// T3 = -771 (aa fd fc); str(n) = T1 PUSH n PUSHLONG LDZERO PUSHINT Str
// (fa 0c). gs0 is LDGLOBALADDR 0 (ae 00 00), r STGLOBAL8/LDGLOBAL8 0x14,
// gt LDGLOBALADDR 0x18 and STSTR 40 (bc 28). PUSH 9d, SWAP cd, STSTR bc,
// STCHR bf, APPSTR be, APPCHR c1, LDLITSTR ba; JFS d3, JTS d2, JMPS d1.
INSTANTIATE_TEST_SUITE_P(
    LaterOperandStartsItsOwnChain, ConcatenationCodeTest,
    testing::Values(
        // The right chain of `and` copies gs0 into T2 before appending.
        CodeCase{"AndAfterStrComparison",
                 "proc Main()\n  r = str(4) == \"4\" and gs0 + \"b\" <= \"x\"\nend\n",
                 "96 02 02 aa ff fe 9d a6 04 a0 a4 9f fa 0c 9d ba 01 00 34 f3 d3 16 "
                 "ae 00 00 9d aa fe fd cd bc ff 9d a6 62 c1 ff 9d ba 01 00 78 ef b6 14 97"},
        // chr(66) + "abd" folds to "Babd", which is copied before gs0 joins.
        CodeCase{"ConstantCharacterFirst",
                 "proc Main()\n  r = str(4) == \"4\" and chr(66) + \"abd\" + gs0 <= \"x\"\nend\n",
                 "96 02 02 aa ff fe 9d a6 04 a0 a4 9f fa 0c 9d ba 01 00 34 f3 d3 1b "
                 "ba 04 00 42 61 62 64 9d aa fe fd cd bc ff 9d ae 00 00 be ff "
                 "9d ba 01 00 78 ef b6 14 97"},
        // A run-time character goes in with STCHR; the chain then appends twice.
        CodeCase{"RunTimeCharacterFirstAfterOr",
                 "proc Main()\n  r = str(4) == \"4\" or chr(r) + \"abd\" + gs0 <= \"x\"\nend\n",
                 "96 02 02 aa ff fe 9d a6 04 a0 a4 9f fa 0c 9d ba 01 00 34 f3 d2 1f "
                 "ad 14 9d aa fe fd cd bf ff 9d ba 03 00 61 62 64 be ff "
                 "9d ae 00 00 be ff 9d ba 01 00 78 ef b6 14 97"},
        CodeCase{"CharacterLiteralFirstAfterComparisons",
                 "proc Main()\n  r = str(4) >= gs0 < 5 and \"b\" + gs0 <= \"x\"\nend\n",
                 "96 02 02 aa ff fe 9d a6 04 a0 a4 9f fa 0c 9d ae 00 00 f0 9d a6 05 e9 d3 16 "
                 "a6 62 9d aa fe fd cd bf ff 9d ae 00 00 be ff 9d ba 01 00 78 ef b6 14 97"},
        CodeCase{"ConcatenationOnBothSides",
                 "proc Main()\n  r = gs0 + \"1\" == \"alphaZed1\" and gs0 + \"b\" <= \"x\"\nend\n",
                 "96 02 02 ae 00 00 9d aa ff fe cd bc ff 9d a6 31 c1 ff "
                 "9d ba 09 00 61 6c 70 68 61 5a 65 64 31 f3 d3 16 "
                 "ae 00 00 9d aa fe fd cd bc ff 9d a6 62 c1 ff 9d ba 01 00 78 ef b6 14 97"},
        // The literal "deltadelta" is copied into T2, not appended to in the code.
        CodeCase{"CaretBetweenComparisons",
                 "proc Main()\n  r = r ^ gs0 >= str(7) ^ \"deltadelta\" + gs0 <> str(r)\nend\n",
                 "96 03 03 ad 14 9d ae 00 00 9d aa ff fe 9d a6 07 a0 a4 9f fa 0c f0 e3 "
                 "9d ba 0a 00 64 65 6c 74 61 64 65 6c 74 61 9d aa fe fd cd bc ff 9d ae 00 00 "
                 "be ff 9d aa fd fc 9d ad 14 a0 a4 9f fa 0c f4 e3 b6 14 97"},
        // p1 at frame offset 12 holds the string's address (LDLOCAL8 0c).
        CodeCase{"AmpersandWithStringParameter",
                 "integer proc F(integer n, string p1)\n"
                 "  return(n & str(4) == \"4\" & p1 + \"x\" == \"y\")\nend\n",
                 "95 08 00 96 02 02 ab 10 9d aa ff fe 9d a6 04 a0 a4 9f fa 0c "
                 "9d ba 01 00 34 f3 e2 9d ab 0c 9d aa fe fd cd bc ff 9d a6 78 c1 ff "
                 "9d ba 01 00 79 f3 e2 97"},
        CodeCase{"BarWithGreater",
                 "proc Main()\n  r = r | str(4) <> \"4\" | \"b\" + gs0 > \"x\"\nend\n",
                 "96 02 02 ad 14 9d aa ff fe 9d a6 04 a0 a4 9f fa 0c 9d ba 01 00 34 f4 e4 "
                 "9d a6 62 9d aa fe fd cd bf ff 9d ae 00 00 be ff 9d ba 01 00 78 ee e4 b6 14 97"},
        CodeCase{"EqualityBetweenComparisons",
                 "proc Main()\n  r = str(4) >= gs0 == gs0 + \"b\" < \"x\"\nend\n",
                 "96 02 02 aa ff fe 9d a6 04 a0 a4 9f fa 0c 9d ae 00 00 f0 9d "
                 "ae 00 00 9d aa fe fd cd bc ff 9d a6 62 c1 ff 9d ba 01 00 78 ed f1 b6 14 97"},
        // "a" + str(4, 10) folds to "a4", a literal in the code; the join
        // with gs0 needs a temporary all the same.
        CodeCase{"FoldedLiteralBeforeVariable",
                 "proc Main()\n  gt = \"a\" + str(4, 10) + gs0\nend\n",
                 "96 02 02 ae 18 00 9d ba 02 00 61 34 9d aa fe fd cd bc ff 9d ae 00 00 be ff "
                 "bc 28 97",
                 true},
        // The set's temporary holds 32 bytes: the chain copies it into one
        // of 255 (at -291) rather than append past its end.
        CodeCase{"RunTimeCharacterSetThenCharacter",
                 "proc Main()\n  gt = chrset(gs0) + \"x\"\nend\n",
                 "96 23 01 ae 18 00 9d ae 00 00 9d aa de ff cd a1 fa 56 "
                 "9d aa dd fe cd bc ff 9d a6 78 c1 ff bc 28 97"}),
    ByName());

// Shapes whose left side is the chain's own temporary, or a string result
// just placed in one: they append in place, as they always did.
INSTANTIATE_TEST_SUITE_P(
    LeftAlreadyInATemporary, ConcatenationCodeTest,
    testing::Values(
        CodeCase{"StrThenCharacter", "proc Main()\n  gt = str(4) + \"x\"\nend\n",
                 "96 01 01 ae 18 00 9d aa ff fe 9d a6 04 a0 a4 9f fa 0c 9d a6 78 c1 ff bc 28 97"},
        CodeCase{"StrThenVariableThenCharacter", "proc Main()\n  gt = str(4) + gs0 + \"y\"\nend\n",
                 "96 01 01 ae 18 00 9d aa ff fe 9d a6 04 a0 a4 9f fa 0c 9d ae 00 00 be ff "
                 "9d a6 79 c1 ff bc 28 97"},
        CodeCase{"IifBranchAfterStrCondition",
                 "proc Main()\n  gt = iif(str(4) == \"4\", \"b\" + gs0, \"c\")\nend\n",
                 "96 02 02 ae 18 00 9d aa ff fe 9d a6 04 a0 a4 9f fa 0c 9d ba 01 00 34 f3 d3 12 "
                 "a6 62 9d aa fe fd cd bf ff 9d ae 00 00 be ff d1 05 ba 01 00 63 bc 28 97"},
        // A substring's temporary is copied, its capacity being its own.
        CodeCase{"SubstringThenCharacter", "proc Main()\n  gt = gs0[2:3] + \"x\"\nend\n",
                 "96 06 01 ae 18 00 9d ae 00 00 9d a6 02 9d a6 03 9d aa fb ff c2 03 "
                 "9d aa fa fe cd bc ff 9d a6 78 c1 ff bc 28 97"},
        CodeCase{"ConcatenationThenComparison", "proc Main()\n  r = gs0 + \"b\" <= \"x\"\nend\n",
                 "96 01 01 ae 00 00 9d aa ff fe cd bc ff 9d a6 62 c1 ff 9d ba 01 00 78 ef "
                 "b6 14 97"}),
    ByName());

// Constructs that reserve temporaries around whole expressions of their
// own: a selector or subject in a temporary leaves the items' chains alone.
INSTANTIATE_TEST_SUITE_P(
    ItemsAfterATemporary, ConcatenationCodeTest,
    testing::Values(
        // An item of an `in` list is a whole expression: its chain copies gs0.
        CodeCase{"InListItemAfterStr", "proc Main()\n  r = str(4) in gs0 + \"x\", \"4\"\nend\n",
                 "96 06 02 aa ff fe 9d a6 04 a0 a4 9f fa 0c b3 fb fe 9d "
                 "ae 00 00 9d aa fa fd cd bc ff 9d a6 78 c1 ff f3 d2 0a "
                 "a9 fb fe 9d ba 01 00 34 f3 b6 14 97"},
        // Each argument of a built-in call is a whole expression: the
        // second one's chain copies gs0 although str(4) left T1 reserved.
        // PUSHSTR a1 passes each string; CmpiStr is command 296 (f8 28).
        CodeCase{"BuiltinArgumentAfterStr",
                 "proc Main()\n  r = CmpiStr(str(4), gs0 + \"b\")\nend\n",
                 "96 02 02 aa ff fe 9d a6 04 a0 a4 9f fa 0c a1 "
                 "ae 00 00 9d aa fe fd cd bc ff 9d a6 62 c1 ff a1 f8 28 b6 14 97"},
        // DUP cb, DROP 9c; the first item's SEQ NOT JF becomes JT.
        CodeCase{"CaseItemsAfterStrSelector",
                 "proc Main()\n  case str(4)\n    when gs0 + \"x\", \"b\" + gs0\n      r = 1\n"
                 "  endcase\nend\n",
                 "96 03 03 aa ff fe 9d a6 04 a0 a4 9f fa 0c 9d cb ae 00 00 9d aa fe fd cd bc ff "
                 "9d a6 78 c1 ff f3 d2 14 cb a6 62 9d aa fd fc cd bf ff 9d ae 00 00 be ff f3 d3 07 "
                 "9c a5 b6 14 d1 02 9c 97"}),
    ByName());

}  // namespace
}  // namespace zu32
