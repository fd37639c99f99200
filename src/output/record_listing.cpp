/*
 * Turns compiled code into a listing in which menu records, help screens, data blocks and key
 * texts lying among the instructions are shown as records instead of being disassembled.
 * RecordListing walks the code without writing and notes where records start, using the main menu
 * offset, MENU or MENUSTR calls, and literal loads followed by a push. Once a round finds no new
 * start, or after eight rounds, a final walk writes label lines, record lines and instruction
 * lines. The Describe functions read through a RecordReader, whose failed reads make the record
 * fail so that the walk falls back to disassembly.
 */
#include "output/record_listing.h"

#include <cctype>
#include <cstdio>
#include <map>
#include <string_view>

#include "codegen/instruction_set.h"
#include "codegen/menu_records.h"
#include "output/packed_text.h"

namespace zu32 {

namespace {

// How the instructions before a record name it.
constexpr size_t kMenuCallSize = 3;
// A literal load takes three bytes, so the push that follows it sits at the literal's offset plus
// 3.
constexpr size_t kLiteralSize = 3;
// Caps the number of silent walks even if each round keeps finding new anchors.
constexpr int kAnchorRounds = 8;

std::string Hex(uint32_t value, int digits) {
  char text[16];
  // Zero-pads to the given number of digits without cutting wider values; Hex(0x1a, 4) is "001a".
  std::snprintf(text, sizeof(text), "%0*x", digits, value);
  return text;
}

std::string Quoted(std::string_view bytes) {
  std::string text = "\"";
  for (char c : bytes) {
    auto byte = static_cast<uint8_t>(c);
    // Printable ASCII passes through, except the quote and the backslash; every other byte,
    // including bytes from 0x80 up, becomes \x and two hex digits, so a tab shows as \x09.
    if (byte < 0x20 || byte >= 0x7F || byte == '"' || byte == '\\') {
      text += "\\x" + Hex(byte, 2);
    } else {
      text += c;
    }
  }
  return text + "\"";
}

// Reads a record front to back; any read past the end spoils it.
class RecordReader {
 public:
  RecordReader(std::span<const uint8_t> code, size_t at) : code_(code), at_(at), start_(at) {}

  // A failed read returns 0 and leaves ok_ false, so callers can read a whole record and check
  // ok() once at the end.
  uint32_t Byte() { return Take(1) ? code_[at_ - 1] : 0; }
  // Words and longs are little-endian.
  uint32_t Word() { return Take(2) ? code_[at_ - 2] | code_[at_ - 1] << 8 : 0; }
  uint32_t Long() {
    if (!Take(4)) return 0;
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(code_[at_ - 4 + i]) << (8 * i);
    return value;
  }
  std::string ShortText() {
    size_t length = Byte();
    if (!Take(length)) return {};
    // The text is a length byte followed by that many bytes; if they run past the end, the text is
    // empty and the record is spoiled.
    return std::string(reinterpret_cast<const char*>(code_.data()) + at_ - length, length);
  }
  bool ok() const { return ok_; }
  size_t at() const { return at_; }
  size_t size() const { return at_ - start_; }
  // Once the record is spoiled the rest is empty, so no block is read after it.
  std::span<const uint8_t> rest() const { return ok_ ? code_.subspan(at_) : std::span<const uint8_t>(); }
  void Advance(size_t count) { Take(count); }

