// Menus and menu bars: quick keys, the record's layout, widths, actions,
// flags, options and the reports of bad blocks.
#include "keys/menus.h"

#include "test_support/source_test.h"

namespace zu32 {
namespace {

struct QuickKeyCase {
  const char* name;
  const char* marked;
  const char* text;
  char quick_key;
  int position;
};

void PrintTo(const QuickKeyCase& c, std::ostream* os) { *os << c.marked; }

class QuickKeyTest : public testing::TestWithParam<QuickKeyCase> {};

TEST_P(QuickKeyTest, CompactsTheText) {
  QuickKeyText compact = CompactQuickKey(GetParam().marked);
  EXPECT_EQ(compact.text, GetParam().text);
  EXPECT_EQ(compact.quick_key, static_cast<uint8_t>(GetParam().quick_key));
  EXPECT_EQ(compact.position, GetParam().position);
}

INSTANTIATE_TEST_SUITE_P(
    Markers, QuickKeyTest,
    testing::Values(QuickKeyCase{"First", "&Open", "Open", 'o', 1},
                    QuickKeyCase{"Inside", "Save &As", "Save As", 'a', 6},
                    QuickKeyCase{"Doubled", "Fish && Chips", "Fish & Chips", 0, 0},
                    QuickKeyCase{"Escaped", "Rock \\& Roll", "Rock & Roll", '&', 6},
                    QuickKeyCase{"LaterWins", "&a&B", "aB", 'b', 2},
                    QuickKeyCase{"FinalStays", "Fish&", "Fish&", 0, 0},
                    QuickKeyCase{"BackslashAlone", "a\\b", "a\\b", 0, 0},
                    QuickKeyCase{"None", "Plain", "Plain", 0, 0}),
    [](const testing::TestParamInfo<QuickKeyCase>& param) { return param.param.name; });

// Eleven options, of which menus take ten, menu bars two and help
// blocks five; seven flag words.
TEST(MenuTablesTest, CountsAsListed) {
  EXPECT_EQ(kMenuOptions.size(), 11u);
  auto taking = [](uint8_t block) {
    size_t count = 0;
    for (const MenuOptionRow& row : kMenuOptions) count += (row.blocks & block) != 0;
    return count;
  };
  EXPECT_EQ(taking(kInMenu), 10u);
  EXPECT_EQ(taking(kInMenuBar), 2u);
  EXPECT_EQ(taking(kInHelp), 5u);
  EXPECT_EQ(kItemFlagNames.size(), 7u);
}

using MenuBlockTest = SourceTest;

TEST_F(MenuBlockTest, MenuWithoutOptions) {
  // Flags 0x01D0; one item of width 4 + 2; name "M", no title; quick key
  // o; the item: flags 0x02050000, position 1, "Open", action 4 (Down,
  // a one-byte command, whose body is gone), key text 0xFFFF.
  Compile("menu M()\n\"&Open\", Down()\nend");
  EXPECT_EQ(snippets.Hex(),
            "f7 d0 01 01 06 00 00 00 00 00 01 4d 00 6f "
            "00 00 05 02 01 04 4f 70 65 6e 04 00 ff ff")
      << snippets.AllDiagnostics();
  EXPECT_EQ(Global("M").offset, 0);
  EXPECT_EQ(Global("M").flags & 0x18u, 0x18u);
}

TEST_F(MenuBlockTest, ValueFieldWidensTheMenu) {
  // 30 + 2 + 5 + 3 = 40; the value's body (LDLITBYTE 5, RETURN) comes
  // first; numeric value 0x0C000000 with the default closeallbefore.
  std::string text(30, 't');
  Compile("menu M()\n\"" + text + "\" [5 : 5]\nend");
  EXPECT_EQ(snippets.Hex(0, 3), "a6 05 97");
  EXPECT_EQ(snippets.Hex(3, 13), "f7 d0 01 01 28 00 00 00 00 00");
  EXPECT_EQ(snippets.Hex(17), "00 00 05 0c 00 1e " + HexOf(text) + " 00 00 05")
      << snippets.AllDiagnostics();
}

TEST_F(MenuBlockTest, ItemWithoutValueCountsItsTextAndTwo) {
  Compile("menu M() width = 3\n\"abcde\", Down()\nend");
  EXPECT_EQ(compilation.code_buffer.bytes()[4], 7);
}

TEST_F(MenuBlockTest, WidthOptionWinsWhenWider) {
  Compile("menu M() width = 30 checkboxes\n\"abcde\", Down()\nend");
  // checkboxes: 0x0200 more.
  EXPECT_EQ(snippets.Hex(0, 5), "f7 d0 03 01 1e");
}

TEST_F(MenuBlockTest, MenuBarItemsCallMenus) {
  // Sub at 0 (27 bytes); the bar's body MENU 0, RETURN at 27 is kept:
  // action 27 + 256. Bar flags 0x0030, history 1, x 1, y 1; quick keys
  // f and F; no key text slots.
  Compile("menu Sub()\n\"&x\", Down()\nend\nmenubar Bar()\n\"&File\", Sub()\nend");
  EXPECT_EQ(snippets.Hex(27, 31), "f6 00 00 97");
  EXPECT_EQ(snippets.Hex(31),
            "f7 30 00 01 06 01 01 00 01 00 03 42 61 72 00 66 46 "
            "00 00 00 02 01 04 46 69 6c 65 1b 01")
      << snippets.AllDiagnostics();
}

TEST_F(MenuBlockTest, MenuBarWidthIsTheSum) {
  Compile("menu Sub()\n\"x\", Down()\nend\nmenubar Bar()\n\"ab\", Sub()\n\"cde\", Sub()\nend");
  EXPECT_EQ(compilation.code_buffer.bytes()[static_cast<size_t>(Global("Bar").offset) + 4],
            4 + 5);
}

TEST_F(MenuBlockTest, MenuBarHelpFollowsTwoCommas) {
  Compile("menu Sub()\n\"x\", Down()\nend\nmenubar Bar()\n\"a\", Sub(), , \"h\"\nend");
  size_t bar = static_cast<size_t>(Global("Bar").offset);
  // Flag 0x0008 in the header, 0x01000000 in the item, then "h".
  EXPECT_EQ(snippets.Hex(static_cast<int>(bar), static_cast<int>(bar) + 3), "f7 38 00");
  EXPECT_EQ(snippets.Hex(static_cast<int>(bar) + 17), "00 00 00 03 00 01 61 01 68 1b 01");
}

TEST_F(MenuBlockTest, NoKeysLeavesOutKeyTextSlots) {
  Compile("menu M() nokeys\n\"a\", Down()\nend");
  EXPECT_EQ(snippets.Hex(), "f7 d0 00 01 03 00 00 00 00 00 01 4d 00 00 00 00 05 02 00 01 61 04 00");
}

TEST_F(MenuBlockTest, PositionAndOptions) {
  // x 5, y 0: only 0x0080; noescape clears 0x0010; title "T".
  Compile("menu M() noescape x = 5 title = \"T\"\n\"a\", Down()\nend");
  EXPECT_EQ(snippets.Hex(0, 15), "f7 80 01 01 03 00 05 00 00 00 01 4d 01 54 00");
}

TEST_F(MenuBlockTest, ConstantHistoryIsStoredAndLeavesNoCode) {
  Compile("menu M() history = 3\n\"a\"\nend");
  EXPECT_EQ(snippets.Hex(0, 6), "f7 d1 01 01 03 03");
  EXPECT_FALSE(compilation.procedures.code_body_opened());
}

TEST_F(MenuBlockTest, HistoryAloneIsOne) {
  Compile("menu M() history\n\"a\"\nend");
  EXPECT_EQ(snippets.Hex(0, 6), "f7 d1 01 01 03 01");
}

TEST_F(MenuBlockTest, RunTimeHistoryFollowsTheQuickKeys) {
  // The body LDGLOBAL8 0, RETURN at 0; the record at 3 with flags 0x01D3,
  // history byte 0 and the body's offset after the quick keys.
  snippets.Global("g", 0x12, 0);
  Compile("menu M() history = g\n\"a\"\nend");
  EXPECT_EQ(snippets.Hex(0, 3), "ad 00 97");
  EXPECT_EQ(snippets.Hex(3, 9), "f7 d3 01 01 03 00");
  EXPECT_EQ(snippets.Hex(16, 19), "00 00 00");
}

TEST_F(MenuBlockTest, NamedAndConstantFlags) {
  Compile(
      "menu M()\n\"a\", , closeafter\n\"b\", , 0x00020000\n\"c\", , DontClose\n\"d\"\nend");
  std::span<const uint8_t> code = compilation.code_buffer.bytes();
  auto flags_at = [&](size_t at) {
    return code[at] | code[at + 1] << 8 | code[at + 2] << 16 | static_cast<uint32_t>(code[at + 3]) << 24;
  };
  // Items start at 17; each is 4 + 1 + 2 bytes.
  EXPECT_EQ(flags_at(17), 0x00020000u);
  EXPECT_EQ(flags_at(24), 0x00020000u);
  EXPECT_EQ(flags_at(31), 0u);
  EXPECT_EQ(flags_at(38), 0x00050000u);
  EXPECT_FALSE(compilation.procedures.code_body_opened());
}

TEST_F(MenuBlockTest, RunTimeFlagsHaveTheirCode) {
  snippets.Global("g", 0x12, 0);
  Compile("menu M()\n\"a\", , g\nend");
  // Body at 0; the item: 0x10000000, then the body's offset 0.
  EXPECT_EQ(snippets.Hex(3 + 14, 3 + 22), "00 00 00 10 00 00 00 01");
}

TEST_F(MenuBlockTest, SkipAndDivideClearTheQuickKey) {
  Compile("menu M()\n\"&a\", , skip\n\"&b\", , 0x00080000\n\"&c\"\nend");
  EXPECT_EQ(snippets.Hex(13, 16), "00 00 63");
  EXPECT_EQ(snippets.Hex(20, 21), "00");
}

TEST_F(MenuBlockTest, OnlySkipAndDivideIsAnError) {
  Compile("menu M()\n\"a\", , skip\n\"\", , divide\nend");
  EXPECT_TRUE(Reported("Error   2220  (1,1)      No selectable menu options defined"))
      << snippets.AllDiagnostics();
}

TEST_F(MenuBlockTest, CommandOptionActsForItemsWithout) {
  // The command's body is Down alone: action 4. "a" takes it, "b" keeps
  // its own (Up, 1), "c" is skipped and takes nothing.
  Compile("menu M() command = Down()\n\"a\"\n\"b\", Up()\n\"c\", , skip\nend");
  EXPECT_EQ(snippets.Hex(16, 24), "00 00 05 02 00 01 61 04");
  EXPECT_EQ(snippets.Hex(27, 35), "00 00 05 02 00 01 62 01");
  EXPECT_EQ(snippets.Hex(38, 42), "00 00 10 00") << snippets.AllDiagnostics();
}

TEST_F(MenuBlockTest, ActionsOfPlacedProceduresAreTheirOffset) {
  Compile("proc p() end\nproc q() end\nmenu M()\n\"a\", q()\nend");
  // q at 1: action 257; its CALL body is gone, the record is at 2.
  EXPECT_EQ(Global("M").offset, 2);
  EXPECT_EQ(snippets.Hex(2 + 21, 2 + 23), "01 01");
}

TEST_F(MenuBlockTest, UnknownOptionIsSkippedWithItsValue) {
  Compile("menu M() colour = 5 height = 2\n\"a\", Down()\nend");
  EXPECT_TRUE(Reported("Unknown menu option 'colour'")) << snippets.AllDiagnostics();
  EXPECT_TRUE(Reported("Unknown menu option 'height'"));
  EXPECT_EQ(snippets.Hex(0, 1), "f7");
}

TEST_F(MenuBlockTest, SizesMustBeIntegers) {
  // A string would otherwise count as 0 without a word.
  EXPECT_EQ(Compile("menu M() x = \"s\"\n\"a\"\nend"), 2);
  EXPECT_TRUE(Reported("type mismatch error")) << snippets.AllDiagnostics();
}

TEST_F(MenuBlockTest, ValueWidthMustBeConstant) {
  snippets.Global("g", 0x12, 0);
  snippets.KeepGoingAfterFatal();
  Compile("menu M()\n\"a\" [5 : g]\nend");
  EXPECT_TRUE(Reported("constant expression expected")) << snippets.AllDiagnostics();
}

TEST_F(MenuBlockTest, WideMenuIsANote) {
  Compile("menu M() width = 201\n\"a\", Down()\nend");
  EXPECT_TRUE(Reported("Menu width may exceed screen width")) << snippets.AllDiagnostics();
}

TEST_F(MenuBlockTest, WidthAboveAByteIsTheWidest) {
  Compile("menu M() width = 300\n\"a\", Down()\nend");
  EXPECT_EQ(compilation.code_buffer.bytes()[4], 255);
}

TEST_F(MenuBlockTest, TooManyItemsIsFatal) {
  std::string source = "menu M()\n";
  for (int i = 0; i < 256; ++i) source += "\"a\"\n";
  EXPECT_EQ(Compile(source + "end"), 2);
  EXPECT_TRUE(Reported("Too many menu options")) << snippets.AllDiagnostics();
}

TEST_F(MenuBlockTest, TwoHundredFiftyFiveItemsFit) {
  std::string source = "menu M()\n";
  for (int i = 0; i < 255; ++i) source += "\"a\"\n";
  EXPECT_EQ(Compile(source + "end"), std::nullopt) << snippets.AllDiagnostics();
  EXPECT_EQ(compilation.code_buffer.bytes()[3], 255);
}

TEST_F(MenuBlockTest, ValueMustBeStringOrNumber) {
  snippets.KeepGoingAfterFatal();
  Compile("proc p() end\nmenu M()\n\"a\" [p() : 5]\nend");
  EXPECT_TRUE(Reported("String or Numeric expression expected")) << snippets.AllDiagnostics();
}

TEST_F(MenuBlockTest, MenuBarItemMustCallAMenu) {
  EXPECT_EQ(Compile("proc p() end\nmenubar B()\n\"a\", p()\nend"), 2);
  EXPECT_TRUE(Reported("'Menu' type expected")) << snippets.AllDiagnostics();
}

TEST_F(MenuBlockTest, UnterminatedMenuEndsTheCompile) {
  EXPECT_EQ(Compile("menu M()\n\"a\", Down()\n"), 2);
}

TEST_F(MenuBlockTest, CallsBeforeTheMenuArePatched) {
  Compile("forward menu M()\nproc p() M() end\nmenu M()\n\"a\", Down()\nend");
  compilation.fixups.ResolveReferences();
  // p: MENU to the record at 4, RETURN.
  EXPECT_EQ(snippets.Hex(0, 4), "f6 04 00 97") << snippets.AllDiagnostics();
  EXPECT_EQ(Global("M").offset, 4);
}

TEST_F(MenuBlockTest, AMenuMayCallItself) {
  Compile("menu M()\n\"again\", M()\nend");
  compilation.fixups.ResolveReferences();
  // Its body MENU 4, RETURN stays; the record at 4.
  EXPECT_EQ(snippets.Hex(0, 4), "f6 04 00 97") << snippets.AllDiagnostics();
}

TEST_F(MenuBlockTest, TextOnlyMenusOpenNoCodeBody) {
  Compile("menu M()\n\"a\"\nend");
  EXPECT_FALSE(compilation.procedures.code_body_opened());
}

TEST_F(MenuBlockTest, MapFactsAndKeyTextItems) {
  Compile("proc p() end\nmenu M()\n\"a\", Down()\n\"b\" [\"s\" : -4]\nend");
  const std::vector<DefinitionFacts>& facts = compilation.menus.facts();
  ASSERT_EQ(facts.size(), 1u);
  EXPECT_EQ(facts[0].name, "M");
  EXPECT_EQ(facts[0].offset, 1);
  EXPECT_EQ(facts[0].code_bytes, compilation.code_buffer.code_size() - 1);
  ASSERT_EQ(compilation.menus.key_text_menus().size(), 1u);
  const KeyTextMenu& menu = compilation.menus.key_text_menus()[0];
  ASSERT_EQ(menu.items.size(), 1u);
  EXPECT_EQ(menu.items[0].action.action, 4u);
  EXPECT_EQ(menu.items[0].width, 3);
  // "b" with a value of width -4 counts 1 + 2 + 4 + 3.
  EXPECT_EQ(menu.width, 10);
}

}  // namespace
}  // namespace zu32
