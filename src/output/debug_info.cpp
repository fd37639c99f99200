/*
 * Gathers debug information during compilation and turns it into one byte stream. NoteSourceFile
 * and EndSourceFile track a current file, numbered from 1, through nested files. NoteLineHere ties
 * source lines to code offsets, and ShiftLines keeps those offsets true when code moves.
 * NoteVariable and EndVariables collect variable records tagged with their procedure's serial.
 * Write passes all of it, with the global symbols, to BuildDebugInfo, which writes a header, then
 * length-prefixed records for the summary, files, procedures, variables and lines.
 */
#include "output/debug_info.h"

#include <algorithm>

#include "driver/compilation.h"
#include "driver/format_message.h"
#include "output/mac_file.h"

namespace zu32 {

namespace {

// Each record is its text's length in one byte, then the text. A longer
// text (a file record for a deep path) is cut to what the byte can count:
// written whole, the reader would take its tail for the next records.
void AppendRecord(std::vector<uint8_t>& out, const std::string& text) {
  // The length byte and the bytes written always agree, so the reader lands on the next record's
  // length.
  size_t length = std::min(text.size(), kDebugRecordLimit);
  out.push_back(static_cast<uint8_t>(length));
  out.insert(out.end(), text.begin(), text.begin() + static_cast<ptrdiff_t>(length));
}

bool IsListedProcedure(const Symbol& symbol, int serial) {
  // An offset of -1 leaves out procedures with no code; block procedures are left out too.
  return symbol.kind == SymbolKind::kProcedure && symbol.offset != -1 &&
         symbol.proc_serial == serial && !symbol.Has(SymbolFlags::kBlockProcedure);
}

// How many records from `at` on belong to the procedure serial.
size_t RunLength(std::span<const VariableRecord> variables, size_t at, int serial) {
  size_t end = at;
  while (end < variables.size() && variables[end].serial == serial) ++end;
  return end - at;
}

void AppendProcedures(std::vector<uint8_t>& out, std::span<const VariableRecord> variables,
                      std::span<const Symbol* const> symbols, int last_serial) {
  size_t position = 0;
  int before = 0;
  for (int serial = 1; serial <= last_serial; ++serial) {
    for (const Symbol* symbol : symbols) {
      if (!IsListedProcedure(*symbol, serial)) continue;
      // `before` counts the variable records ahead of this procedure's run: runs of 2 and 3 give
      // procedure 1 count 2, before 0, and procedure 2 count 3, before 2. Position only moves
      // forward, so variables must be grouped by ascending serial, the order AppendVariables
      // writes them.
      int count = static_cast<int>(RunLength(variables, position, serial));
      position += static_cast<size_t>(count);
      AppendRecord(out, FormatMessage("%2x%4x%4x%4x%4x%4x%4x%4x%fs",
                                      {symbol->debug_file, serial, symbol->offset,
                                       symbol->end_offset, count, before, symbol->type,
                                       symbol->kind, symbol->name}));
      before += count;
    }
  }
}

void AppendVariable(std::vector<uint8_t>& out, const VariableRecord& variable) {
  AppendRecord(out, FormatMessage("%2x%8x%4x%4x%fs", {variable.file, variable.offset,
                                                      variable.type, variable.size,
                                                      variable.name}));
}

// Each procedure's run in serial order, then the globals; the end record
// stops the walk.
void AppendVariables(std::vector<uint8_t>& out, std::span<const VariableRecord> variables,
                     int last_serial) {
  size_t position = 0;
  for (int serial = 1; serial <= last_serial; ++serial) {
    // Position never goes back, so a record out of serial order ends its group and is not written.
    for (; position < variables.size() && variables[position].serial == serial; ++position) {
      AppendVariable(out, variables[position]);
    }
  }
  for (; position < variables.size() && variables[position].serial == 0; ++position) {
    AppendVariable(out, variables[position]);
  }
}

}  // namespace

// Returns the new file's number, counting from 1; its parent is the file current when it opened, 0
// for the first. Example: the main file is 1 (parent 0), a file opened within it 2 (parent 1);
// EndSourceFile then returns 1.
int DebugInfo::NoteSourceFile(std::string name, DosDateTime written) {
  files_.push_back(SourceFileRecord{std::move(name), written, current_file_});
  current_file_ = static_cast<int>(files_.size());
  return current_file_;
}

int DebugInfo::EndSourceFile() {
  if (current_file_ >= 1) current_file_ = files_[static_cast<size_t>(current_file_ - 1)].parent;
  // Ending the outermost file keeps file 1 current rather than 0.
  current_file_ = std::max(current_file_, 1);
  return current_file_;
}

DebugInfo::DebugInfo(Compilation& compilation)
    : compilation_(compilation), options_(compilation.options) {}

void DebugInfo::NoteLineHere() {
  const Token& token = compilation_.lexer.token();
  lines_.push_back(
      LineRecord{token.debug_file, token.position.line, compilation_.code_buffer.code_size()});
}

void DebugInfo::NoteVariable(const Symbol& symbol, std::string_view qualified_name, bool global) {
  // Nothing of a forward declaration's or an external block's names is
  // ever run, so nothing of them is shown.
  if (compilation_.declarations.in_block || compilation_.symbols.in_forward) return;
  // Globals take serial 0; locals take the serial of the procedure being compiled, which groups
  // them for AppendProcedures.
  int32_t serial = global ? 0 : compilation_.procedures.current_serial();
  variables_.push_back(VariableRecord{symbol.debug_file, serial, symbol.type, symbol.offset,
                                      symbol.size,
                                      std::string(qualified_name.substr(0, kDebugNameLimit))});
}

void DebugInfo::EndVariables() {
  if (!enabled()) return;
  // Written only when enabled(), unlike the records of NoteVariable.
  variables_.push_back(VariableRecord{1, kEndSerial, 0, 0, 0, {}});
}

void DebugInfo::CountVariable(bool global) {
  if (!enabled()) return;
  ++(global ? global_count_ : local_count_);
}

// Strictly after `after`: a line at that offset keeps it, and later lines move by delta, which may
// be negative.
void DebugInfo::ShiftLines(int delta, int after) {
  for (LineRecord& line : lines_) {
    if (line.offset > after) line.offset += delta;
  }
}

void DebugInfo::Write(int slot) {
  std::vector<const Symbol*> symbols(compilation_.symbols.global_scope().symbols().begin(),
                                     compilation_.symbols.global_scope().symbols().end());
  // The counts kept by CountVariable go into the summary, not the length of the variable list.
  DebugSummary summary{compilation_.procedures.procedure_count(), local_count_, global_count_};
  std::vector<uint8_t> bytes = BuildDebugInfo(files_, lines_, variables_, symbols, summary);
  compilation_.files.WriteBytes(bytes.size(), bytes.data(), slot);
}

std::vector<uint8_t> BuildDebugInfo(std::span<const SourceFileRecord> files,
                                    std::span<const LineRecord> lines,
                                    std::span<const VariableRecord> variables,
                                    std::span<const Symbol* const> symbols,
                                    const DebugSummary& summary) {
  // Zero-filled to kDebugHeaderSize, then the signature and the kind byte after it are written
  // over the start.
  std::vector<uint8_t> out(kDebugHeaderSize, 0);
  std::copy(kMacSignature.begin(), kMacSignature.end(), out.begin());
  out[kMacSignature.size()] = kDebugInfoKind;

  AppendRecord(out, FormatMessage("%4x%4x%4x%4x%4x",
                                  {summary.procedure_count, summary.local_count,
                                   summary.global_count, lines.size(), files.size()}));
  // Numbered from 1 in the order noted, the numbers NoteSourceFile returned.
  for (size_t i = 0; i < files.size(); ++i) {
    AppendRecord(out, FormatMessage("%4x%4lx%4lx%fs", {i + 1, files[i].written.date,
                                                       files[i].written.time, files[i].name}));
  }
  // Serials run up to the one the next procedure would have had: locals of
  // bodies after the last procedure carry that one.
  int last_serial = summary.procedure_count + 1;
  AppendProcedures(out, variables, symbols, last_serial);
  AppendVariables(out, variables, last_serial);
  for (const LineRecord& line : lines) {
    AppendRecord(out, FormatMessage("%2x%4x%4x", {line.file, line.offset, line.line}));
  }
  return out;
}

}  // namespace zu32
