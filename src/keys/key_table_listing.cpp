/*
 * Turns a serialised key table area back into readable text. DescribeKeyTables walks the blocks
 * using the size in each header. DescribeList prints each key's name and action, then recurses
 * into sub-tables whose offsets count from the block's top list. Every read goes through
 * AreaReader, so bytes past the end read as 0 rather than failing.
 */
#include "keys/key_table_listing.h"

#include "driver/format_message.h"
#include "keys/key_names.h"
#include "keys/key_table.h"

namespace zu32 {

namespace {

constexpr size_t kBlockHeaderSize = 4;

// Reads past the end give 0, so a damaged area still lists what it can.
class AreaReader {
 public:
  explicit AreaReader(std::span<const uint8_t> area) : area_(area) {}
  uint32_t Byte(size_t at) const { return at < area_.size() ? area_[at] : 0; }
  uint32_t Word(size_t at) const { return Byte(at) | (Byte(at + 1) << 8); }
  uint32_t Long(size_t at) const { return Word(at) | (Word(at + 2) << 16); }
  size_t size() const { return area_.size(); }

 private:
  std::span<const uint8_t> area_;
};

// A built-in command shows its number and name suffix. Any other action shows the code offset,
// action minus kCodeActionBase.
std::string ActionText(uint32_t action, ListingStyle style) {
  if (action < kCodeActionBase) {
    return FormatMessage("command %d", {static_cast<int>(action)}) +
           CommandNameSuffix(action, style);
  }
  return "code at " + ListingOffset(static_cast<int>(action - kCodeActionBase), "%d", style);
}

std::string TextOfList(const AreaReader& area, size_t at, size_t length) {
  std::string text;
  // `length` counts the NUL, so length 3 gives two characters. Bytes outside printable ASCII
  // appear as \xNN.
  for (size_t i = 0; i + 1 < length; ++i) {
    uint32_t byte = area.Byte(at + i);
    text += byte >= 0x20 && byte < 0x7f ? std::string(1, static_cast<char>(byte))
                                        : FormatMessage("\\x%02x", {static_cast<int>(byte)});
  }
  return text;
}

// One list at `at`; its prefix entries' sub-tables count from `top`.
void DescribeList(const AreaReader& area, size_t at, size_t top, const std::string& indent,
                  ListingStyle style, std::string& out) {
  const size_t length = area.Byte(at);
  if (length > 0) out += indent + "text \"" + TextOfList(area, at + 1, length) + "\"\n";
  // A top list (L = 0) still has its NUL byte, so its count starts two bytes after L. Otherwise
  // the text and NUL together take L bytes.
  const size_t count_at = at + 1 + (length == 0 ? 1 : length);
  const size_t count = area.Word(count_at);
  const size_t keys_at = count_at + 2;
  const size_t actions_at = keys_at + 2 * count;
  // Both arrays must lie inside the area before any entry is listed.
  if (actions_at + 4 * count > area.size()) {
    out += indent + FormatMessage("%d keys: past the end of the area\n", {count});
    return;
  }
  for (size_t i = 0; i < count; ++i) {
    const auto key = static_cast<KeyCode>(area.Word(keys_at + 2 * i));
    const uint32_t action = area.Long(actions_at + 4 * i);
    const std::string name = "<" + KeyCodeToName(key).text + ">";
    if ((action & kSubTableAction) == 0) {
      out += indent + name + ": " + ActionText(action, style) + "\n";
      continue;
    }
    const size_t sub = top + (action & ~kSubTableAction);
    out += indent + name + ": prefix, sub-table at " + ListingOffset(sub, "%d", style) + "\n";
    // Recursion only goes forward and inside the area, so an offset pointing back at this list
    // cannot loop.
    if (sub > at && sub < area.size()) DescribeList(area, sub, top, indent + "  ", style, out);
  }
}

}  // namespace

std::string DescribeKeyTables(std::span<const uint8_t> area_bytes, ListingStyle style) {
  const AreaReader area(area_bytes);
  const size_t tables = area.Word(0);
  std::string out = FormatMessage("key tables: %d tables, %d bytes\n", {tables, area.size()});
  size_t at = 2;
  // The loop stops at the stated count, or sooner when no further header fits.
  for (size_t i = 0; i < tables && at + kBlockHeaderSize <= area.size(); ++i) {
    const uint32_t head = area.Word(at);
    const size_t size = head & 0x7FFF;
    const bool is_keydef = (head & KeyTableArea::kKeyDefBlockBit) != 0;
    out += "  table at " + ListingOffset(static_cast<int64_t>(at), "%d", style) +
           FormatMessage(": %s, %d bytes\n", {is_keydef ? "keydef" : "global", size});
    // The top list sits right after the header and is also the base for its sub-table offsets.
    DescribeList(area, at + kBlockHeaderSize, at + kBlockHeaderSize, "    ", style, out);
    // A size below the header would not move `at` forward, so the walk stops there.
    if (size < kBlockHeaderSize) break;
    at += size;
  }
  return out;
}

}  // namespace zu32