 private:
  bool Take(size_t count) {
    // After the first failure every later Take is refused and at_ no longer moves.
    if (!ok_ || at_ + count > code_.size()) {
      ok_ = false;
      return false;
    }
    at_ += count;
    return true;
  }
  std::span<const uint8_t> code_;
  size_t at_;
  size_t start_;
  bool ok_ = true;
};

std::string QuickKey(uint32_t key) {
  // A zero key means the item has no quick key.
  if (key == 0) return "none";
  return Quoted(std::string(1, static_cast<char>(key)));
}

std::string DescribeItem(RecordReader& reader, uint16_t menu_flags, uint32_t quick_key,
                         size_t number, ListingStyle style) {
  // The item's fields follow in a fixed order and each optional field is read only when its flag
  // bit is set, so the flags decide how many bytes the item takes.
  uint32_t flags = reader.Long();
  std::string text = "        item " + std::to_string(number) + ": flags 0x" + Hex(flags, 8);
  if (flags & ItemFlags::kFlagsAtRunTime) text += ", flags code " + Hex(reader.Word(), 4);
  uint32_t position = reader.Byte();
  text += ", text " + Quoted(reader.ShortText());
  text += ", quick key " + QuickKey(quick_key) + " at " + std::to_string(position);
  if (flags & ItemFlags::kHasHelp) text += ", help " + Quoted(reader.ShortText());
  if (flags & ItemFlags::kStringValue) {
    // The value is called numeric only when every bit of kNumericValue is set.
    bool numeric = (flags & ItemFlags::kNumericValue) == ItemFlags::kNumericValue;
    text += numeric ? ", numeric value code " : ", string value code ";
    text += Hex(reader.Word(), 4);
    // The width is read as a signed byte, so 0xFF shows as -1.
    text += " width " + std::to_string(static_cast<int8_t>(reader.Byte()));
  }
  if (flags & ItemFlags::kHasAction) {
    uint32_t action = reader.Word();
    // Values below 256 are command numbers; from 256 on they are code offsets shifted by 256, so
    // 0x0110 shows as action code 0010.
    text += action < 256 ? ", action command " + std::to_string(action) +
                               CommandNameSuffix(action, style)
                         : ", action code " + Hex(action - 256, 4);
    // The key text word is present only in menus that show keys, and kNoKeyText marks an item
    // without one.
    if (menu_flags & MenuFlags::kShowKeys) {
      uint32_t key_text = reader.Word();
      text += key_text == kNoKeyText ? ", no key text" : ", key text at " + Hex(key_text, 4);
    }
  }
  return text + "\n";
}

// What menus and help screens begin with after their kind byte. `count`
// is the items of a menu, the height of a help screen.
struct RecordHeader {
  uint16_t flags = 0;
  uint32_t count = 0;
  uint32_t width = 0;
  uint32_t history = 0;
  uint32_t x = 0;
  uint32_t y = 0;
};

// After the kind byte, which the caller has already read, come nine bytes: a flags word, count,
// width and history bytes, then x and y words.
RecordHeader ReadHeader(RecordReader& reader) {
  RecordHeader header;
  header.flags = static_cast<uint16_t>(reader.Word());
  header.count = reader.Byte();
  header.width = reader.Byte();
  header.history = reader.Byte();
  header.x = reader.Word();
  header.y = reader.Word();
  return header;
}

std::string HeaderText(const RecordHeader& header, const std::string& count) {
  return ": flags 0x" + Hex(header.flags, 4) + ", " + count + ", width " +
         std::to_string(header.width) + ", history " + std::to_string(header.history) + ", x " +
         std::to_string(header.x) + ", y " + std::to_string(header.y);
}

}  // namespace

std::optional<RecordText> DescribeMenuRecord(std::span<const uint8_t> code, size_t at,
                                             ListingStyle style) {
  RecordReader reader(code, at);
  if (reader.Byte() != kMenuRecordKind) return std::nullopt;
  const RecordHeader header = ReadHeader(reader);
  const uint16_t flags = header.flags;
  const uint32_t count = header.count;
  std::string name = reader.ShortText();
  std::string title = reader.ShortText();
  std::string quick_keys;
  // There is one quick key byte per item before the items. If a failed read yields 0, quick_keys
  // still ends with exactly count characters. Menu bars carry another count bytes, which are
  // skipped.
  for (uint32_t i = 0; i < count; ++i) quick_keys += static_cast<char>(reader.Byte());
  if (flags & MenuFlags::kMenuBar) reader.Advance(count);
  bool is_bar = (flags & MenuFlags::kMenuBar) != 0;
  std::string text = (is_bar ? "menubar " : "menu ") + Quoted(name) +
                     HeaderText(header, std::to_string(count) + " items") + ", title " +
                     Quoted(title);
  if (flags & MenuFlags::kHistoryAtRunTime) text += ", history code " + Hex(reader.Word(), 4);
  text += "\n";
  for (uint32_t i = 0; i < count; ++i) {
    text += DescribeItem(reader, flags, static_cast<uint8_t>(quick_keys[i]), i + 1, style);
  }
  // Any read past the end in the header or in any item leaves no record, so the offset is
  // disassembled instead.
  if (!reader.ok()) return std::nullopt;
  return RecordText{text, reader.size()};
}

std::optional<RecordText> DescribeHelpRecord(std::span<const uint8_t> code, size_t at) {
  RecordReader reader(code, at);
  // A help screen starts with kind byte 0.
  if (reader.Byte() != 0) return std::nullopt;
  const RecordHeader header = ReadHeader(reader);
  std::string title = reader.ShortText();
  constexpr uint16_t kHelpFlags = MenuFlags::kXZero | MenuFlags::kYZero;
  // Apart from the kind byte, the record must have only the x-zero and y-zero flag bits and a zero
  // history, so a stray zero byte in the code rarely passes as help.
  if (!reader.ok() || (header.flags & ~kHelpFlags) != 0 || header.history != 0) {
    return std::nullopt;
  }
  std::string text = "help" + HeaderText(header, "height " + std::to_string(header.count)) +
                     ", title " + Quoted(title) + "\n";
  std::optional<UnpackedText> lines = UnpackTextLines(reader.rest());
  // The size covers the header and title; the text block's size is added only when its lines are
  // shown.
  size_t size = reader.size();
  // An empty help screen has no block; the header tells whether one follows.
  if (lines && !lines->lines.empty() && (header.count != 0 || header.width != 0)) {
    for (const std::string& line : lines->lines) text += "        " + Quoted(line) + "\n";
    size += lines->size;
  }
  return RecordText{text, size};
}

std::optional<RecordText> DescribeDataBlock(std::span<const uint8_t> code, size_t at) {
  if (at >= code.size()) return std::nullopt;
  std::optional<UnpackedText> lines = UnpackTextLines(code.subspan(at));
  // A block that unpacks to no lines does not count as a data record.
  if (!lines || lines->lines.empty()) return std::nullopt;
  std::string text = "data: " + std::to_string(lines->lines.size()) + " lines\n";
  for (const std::string& line : lines->lines) text += "        " + Quoted(line) + "\n";
  return RecordText{text, lines->size};
}

std::string DescribePackedLines(std::span<const uint8_t> block) {
  std::optional<UnpackedText> lines = UnpackTextLines(block);
  if (!lines) return "  (not a packed block)\n";
  std::string text;
  for (const std::string& line : lines->lines) text += "  " + Quoted(line) + "\n";
  return text;
}

namespace {

// kNamed: what an argument names: a menu, a help or a data definition.
enum class RecordKind { kMenu, kNamed, kKeyText };

class RecordListing {
 public:
  RecordListing(std::span<const uint8_t> code, int32_t main_menu, ListingStyle style,
                const CodeLabels& labels)
      : code_(code), style_(style), labels_(labels) {
    // A negative main menu offset means there is none to note.
    if (main_menu >= 0) Note(static_cast<size_t>(main_menu), RecordKind::kMenu);
  }

