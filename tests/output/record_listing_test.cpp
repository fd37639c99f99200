// The listing of menu, help and data records among the code.
#include "output/record_listing.h"

#include <gtest/gtest.h>

#include "test_support/source_test.h"
#include "output/packed_text.h"

namespace zu32 {
namespace {

using RecordListingTest = SourceTest;

TEST_F(RecordListingTest, MenuCalledFromCodeIsShownAsItsItems) {
  Compile("forward menu M()\nproc p() M() end\nmenu M() title = \"T\"\n\"&Go\", Down()\n"
          "\"Ask\" [\"x\" : 4], , , \"why\"\nend");
  compilation.fixups.ResolveReferences();
  std::string listing = ListCodeWithRecords(compilation.code_buffer.bytes(), -1);
  EXPECT_NE(listing.find("MENU 9"), std::string::npos) << listing;
  EXPECT_NE(listing.find("menu \"M\": flags 0x01d8, 2 items, width 12, history 0, x 0, y 0, "
                         "title \"T\"\n"),
            std::string::npos)
      << listing;
  EXPECT_NE(listing.find("item 1: flags 0x02050000, text \"Go\", quick key \"g\" at 1, "
                         "action command 4, no key text\n"),
            std::string::npos)
      << listing;
  EXPECT_NE(listing.find("help \"why\", string value code 0004 width 4\n"), std::string::npos)
      << listing;
}

TEST_F(RecordListingTest, ReadableNamesTheCommandsOfMenuItems) {
  Compile("forward menu M()\nproc p() M() end\nmenu M() title = \"T\"\n\"&Go\", Down()\nend");
  compilation.fixups.ResolveReferences();
  std::string listing =
      ListCodeWithRecords(compilation.code_buffer.bytes(), -1, ListingStyle::kReadable);
  EXPECT_NE(listing.find("item 1: flags 0x02050000, text \"Go\", quick key \"g\" at 1, "
                         "action command 4 Down, no key text\n"),
            std::string::npos)
      << listing;
}

// LDONE, LDLITINT 5, RETURN: a label inside the LDLITINT has no line.
TEST_F(RecordListingTest, LabelsStandBeforeTheirInstruction) {
  const std::vector<uint8_t> code = {0xA5, 0xA7, 0x05, 0x00, 0x97};
  const CodeLabels labels = {{0, {"Main"}}, {2, {"Inside"}}, {4, {"Tail", "Other"}}};
  std::string listing = ListCodeWithRecords(code, -1, ListingStyle::kReadable, labels);
  EXPECT_EQ(listing.rfind("Main:\n0000  a5 ", 0), 0u) << listing;
  EXPECT_NE(listing.find("\n0001  a7 05 00 "), std::string::npos) << listing;
  EXPECT_NE(listing.find("LDLITINT 5\nTail:\nOther:\n0004  97 "), std::string::npos) << listing;
  EXPECT_EQ(listing.find("Inside"), std::string::npos) << listing;
}

TEST_F(RecordListingTest, LabelStandsBeforeARecord) {
  Compile("menu MainMenu()\n\"a\", Down()\nend");
  const CodeLabels labels = {{0, {"MainMenu"}}};
  std::string listing =
      ListCodeWithRecords(compilation.code_buffer.bytes(), 0, ListingStyle::kReadable, labels);
  EXPECT_EQ(listing.rfind("MainMenu:\n0000  menu \"MainMenu\"", 0), 0u) << listing;
}

TEST_F(RecordListingTest, MainMenuNeedsNoCaller) {
  Compile("menu MainMenu()\n\"a\", Down()\nend");
  std::string listing = ListCodeWithRecords(compilation.code_buffer.bytes(), 0);
  EXPECT_EQ(listing.rfind("0000  menu \"MainMenu\"", 0), 0u) << listing;
  EXPECT_EQ(listing.find("CMD"), std::string::npos) << listing;
}

TEST_F(RecordListingTest, HelpNamedByAnArgumentIsUnpacked) {
  Compile("helpdef H\ntitle = \"T\"\n\"aaa\"\n\"ab\"\nend\nproc p() QuickHelp(H) end");
  compilation.fixups.ResolveReferences();
  std::string listing = ListCodeWithRecords(compilation.code_buffer.bytes(), -1);
  EXPECT_EQ(listing.rfind("0000  help: flags 0x00c0, height 2, width 3, history 0, x 0, y 0, "
                          "title \"T\"\n        \"aaa\"\n        \"ab\"\n",
                          0),
            0u)
      << listing;
  EXPECT_NE(listing.find("LDLITINT 0"), std::string::npos) << listing;
}

TEST_F(RecordListingTest, MenusNothingCallsAreFoundByTheirLook) {
  Compile("menu M()\n\"a\", Down()\nend\nproc p() integer i i = sizeof(M) end");
  std::string listing = ListCodeWithRecords(compilation.code_buffer.bytes(), -1);
  EXPECT_EQ(listing.rfind("0000  menu \"M\"", 0), 0u) << listing;
  EXPECT_NE(listing.find("0019  96 04 00"), std::string::npos) << listing;
}

TEST_F(RecordListingTest, MenusSetAsBarsAreFoundThroughTheArgument) {
  Compile("menu M()\n\"a\", Down()\nend\nmenubar B()\n\"m\", M()\nend\n"
          "proc p() SetMenuBar(B) end");
  compilation.fixups.ResolveReferences();
  std::string listing = ListCodeWithRecords(compilation.code_buffer.bytes(), -1);
  EXPECT_NE(listing.find("menubar \"B\": flags 0x0030"), std::string::npos) << listing;
}

TEST_F(RecordListingTest, RecordsThatDoNotFitAreNone) {
  const std::vector<uint8_t> cut = {0xF7, 0xD0, 0x01, 0x05};
  EXPECT_FALSE(DescribeMenuRecord(cut, 0));
  EXPECT_FALSE(DescribeDataBlock(cut, 0));
}

TEST(PackedLinesTest, UnpackGivesTheLinesBack) {
  std::vector<std::string> lines = {"aaa", "ab", std::string(20, 'x'), "", "\x01\x02"};
  PackedTextBlock block = PackTextLines(lines);
  std::optional<UnpackedText> unpacked = UnpackTextLines(block.bytes);
  ASSERT_TRUE(unpacked);
  EXPECT_EQ(unpacked->lines, lines);
  EXPECT_EQ(unpacked->size, block.bytes.size());
}

TEST(PackedLinesTest, ABlockCutShortIsNone) {
  std::vector<std::string> lines = {"hello"};
  std::vector<uint8_t> bytes = PackTextLines(lines).bytes;
  bytes.pop_back();
  EXPECT_FALSE(UnpackTextLines(bytes));
}

}  // namespace
}  // namespace zu32
