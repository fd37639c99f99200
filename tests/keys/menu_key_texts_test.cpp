// The key-text pass: which key each menu item shows, and how the menus
// widen for the texts.
#include "test_support/source_test.h"
#include "keys/menu_key_lookup.h"

namespace zu32 {
namespace {

class MenuKeyTextTest : public SourceTest {
 protected:
  // Key tables must be built before AddKeyTexts looks keys up through them.
  void CompileAndPass(const std::string& source) {
    Compile(source);
    compilation.keys.BuildKeyTables();
    compilation.menus.AddKeyTexts(KeyTableLookup(compilation.keys));
  }
  // Reads a little-endian 16-bit word. An item's slot holds the offset of its key text, or 0xFFFF
  // when there is none.
  uint32_t Word(int32_t at) const {
    std::span<const uint8_t> code = compilation.code_buffer.bytes();
    return code[static_cast<size_t>(at)] | code[static_cast<size_t>(at) + 1] << 8;
  }
  const KeyTextMenu& Menu(size_t index) const {
    return compilation.menus.key_text_menus().at(index);
  }
  // Reads NUL-terminated text at a code offset. A modified key's text starts with its modifier
  // index byte.
  std::string TextAt(int32_t at) const {
    return reinterpret_cast<const char*>(compilation.code_buffer.bytes().data() + at);
  }
  // Byte 4 of a menu record holds the menu's width.
  uint8_t Width(const KeyTextMenu& menu) const {
    return compilation.code_buffer.bytes()[static_cast<size_t>(menu.record) + 4];
  }
};

TEST_F(MenuKeyTextTest, KeptBodiesAreMatchedByTheirCode) {
  // Both bodies are kept and alike; "b" runs Up, bound to no key.
  CompileAndPass("<F3> Message(\"hi\")\nmenu M()\n\"a\", Message(\"hi\")\n\"b\", Up()\nend");
  const KeyTextMenu& menu = Menu(0);
  ASSERT_EQ(menu.items.size(), 2u) << snippets.AllDiagnostics();
  EXPECT_NE(menu.items[0].action.body_length, 0);
  int32_t text = static_cast<int32_t>(Word(menu.items[0].slot));
  EXPECT_EQ(TextAt(text), "F3");
  // No key is bound to Up, so the slot of "b" stays 0xFFFF.
  EXPECT_EQ(Word(menu.items[1].slot), 0xFFFFu);
  // 1 + 2, the key's 2 and the gap of 3.
  EXPECT_EQ(Width(menu), 8);
  // "F3" and its NUL are the only text stored.
  EXPECT_EQ(compilation.menus.key_text_bytes(), 3);
}

TEST_F(MenuKeyTextTest, AWiderItemKeepsTheWidth) {
  CompileAndPass("<F3> Down()\nmenu M()\n\"a\", Down()\n\"abcdefghijklmnop\"\nend");
  // "abcdefghijklmnop" needs 16 + 2 = 18, wider than the 8 of "a" with its key text.
  EXPECT_EQ(Width(Menu(0)), 18);
}

TEST_F(MenuKeyTextTest, TheCommandOptionsActionFindsItsKey) {
  CompileAndPass("<Ctrl D> Down()\nmenu M() command = Down()\n\"a\"\nend");
  const KeyTextMenu& menu = Menu(0);
  ASSERT_EQ(menu.items.size(), 1u);
  EXPECT_EQ(TextAt(static_cast<int32_t>(Word(menu.items[0].slot))), "\x02" "D");
  // 3 + 6 ("Ctrl D") + 3.
  EXPECT_EQ(Width(menu), 12);
}

TEST_F(MenuKeyTextTest, AKeydefIsSearchedInsteadOfTheGlobalTable) {
  CompileAndPass("<F3> Down()\nkeydef K\n<F4> Up()\nend\nmenu M() keydef = K\n"
                 "\"a\", Down()\n\"b\", Up()\nend");
  const KeyTextMenu& menu = Menu(0);
  // F3 is bound only globally, so with keydef K no key is found for Down.
  EXPECT_EQ(Word(menu.items[0].slot), 0xFFFFu);
  EXPECT_EQ(TextAt(static_cast<int32_t>(Word(menu.items[1].slot))), "F4");
}

TEST_F(MenuKeyTextTest, MenusWithoutKeysAreNotVisited) {
  CompileAndPass("<F3> Down()\nmenu M() nokeys\n\"a\", Down()\nend\n"
                 "menubar B()\n\"m\", M()\nend");
  // A nokeys menu gets no entry and adds no text bytes.
  EXPECT_TRUE(compilation.menus.key_text_menus().empty());
  EXPECT_EQ(compilation.menus.key_text_bytes(), 0);
}

}  // namespace
}  // namespace zu32
