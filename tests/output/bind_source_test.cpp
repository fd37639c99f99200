/*
 * Checks BuildBindSource, which turns compiled code bytes and key-table bytes into a C header and
 * a C source with CRLF line ends. The header declares a BindStuff struct of unsigned char arrays,
 * and the source initialises it. Code bytes split into BuiltInMacroBase plus one array per public
 * procedure; key bytes split into KeyDefBase plus one array per table. Each boundary gives the
 * offset where the next array begins. The driver tests run a whole compile and check which of the
 * .c, .h and .mac files are written.
 */
#include "output/bind_source.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "test_support/driver_run.h"

namespace zu32 {
namespace {

using testing_support::DriverRun;

// Every code file opens with these lines, and each array follows as a braced block ending in "},".
constexpr char kCodeHead[] =
    "#include \"../local.h\"\r\n"
    "#include \"bind.h\"\r\n"
    "\r\n"
    "BindStuff bind_stuff = {\r\n";

// Fills count bytes counting up from first, wrapping through uint8_t.
std::vector<uint8_t> Bytes(size_t count, uint8_t first = 0) {
  std::vector<uint8_t> bytes(count);
  std::iota(bytes.begin(), bytes.end(), first);
  return bytes;
}

// A full line holds twelve bytes, each followed by ", ", so this line keeps a trailing space
// before CRLF.
constexpr char kTwelve[] =
    "  0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, \r\n";

TEST(BindSourceTest, WithoutPublicsAndKeyDefinitionsTwoPieces) {
  std::vector<uint8_t> code = {0x97};
  std::vector<uint8_t> keys = {0x01, 0x00};
  // With no publics or tables there are only the two base arrays, of 1 and 2 bytes, each on one
  // line without a trailing comma.
  BindSource source = BuildBindSource(code, {}, keys, {});
  EXPECT_EQ(source.header_file,
            "typedef struct {\r\n"
            "    unsigned char BuiltInMacroBase[1];\r\n"
            "    unsigned char KeyDefBase[2];\r\n"
            "} BindStuff;\r\n"
            "\r\n"
            "extern BindStuff bind_stuff;\r\n");
  EXPECT_EQ(source.code_file, std::string(kCodeHead) +
                                  "{\r\n  0x97\r\n},\r\n"
                                  "{\r\n  0x01, 0x00\r\n},\r\n"
                                  "};\r\n");
}

TEST(BindSourceTest, TwelveBytesEndTheirLineWithACommaAndThirteenStartAnother) {
  std::vector<uint8_t> keys = Bytes(25);
  // "Twelve" starts at key offset 0, so KeyDefBase is empty. Twelve takes offsets 0 to 11, and
  // Thirteen takes 12 to the end, 13 bytes. Twelve's full line still ends in a comma, and
  // Thirteen's last byte, 0x18, starts a new line.
  std::vector<BindBoundary> tables = {{"Twelve", 0}, {"Thirteen", 12}};
  BindSource source = BuildBindSource(std::vector<uint8_t>{0x97}, {}, keys, tables);
  EXPECT_EQ(source.code_file, std::string(kCodeHead) +
                                  "{\r\n  0x97\r\n},\r\n"
                                  "{\r\n},\r\n"  // KeyDefBase holds nothing
                                  "{\r\n" + kTwelve + "},\r\n" +
                                  "{\r\n"
                                  "  0x0c, 0x0d, 0x0e, 0x0f, 0x10, 0x11, 0x12, 0x13, 0x14, "
                                  "0x15, 0x16, 0x17, \r\n"
                                  "  0x18\r\n"
                                  "},\r\n"
                                  "};\r\n");
  EXPECT_NE(source.header_file.find("    unsigned char KeyDefBase[0];\r\n"
                                    "    unsigned char Twelve[12];\r\n"
                                    "    unsigned char Thirteen[13];\r\n"),
            std::string::npos);
}

TEST(BindSourceTest, TheLastCodeByteEndsItsLineWithoutAComma) {
  // Twelve code bytes fill one line, and 0x0b, the last code byte, gets no comma.
  BindSource source = BuildBindSource(Bytes(12), {}, {}, {});
  EXPECT_EQ(source.code_file,
            std::string(kCodeHead) + "{\r\n" +
                "  0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b\r\n" +
                "},\r\n{\r\n},\r\n};\r\n");
}

TEST(BindSourceTest, PublicProceduresSplitTheCodeInDeclarationOrder) {
  std::vector<uint8_t> code = Bytes(14);
  // A name declared earlier whose code came later gets nothing: no byte is
  // written twice.
  std::vector<BindBoundary> publics = {{"Late", 9}, {"Early", 5}};
  // BuiltInMacroBase runs to the first boundary, 9. Late would end at Early's 5, behind what is
  // already written, so it is empty. Early starts where writing stopped, at 9, and takes 0x09 to
  // 0x0d.
  BindSource source = BuildBindSource(code, publics, {}, {});
  EXPECT_EQ(source.header_file,
            "typedef struct {\r\n"
            "    unsigned char BuiltInMacroBase[9];\r\n"
            "    unsigned char Late[0];\r\n"
            "    unsigned char Early[5];\r\n"
            "    unsigned char KeyDefBase[0];\r\n"
            "} BindStuff;\r\n"
            "\r\n"
            "extern BindStuff bind_stuff;\r\n");
  EXPECT_EQ(source.code_file,
            std::string(kCodeHead) +
                "{\r\n  0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08\r\n},\r\n"
                "{\r\n},\r\n"
                "{\r\n  0x09, 0x0a, 0x0b, 0x0c, 0x0d\r\n},\r\n"
                "{\r\n},\r\n"
                "};\r\n");
}

TEST(BindSourceTest, ARunWithAnErrorStillWritesAndKeepsBothFiles) {
  DriverRun run;
  // Every binary block is an error; bind mode writes all the same.
  run.platform.AddFile("b.s",
                       "binary\n"
                       "  1 10\n"
                       "end\n"
                       "public proc Pub()\n"
                       "end\n");
  // Exit status 2 reports the error, yet b.c and b.h are written. The code holds the binary
  // block's 1 and 10 (0x0a), then Pub's one-byte body 0x97. The key bytes are the 10-byte empty
  // global table.
  EXPECT_EQ(run.Run({"-q", "-!", "-a", "b.s"}), 2);
  EXPECT_EQ(run.platform.FileContents("b.c"),
            std::string(kCodeHead) + "{\r\n  0x01, 0x0a\r\n},\r\n{\r\n  0x97\r\n},\r\n" +
                "{\r\n  0x01, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00\r\n},\r\n"
                "};\r\n");
  EXPECT_EQ(run.platform.FileContents("b.h"),
            "typedef struct {\r\n"
            "    unsigned char BuiltInMacroBase[2];\r\n"
            "    unsigned char Pub[1];\r\n"
            "    unsigned char KeyDefBase[10];\r\n"
            "} BindStuff;\r\n"
            "\r\n"
            "extern BindStuff bind_stuff;\r\n");
  // A .s input writes no b.mac.
  EXPECT_FALSE(run.platform.HasFile("b.mac"));
}

TEST(BindSourceTest, InInternalModeTheDebuggerInformationHasAFileOfItsOwn) {
  DriverRun run;
  run.platform.AddFile("b.si", "proc Main()\nend\n");
  // With -v the run names the source and each file it writes. The .si input adds b.mac beside b.c.
  EXPECT_EQ(run.Run({"-q", "-!", "-a", "-v", "b.si"}), 0) << run.Output();
  EXPECT_EQ(run.Output(),
            "\nFile: /work/b.si.\n"
            "Writing output to file '/work/b.c'\n"
            "Writing output to file '/work/b.mac'\n");
  std::string debug = run.platform.FileContents("b.mac");
  ASSERT_GE(debug.size(), 50u);
  // Only the first ten bytes are compared with a fixed header, after checking the file holds at
  // least 50 bytes.
  EXPECT_EQ(debug.substr(0, 10), std::string("\xFF\xFF" "Dromk\x90\x30\x04", 10));
}

TEST(BindSourceTest, OutsideInternalModeNoDebuggerFileIsWritten) {
  DriverRun run;
  run.platform.AddFile("b.s", "proc Main()\nend\n");
  EXPECT_EQ(run.Run({"-q", "-!", "-a", "-v", "b.s"}), 0) << run.Output();
  EXPECT_TRUE(run.platform.HasFile("b.c"));
  EXPECT_FALSE(run.platform.HasFile("b.mac"));
}

}  // namespace
}  // namespace zu32
