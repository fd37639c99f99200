// Delivers the characters of the current source file one at a time with
// line and column, and stacks nested source files: an include suspends the
// including file in its slot, and its end resumes the includer exactly
// where it stopped.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zu32 {

class Compilation;

// A value outside the byte range, returned for good once the main file ends.
constexpr int kEndOfInput = 256;

struct SourceState {
  static constexpr int kBufferSize = 4096;
  static constexpr int kFillSize = kBufferSize - 1;

  // Bytes after the NUL that may be read: short words are copied in one
  // fixed-size move, which may take bytes past their end.
  static constexpr int kReadSlack = 16;
  using Buffer = std::array<uint8_t, kBufferSize + 1 + kReadSlack>;

  // Byte 0 carries the last byte of the previous fill; the fill starts at 1
  // and is followed by a NUL, so scans for bytes other than NUL need no
  // bounds check inside the loop.
  std::shared_ptr<Buffer> buffer;
  // The cursor into the fill: the byte after the current one, and the end of
  // the fill. Both are null while the current character is not in a fill.
  const uint8_t* next = nullptr;
  const uint8_t* fill_end = nullptr;
  bool exhausted = false;
  int current = 0;
  bool end_seen = false;
  // Where the current character stands, in the order of a token's position
  // and debug file, so that the lexer copies the four in one move.
  int file_index = 0;
  int line = 1;
  int column = 0;
  int debug_file = 0;  // the debugger's number of the file, from 1
  bool at_line_start = true;
  bool saved_internal_mode = false;
};

class SourceReader {
 public:
  explicit SourceReader(Compilation& compilation) : compilation_(compilation) {}

  // Line 0 means no source position (main file, response file). Returns the
  // file slot, or -1.
  int OpenSource(int column, int line, int file_index, const std::string& path);
  // Inline because every character of every source passes here.
  int NextChar() {
    if (state_.next == state_.fill_end) return NextCharFromNextFill();
    state_.current = *state_.next++;
    ++state_.column;
    return state_.current;
  }
  // The current character and the rest of the current fill after it, when
  // the current character came from the fill; empty otherwise. Valid until
  // the reader moves. The byte after it is always a NUL, followed by
  // SourceState::kReadSlack more readable bytes.
  std::string_view Lookahead() const {
    if (state_.next == nullptr) return {};
    const char* start = reinterpret_cast<const char*>(state_.next - 1);
    return {start, static_cast<size_t>(state_.fill_end - state_.next + 1)};
  }
  // Makes Lookahead()[count] the current character, as count calls of
  // NextChar would; count must be below Lookahead().size().
  void SkipInFill(size_t count) {
    state_.next += count;
    state_.column += static_cast<int>(count);
    state_.current = state_.next[-1];
  }
  // Moves past the current character and every following one for which
  // accept(c) holds, handing them to take(bytes, count) in runs; returns the
  // first character not accepted, which becomes the current one. The effect
  // equals NextChar per character, without a call per character.
  template <typename Accept, typename Take>
  int ConsumeWhile(Accept accept, Take take) {
    while (accept(state_.current)) {
      const std::string_view ahead = Lookahead();
      size_t count = 0;
      while (count < ahead.size() && accept(static_cast<uint8_t>(ahead[count]))) ++count;
      if (count < ahead.size()) {  // the run ends inside the fill: the usual case
        take(ahead.data(), count);
        SkipInFill(count);
        break;
      }
      if (count == 0) {  // the current character is not in the fill
        const char single = static_cast<char>(state_.current);
        take(&single, size_t{1});
        NextChar();
        continue;
      }
      take(ahead.data(), count);
      SkipInFill(count - 1);
      NextChar();
    }
    return state_.current;
  }
  // ConsumeWhile without taking the characters, for an accept that refuses
  // NUL: the NUL after the fill then ends the scan with no bounds check.
  template <typename Accept>
  int SkipWhile(Accept accept) {
    if (state_.next != nullptr) {
      const uint8_t* const start = state_.next - 1;
      const uint8_t* end = start;
      while (accept(*end)) ++end;
      if (end < state_.fill_end) {
        SkipInFill(static_cast<size_t>(end - start));
        return state_.current;
      }
    }
    return ConsumeWhile(accept, [](const char*, size_t) {});
  }
  // Moves past the current character, which accept must take, and every
  // following one it takes, when the run ends within the fill: the common
  // case, done without a call. Otherwise returns false and moves nowhere.
  template <typename Accept>
  bool SkipPastWithinFill(Accept accept) {
    const uint8_t* end = state_.next;
    if (end == nullptr) return false;
    while (accept(*end)) ++end;
    if (end == state_.fill_end) return false;
    state_.column += static_cast<int>(end - state_.next) + 1;
    state_.next = end + 1;
    state_.current = *end;
    return true;
  }
  // How many characters, from the current one on, are none of a, b and c
  // and may be passed by one SkipInFill: the count stops before the fill's
  // last byte. Zero when the current character is not in a fill.
  size_t PlainRunInFill(uint8_t a, uint8_t b, uint8_t c) const;
  const std::string& SourceFileName(int file_index) const;
  // Inline, for the lexer's line ends: a line end whose next character is
  // in the fill, the usual case, needs no refill and so cannot change files.
  int EndOfLine() {
    const int c = state_.current;
    const uint8_t* const next = state_.next;
    if ((c == '\r' || c == '\n') && next != nullptr) {
      const int length = c == '\r' && *next == '\n' ? 2 : 1;
      if (next + length <= state_.fill_end) {
        state_.current = next[length - 1];
        state_.next = next + length;
        ++state_.line;
        state_.at_line_start = true;
        state_.column = 1;
        return 1;
      }
    }
    return EndOfLineAcrossFills();
  }
  int AtLineEnd();
  int SkipToLineEnd();
  // Copies at most maximum - 1 characters of the rest of the line.
  void ReadRawLine(int maximum, std::string& line);

  int current() const { return state_.current; }
  SourceState& state() { return state_; }
  const SourceState& state() const { return state_; }
  int file_count() const { return static_cast<int>(names_.size()); }
  int debug_file_number() const { return state_.debug_file; }

 private:
  [[gnu::noinline]] int EndOfLineAcrossFills();
  int RefillBuffer();
  int NextCharFromNextFill();
  void CloseSource();
  int RegisterDebugFile(const std::string& path);

  Compilation& compilation_;
  SourceState state_;
  // The states of suspended files, by slot.
  std::array<SourceState, 10> suspended_;
  std::vector<std::string> names_;
};

// True when the path's extension is ".si", ignoring case.
bool HasInternalExtension(const std::string& path);

}  // namespace zu32
