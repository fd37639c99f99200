// The records that menus, menu bars, help and data definitions leave in
// the code for the editor to read: the header they share, the menu record
// with its items, and the packed text of help and data definitions.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zu32 {

class CodeBuffer;

// The first ten bytes of a menu record and of a help record.
struct MenuHeader {
  static constexpr int32_t kSize = 10;
  uint8_t kind = 0;  // kMenuRecordKind for menus and menu bars, 0 for help
  uint16_t flags = 0;
  uint8_t count = 0;  // items of a menu, height of a help screen
  uint8_t width = 0;
  uint8_t history = 0;
  uint16_t x = 0;
  uint16_t y = 0;
};

inline constexpr uint8_t kMenuRecordKind = 0xF7;
inline constexpr int32_t kMenuWidthOffset = 4;

struct MenuFlags {
  static constexpr uint16_t kHistory = 0x0001;
  static constexpr uint16_t kHistoryAtRunTime = 0x0002;
  static constexpr uint16_t kHasHelp = 0x0008;
  static constexpr uint16_t kEscape = 0x0010;
  static constexpr uint16_t kMenuBar = 0x0020;
  static constexpr uint16_t kXZero = 0x0040;
  static constexpr uint16_t kYZero = 0x0080;
  static constexpr uint16_t kShowKeys = 0x0100;
  static constexpr uint16_t kCheckboxes = 0x0200;
  static constexpr uint16_t kMenuPreset = kEscape | kShowKeys;
  static constexpr uint16_t kMenuBarPreset = kEscape | kMenuBar;
};

struct ItemFlags {
  static constexpr uint32_t kCloseBefore = 0x00010000;
  static constexpr uint32_t kCloseAllBefore = 0x00050000;
  static constexpr uint32_t kCloseAfter = 0x00020000;
  static constexpr uint32_t kCloseAllAfter = 0x00060000;
  static constexpr uint32_t kDontClose = 0;
  static constexpr uint32_t kSkip = 0x00100000;
  static constexpr uint32_t kDivide = 0x00080000;
  static constexpr uint32_t kHasHelp = 0x01000000;
  static constexpr uint32_t kHasAction = 0x02000000;
  static constexpr uint32_t kStringValue = 0x04000000;
  static constexpr uint32_t kNumericValue = 0x0C000000;
  static constexpr uint32_t kFlagsAtRunTime = 0x10000000;
  static constexpr uint32_t kNotSelectable = kSkip | kDivide;
};

// A key text slot that no key has filled.
inline constexpr uint16_t kNoKeyText = 0xFFFF;

struct MenuItemRecord {
  uint32_t flags = ItemFlags::kCloseAllBefore;
  int32_t flags_code = 0;  // with kFlagsAtRunTime
  uint8_t quick_key = 0;
  uint8_t quick_position = 0;
  std::string text;
  std::string help;        // with ItemFlags::kHasHelp
  int32_t value_code = 0;  // with a value field
  int8_t value_width = 0;
  uint16_t action = 0;  // with ItemFlags::kHasAction
};

struct MenuRecord {
  MenuHeader header;
  std::string name;
  std::string title;
  int32_t history_code = 0;  // with MenuFlags::kHistoryAtRunTime
  std::vector<MenuItemRecord> items;
};

// Texts longer than a length byte can say are cut.
inline constexpr size_t kRecordTextLimit = 255;

// Emits the record at the current offset; returns, per item, the code
// offset of its key text slot, or -1 for an item without one.
std::vector<int32_t> EmitMenuRecord(CodeBuffer& code, const MenuRecord& record);

void EmitMenuHeader(CodeBuffer& code, const MenuHeader& header);
// Rewrites the header emitted at `at`.
void PutMenuHeader(CodeBuffer& code, int32_t at, const MenuHeader& header);
// A length byte and the text.
void EmitShortText(CodeBuffer& code, const std::string& text);
// The packed block of `lines` (nothing for none); returns the length of the
// longest line.
size_t EmitPackedTextBlock(CodeBuffer& code, std::span<const std::string> lines);

}  // namespace zu32
