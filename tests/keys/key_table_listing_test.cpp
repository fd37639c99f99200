/*
 * Checks DescribeKeyTables, which walks the bytes of a key-table area and renders each table as
 * indented text: its kind, size, and keys by name with their actions. Each test either builds an
 * area with BindKeys and KeyTableArea::AddBlock or hands in raw bytes, then compares the listing.
 */
#include "keys/key_table_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keys/key_table.h"

namespace zu32 {
namespace {

// F1 bound to command 4, Ctrl K Ctrl B to code at 7, and an empty keydef.
KeyTableArea GlobalAndKeydefArea() {
  KeyTableArea area;
  BindingList global;
  BindKeys(global, 0x1070, kInvalidKeyCode, 4, 0);
  // kCodeActionBase plus 7 binds a code body at offset 7, here 3 bytes long; the listing shows it
  // as code at 7.
  BindKeys(global, 0x026B, 0x0262, kCodeActionBase + 7, 3);
  area.AddBlock(global, false);
  area.AddBlock(BindingList{}, true);
  return area;
}

TEST(KeyTableListingTest, ShowsKeysByNameWithTheirActions) {
  // Global block: a 4-byte header, a 16-byte top list and a 12-byte sub-table, 32 in all. Keydef
  // block: 8. With the 2-byte count that makes 42 bytes, with the keydef at 2 + 32 = 34 and the
  // sub-table at 2 + 4 + 16 = 22.
  KeyTableArea area = GlobalAndKeydefArea();
  EXPECT_EQ(DescribeKeyTables(area.bytes()),
            "key tables: 2 tables, 42 bytes\n"
            "  table at 2: global, 32 bytes\n"
            "    <F1>: command 4\n"
            "    <Ctrl K>: prefix, sub-table at 22\n"
            "      text \"\\x02K\"\n"
            "      <Ctrl B>: code at 7\n"
            "  table at 34: keydef, 8 bytes\n");
}

// The area of the test above: offsets 2, 22, 7 and 34 in hexadecimal, and
// command 4 named.
TEST(KeyTableListingTest, ReadableGivesHexOffsetsAndNamesCommands) {
  KeyTableArea area = GlobalAndKeydefArea();
  EXPECT_EQ(DescribeKeyTables(area.bytes(), ListingStyle::kReadable),
            "key tables: 2 tables, 42 bytes\n"
            "  table at 0002: global, 32 bytes\n"
            "    <F1>: command 4 Down\n"
            "    <Ctrl K>: prefix, sub-table at 0016\n"
            "      text \"\\x02K\"\n"
            "      <Ctrl B>: code at 0007\n"
            "  table at 0022: keydef, 8 bytes\n");
}

// 110 is a number no command has: it stays a bare number.
TEST(KeyTableListingTest, ReadableLeavesANumberWithoutCommandBare) {
  KeyTableArea area;
  BindingList global;
  BindKeys(global, 0x1070, kInvalidKeyCode, 110, 0);
  area.AddBlock(global, false);
  std::string listing = DescribeKeyTables(area.bytes(), ListingStyle::kReadable);
  // Only the F1 line is searched for, so the rest of the listing is left unchecked.
  EXPECT_NE(listing.find("    <F1>: command 110\n"), std::string::npos) << listing;
}

TEST(KeyTableListingTest, DamagedAreaListsWhatItCan) {
  // The bytes read as count 5, block size 12, flags 0, text length 0, NUL, then a key count of
  // 0x7FFF. The listing stops at that count and never reaches the other four tables.
  const std::vector<uint8_t> damaged = {0x05, 0x00, 0x0c, 0x00, 0x00, 0x00,
                                        0x00, 0x00, 0xff, 0x7f};
  EXPECT_EQ(DescribeKeyTables(damaged),
            "key tables: 5 tables, 10 bytes\n"
            "  table at 2: global, 12 bytes\n"
            "    32767 keys: past the end of the area\n");
}

}  // namespace
}  // namespace zu32
