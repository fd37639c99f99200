/*
 * Checks how BindKeys builds a BindingList of single keys and of prefix keys with sub-lists. It
 * also checks how FindKeyForAction searches that list, by action number or by comparing code
 * bodies. Finally it checks how KeyTableArea::AddBlock lays the lists out as bytes, compared in
 * hexadecimal through Hex. An area is a two-byte table count, then each block's size word and two
 * more bytes. Each list follows as text length, text, NUL, a two-byte key count, two-byte keys and
 * four-byte actions.
 */
#include "keys/key_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace zu32 {
namespace {

// The high byte 0x10 marks the named keys 0x70 and 0x71; 0x02 is Ctrl with the letters k and b.
constexpr KeyCode kF1 = 0x1070;
constexpr KeyCode kF2 = 0x1071;
constexpr KeyCode kCtrlK = 0x026B;
constexpr KeyCode kCtrlB = 0x0262;

// Each byte becomes two lowercase digits, and bytes are separated by spaces. The four-byte buffer
// fits two digits and the NUL.
std::string Hex(std::span<const uint8_t> bytes) {
  std::string text;
  for (uint8_t byte : bytes) {
    char digits[4];
    std::snprintf(digits, sizeof(digits), "%02x", byte);
    if (!text.empty()) text += ' ';
    text += digits;
  }
  return text;
}

TEST(BindKeysTest, SingleKeysKeepTheirOrder) {
  BindingList list;
  // Entries stay in call order, unsorted, so F2 comes before F1.
  EXPECT_EQ(BindKeys(list, kF2, kInvalidKeyCode, 4, 0), BindResult::kAdded);
  EXPECT_EQ(BindKeys(list, kF1, kInvalidKeyCode, 300, 7), BindResult::kAdded);
  ASSERT_EQ(list.entries.size(), 2u);
  EXPECT_EQ(list.entries[0].key, kF2);
  EXPECT_EQ(list.entries[1].action, 300u);
  EXPECT_EQ(list.entries[1].body_length, 7);
}

TEST(BindKeysTest, SameActionIsAcceptedAndAnotherIsADuplicate) {
  BindingList list;
  BindKeys(list, kF1, kInvalidKeyCode, 4, 0);
  // Binding the same action again is reported but changes nothing. A different action is refused,
  // and the first binding stays.
  EXPECT_EQ(BindKeys(list, kF1, kInvalidKeyCode, 4, 0), BindResult::kAlreadyBound);
  EXPECT_EQ(BindKeys(list, kF1, kInvalidKeyCode, 5, 0), BindResult::kDuplicate);
  EXPECT_EQ(list.entries.size(), 1u);
  EXPECT_EQ(list.entries[0].action, 4u);
}

TEST(BindKeysTest, PrefixKeysHoldTheSecondKeys) {
  BindingList list;
  // The first key becomes one entry with kPrefixAction and a sub-list. Later pairs under it go
  // into that sub-list, which refuses duplicates just as the top level does.
  EXPECT_EQ(BindKeys(list, kCtrlK, kCtrlB, 1, 0), BindResult::kAdded);
  EXPECT_EQ(BindKeys(list, kCtrlK, kF1, 2, 0), BindResult::kAdded);
  ASSERT_EQ(list.entries.size(), 1u);
  EXPECT_EQ(list.entries[0].action, kPrefixAction);
  ASSERT_NE(list.entries[0].sub_list, nullptr);
  EXPECT_EQ(list.entries[0].sub_list->entries.size(), 2u);
  EXPECT_EQ(BindKeys(list, kCtrlK, kCtrlB, 3, 0), BindResult::kDuplicate);
}

TEST(BindKeysTest, SingleAndPrefixKeysNeverTradePlaces) {
  BindingList list;
  BindKeys(list, kF1, kInvalidKeyCode, 4, 0);
  // A single key cannot become a prefix, and a prefix cannot be bound alone, even with the same
  // action.
  EXPECT_EQ(BindKeys(list, kF1, kF2, 4, 0), BindResult::kDuplicate);
  BindKeys(list, kCtrlK, kCtrlB, 1, 0);
  EXPECT_EQ(BindKeys(list, kCtrlK, kInvalidKeyCode, 4, 0), BindResult::kDuplicate);
}

TEST(FindKeyForActionTest, ByActionSecondKeysFirst) {
  BindingList list;
  BindKeys(list, kCtrlK, kCtrlB, 4, 0);
  BindKeys(list, kF1, kInvalidKeyCode, 4, 0);
  BindKeys(list, kF2, kInvalidKeyCode, 5, 0);
  // The arguments after the list are code bytes, action, body length and body offset; here the
  // length is 0 and the action is matched. Action 4 is bound to both Ctrl K Ctrl B and F1, and the
  // pair is returned.
  KeyPair found = FindKeyForAction(list, {}, 4, 0, 0);
  EXPECT_EQ(found.first, kCtrlK);
  EXPECT_EQ(found.second, kCtrlB);
  found = FindKeyForAction(list, {}, 5, 0, 0);
  EXPECT_EQ(found.first, kF2);
  EXPECT_EQ(found.second, kInvalidKeyCode);
  // A prefix's own action is no match.
  found = FindKeyForAction(list, {}, kPrefixAction, 0, 0);
  EXPECT_EQ(found.first, kInvalidKeyCode);
  EXPECT_EQ(found.second, kInvalidKeyCode);
}

TEST(FindKeyForActionTest, ByCodeComparesTheBodies) {
  // Two bodies of three bytes at 0 and 3, the copy to look for at 6.
  const std::vector<uint8_t> code = {0xa6, 0x01, 0x97, 0xa6, 0x02, 0x97, 0xa6, 0x02, 0x97};
  BindingList list;
  BindKeys(list, kF1, kInvalidKeyCode, kCodeActionBase + 0, 3);
  BindKeys(list, kF2, kInvalidKeyCode, kCodeActionBase + 3, 3);
  // The copy at 6 equals F2's bytes at 3, while F1's body differs in its second byte. With length
  // 2 nothing matches, so the length must also equal the bound body_length.
  EXPECT_EQ(FindKeyForAction(list, code, 0, 3, 6).first, kF2);
  EXPECT_EQ(FindKeyForAction(list, code, 0, 2, 6).first, kInvalidKeyCode);
}

TEST(KeyTableAreaTest, EmptyGlobalTableIsTenBytes) {
  KeyTableArea area;
  ASSERT_TRUE(area.AddBlock(BindingList{}, false));
  // count 1; block of 8 bytes; L 0, NUL, n 0.
  EXPECT_EQ(Hex(area.bytes()), "01 00 08 00 00 00 00 00 00 00");
  // The empty global table's 10 bytes are exactly KeyTableArea::kEmptySize.
  EXPECT_EQ(area.size(), KeyTableArea::kEmptySize);
}

TEST(KeyTableAreaTest, KeydefBlockWithSubTable) {
  KeyTableArea area;
  area.AddBlock(BindingList{}, false);
  BindingList list;
  BindKeys(list, kF1, kInvalidKeyCode, 4, 0);
  BindKeys(list, kCtrlK, kCtrlB, 0x120, 5);
  // The keydef block's size word reads 20 80, so the keydef flag is bit 0x8000 of that word. The
  // prefix's action reads 10 00 00 80: the distance 16 with the top bit set. The body length 5 is
  // not written.
  ASSERT_TRUE(area.AddBlock(list, true));
  // Top list at 14: L 0, NUL, n 2, keys, actions (16 bytes); the sub-table
  // at distance 16: L 3, 02 "K" NUL, n 1, key, action (12 bytes). Block:
  // 4 + 16 + 12 = 32 bytes, with the keydef bit.
  EXPECT_EQ(Hex(area.bytes().subspan(10)),
            "20 80 00 00 "
            "00 00 02 00 70 10 6b 02 04 00 00 00 10 00 00 80 "
            "03 02 4b 00 01 00 62 02 20 01 00 00");
  // Two tables: the empty global table and the keydef.
  EXPECT_EQ(area.bytes()[0], 2);
}

TEST(KeyTableAreaTest, NamelessPrefixGetsALoneNul) {
  KeyTableArea area;
  BindingList list;
  // Key 0x0001 has no name, so the sub-table's text is the NUL alone, which makes L 1.
  BindKeys(list, 0x0001, kF1, 4, 0);
  ASSERT_TRUE(area.AddBlock(list, false));
  // The sub-table: L 1, NUL, n 1, F1, action 4.
  EXPECT_EQ(Hex(area.bytes().subspan(16)), "01 00 01 00 70 10 04 00 00 00");
}

TEST(KeyTableAreaTest, ATableThatDoesNotFitIsRefused) {
  KeyTableArea area;
  BindingList list;
  for (int key = 0; key < 1400; ++key) {
    // Each key number from 0 to 1399 differs, so all 1400 bind as single keys: 2 + 4 + 4 + 6 *
    // 1400 = 8410 bytes.
    BindKeys(list, static_cast<KeyCode>(key), kInvalidKeyCode, 4, 0);
  }
  EXPECT_FALSE(area.AddBlock(list, false));
  // A refused block writes nothing, so the area keeps only its 2-byte count.
  EXPECT_EQ(area.size(), 2u);
  list.entries.resize(1364);  // 2 + 4 + 4 + 6 * 1364 = 8194
  EXPECT_FALSE(area.AddBlock(list, false));
  list.entries.resize(1363);  // 8188
  EXPECT_TRUE(area.AddBlock(list, false));
  // The largest accepted area therefore lies between 8188 and 8193 bytes.
  EXPECT_EQ(area.size(), 8188u);
}

}  // namespace
}  // namespace zu32
