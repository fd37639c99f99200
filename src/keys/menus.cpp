/*
 * Compiles `menu` and `menubar` blocks into menu records. CompileMenu reads the header and
 * options, then hands each item to CompileItem. CompileItem strips the quick-key markers and
 * passes the rest to CompileBarItem or CompileMenuItem, which compile the action, value, flag and
 * help fields; each body they compile has its frame fed through NoteBody. After `end`, PlaceRecord
 * lays the record down after all the item code, gives the menu symbol that offset, and keeps what
 * AddKeyTexts needs for menus that show keys. A Block carries one menu's state from its options to
 * its placed record.
 */
#include "keys/menus.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "driver/compilation.h"
#include "driver/message_codes.h"
#include "parser/expect.h"
#include "source/text.h"
#include "source/token_ids.h"

namespace zu32 {

namespace {

constexpr int kNoSelectableItemCode = 220;
constexpr int kTooManyItemsCode = 316;
constexpr int kWideMenuCode = 4;

constexpr int32_t kItemMargin = 2;
constexpr int32_t kCheckboxWidth = 2;
constexpr int32_t kValueFieldMargin = 3;
// Set on the menu symbol once its record has an offset in the code.
constexpr uint32_t kPlacedFlags = SymbolFlags::kDefined | SymbolFlags::kHasValue;

uint8_t LowerCase(char c) {
  auto byte = static_cast<uint8_t>(c);
  // Only ASCII capitals are lowered; every other byte, including those above 127, passes through
  // unchanged.
  return byte >= 'A' && byte <= 'Z' ? static_cast<uint8_t>(byte + 32) : byte;
}

bool Selectable(uint32_t flags) { return (flags & ItemFlags::kNotSelectable) == 0; }

// Starts from the preset of the block kind and lets each option clear or add one bit; an x or y
// left at 0 also gets a bit of its own.
uint16_t MenuFlagsOf(bool is_bar, const MenuOptions& options) {
  uint16_t flags = is_bar ? MenuFlags::kMenuBarPreset : MenuFlags::kMenuPreset;
  if (options.no_escape) flags &= ~MenuFlags::kEscape;
  if (options.no_keys) flags &= ~MenuFlags::kShowKeys;
  if (options.checkboxes) flags |= MenuFlags::kCheckboxes;
  if (options.history) flags |= MenuFlags::kHistory;
  if (options.history_body) flags |= MenuFlags::kHistoryAtRunTime;
  if (options.x == 0) flags |= MenuFlags::kXZero;
  if (options.y == 0) flags |= MenuFlags::kYZero;
  return flags;
}

}  // namespace

// Traced: "&File" gives "File", quick key 'f' at position 1; "Save &As" gives "Save As", 'a' at 6;
// "A&&B" gives "A&B" with no key; "\&x" keeps a '&' and makes '&' itself the quick key. With
// several markers the last wins, since each overwrites key and position. Position is the text
// length just after the marked character, so it counts from 1, held to 255.
QuickKeyText CompactQuickKey(std::string_view marked) {
  QuickKeyText result;
  result.text.reserve(marked.size());
  for (size_t i = 0; i < marked.size(); ++i) {
    char c = marked[i];
    bool has_next = i + 1 < marked.size();
    // Tested first so that a doubled marker yields one literal '&' and is never read as marking
    // the second '&'.
    if (c == '&' && has_next && marked[i + 1] == '&') {
      result.text += '&';
      ++i;
      continue;
    }
    // A final "&" marks nothing and stays.
    if (c == '&' && has_next) {
      c = marked[++i];
    } else if (c == '\\' && has_next && marked[i + 1] == '&') {
      c = marked[++i];
    } else {
      result.text += c;
      continue;
    }
    result.text += c;
    result.quick_key = LowerCase(c);
    result.position = static_cast<uint8_t>(std::min<size_t>(result.text.size(), 255));
  }
  return result;
}

// Consumes the token only when it matches, so optional punctuation is tested and taken in one
// step.
bool MenuCompiler::Skip(int id) {
  if (compilation_.lexer.id() != id) return false;
  compilation_.lexer.NextToken();
  return true;
}

// menu = ("menu" | "menubar") name "(" ")" {option} {item} "end" [name]
void MenuCompiler::CompileMenu() {
  Lexer& lexer = compilation_.lexer;
  CodeBuffer& code = compilation_.code_buffer;
  SourcePosition at = lexer.token().position;
  Block block;
  // Any token other than `menubar` compiles as a plain menu.
  block.is_bar = lexer.id() == kTokMenubar;
  compilation_.compile_context = CompileContext::kMenu;
  // This definition's code runs from here to the end of its record; facts and the map get that
  // size.
  int32_t start = code.code_size();
  compilation_.console.ProgressDot();
  lexer.NextToken();
  Symbol* menu = compilation_.symbols.SymbolDeclare(SymbolKind::kMenu, SymbolType::kInteger);
  ExpectPunctuation(compilation_, kTokLeftParen);
  ExpectPunctuation(compilation_, kTokRightParen);
  block.options = CompileMenuOptions(
      compilation_, block.is_bar ? MenuBlockKind::kMenuBar : MenuBlockKind::kMenu);
  block.stack_bytes = block.options.stack_bytes;

  // Stopping at end of file as well keeps a missing `end` from running the loop on.
  while (lexer.id() != kTokEnd && lexer.id() != kTokEof) {
    // Directives may sit between items; they are handled in place and not counted as items.
    if (lexer.id() == kTokHash) {
      compilation_.preprocessor.DoDirective();
      continue;
    }
    // Checked before each item, so at most kItemLimit items are kept and the count fits the
    // header's byte.
    if (block.items.size() == kItemLimit) {
      compilation_.diagnostics.ReportHere("Too many menu options", kTooManyItemsCode);
      break;
    }
    // False means the next thing was not a constant string, which ends the item list.
    if (!CompileItem(block)) break;
  }
  compilation_.procedures.ExpectEnd(menu->name);
  if (!block.selectable) {
    compilation_.diagnostics.ReportAt("No selectable menu options defined", at,
                                      kNoSelectableItemCode);
  }
  // PlaceRecord returns the width before its cut to kWidthLimit, so this check sees the true
  // width.
  int32_t width = PlaceRecord(block, *menu);
  if (width > kScreenWidth) {
    compilation_.diagnostics.ReportAt("Menu width may exceed screen width", at, kWideMenuCode);
  }
  facts_.push_back(
      {DefinitionKind::kMenu, menu->name, start, code.code_size() - start, block.stack_bytes});
  compilation_.map.Menu(menu->name, code.code_size() - start, block.stack_bytes);
}

// item = string (bar-fields | [value-field] menu-fields)
bool MenuCompiler::CompileItem(Block& block) {
  CodeBuffer& code = compilation_.code_buffer;
  // The string is compiled only to read its constant text; rewinding to this mark drops whatever
  // code that compile laid down, so an item's text costs no code bytes.
  int32_t mark = code.code_size();
  Operand text;
  compilation_.expressions.CompileConstantString(text);
  bool constant = text.is_const;
  std::string marked = constant ? text.text : std::string();
  ReleaseOperandText(text);
  code.Rewind(mark);
  if (!constant) return false;

  Item item;
  QuickKeyText compact = CompactQuickKey(marked);
  item.record.text = std::move(compact.text);
  item.record.quick_key = compact.quick_key;
  item.record.quick_position = compact.position;
  if (block.is_bar) {
    CompileBarItem(block, item);
  } else {
    CompileMenuItem(block, item);
  }
  // Example: text "Open" in a checkbox menu with no value field gives 4 + 2 + 2 = 8; a value field
  // of width 10 had already added 13, for 21.
  item.width += static_cast<int32_t>(item.record.text.size()) + kItemMargin;
  if (block.options.checkboxes) item.width += kCheckboxWidth;
  // An item that cannot be chosen loses its quick key, and only selectable items clear the "no
  // selectable options" warning.
  if (Selectable(item.record.flags)) {
    block.selectable = true;
  } else {
    item.record.quick_key = 0;
    item.record.quick_position = 0;
  }
  block.items.push_back(std::move(item));
  return true;
}

// bar-fields = "," menu-call ["," "," string]
void MenuCompiler::CompileBarItem(Block& block, Item& item) {
  Lexer& lexer = compilation_.lexer;
  // Every bar item has an action: its call of the named menu.
  item.record.flags = ItemFlags::kHasAction;
  ExpectPunctuation(compilation_, kTokComma);
  Symbol* target = ExpectSymbolOfKind(compilation_, "Menu", SymbolKind::kMenu);
  // When the name is not a menu, the identifier is still stepped over so parsing can go on.
  CompiledBody body = CompileMenuBody(compilation_, [&] {
    if (target != nullptr && target->kind == SymbolKind::kMenu) {
      compilation_.calls.CallProcedure(target);
    } else if (lexer.id() == kTokIdentifier) {
      lexer.NextToken();
    }
  });
  NoteBody(block, body);
  item.action = ActionOfBody(compilation_, body);
  item.record.action = static_cast<uint16_t>(item.action.action);
  // Help on a bar item needs two commas: the first is optional here, the second then required.
  if (!Skip(kTokComma)) return;
  ExpectPunctuation(compilation_, kTokComma);
  CompileHelpText(block, item);
}

// menu-fields = ["," [action] ["," [flags] ["," help]]]
void MenuCompiler::CompileMenuItem(Block& block, Item& item) {
  Lexer& lexer = compilation_.lexer;
  uint32_t value_flags = 0;
  // A value field comes before the first comma; its flags are saved because the next line resets
  // the record's flags to the default.
  if (lexer.id() == kTokLeftBracket) {
    CompileValueField(block, item);
    value_flags = item.record.flags;
  }
  // The default; a flags field replaces it entirely rather than adding to it.
  item.record.flags = ItemFlags::kCloseAllBefore;
  bool has_action = false;
  if (Skip(kTokComma)) {
    // An empty field between commas leaves the action out; flags work the same way.
    if (lexer.id() != kTokComma) {
      CompileAction(block, item);
      has_action = true;
    }
    if (Skip(kTokComma)) {
      if (lexer.id() != kTokComma) CompileFlags(block, item);
      if (Skip(kTokComma)) CompileHelpText(block, item);
    }
  }
  uint32_t flags = item.record.flags | value_flags;
  // Items that cannot be chosen run nothing.
  if (!has_action && block.options.command && Selectable(flags)) {
    item.action = *block.options.command;
    has_action = true;
  }
  if (has_action) {
    flags |= ItemFlags::kHasAction;
    item.record.action = static_cast<uint16_t>(item.action.action);
  }
  if (item.record.flags & ItemFlags::kHasHelp) flags |= ItemFlags::kHasHelp;
  item.record.flags = flags;
}

// value-field = "[" expression ":" width "]"
void MenuCompiler::CompileValueField(Block& block, Item& item) {
  ExpressionCompiler& expressions = compilation_.expressions;
  compilation_.lexer.NextToken();
  uint32_t type = 0;
  // The value is compiled as a body whose start the record keeps; its type picks string or numeric
  // value flags.
  CompiledBody body = CompileMenuBody(compilation_, [&] {
    Operand value;
    type = expressions.CompileStringOrNumeric(value);
    ReleaseOperandText(value);
  });
  NoteBody(block, body);
  ExpectPunctuation(compilation_, kTokColon);
  int32_t width = CompileConstantInteger(compilation_);
  ExpectPunctuation(compilation_, kTokRightBracket);
  bool is_string = (type & SymbolType::kStringClass) != 0;
  item.record.flags = is_string ? ItemFlags::kStringValue : ItemFlags::kNumericValue;
  item.record.value_code = body.start;
  // The width is kept in one signed byte; the item's width counts that byte without its sign, plus
  // kValueFieldMargin, so a width of -8 adds 11.
  item.record.value_width = static_cast<int8_t>(width);
  item.width += std::abs(static_cast<int32_t>(item.record.value_width)) + kValueFieldMargin;
}

void MenuCompiler::CompileAction(Block& block, Item& item) {
  CompiledBody body = CompileMenuBody(compilation_, [&] {
    Operand effect;
    compilation_.expressions.CompileExpression(effect);
    ReleaseOperandText(effect);
  });
  NoteBody(block, body);
  item.action = ActionOfBody(compilation_, body);
}

// flags = flag-name | integer-expression
void MenuCompiler::CompileFlags(Block& block, Item& item) {
  Lexer& lexer = compilation_.lexer;
  // Names from kItemFlagNames match without regard to case; any other identifier falls through and
  // is compiled as an integer expression.
  if (lexer.id() == kTokIdentifier) {
    for (const ItemFlagName& row : kItemFlagNames) {
      if (!EqualIgnoringCase(row.name, lexer.token().text)) continue;
      item.record.flags = row.flags;
      lexer.NextToken();
      return;
    }
  }
  // A constant sets the flags at once; otherwise the flags become a body, and the record keeps
  // only kFlagsAtRunTime and that body's start.
  ConstantOrBody flags = CompileIntegerOrBody(compilation_);
  if (flags.is_constant) {
    item.record.flags = static_cast<uint32_t>(flags.value);
    return;
  }
  NoteBody(block, flags.body);
  item.record.flags = ItemFlags::kFlagsAtRunTime;
  item.record.flags_code = flags.body.start;
}

void MenuCompiler::CompileHelpText(Block& block, Item& item) {
  compilation_.expressions.CompileConstantStringInto(item.record.help);
  item.record.flags |= ItemFlags::kHasHelp;
  // Also marks the menu header; PlaceRecord ORs its other flags in without clearing this one.
  block.record.header.flags |= MenuFlags::kHasHelp;
}

void MenuCompiler::NoteBody(Block& block, const CompiledBody& body) {
  // Starts from the options' largest frame, set in CompileMenu.
  block.stack_bytes = std::max(block.stack_bytes, body.stack_bytes);
}

// Lays the record down after all the block's code; returns the width
// before the cut to one byte.
int32_t MenuCompiler::PlaceRecord(Block& block, Symbol& menu) {
  CodeBuffer& code = compilation_.code_buffer;
  const MenuOptions& options = block.options;
  int32_t here = code.code_size();
  // An offset below -1 means references to the menu are pending; they are resolved to this record
  // before the symbol takes the offset.
  if (menu.offset < -1) compilation_.fixups.ResolveReference(menu.offset, here);
  menu.offset = here;
  menu.flags |= kPlacedFlags;

  MenuRecord& record = block.record;
  MenuHeader& header = record.header;
  header.kind = kMenuRecordKind;
  header.flags = static_cast<uint16_t>(header.flags | MenuFlagsOf(block.is_bar, options));
  header.count = static_cast<uint8_t>(block.items.size());
  header.history = static_cast<uint8_t>(options.history_value);
  header.x = static_cast<uint16_t>(options.x);
  header.y = static_cast<uint16_t>(options.y);
  if (options.history_body) record.history_code = options.history_body->start;
  record.name = menu.name;
  record.title = options.title;
  // A bar's width is the sum of its items; a menu's is the widest item or the `width` option,
  // whichever is larger. Example: bar items 8 and 10 give 18; a menu with width 30 and items 12
  // and 20 gives 30.
  int32_t width = block.is_bar ? 0 : options.width;
  for (Item& item : block.items) {
    width = block.is_bar ? width + item.width : std::max(width, item.width);
    // Only the records move out; block.items keeps each action and width for the key-text list
    // below.
    record.items.push_back(std::move(item.record));
  }
  // A wrapped byte would make a wide menu narrow; the widest it can say
  // is the nearest.
  header.width = static_cast<uint8_t>(std::min(width, kWidthLimit));

  // One slot per item, in item order; items with a negative slot are left out of the key-text
  // list.
  std::vector<int32_t> slots = EmitMenuRecord(code, record);
  // Only menus that show keys are kept for AddKeyTexts, with the uncapped width.
  if (header.flags & MenuFlags::kShowKeys) {
    KeyTextMenu keyed{here, options.keydef, width, {}};
    for (size_t i = 0; i < slots.size(); ++i) {
      if (slots[i] < 0) continue;
      keyed.items.push_back({block.items[i].action, slots[i], block.items[i].width});
    }
    key_text_menus_.push_back(std::move(keyed));
  }
  return width;
}

}  // namespace zu32
