/*
 * Checks the key-name tables and the conversions between key text and 16-bit key codes, in both
 * directions. ParseKeyText turns text such as "Shift F1" into a code and, when it fails, reports
 * the details. KeyCodeToName turns a code back into display text and falls back to hexadecimal.
 * KeyTableText and KeyPairText build a compact form: its first byte indexes kModifierNames, and
 * its width counts the spelled-out text. The cases show the code's layout: the low byte is the key
 * number, and in the high byte 0x01, 0x02 and 0x04 are Shift, Ctrl and Alt, 0x10 marks a named
 * key, 0x20 KeyPad and 0x80 Grey.
 */
#include "keys/key_names.h"

#include <gtest/gtest.h>

#include <string>

namespace zu32 {
namespace {

TEST(KeyNameTableTest, BlocksHoldTheirRowsAndGaps) {
  // Counting from 0x01, 47 rows end at 0x2F. Counting back from 0x91, 55 rows start at 0x5B. Both
  // agree with the lookups and null probes in the next test.
  EXPECT_EQ(kKeyNameFirstBlock.size(), 47u);
  EXPECT_EQ(kKeyNameSecondBlock.size(), 55u);
  int gaps = 0;
  // An empty name marks a gap row: the number lies inside a block but names no key, so it counts
  // here and later prints as hexadecimal, as 0x1019 does below.
  for (const KeyNameRow& row : kKeyNameFirstBlock) gaps += row.name.empty() ? 1 : 0;
  for (const KeyNameRow& row : kKeyNameSecondBlock) gaps += row.name.empty() ? 1 : 0;
  // 0x19, 0x1A, 0x1C-0x1F, 0x5E, 0x5F, 0x88-0x8F.
  EXPECT_EQ(gaps, 16);
}

TEST(KeyNameTableTest, RowsAreFoundByKeyNumber) {
  // KeyNameRowOf takes a bare key number without modifier or prefix bits, and returns null outside
  // both blocks.
  EXPECT_EQ(KeyNameRowOf(0x01)->name, "LeftBtn");
  EXPECT_EQ(KeyNameRowOf(0x2F)->name, "HELP");
  EXPECT_EQ(KeyNameRowOf(0x70)->name, "F1");
  EXPECT_EQ(KeyNameRowOf(0x87)->name, "F24");
  EXPECT_EQ(KeyNameRowOf(0x91)->name, "ScrollLock");
  // prefix_flags says which of Grey and KeyPad a key accepts; 0x0D takes Grey, which gives
  // GreyEnter as 0x900D.
  EXPECT_EQ(KeyNameRowOf(0x0D)->prefix_flags, kAcceptsGrey);
  EXPECT_EQ(KeyNameRowOf(0x65)->prefix_flags, kAcceptsKeyPad);
  EXPECT_EQ(KeyNameRowOf(0x00), nullptr);
  EXPECT_EQ(KeyNameRowOf(0x30), nullptr);
  EXPECT_EQ(KeyNameRowOf(0x5A), nullptr);
  EXPECT_EQ(KeyNameRowOf(0x92), nullptr);
}

TEST(KeyNameTableTest, ModifierWordsAndShiftPairs) {
  // There is one word for each combination of the Shift, Ctrl and Alt bits 0x01, 0x02 and 0x04, so
  // index 7 sets all three.
  EXPECT_EQ(kModifierNames.size(), 8u);
  EXPECT_EQ(kModifierNames[7], "CtrlAltShift");
  // Each pair is an unshifted character followed by its shifted one, so offset 40 holds pair 20.
  EXPECT_EQ(kShiftPairs.size(), 2 * kShiftPairCount);
  EXPECT_EQ(kShiftPairs.substr(0, 2), "`~");
  EXPECT_EQ(kShiftPairs.substr(40, 2), "/?");
}

// One round trip: text parses to code, and code prints as name, which may differ from the text in
// case, spacing or spelling.
struct KeyCase {
  const char* text;
  KeyCode code;
  const char* name;  // what the code prints as
};

class KeyTextTest : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyTextTest, ConvertsBothWays) {
  const KeyCase& c = GetParam();
  ParsedKeyText parsed = ParseKeyText(c.text);
  EXPECT_FALSE(parsed.failed) << c.text;
  EXPECT_EQ(parsed.code, c.code) << c.text;
  EXPECT_EQ(KeyCodeToName(c.code).text, c.name) << c.text;
  EXPECT_TRUE(KeyCodeToName(c.code).found);
}

// Shift folds into a letter or a paired character: Shift 1 gives '!' (0x0021) and Shift ` gives
// '~'. Shift ! keeps bit 0x0100, because '!' is already a shifted character. Ctrl and Alt letters
// are stored lowercase, so Ctrl A is 0x0261, but they print uppercase. Numbers in decimal, 0x or h
// form are taken as codes and keep their low 16 bits, so 0x11070 gives 0x1070.
INSTANTIATE_TEST_SUITE_P(
    Examples, KeyTextTest,
    testing::Values(KeyCase{"a", 0x0061, "a"}, KeyCase{"A", 0x0041, "A"},
                    KeyCase{"Shift a", 0x0041, "A"}, KeyCase{"Shift 1", 0x0021, "!"},
                    KeyCase{"!", 0x0021, "!"}, KeyCase{"Shift !", 0x0121, "Shift !"},
                    KeyCase{"Ctrl A", 0x0261, "Ctrl A"}, KeyCase{"Alt x", 0x0478, "Alt X"},
                    KeyCase{"CtrlAltShift Z", 0x077A, "CtrlAltShift Z"},
                    KeyCase{"F1", 0x1070, "F1"}, KeyCase{"Shift F1", 0x1170, "Shift F1"},
                    KeyCase{"GreyEnter", 0x900D, "GreyEnter"},
                    KeyCase{"GreyPgUp", 0x9021, "GreyPgUp"},
                    KeyCase{"KeyPad5", 0x2035, "KeyPad5"}, KeyCase{"Grey*", 0x802A, "Grey*"},
                    KeyCase{"Spacebar", 0x0020, "Spacebar"},
                    KeyCase{"Ctrl Spacebar", 0x0220, "Ctrl Spacebar"},
                    KeyCase{"Shift", 0x1110, "Shift"}, KeyCase{"Alt", 0x1412, "Alt"},
                    KeyCase{"grey*", 0x802A, "Grey*"}, KeyCase{"keypad7", 0x2037, "KeyPad7"},
                    KeyCase{"7", 0x0037, "7"}, KeyCase{"  F12\t", 0x107B, "F12"},
                    KeyCase{"alt f4", 0x1473, "Alt F4"}, KeyCase{"Shift `", 0x007E, "~"},
                    KeyCase{"Ctrl HelpLine", 0x120E, "Ctrl HelpLine"},
                    KeyCase{"0x1200", 0x1200, "Ctrl Break"}, KeyCase{"65", 0x0041, "A"},
                    KeyCase{"41h", 0x0041, "A"}, KeyCase{"0x11070", 0x1070, "F1"}),
    [](const testing::TestParamInfo<KeyCase>& param_info) {
      // Instances are named "case0", "case1" and so on, because the key texts hold spaces and
      // symbols that gtest does not allow in names.
      return "case" + std::to_string(param_info.index);
    });

TEST(ParseKeyTextTest, NumbersAreMarked) {
  EXPECT_TRUE(ParseKeyText("0x1200").numeric);
  // A single digit is the key itself, not a number.
  EXPECT_FALSE(ParseKeyText("7").numeric);
  EXPECT_FALSE(ParseKeyText("F1").numeric);
}

// report says whether a message is due (blank text needs none), had_modifier says whether a
// modifier word came before the blamed word, and key_word is the word blamed.
struct BadKeyCase {
  const char* text;
  bool report;
  bool had_modifier;
  const char* key_word;
};

class BadKeyTextTest : public testing::TestWithParam<BadKeyCase> {};

TEST_P(BadKeyTextTest, Fails) {
  const BadKeyCase& c = GetParam();
  ParsedKeyText parsed = ParseKeyText(c.text);
  EXPECT_TRUE(parsed.failed) << c.text;
  EXPECT_EQ(parsed.code, kInvalidKeyCode) << c.text;
  EXPECT_EQ(parsed.report, c.report) << c.text;
  EXPECT_EQ(parsed.had_modifier, c.had_modifier) << c.text;
  EXPECT_EQ(parsed.key_word, c.key_word) << c.text;
}

// Ctrl alone fails, though Shift and Alt alone are keys. A second modifier word is itself blamed,
// with had_modifier set. GreyF1, KeyPadEnter and Grey5 pair a prefix with a key that refuses it.
INSTANTIATE_TEST_SUITE_P(
    Examples, BadKeyTextTest,
    testing::Values(BadKeyCase{"", false, false, ""}, BadKeyCase{" \t ", false, false, ""},
                    BadKeyCase{"Ctrl", true, false, "Ctrl"},
                    BadKeyCase{"Ctrl Shift A", true, true, "Shift"},
                    BadKeyCase{"GreyF1", true, false, "GreyF1"},
                    BadKeyCase{"KeyPadEnter", true, false, "KeyPadEnter"},
                    BadKeyCase{"12abc", true, false, "12abc"},
                    BadKeyCase{"F1 F2", true, false, "F1"}, BadKeyCase{"Grey", true, false, "Grey"},
                    BadKeyCase{"Grey5", true, false, "Grey5"},
                    BadKeyCase{"Ctrl Nothing", true, true, "Nothing"}),
    [](const testing::TestParamInfo<BadKeyCase>& param_info) {
      return "case" + std::to_string(param_info.index);
    });

// An unnamed code prints as lowercase hexadecimal without leading zeros, and found is false.
// 0x0001 lacks the named-key bit, 0x8001 adds only Grey, and 0x0200 is Ctrl with key number 0.
TEST(KeyCodeToNameTest, FallsBackToHexadecimal) {
  EXPECT_EQ(KeyCodeToName(0x0001).text, "0x1");
  EXPECT_FALSE(KeyCodeToName(0x0001).found);
  // A gap in the table has no name.
  EXPECT_EQ(KeyCodeToName(0x1019).text, "0x1019");
  EXPECT_EQ(KeyCodeToName(0x8001).text, "0x8001");
  EXPECT_EQ(KeyCodeToName(0x0200).text, "0x200");
}

// Key number 0 with the named-key bit prints as Break. For 0x9600 (Grey 0x80, named 0x10, CtrlAlt
// 0x06), Grey is dropped and CtrlAlt kept; 0x3100 drops KeyPad 0x20 and keeps Shift.
TEST(KeyCodeToNameTest, BreakKeepsTheModifierButNotThePrefix) {
  EXPECT_EQ(KeyCodeToName(0x1000).text, "Break");
  EXPECT_EQ(KeyCodeToName(0x9600).text, "CtrlAlt Break");
  EXPECT_EQ(KeyCodeToName(0x3100).text, "Shift Break");
}

// 0x9070 is Grey with F1, and it prints plain because F1 refuses Grey. 0x806A is Grey with the
// character j, printed uppercase.
TEST(KeyCodeToNameTest, GreyIsDroppedWhereTheKeyRefusesIt) {
  EXPECT_EQ(KeyCodeToName(0x9070).text, "F1");
  EXPECT_EQ(KeyCodeToName(0x806A).text, "GreyJ");
  EXPECT_EQ(KeyCodeToName(0x0261).text, "Ctrl A");
}

TEST(KeyTableTextTest, ModifierIndexByteThenName) {
  // The first byte is the modifier index (2 for Ctrl) and the key name follows; width is the
  // length of the spelled-out form.
  KeyText ctrl_k = KeyTableText(0x026B);
  EXPECT_EQ(ctrl_k.text, std::string("\x02K"));
  EXPECT_EQ(ctrl_k.width, 6);  // "Ctrl K"
  KeyText f1 = KeyTableText(0x1070);
  EXPECT_EQ(f1.text, "F1");
  EXPECT_EQ(f1.width, 2);
  // The Alt key carries its own Alt bit, so its text is index 4 then "Alt", and its width counts
  // "Alt Alt": 3 + 1 + 3 = 7.
  KeyText alt_shift = KeyTableText(0x1412);
  EXPECT_EQ(alt_shift.text, std::string("\x04" "Alt"));
  EXPECT_EQ(alt_shift.width, 7);
  // An unnamed key gives empty text and width 0, not a hexadecimal fallback.
  KeyText none = KeyTableText(0x0001);
  EXPECT_EQ(none.text, "");
  EXPECT_EQ(none.width, 0);
}

TEST(KeyPairTextTest, SecondCtrlLetterIsReducedToItsLetter) {
  // The second key, a Ctrl letter, is written as its letter alone after a space.
  KeyText pair = KeyPairText(0x026B, 0x0262);
  EXPECT_EQ(pair.text, std::string("\x02K B"));
  EXPECT_EQ(pair.width, 8);  // "Ctrl K B"
}

TEST(KeyPairTextTest, SingleKeyAndMissingNames) {
  // A missing second key gives the first key alone. A missing first key, or either key without a
  // name, empties the whole text.
  EXPECT_EQ(KeyPairText(0x1070, kInvalidKeyCode).text, "F1");
  EXPECT_EQ(KeyPairText(kInvalidKeyCode, 0x1070).width, 0);
  EXPECT_EQ(KeyPairText(0x0001, kInvalidKeyCode).width, 0);
  EXPECT_EQ(KeyPairText(0x1070, 0x0001).text, "");
  // A second key that is not a Ctrl letter keeps its modifier byte: "F1", a space, index 1 (Shift)
  // and "F2". Its width is 2 + 1 + 8 = 11.
  KeyText two = KeyPairText(0x1070, 0x1171);
  EXPECT_EQ(two.text, std::string("F1 \x01" "F2"));
  EXPECT_EQ(two.width, 11);  // "F1 Shift F2"
}

}  // namespace
}  // namespace zu32
