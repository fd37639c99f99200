// The macro debugger's view of a compile: which source files were read,
// which line each statement's code comes from, which procedures exist where
// and where every variable lives. The file table is kept for every compile;
// the rest only with -v. At the end it goes out as text records after the
// code of the compiled file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "driver/options.h"
#include "platform/platform.h"

namespace zu32 {

class Compilation;
struct Symbol;

struct SourceFileRecord {
  std::string name;
  DosDateTime written;
  int parent = 0;  // the file current when this one was opened; 0 for none
};

struct LineRecord {
  int file = 0;
  int line = 0;
  int32_t offset = 0;
};

struct VariableRecord {
  int file = 0;
  int32_t serial = 0;  // 0 for globals, kEndSerial for the end record
  uint32_t type = 0;
  int32_t offset = 0;
  int32_t size = 0;
  std::string name;
};

// What the records are made from, apart from the tables themselves.
struct DebugSummary {
  int procedure_count = 0;  // serials handed out so far
  int local_count = 0;      // locals and parameters declared in procedures
  int global_count = 0;     // global variables declared
};

inline constexpr int32_t kEndSerial = -1;
inline constexpr size_t kDebugHeaderSize = 50;
inline constexpr uint8_t kDebugInfoKind = 4;
// A variable record's name field holds this many characters.
inline constexpr size_t kDebugNameLimit = 64;
// A record's text is counted by one byte.
inline constexpr size_t kDebugRecordLimit = 255;

class DebugInfo {
 public:
  explicit DebugInfo(Compilation& compilation);

  // The reader reports every file it opens and the end of every file; both
  // return the file that is current afterwards (numbered from 1).
  int NoteSourceFile(std::string name, DosDateTime written);
  int EndSourceFile();
  int current_file() const { return current_file_; }
  const std::vector<SourceFileRecord>& files() const { return files_; }

  // The rest records only with -v.
  bool enabled() const { return options_.debug_info; }
  // A statement, `when`, `otherwise`, `until` or a procedure's head or end
  // at the current token, with the current code offset. Inline: every
  // statement comes here.
  void NoteLine() {
    if (enabled()) NoteLineHere();
  }
  void NoteVariable(const Symbol& symbol, std::string_view qualified_name, bool global);
  // Ends the table of variables once the global scope has closed.
  void EndVariables();
  void CountVariable(bool global);
  // Code moved by `delta` bytes: every line whose offset lies after `after`
  // moves with it.
  void ShiftLines(int delta, int after);

  const std::vector<LineRecord>& lines() const { return lines_; }
  const std::vector<VariableRecord>& variables() const { return variables_; }

  // Appends the header and the records to the file in `slot`.
  void Write(int slot);

 private:
  void NoteLineHere();

  Compilation& compilation_;
  const CompilerOptions& options_;
  std::vector<SourceFileRecord> files_;
  int current_file_ = 0;
  std::vector<LineRecord> lines_;
  std::vector<VariableRecord> variables_;
  int local_count_ = 0;
  int global_count_ = 0;
};

// The header and records for the tables given; `procedures` are the global
// Symbols in declaration order (only procedures with a body are listed).
std::vector<uint8_t> BuildDebugInfo(std::span<const SourceFileRecord> files,
                                    std::span<const LineRecord> lines,
                                    std::span<const VariableRecord> variables,
                                    std::span<const Symbol* const> symbols,
                                    const DebugSummary& summary);

}  // namespace zu32