  std::string List() {
    // Each round may find records that hid the instructions naming others.
    for (int round = 0; round < kAnchorRounds; ++round) {
      size_t before = anchors_.size();
      Walk(false);
      // Stops early once a round adds no new anchor.
      if (anchors_.size() == before) break;
    }
    return Walk(true);
  }

 private:
  void Note(size_t at, RecordKind kind) {
    // Offsets past the code are ignored. emplace keeps the kind first noted for an offset, so a
    // later note of another kind does not change it.
    if (at < code_.size()) anchors_.emplace(at, kind);
  }

  std::optional<RecordText> RecordAt(size_t at) {
    auto anchor = anchors_.find(at);
    // Offsets with no anchor are checked only against the stricter test for menus that nothing
    // calls.
    if (anchor == anchors_.end()) return UnnamedMenuAt(at);
    switch (anchor->second) {
      case RecordKind::kMenu: {
        std::optional<RecordText> menu = DescribeMenuRecord(code_, at, style_);
        if (menu) NoteKeyTexts(at);
        return menu;
      }
      case RecordKind::kNamed:
        // A named record is tried as a menu, then as help, then as a data block, and the first
        // that reads whole wins.
        if (auto menu = DescribeMenuRecord(code_, at, style_)) {
          NoteKeyTexts(at);
          return menu;
        }
        if (auto help = DescribeHelpRecord(code_, at)) return help;
        return DescribeDataBlock(code_, at);
      case RecordKind::kKeyText:
        return KeyTextAt(at);
    }
    return std::nullopt;
  }

  // A menu nothing calls (a menu bar set at run time, one only measured by
  // sizeof) still looks like no instruction: its kind byte, known flags and
  // a name that is an identifier.
  std::optional<RecordText> UnnamedMenuAt(size_t at) {
    constexpr uint16_t kKnownFlags = 0x03FB;
    constexpr size_t kNameAt = MenuHeader::kSize;
    // Walk keeps at inside the code. The length byte and the name's first character must both lie
    // inside it before they are read.
    if (code_[at] != kMenuRecordKind || at + kNameAt + 1 >= code_.size()) return std::nullopt;
    uint16_t flags = static_cast<uint16_t>(code_[at + 1] | code_[at + 2] << 8);
    size_t length = code_[at + kNameAt];
    // Flags with bits outside kKnownFlags, and empty names, rule out a menu.
    if ((flags & ~kKnownFlags) != 0 || length == 0 || at + kNameAt + length >= code_.size()) {
      return std::nullopt;
    }
    for (size_t i = 1; i <= length; ++i) {
      char c = static_cast<char>(code_[at + kNameAt + i]);
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return std::nullopt;
    }
    std::optional<RecordText> menu = DescribeMenuRecord(code_, at, style_);
    if (menu) NoteKeyTexts(at);
    return menu;
  }

