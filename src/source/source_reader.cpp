/*
 * Reads source files in fills of up to 4095 bytes into a per-file buffer and hands out one
 * character at a time, keeping file, line and column. The inline NextChar serves characters from
 * the fill; at the fill's end, NextCharFromNextFill refills it or, at the end of the file, closes
 * the file. OpenSource saves the current file's state in `suspended_` under its slot before
 * opening the new file. CloseSource restores that state when the included file ends. The scanning
 * helpers search eight bytes at a time and rely on the NUL that each fill ends with.
 */
#include "source/source_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "driver/compilation.h"
#include "driver/file_names.h"
#include "source/text.h"

namespace zu32 {

namespace {
constexpr int kCarriageReturn = '\r';
constexpr int kLineFeed = '\n';

constexpr uint64_t kEveryByte = 0x0101010101010101;
constexpr uint64_t kHighBits = 0x8080808080808080;

// Nonzero when one of the eight bytes is zero.
constexpr uint64_t HasZeroByte(uint64_t bytes) { return (bytes - kEveryByte) & ~bytes & kHighBits; }

// The first byte from `p` on that is a, b, c or NUL. Eight bytes are tested
// at a time, so up to seven bytes past the NUL are read.
const uint8_t* FindByteOrNul(const uint8_t* p, uint8_t a, uint8_t b, uint8_t c) {
  for (;; p += 8) {
    uint64_t bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    // XOR with a byte repeated eight times turns bytes equal to it into zero bytes, so one test
    // finds any of the four values.
    const uint64_t found = HasZeroByte(bytes) | HasZeroByte(bytes ^ (a * kEveryByte)) |
                           HasZeroByte(bytes ^ (b * kEveryByte)) |
                           HasZeroByte(bytes ^ (c * kEveryByte));
    if (found == 0) continue;
    // The lowest flag marks the first such byte; flags above it may be false.
    if constexpr (std::endian::native == std::endian::little)
      return p + std::countr_zero(found) / 8;
    while (*p != 0 && *p != a && *p != b && *p != c) ++p;
    return p;
  }
}
}  // namespace

bool HasInternalExtension(const std::string& path) {
  size_t dot = path.find_last_of('.');
  if (dot == std::string::npos) return false;
  std::string_view extension(path.data() + dot, path.size() - dot);
  // A separator after the last dot means the dot belongs to a directory name, as in "a.si/b", so
  // the path has no extension.
  if (extension.find_first_of("/\\") != std::string_view::npos) return false;
  return EqualIgnoringCase(extension, ".si");
}

int SourceReader::OpenSource(int column, int line, int file_index, const std::string& path) {
  FileTable& files = compilation_.files;
  state_.saved_internal_mode = compilation_.internal_mode;
  // Slot 0 means no file is open, so the main file's opening saves nothing.
  if (files.top_slot() > 0) suspended_[static_cast<size_t>(files.top_slot())] = state_;

  int slot =
      line != 0 ? files.OpenFileAt(column, line, file_index, 'r', path) : files.OpenFile('r', path);
  if (slot == -1) return -1;

  const int debug_file = RegisterDebugFile(path);
  names_.push_back(path);

  // A fresh state with no fill makes the NextChar below refill at once. That first character lands
  // on column 1.
  state_ = SourceState{};
  state_.debug_file = debug_file;
  state_.buffer = std::make_shared<SourceState::Buffer>();
  // The file's index is its position in `names_`, which only grows, so indexes stay valid after
  // files close.
  state_.file_index = static_cast<int>(names_.size()) - 1;
  Token& token = compilation_.lexer.token();
  token.position = SourcePosition{state_.file_index, 1, 0};

  if (!compilation_.options.force_internal) compilation_.internal_mode = HasInternalExtension(path);
  NextChar();
  return slot;
}

int SourceReader::RegisterDebugFile(const std::string& path) {
  std::string name = path;
  DefaultFileName(compilation_, false, ".s", path, name);
  FileTable& files = compilation_.files;
  DosDateTime written;
  // If the file is missing, the debug information gets the default time.
  if (files.FileExists(name)) written = files.found_dos_time();
  return compilation_.debug_info.NoteSourceFile(std::move(name), written);
}

int SourceReader::RefillBuffer() {
  if (state_.exhausted) return -1;
  auto& buffer = *state_.buffer;
  // Byte 0 keeps the last byte of the previous fill, so one character before the current one can
  // always be read back.
  buffer[0] = state_.fill_end != nullptr ? state_.fill_end[-1] : 0;
  int slot = compilation_.files.top_slot();
  // A read error counts as the end of the file, without a message.
  int64_t got = compilation_.files.ReadQuietly(SourceState::kFillSize, buffer.data() + 1, slot);
  if (got < 0) got = 0;
  // A short read means the file has no more bytes, so the next call returns -1 without reading.
  if (got < SourceState::kFillSize) state_.exhausted = true;
  if (got == 0) return -1;
  // Byte 1 becomes the current character, so the cursor points past it. With 10 bytes read, the
  // fill is bytes 1 to 10, `fill_end` is byte 11, and byte 11 holds the NUL.
  state_.next = buffer.data() + 2;
  state_.fill_end = buffer.data() + 1 + got;
  buffer[static_cast<size_t>(got) + 1] = 0;
  return buffer[1];
}

int SourceReader::NextCharFromNextFill() {
  int c = RefillBuffer();
  if (c < 0) {
    state_.current = kEndOfInput;
    state_.end_seen = true;
    state_.next = nullptr;
    state_.fill_end = nullptr;
    // Closing may restore a suspended includer's state. The function then returns that file's
    // current character rather than kEndOfInput.
    CloseSource();
  } else {
    state_.current = c;
  }
  ++state_.column;
  return state_.current;
}

void SourceReader::CloseSource() {
  FileTable& files = compilation_.files;
  if (files.top_slot() <= 0) {
    compilation_.diagnostics.ReportInternal("#include error");
    return;
  }
  files.CloseFile(files.top_slot());
  state_.buffer.reset();
  files.set_top_slot(files.top_slot() - 1);
  // The number EndSourceFile returns is kept in whichever state is current after the close.
  const int debug_file = compilation_.debug_info.EndSourceFile();
  if (files.top_slot() > 0) {
    state_ = suspended_[static_cast<size_t>(files.top_slot())];
    suspended_[static_cast<size_t>(files.top_slot())] = SourceState{};
    compilation_.internal_mode = state_.saved_internal_mode;
  }
  state_.debug_file = debug_file;
}

size_t SourceReader::PlainRunInFill(uint8_t a, uint8_t b, uint8_t c) const {
  static_assert(SourceState::kReadSlack >= 7, "FindByteOrNul reads past the NUL");
  if (state_.next == nullptr) return 0;
  const uint8_t* const start = state_.next - 1;
  const uint8_t* const last = state_.fill_end - 1;
  const uint8_t* p = FindByteOrNul(start, a, b, c);
  // A NUL before the one after the fill is a character of the source.
  while (*p == 0 && p < last) p = FindByteOrNul(p + 1, a, b, c);
  // The count never reaches the fill's last byte, which keeps the rule that a count passed to
  // SkipInFill is below Lookahead().size(). For a fill "ab\n" with 'a' current, the scan stops at
  // the '\n' at index 2, and the result is 2.
  return static_cast<size_t>(std::min(p, last) - start);
}

const std::string& SourceReader::SourceFileName(int file_index) const {
  static const std::string kNone;
  // An index out of range gives a static empty name instead of failing.
  if (file_index < 0 || file_index >= static_cast<int>(names_.size())) return kNone;
  return names_[static_cast<size_t>(file_index)];
}

int SourceReader::EndOfLineAcrossFills() {
  int file = state_.file_index;
  if (state_.current == kCarriageReturn) NextChar();
  if (state_.current == kLineFeed) NextChar();
  // If NextChar passed the end of an included file into its includer, the restored state already
  // has that file's own line, so it is not advanced.
  if (file == state_.file_index) {
    ++state_.line;
    state_.at_line_start = true;
    state_.column = 1;
  }
  return 1;
}

int SourceReader::AtLineEnd() {
  if (state_.current == kCarriageReturn || state_.current == kLineFeed) return EndOfLine();
  return 0;
}

int SourceReader::SkipToLineEnd() {
  for (;;) {
    // Only two stop bytes are needed, so LF fills the third place.
    const size_t plain = PlainRunInFill(kCarriageReturn, kLineFeed, kLineFeed);
    if (plain != 0) SkipInFill(plain);
    const int c = state_.current;
    if (c == kCarriageReturn || c == kLineFeed || c == kEndOfInput) break;
    // One step crosses a fill boundary or passes the fill's last byte, which the run never
    // includes.
    NextChar();
  }
  // This returns 1 when a line end was passed, or 0 at the end of input.
  return AtLineEnd();
}

void SourceReader::ReadRawLine(int maximum, std::string& line) {
  line.clear();
  // With `maximum` below 2 there is no room for a character, so the line stays empty and nothing
  // is read.
  if (maximum < 2) return;
  while (state_.current != kCarriageReturn && state_.current != kLineFeed &&
         state_.current != kEndOfInput && static_cast<int>(line.size()) < maximum - 1) {
    line.push_back(static_cast<char>(state_.current));
    NextChar();
  }
  // If the line is cut at `maximum - 1` characters, for example 79 for 80, the rest of the line
  // stays unread and AtLineEnd does not move.
  AtLineEnd();
}

}  // namespace zu32
