// `menu` and `menubar` blocks: items with quick keys, value fields,
// actions, flags and help texts, laid down as a menu record after the
// code of their bodies; and what the key-text pass needs of them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/menu_records.h"
#include "keys/definition_facts.h"
#include "keys/menu_bodies.h"
#include "keys/menu_key_lookup.h"
#include "keys/menu_options.h"
#include "source/token.h"

namespace zu32 {

class Compilation;
struct Symbol;

struct ItemFlagName {
  std::string_view name;
  uint32_t flags;
};

// The words a flags field may give instead of a number.
inline constexpr std::array<ItemFlagName, 7> kItemFlagNames = {{
    {"closebefore", ItemFlags::kCloseBefore},
    {"closeallbefore", ItemFlags::kCloseAllBefore},
    {"closeafter", ItemFlags::kCloseAfter},
    {"closeallafter", ItemFlags::kCloseAllAfter},
    {"dontclose", ItemFlags::kDontClose},
    {"skip", ItemFlags::kSkip},
    {"divide", ItemFlags::kDivide},
}};

// An item's text with its quick-key markers taken out.
struct QuickKeyText {
  std::string text;
  uint8_t quick_key = 0;  // lower case; 0 for none
  uint8_t position = 0;   // in `text`, from 1; 0 for none
};
QuickKeyText CompactQuickKey(std::string_view marked);

// A menu item whose key text the key-text pass looks for.
struct KeyTextItem {
  BodyAction action;
  int32_t slot = 0;   // code offset of its key text offset
  int32_t width = 0;  // the item's own width
};

struct KeyTextMenu {
  int32_t record = 0;  // code offset of the menu record
  const Symbol* keydef = nullptr;  // none: the global key table
  int32_t width = 0;   // the header width before key texts
  std::vector<KeyTextItem> items;
};

class MenuCompiler {
 public:
  static constexpr size_t kItemLimit = 255;
  static constexpr int32_t kScreenWidth = 200;
  static constexpr int32_t kWidthLimit = 255;

  explicit MenuCompiler(Compilation& compilation) : compilation_(compilation) {}

  // The current token is `menu` or `menubar`.
  void CompileMenu();

  // Menus that show keys, in order of compilation.
  const std::vector<KeyTextMenu>& key_text_menus() const { return key_text_menus_; }
  // In order of compilation.
  const std::vector<DefinitionFacts>& facts() const { return facts_; }

  // At the end of the compilation: appends the text of the key that runs
  // each item's action and widens the menus for them.
  void AddKeyTexts(const MenuKeyLookup& keys);
  // The bytes those texts took.
  int32_t key_text_bytes() const { return key_text_bytes_; }

 private:
  // What an item needs beyond its record.
  struct Item {
    MenuItemRecord record;
    BodyAction action;
    int32_t width = 0;
  };
  struct Block {
    bool is_bar = false;
    MenuOptions options;
    MenuRecord record;
    std::vector<Item> items;
    int32_t stack_bytes = 0;
    bool selectable = false;
  };

  bool CompileItem(Block& block);
  void CompileBarItem(Block& block, Item& item);
  void CompileMenuItem(Block& block, Item& item);
  void CompileValueField(Block& block, Item& item);
  void CompileAction(Block& block, Item& item);
  void CompileFlags(Block& block, Item& item);
  void CompileHelpText(Block& block, Item& item);
  void NoteBody(Block& block, const CompiledBody& body);
  int32_t PlaceRecord(Block& block, Symbol& menu);
  bool Skip(int id);

  Compilation& compilation_;
  std::vector<KeyTextMenu> key_text_menus_;
  std::vector<DefinitionFacts> facts_;
  int32_t key_text_bytes_ = 0;
};

}  // namespace zu32
