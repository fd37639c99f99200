/*
 * Writes menu records into the code buffer as raw bytes. EmitMenuRecord lays out the header, the
 * name and the title, the items' quick keys, an optional run-time history word and then each item.
 * Every text goes through EmitShortText as a length byte followed by at most kRecordTextLimit
 * bytes. When keys are shown, an item with an action gets a placeholder word, and its offset is
 * returned so the caller can overwrite it later. PutMenuHeader rewrites a header that has already
 * been emitted.
 */
#include "codegen/menu_records.h"

#include <algorithm>
#include <string_view>

#include "codegen/code_buffer.h"
#include "output/packed_text.h"

namespace zu32 {

namespace {

// Ten bytes: kind, flags low then high, count, width, history, then x and y, each low byte first.
std::string HeaderBytes(const MenuHeader& header) {
  return {static_cast<char>(header.kind),
          static_cast<char>(header.flags & 0xff),
          static_cast<char>(header.flags >> 8),
          static_cast<char>(header.count),
          static_cast<char>(header.width),
          static_cast<char>(header.history),
          static_cast<char>(header.x & 0xff),
          static_cast<char>(header.x >> 8),
          static_cast<char>(header.y & 0xff),
          static_cast<char>(header.y >> 8)};
}

// Changes ASCII lowercase letters only; every other byte passes through unchanged.
uint8_t UpperCase(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c; }

// Returns the offset of its key text slot, or -1.
int32_t EmitItem(CodeBuffer& code, const MenuItemRecord& item, bool shows_keys) {
  // The flags come first because they decide which of the optional fields below follow.
  code.EmitLong(static_cast<int32_t>(item.flags));
  if (item.flags & ItemFlags::kFlagsAtRunTime) code.EmitWord(item.flags_code);
  code.EmitByte(item.quick_position);
  EmitShortText(code, item.text);
  if (item.flags & ItemFlags::kHasHelp) EmitShortText(code, item.help);
  if (item.flags & ItemFlags::kStringValue) {
    code.EmitWord(item.value_code);
    code.EmitByte(static_cast<uint8_t>(item.value_width));
  }
  if (!(item.flags & ItemFlags::kHasAction)) return -1;
  code.EmitWord(item.action);
  if (!shows_keys) return -1;
  // The offset of the kNoKeyText placeholder word, returned so that word can be overwritten later.
  int32_t slot = code.code_size();
  code.EmitWord(kNoKeyText);
  return slot;
}

}  // namespace

void EmitMenuHeader(CodeBuffer& code, const MenuHeader& header) {
  code.EmitBytes(HeaderBytes(header));
}

void PutMenuHeader(CodeBuffer& code, int32_t at, const MenuHeader& header) {
  // A header that would not fit inside the code already emitted is left unwritten, with no report.
  if (at < 0 || at + MenuHeader::kSize > code.code_size()) return;
  std::string bytes = HeaderBytes(header);
  std::copy(bytes.begin(), bytes.end(), code.mutable_data() + at);
}

void EmitShortText(CodeBuffer& code, const std::string& text) {
  // Text beyond kRecordTextLimit bytes is dropped, and the length byte counts only what remains.
  std::string_view cut = std::string_view(text).substr(0, kRecordTextLimit);
  code.EmitByte(static_cast<int>(cut.size()));
  code.EmitBytes(cut);
}

std::vector<int32_t> EmitMenuRecord(CodeBuffer& code, const MenuRecord& record) {
  EmitMenuHeader(code, record.header);
  EmitShortText(code, record.name);
  EmitShortText(code, record.title);
  for (const MenuItemRecord& item : record.items) code.EmitByte(item.quick_key);
  if (record.header.flags & MenuFlags::kMenuBar) {
    // Menu bars get a second, upper-cased copy of the quick keys.
    for (const MenuItemRecord& item : record.items) code.EmitByte(UpperCase(item.quick_key));
  }
  if (record.header.flags & MenuFlags::kHistoryAtRunTime) code.EmitWord(record.history_code);
  bool shows_keys = (record.header.flags & MenuFlags::kShowKeys) != 0;
  std::vector<int32_t> key_text_slots;
  key_text_slots.reserve(record.items.size());
  for (const MenuItemRecord& item : record.items) {
    // One entry per item, or -1 where the item has no key text slot.
    key_text_slots.push_back(EmitItem(code, item, shows_keys));
  }
  return key_text_slots;
}

size_t EmitPackedTextBlock(CodeBuffer& code, std::span<const std::string> lines) {
  PackedTextBlock block = PackTextLines(lines);
  code.EmitBytes(std::string_view(reinterpret_cast<const char*>(block.bytes.data()),
                                  block.bytes.size()));
  // The length of the longest line, as PackTextLines reports it.
  return block.longest_line;
}

}  // namespace zu32
