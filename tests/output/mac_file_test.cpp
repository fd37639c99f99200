#include "output/mac_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "output/debug_info.h"
#include "output/mac_file_listing.h"
#include "output/packed_text.h"

namespace zu32 {
namespace {

std::string Hex(std::span<const uint8_t> bytes) {
  std::string text;
  for (uint8_t value : bytes) {
    char byte[4];
    std::snprintf(byte, sizeof(byte), "%02x", value);
    if (!text.empty()) text += ' ';
    text += byte;
  }
  return text;
}

const std::vector<uint8_t> kNoPublics = {0x04, 0x00, 0x00, 0x00};
const std::vector<uint8_t> kGlobalData = {0x05, 0x00, 0x00, 0x00};

TEST(MacFileTest, GlobalDataOnly) {
  MacFileParts parts;
  parts.publics = kNoPublics;
  parts.code = kGlobalData;
  std::vector<uint8_t> file = BuildMacFile(parts);
  ASSERT_EQ(file.size(), 58u);
  EXPECT_EQ(Hex(std::span(file).first(kMacHeaderSize)),
            "ff ff 44 72 6f 6d 6b 90 30 00 "        // signature, version, kind
            "ff ff ff ff ff ff ff ff ff ff ff ff "  // four absent entry points
            "ff ff ff ff "
            "00 00 00 00 00 00 "   // key tables: size 0, start 0
            "04 00 00 00 00 00 "   // publics: size 4, start 0
            "04 00 04 00 00 00 "   // code: size 4, start 4
            "00 00 00 00 00 00");  // no texts
  EXPECT_EQ(Hex(std::span(file).subspan(kMacHeaderSize)), "04 00 00 00 05 00 00 00");
}

TEST(MacFileTest, EntryPointsInHeaderOrder) {
  MacFileParts parts;
  parts.entry_points = {0x12, -1, 0x3456, -1};
  parts.publics = kNoPublics;
  std::vector<uint8_t> file = BuildMacFile(parts);
  EXPECT_EQ(Hex(std::span(file).subspan(kMacEntryPointsOffset, 16)),
            "12 00 00 00 ff ff ff ff 56 34 00 00 ff ff ff ff");
}

TEST(MacFileTest, FirstDollarLineFollowsTheHeader) {
  MacFileParts parts;
  parts.header_text = "hello";
  parts.publics = kNoPublics;
  std::vector<uint8_t> file = BuildMacFile(parts);
  EXPECT_EQ(Hex(std::span(file).subspan(kMacTextBytesOffset, 6)), "05 00 05 00 00 00");
  EXPECT_EQ(Hex(std::span(file).subspan(kMacHeaderSize, 9)), "68 65 6c 6c 6f 04 00 00 00");
}

TEST(MacFileTest, LaterDollarLinesArePackedAfterTheHeaderText) {
  std::vector<std::string> later = {"aaa", "ab"};
  MacFileParts parts;
  parts.header_text = "T";
  parts.later_header_lines = later;
  parts.publics = kNoPublics;
  std::vector<uint8_t> file = BuildMacFile(parts);
  std::vector<uint8_t> packed = PackTextLines(later).bytes;
  EXPECT_EQ(file[kMacTextBytesOffset], 1 + packed.size());
  EXPECT_EQ(file[kMacHeaderTextSizeOffset], 1);
  EXPECT_EQ(Hex(std::span(file).subspan(kMacHeaderSize + 1, packed.size())), Hex(packed));
}

TEST(MacFileTest, EmptyKeyTableAreaIsLeftOut) {
  std::vector<uint8_t> empty_area(kEmptyKeyTableAreaSize, 0);
  MacFileParts parts;
  parts.key_table_area = empty_area;
  parts.publics = kNoPublics;
  std::vector<uint8_t> file = BuildMacFile(parts);
  EXPECT_EQ(file.size(), kMacHeaderSize + kNoPublics.size());
  EXPECT_EQ(file[kMacKeyTableSectionOffset], 0);
}

TEST(MacFileTest, SectionStartsWidenWithTheirSignBit) {
  std::vector<uint8_t> key_tables(0x8000, 0x11);
  MacFileParts parts;
  parts.key_table_area = key_tables;
  parts.publics = kNoPublics;
  parts.code = kGlobalData;
  std::vector<uint8_t> file = BuildMacFile(parts);
  EXPECT_EQ(Hex(std::span(file).subspan(kMacKeyTableSectionOffset, 18)),
            "00 80 00 00 00 00 04 00 00 80 ff ff 04 00 04 80 ff ff");
  EXPECT_EQ(file.size(), kMacHeaderSize + 0x8000 + 8);
}

// A file that begins with the configuration image: the image takes the
// header's place, its section table counts no publics, and the key tables,
// texts and code follow it.
TEST(MacFileTest, ConfigurationImageInPlaceOfTheHeader) {
  ConfigArea image;
  image.set_integer_slot(158, 4);
  std::vector<uint8_t> key_tables(20, 0xAB);
  const std::vector<uint8_t> code = {0x97};
  MacFileParts parts;
  parts.config_image = &image;
  parts.entry_points = {0, -1, -1, 0x10};
  parts.header_text = "hi";
  parts.key_table_area = key_tables;
  parts.publics = kNoPublics;
  parts.code = code;
  parts.prompt_keys_offset = 6;
  std::vector<uint8_t> file = BuildMacFile(parts);
  ASSERT_EQ(file.size(), 3997u + 2 + 20 + 1);
  EXPECT_EQ(Hex(std::span(file).first(58)),
            "ff ff 44 72 6f 6d 6b 90 30 01 "        // signature, version, origin 1
            "00 00 00 00 ff ff ff ff ff ff ff ff "  // entry points
            "10 00 00 00 "
            "14 00 00 00 00 00 "   // key tables: 20 bytes at 0
            "00 00 14 00 00 00 "   // publics: none, at 20
            "01 00 14 00 00 00 "   // code: 1 byte at 20
            "00 00 00 00 00 00 "   // the fourth entry stays 0
            "ff ff ff ff "         // no "KeyAssignments" help topic
            "06 00 00 00");        // "PromptKeys" at 6
  // The settings are the image's; the text, key tables and code follow.
  EXPECT_EQ(Hex(std::span(file).subspan(3611 + 2 * 158, 2)), "04 00");
  EXPECT_EQ(Hex(std::span(file).subspan(3997, 3)), "68 69 ab");
  EXPECT_EQ(file.back(), 0x97);
  // The compiler's own image is left as it was.
  EXPECT_EQ(image.origin(), 5);
}

TEST(MacFileListingTest, ShowsHeaderPublicsAndCode) {
  // One entry: 20 bytes follow its size word; offset 0, kind 1, eight
  // reserved bytes, the name's length and the name.
  std::vector<uint8_t> publics = {0x1A, 0x00, 0x01, 0x00, 0x14, 0x00, 0x00, 0x00, 0x01};
  publics.insert(publics.end(), 8, 0);
  publics.push_back(8);
  for (char c : std::string("++main++")) publics.push_back(static_cast<uint8_t>(c));
  const std::vector<uint8_t> code = {0xA5, 0x97};
  MacFileParts parts;
  parts.entry_points = {0, -1, -1, -1};
  parts.publics = publics;
  parts.code = code;
  std::string listing = DescribeMacFile(BuildMacFile(parts));
  EXPECT_NE(listing.find("entry Main: 0\n"), std::string::npos) << listing;
  EXPECT_NE(listing.find("++main++: offset 0, kind 1"), std::string::npos) << listing;
  EXPECT_NE(listing.find("LDONE"), std::string::npos) << listing;
  EXPECT_NE(listing.find("RETURN"), std::string::npos) << listing;
}

// Main and the one public sit at code offset 18, past where decimal and
// hexadecimal agree. The calls: "Up" (1, one byte), "Write" (274, two
// bytes), and 110, a one-byte number no command has.
std::vector<uint8_t> FileWithCommandCalls() {
  std::vector<uint8_t> publics = {0x1A, 0x00, 0x12, 0x00, 0x14, 0x00, 0x12, 0x00, 0x01};
  publics.insert(publics.end(), 8, 0);
  publics.push_back(8);
  for (char c : std::string("++main++")) publics.push_back(static_cast<uint8_t>(c));
  std::vector<uint8_t> code(18, 0xA5);  // LDONE
  for (uint8_t byte : {0x01, 0xF8, 0x12, 0x6E, 0x97}) code.push_back(byte);
  MacFileParts parts;
  parts.entry_points = {18, -1, -1, -1};
  parts.publics = publics;
  parts.code = code;
  return BuildMacFile(parts);
}

TEST(MacFileListingTest, ReadableNamesCommandsAndGivesOffsetsInHex) {
  struct Case {
    const char* raw;
    const char* readable;
  };
  const Case cases[] = {
      {"entry Main: 18\n", "entry Main: 0012\n"},
      {"entry WhenLoaded: -1\n", "entry WhenLoaded: none\n"},
      {"section publics: size 26, start 0\n", "section publics: size 26, start 0000\n"},
      {"section code: size 23, start 26\n", "section code: size 23, start 001a\n"},
      {"++main++: offset 18, kind 1\n", "++main++: offset 0012, kind 1\n"},
      {"CMD 1\n", "CMD 1 Up\n"},
      {"CMD 274\n", "CMD 274 Write\n"},
      {"CMD 110\n", "CMD 110\n"},
  };
  std::vector<uint8_t> file = FileWithCommandCalls();
  std::string raw = DescribeMacFile(file);
  std::string readable = DescribeMacFile(file, ListingStyle::kReadable);
  EXPECT_EQ(DescribeMacFile(file, ListingStyle::kRaw), raw);
  for (const Case& c : cases) {
    EXPECT_NE(raw.find(c.raw), std::string::npos) << c.raw << raw;
    EXPECT_NE(readable.find(c.readable), std::string::npos) << c.readable << readable;
  }
}

// A publics entry: the word after its size word counts the name and 12.
void AddPublic(std::vector<uint8_t>& block, uint16_t offset, uint8_t kind,
               const std::string& name) {
  const size_t following = name.size() + 12;
  for (size_t byte : {following & 0xFF, following >> 8, size_t{offset} & 0xFF,
                      size_t{offset} >> 8, size_t{kind}}) {
    block.push_back(static_cast<uint8_t>(byte));
  }
  for (int i = 0; i < 8; ++i) block.push_back(0);
  block.push_back(static_cast<uint8_t>(name.size()));
  for (char c : name) block.push_back(static_cast<uint8_t>(c));
}

// The debugger header and its records: a summary with the procedure count
// and no lines or files, then procedure records, fields of "%2x%4x..."
// widths: file, serial, start, end, variables, before them, type, kind.
std::vector<uint8_t> DebugInfoOfProcedures(const std::vector<std::string>& procedures) {
  std::vector<uint8_t> bytes = {0xFF, 0xFF, 'D', 'r', 'o', 'm', 'k', 0x90, 0x30, 0x04};
  bytes.resize(kDebugHeaderSize, 0);
  std::vector<std::string> records = {"   " + std::to_string(procedures.size()) +
                                      "   0   0   0   0"};
  for (const std::string& procedure : procedures) records.push_back(procedure);
  for (const std::string& record : records) {
    bytes.push_back(static_cast<uint8_t>(record.size()));
    for (char c : record) bytes.push_back(static_cast<uint8_t>(c));
  }
  return bytes;
}

// Eighteen LDONE, then CMD 1 at 0012, CMD 274 at 0013 (two bytes), 110,
// RETURN. Entries: Main at 0012, WhenLoaded at 0004, WhenPurged at 0014
// (inside the CMD 274). Publics: the main entry, Foo at 0002, Prot
// (protected) at 0004. With `debug`, the debugger records name Bar at
// 0009, MAIN at 0012 and foo at 0002.
std::vector<uint8_t> FileWithProcedures(bool debug) {
  std::vector<uint8_t> publics = {0, 0, 3, 0};
  AddPublic(publics, 0x12, 1, "++main++");
  AddPublic(publics, 0x02, 0, "Foo");
  AddPublic(publics, 0x04, 2, "Prot");
  publics[0] = static_cast<uint8_t>(publics.size());
  std::vector<uint8_t> code(18, 0xA5);
  for (uint8_t byte : {0x01, 0xF8, 0x12, 0x6E, 0x97}) code.push_back(byte);
  MacFileParts parts;
  parts.entry_points = {0x12, 0x04, 0x14, -1};
  parts.publics = publics;
  parts.code = code;
  std::vector<uint8_t> file = BuildMacFile(parts);
  if (debug) {
    for (uint8_t byte : DebugInfoOfProcedures({" 1   1   9   b   0   0   0   2Bar",
                                               " 1   2  12  16   0   0   0   2MAIN",
                                               " 1   3   2   3   0   0   0   2foo"})) {
      file.push_back(byte);
    }
  }
  return file;
}

TEST(MacFileListingTest, ReadableLabelsProcedureEntries) {
  struct Case {
    const char* text;
    bool shown;
  };
  // The main entry repeats Main under a name no source has; a name is not
  // repeated in another letter case; a label inside an instruction has
  // no line.
  const Case cases[] = {
      {"\nFoo:\n0002  a5 ", true},
      {"\nWhenLoaded:\nProt:\n0004  a5 ", true},
      {"\nBar:\n0009  a5 ", true},
      {"\nMain:\n0012  01 ", true},
      {"++main++:\n", false},
      {"MAIN:\n", false},
      {"foo:\n", false},
      {"WhenPurged:\n", false},
      {"MainMenu:\n", false},
  };
  std::string readable = DescribeMacFile(FileWithProcedures(true), ListingStyle::kReadable);
  for (const Case& c : cases) {
    EXPECT_EQ(readable.find(c.text) != std::string::npos, c.shown) << c.text << readable;
  }
  EXPECT_NE(readable.find("procedure Bar: file 1, serial 1, code 0009 to 000b"), std::string::npos)
      << readable;
  // No line of the raw listing is a label.
  std::string raw = DescribeMacFile(FileWithProcedures(true));
  EXPECT_EQ(raw.find(":\n"), std::string::npos) << raw;
  EXPECT_NE(raw.find("procedure Bar: file 1, serial 1, code 9 to b"), std::string::npos) << raw;
}

// Bind mode writes the debugger information as a file of its own.
TEST(MacFileListingTest, DebuggerFileBesideLabelsTheCodeAndIsListed) {
  std::vector<uint8_t> debug_file =
      DebugInfoOfProcedures({" 1   1   9   b   0   0   0   2Bar"});
  std::string readable =
      DescribeMacFile(FileWithProcedures(false), ListingStyle::kReadable, debug_file);
  EXPECT_NE(readable.find("\nBar:\n0009  a5 "), std::string::npos) << readable;
  EXPECT_NE(readable.find("\ndebugger file:\ndebugger information (hex): 1 procedures"),
            std::string::npos)
      << readable;
  std::string raw = DescribeMacFile(FileWithProcedures(false), ListingStyle::kRaw, debug_file);
  EXPECT_EQ(raw.find("Bar:\n"), std::string::npos) << raw;
  EXPECT_NE(raw.find("procedure Bar: file 1, serial 1, code 9 to b"), std::string::npos) << raw;
}

TEST(MacFileListingTest, ShortFileIsNamedAsSuch) {
  std::vector<uint8_t> bytes = {0xFF, 0xFF};
  EXPECT_EQ(DescribeMacFile(bytes), "not a compiled macro file: 2 bytes\n");
}

}  // namespace
}  // namespace zu32
