/*
 * Checks that MacFileFault returns an empty string for a well-formed compiled macro file and one
 * specific sentence for each damaged variant. SmallMacFile builds the reference file through
 * BuildMacFile. FaultCases copies it and changes one header byte or the length, or supplies plain
 * text. The parameterized suite runs MacFileFault on every case and compares the whole sentence.
 */
#include "output/mac_file_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/mac_file.h"

namespace zu32 {
namespace {

// 50-byte header, no texts, key tables or publics, 2 bytes of code.
std::vector<uint8_t> SmallMacFile() {
  static const std::vector<uint8_t> kCode = {0xA5, 0x97};
  MacFileParts parts;
  parts.entry_points = {0, -1, -1, -1};
  parts.code = kCode;
  return BuildMacFile(parts);
}

// Copies the characters of `text` byte for byte, so source text and short strings can be fed to
// the checker as if they were files.
std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(MacFileCheckTest, CompiledFileIsAccepted) { EXPECT_EQ(MacFileFault(SmallMacFile()), ""); }

struct FaultCase {
  const char* what;
  std::vector<uint8_t> file;
  const char* fault;
};

std::vector<FaultCase> FaultCases() {
  std::vector<uint8_t> truncated = SmallMacFile();
  // The reference is 50 + 2 = 52 bytes; dropping one leaves 51 while the code section still ends
  // at 52.
  truncated.pop_back();
  std::vector<uint8_t> wrong_version = SmallMacFile();
  // Byte 7 holds the version's low byte, so 0x90 becoming 0x91 gives 0x3091, the 12433 of the
  // expected sentence.
  wrong_version[7] = 0x91;  // 12432 is 0x3090
  std::vector<uint8_t> wrong_kind = SmallMacFile();
  wrong_kind[9] = 1;
  wrong_kind.resize(60);  // too short for a configuration image
  std::vector<uint8_t> header_text = SmallMacFile();
  header_text[46] = 1;  // a header text although there are no texts
  std::vector<uint8_t> far_start = SmallMacFile();
  // With start 4294967295 and 2 bytes of code, the expected end is 50 + 4294967295 + 2 =
  // 4294967347, so the check must add these without wrapping at 32 bits.
  far_start[40] = far_start[41] = far_start[42] = far_start[43] = 0xFF;  // code start
  std::string source = "proc Main()\n  Message(\"Hello, world, from a source file\")\nend\n";
  return {
      {"source", Bytes(source), "no compiled macro file signature at the start"},
      {"short", Bytes("proc"), "4 bytes, shorter than the 50-byte header of a compiled macro file"},
      {"truncated", truncated, "the code section ends at 52, beyond the file's 51 bytes"},
      {"version", wrong_version, "version 12433, not 12432"},
      {"kind", wrong_kind, "kind 1, not a compiled macro file"},
      {"header_text", header_text, "a header text of 1 bytes, more than the 0 bytes of texts"},
      {"far_start", far_start, "the code section ends at 4294967347, beyond the file's 52 bytes"},
  };
}

class MacFileFaultTest : public testing::TestWithParam<FaultCase> {};

TEST_P(MacFileFaultTest, SaysWhy) { EXPECT_EQ(MacFileFault(GetParam().file), GetParam().fault); }

// Each instance is named after its case's `what`, so every `what` must be unique and usable as a
// test name.
INSTANTIATE_TEST_SUITE_P(Files, MacFileFaultTest, testing::ValuesIn(FaultCases()),
                         [](const testing::TestParamInfo<FaultCase>& param) {
                           return std::string(param.param.what);
                         });

}  // namespace
}  // namespace zu32
