#include "keys/key_table_listing.h"

#include <gtest/gtest.h>

#include <vector>

#include "keys/key_table.h"

namespace zu32 {
namespace {

TEST(KeyTableListingTest, ShowsKeysByNameWithTheirActions) {
  KeyTableArea area;
  BindingList global;
  BindKeys(global, 0x1070, kInvalidKeyCode, 4, 0);
  BindKeys(global, 0x026B, 0x0262, kCodeActionBase + 7, 3);
  area.AddBlock(global, false);
  area.AddBlock(BindingList{}, true);
  EXPECT_EQ(DescribeKeyTables(area.bytes()),
            "key tables: 2 tables, 42 bytes\n"
            "  table at 2: global, 32 bytes\n"
            "    <F1>: command 4\n"
            "    <Ctrl K>: prefix, sub-table at 22\n"
            "      text \"\\x02K\"\n"
            "      <Ctrl B>: code at 7\n"
            "  table at 34: keydef, 8 bytes\n");
}

TEST(KeyTableListingTest, DamagedAreaListsWhatItCan) {
  const std::vector<uint8_t> damaged = {0x05, 0x00, 0x0c, 0x00, 0x00, 0x00,
                                        0x00, 0x00, 0xff, 0x7f};
  EXPECT_EQ(DescribeKeyTables(damaged),
            "key tables: 5 tables, 10 bytes\n"
            "  table at 2: global, 12 bytes\n"
            "    32767 keys: past the end of the area\n");
}

}  // namespace
}  // namespace zu32
