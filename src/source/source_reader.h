// Delivers the characters of the current source file one at a time with
// line and column, and stacks nested source files: an include suspends the
// including file in its slot, and its end resumes the includer exactly
// where it stopped.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zu32 {

class Compilation;

// A value outside the byte range, returned for good once the main file ends.
constexpr int kEndOfInput = 256;

struct SourceState {
  static constexpr int kBufferSize = 4096;
  static constexpr int kFillSize = kBufferSize - 1;

  // Byte 0 carries the last byte of the previous fill; the fill starts at 1.
  std::shared_ptr<std::array<uint8_t, kBufferSize>> buffer;
  int read_position = kBufferSize + 1;
  int count = 0;
  bool exhausted = false;
  int current = 0;
  bool end_seen = false;
  int file_index = 0;
  int line = 1;
  int column = 0;
  bool at_line_start = true;
  bool saved_internal_mode = false;
};

class SourceReader {
 public:
  explicit SourceReader(Compilation& compilation) : compilation_(compilation) {}

  // Line 0 means no source position (main file, response file). Returns the
  // file slot, or -1.
  int OpenSource(int column, int line, int file_index, const std::string& path);
  int NextChar();
  const std::string& SourceFileName(int file_index) const;
  int EndOfLine();
  int AtLineEnd();
  int SkipToLineEnd();
  // Copies at most maximum - 1 characters of the rest of the line.
  void ReadRawLine(int maximum, std::string& line);

  int current() const { return state_.current; }
  SourceState& state() { return state_; }
  const SourceState& state() const { return state_; }
  int file_count() const { return static_cast<int>(names_.size()); }
  int debug_file_number() const { return debug_file_number_; }

 private:
  int RefillBuffer();
  void CloseSource();
  void RegisterDebugFile(const std::string& path);

  Compilation& compilation_;
  SourceState state_;
  // The states of suspended files, by slot.
  std::array<SourceState, 10> suspended_;
  std::vector<std::string> names_;
  // Debugger file numbers (from 1) of the open files, innermost last.
  std::vector<int> debug_stack_;
  int debug_file_count_ = 0;
  int debug_file_number_ = 0;
};

// True when the path's extension is ".si", ignoring case.
bool HasInternalExtension(const std::string& path);

}  // namespace zu32