  std::optional<RecordText> KeyTextAt(size_t at) {
    size_t end = at;
    while (end < code_.size() && code_[end] != 0) ++end;
    if (end == code_.size()) return std::nullopt;
    std::string_view bytes(reinterpret_cast<const char*>(code_.data()) + at, end - at);
    return RecordText{"key text " + Quoted(bytes) + "\n", end - at + 1};
  }

  // The key text offsets sit at the end of each item; reading the items
  // again finds them.
  void NoteKeyTexts(size_t at) {
    // Reads the menu again and scans its text for "key text at" followed by four hex digits; "key
    // text at 01f0" notes offset 0x1f0. The four digits are always present because the value is a
    // word printed with Hex(…, 4).
    std::optional<RecordText> menu = DescribeMenuRecord(code_, at, style_);
    if (!menu) return;
    const std::string& text = menu->text;
    std::string_view marker = "key text at ";
    for (size_t found = text.find(marker); found != std::string::npos;
         found = text.find(marker, found + 1)) {
      Note(std::stoul(text.substr(found + marker.size(), 4), nullptr, 16), RecordKind::kKeyText);
    }
  }

  void NoteNames(size_t at, const DisassembledInstruction& instruction) {
    uint8_t opcode = code_[at];
    if ((opcode == ToByte(Opcode::MENU) || opcode == ToByte(Opcode::MENUSTR)) &&
        instruction.length == static_cast<int>(kMenuCallSize)) {
      Note(code_[at + 1] | code_[at + 2] << 8, RecordKind::kMenu);
    }
    // Name arguments are loaded as literals and pushed as words.
    if (opcode == ToByte(Opcode::LDLITINT) && at + kLiteralSize < code_.size() &&
        code_[at + kLiteralSize] == ToByte(Opcode::PUSHINT)) {
      Note(code_[at + 1] | code_[at + 2] << 8, RecordKind::kNamed);
    }
  }

  std::string Walk(bool write) {
    std::string listing;
    for (size_t at = 0; at < code_.size();) {
      if (write) listing += LabelLines(at);
      // Records are tried before disassembly at every offset, and a record's size carries the walk
      // past all of its bytes.
      if (std::optional<RecordText> record = RecordAt(at)) {
        if (write) listing += Hex(static_cast<uint32_t>(at), 4) + "  " + record->text;
        at += record->size;
        continue;
      }
      DisassembledInstruction instruction = Disassemble(code_, at);
      // NoteNames runs in the writing walk too, so anchors can still be added there.
      NoteNames(at, instruction);
      if (write) listing += InstructionLine(at, instruction);
      at += static_cast<size_t>(instruction.length);
    }
    return listing;
  }

  // As the plain listing writes them: offset, up to eight bytes, text.
  std::string InstructionLine(size_t at, const DisassembledInstruction& instruction) const {
    constexpr size_t kBytesShown = 8;
    std::string bytes;
    auto length = static_cast<size_t>(instruction.length);
    for (size_t i = 0; i < length && i < kBytesShown; ++i) bytes += Hex(code_[at + i], 2) + " ";
    if (length > kBytesShown) bytes += "...";
    // Pads the byte column to 27 characters, since eight bytes take 24 and "..." adds 3, so the
    // instruction text always starts in the same column.
    bytes.resize(kBytesShown * 3 + 3, ' ');
    return Hex(static_cast<uint32_t>(at), 4) + "  " + bytes + instruction.text +
           CommandName(instruction) + "\n";
  }

  std::string CommandName(const DisassembledInstruction& instruction) const {
    if (instruction.command < 0) return {};
    return CommandNameSuffix(static_cast<uint32_t>(instruction.command), style_);
  }

  std::string LabelLines(size_t at) const {
    auto found = labels_.find(at);
    if (found == labels_.end()) return {};
    std::string lines;
    // Every label at this offset gets its own line, ending in a colon, before the record or
    // instruction there.
    for (const std::string& name : found->second) lines += name + ":\n";
    return lines;
  }

  std::span<const uint8_t> code_;
  ListingStyle style_;
  const CodeLabels& labels_;
  // anchors_ only grows, and RecordAt looks each offset up by its exact value.
  std::map<size_t, RecordKind> anchors_;
};

}  // namespace

std::string ListCodeWithRecords(std::span<const uint8_t> code, int32_t main_menu,
                                ListingStyle style, const CodeLabels& labels) {
  // The RecordListing lives only for this call; it reads code and labels without keeping them.
  return RecordListing(code, main_menu, style, labels).List();
}

}  // namespace zu32
