/*
 * Tests the text listings of a configuration area and of a whole macro file. DescribeConfigArea
 * writes one line per header field, entry point and slot. A slot line names the variables stored
 * there and adds the factory value when the current value differs. The readable style shows
 * offsets in hex and -1 as none. DescribeMacFile takes a file built by BuildMacFile from
 * MacFileParts and finds in it the image, texts, key tables, code and any debugger information
 * appended behind the code.
 */
#include "config/config_area_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/mac_file.h"
#include "output/mac_file_listing.h"

namespace zu32 {
namespace {

// Requires a newline straight after the text, so a line that carries more text after it, such as a
// factory note, does not match; text before it on the same line is not checked.
bool Shows(const std::string& listing, const std::string& line) {
  return listing.find(line + "\n") != std::string::npos;
}

TEST(ConfigAreaListingTest, EverySlotByItsVariables) {
  ConfigArea area;
  area.set_integer_slot(158, 4);
  area.set_integer_slot(73, 2);
  area.set_string_slot(14, "c:\\keys\\");
  const std::string listing = DescribeConfigArea(area);
  EXPECT_TRUE(Shows(listing, "configuration image: version 12432, origin 5")) << listing;
  EXPECT_TRUE(Shows(listing, "entry MainMenu: -1")) << listing;
  // Slot 158 was set to 4, which differs from its factory 8, so the note appears; Insert keeps its
  // factory 1 and shows none.
  EXPECT_TRUE(Shows(listing, "integer 158 TabWidth = 4 (factory 8)")) << listing;
  EXPECT_TRUE(Shows(listing, "integer 152 Insert = 1")) << listing;
  // A slot shared by several variables lists all their names on one line, here in alphabetical
  // order.
  EXPECT_TRUE(
      Shows(listing, "integer 19 HelpReplaceAttr HelpSubTopicAttr HelpTextAttr HelpTopicAttr = 23"))
      << listing;
  // A slot that no variable maps to is labelled (none).
  EXPECT_TRUE(Shows(listing, "integer 24 (none) = 0")) << listing;
  // StartupVideoMode spans two slots, each labelled with its half; the 2 written to slot 73
  // differs from factory 0 and so gets a note.
  EXPECT_TRUE(Shows(listing, "integer 73 StartupVideoMode (high half) = 2 (factory 0)")) << listing;
  EXPECT_TRUE(Shows(listing, "integer 74 StartupVideoMode (low half) = 0")) << listing;
  EXPECT_TRUE(Shows(listing, "string 0 HelpFile = \"olmhelp\"")) << listing;
  // String values are quoted, with each backslash doubled.
  EXPECT_TRUE(Shows(listing, "string 14 KbdPath = \"c:\\\\keys\\\\\" (factory \"\")")) << listing;
  // The word set slot is shown as character ranges in braces rather than as its stored bytes.
  EXPECT_TRUE(Shows(listing, "string 17 WordSet = {0-9 A-Z _ a-z}")) << listing;
}

TEST(ConfigAreaListingTest, ReadableGivesOffsetsInHex) {
  struct Case {
    const char* raw;
    const char* readable;
  };
  // Each pair is the same line in the raw and the readable style: entry 18 becomes 0012, start 300
  // becomes 012c, 0x1234 stored as 4660 prints as 1234, and -1 becomes none, while sizes and slot
  // values stay decimal.
  const Case cases[] = {
      {"entry Main: 18", "entry Main: 0012"},
      {"entry WhenLoaded: -1", "entry WhenLoaded: none"},
      {"section code: size 7, start 300", "section code: size 7, start 012c"},
      {"KeyAssignments help text: 4660", "KeyAssignments help text: 1234"},
      {"PromptKeys key table: -1", "PromptKeys key table: none"},
      {"editor size before the interface: 0", "editor size before the interface: 0"},
      {"integer 158 TabWidth = 8", "integer 158 TabWidth = 8"},
  };
  ConfigArea area;
  area.set_entry_point(0, 18);
  area.set_section(ConfigSection::kCode, {7, 300});
  area.set_key_assignments_offset(0x1234);
  const std::string raw = DescribeConfigArea(area);
  const std::string readable = DescribeConfigArea(area, ListingStyle::kReadable);
  // Raw is the style used when none is given.
  EXPECT_EQ(DescribeConfigArea(area, ListingStyle::kRaw), raw);
  for (const Case& c : cases) {
    EXPECT_TRUE(Shows(raw, c.raw)) << c.raw << "\n" << raw;
    EXPECT_TRUE(Shows(readable, c.readable)) << c.readable << "\n" << readable;
  }
}

TEST(ConfigAreaListingTest, FileThatBeginsWithTheImageShowsItsCode) {
  ConfigArea image;
  const std::vector<uint8_t> code = {0xA5, 0x97};
  const std::vector<uint8_t> publics = {0x04, 0x00, 0x00, 0x00};
  MacFileParts parts;
  parts.config_image = &image;
  parts.entry_points = {0, -1, -1, -1};
  parts.header_text = "abc";
  parts.publics = publics;
  parts.code = code;
  const std::string listing = DescribeMacFile(BuildMacFile(parts));
  // The image inside the built file carries origin 1, not the factory 5 of a bare area.
  EXPECT_TRUE(Shows(listing, "configuration image: version 12432, origin 1")) << listing;
  EXPECT_TRUE(Shows(listing, "section code: size 2, start 0")) << listing;
  EXPECT_TRUE(Shows(listing, "texts: 3 bytes")) << listing;
  // The code is disassembled, so a command name appears; with nothing behind the code, no trailing
  // part is reported.
  EXPECT_NE(listing.find("LDONE"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("after the code"), std::string::npos) << listing;
}

TEST(ConfigAreaListingTest, KeyTablesFollowTheImage) {
  ConfigArea image;
  // The global table with <F1> and a keydef's with <F2>, as compiled.
  const std::vector<uint8_t> key_tables = {
      0x02, 0x00, 0x0e, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x70, 0x10, 0x01, 0x00, 0x00,
      0x00, 0x0e, 0x80, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x71, 0x10, 0x04, 0x00, 0x00, 0x00};
  const std::vector<uint8_t> code = {0x97};
  MacFileParts parts;
  parts.config_image = &image;
  parts.key_table_area = key_tables;
  parts.code = code;
  const std::string listing = DescribeMacFile(BuildMacFile(parts));
  // The key tables begin right after the 3997-byte image.
  EXPECT_TRUE(Shows(listing, "key tables at file offset 3997")) << listing;
  // Each key appears indented under its table, together with the command it runs.
  EXPECT_TRUE(Shows(listing, "    <F1>: command 1")) << listing;
  EXPECT_TRUE(Shows(listing, "    <F2>: command 4")) << listing;
  EXPECT_TRUE(Shows(listing, "code: 1 bytes")) << listing;
}

// The texts are found as what lies between the image and the sections, so
// the debugger information behind the code must not count as text.
TEST(ConfigAreaListingTest, DebuggerInformationIsNotText) {
  ConfigArea image;
  const std::vector<uint8_t> code = {0x97};
  MacFileParts parts;
  parts.config_image = &image;
  parts.header_text = "abc";
  parts.code = code;
  std::vector<uint8_t> file = BuildMacFile(parts);
  // Appends the signature, a kind byte and 40 zero bytes behind the code; this tail must be listed
  // as debugger information, and the text count must stay at 3.
  file.insert(file.end(), kMacSignature.begin(), kMacSignature.end());
  file.push_back(4);  // the kind of the debugger information
  file.resize(file.size() + 40, 0);
  const std::string listing = DescribeMacFile(file);
  EXPECT_TRUE(Shows(listing, "texts: 3 bytes")) << listing;
  EXPECT_TRUE(Shows(listing, "code: 1 bytes")) << listing;
  EXPECT_NE(listing.find("debugger information"), std::string::npos) << listing;
}

}  // namespace
}  // namespace zu32
