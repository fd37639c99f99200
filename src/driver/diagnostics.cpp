/*
 * Reports numbered diagnostics. The code decides whether a report is a note, warning or error, and
 * warnings can be switched off by their index in the name table. The text goes out either in the
 * fixed console layout or as one gnu or json line. Each report raises the highest severity, which
 * the driver returns as the exit code, and counts toward a limit past which a run at report level
 * 2 is stopped.
 */
#include "driver/diagnostics.h"

#include <algorithm>
#include <string>

#include "driver/compilation.h"
#include "driver/diagnostic_formats.h"
#include "source/number_text.h"
#include "source/text.h"

namespace zu32 {

namespace {

// Rows are index, name and code; the all-zero last row ends every scan. Index 17 maps to note code
// 8, so the codes do not follow the index order.
constexpr std::array<WarningName, 18> kWarningNames = {{
    {1, "DeclaredButNeverUsed", 1},
    {2, "AssignedButNeverUsed", 2},
    {3, "InfiniteLoop", 3},
    {4, "MenuWidthTooLarge", 4},
    {5, "OLMKeyName", 5},
    {6, "CreateLoadableMacros", 6},
    {7, "MessageDirective", 7},
    {8, "UsedBeforeInitialization", 101},
    {9, "NotInitialized", 102},
    {10, "DivideByZero", 103},
    {11, "ReturnValueExpected", 104},
    {12, "StringTruncated", 105},
    {13, "DuplicateKeyDefined", 106},
    {14, "TooManyElementsInArray", 107},
    {15, "NotUsed", 108},
    {16, "WarnDirective", 109},
    {17, "InfiniteLoopDownToBy", 8},
    {0, "", 0},
}};

// The shown number is padded to four digits: note 7 gives "Note    0007 ", and warning 101 with
// base 1000 gives "Warning 1101 ".
std::string SeverityField(int severity, int shown_number) {
  static constexpr const char* kLabels[] = {"Note   ", "Warning", "Error  "};
  std::string digits = NumberToText(10, shown_number);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return std::string(kLabels[severity]) + " " + digits + " ";
}

std::string PositionField(int line, int column) {
  std::string field = " (" + NumberToText(10, line) + "," + NumberToText(10, column) + ")";
  field.resize(12, ' ');
  return field;
}

}  // namespace

const std::array<WarningName, 18>& Diagnostics::WarningNames() { return kWarningNames; }

// Returns 0 when no row carries the code; ReportAt treats that as an internal error.
int Diagnostics::WarningIndexOf(int code) {
  for (const WarningName& row : kWarningNames) {
    if (row.index == 0) break;
    if (row.code == code) return row.index;
  }
  return 0;
}

int Diagnostics::WarningIndexByName(std::string_view name) {
  for (const WarningName& row : kWarningNames) {
    if (row.index == 0) break;
    if (EqualIgnoringCase(row.name, name)) return row.index;
  }
  return 0;
}

void Diagnostics::RaiseSeverity(int severity) { max_severity_ = std::max(max_severity_, severity); }

// Severity comes from the code's range and the report level, and the shown number is the code plus
// a base of 0, 1000 or 2000.
int Diagnostics::ReportAt(std::string_view text, int column, int line, int file, int code) {
  Console& console = compilation_.console;
  // Only notes and warnings go through the table, so only they can be switched off; errors are
  // always reported.
  if (code < kFirstErrorCode) {
    int index = WarningIndexOf(code);
    if (index == 0) return ReportInternal("Warning index out of range");
    if (IsWarningOff(index)) return 0;
  }
  if (file != last_file_shown_) console.ShowFileLine(file);

  // Report level 1 lowers errors to warning severity, for example error 205 shows as 1205 instead
  // of 2205.
  int base = code < kFirstWarningCode ? 0
             : code < kFirstErrorCode ? 1000
             : report_level_ == 1     ? 1000
                                      : 2000;
  int severity = base / 1000;
  RaiseSeverity(severity);
  DiagnosticFormat format = compilation_.options.diagnostic_format;
  if (format == DiagnosticFormat::kConsole) {
    console.BeginText(SeverityField(severity, code + base));
    console.PutText(PositionField(line, column));
    console.PutLine(text);
    console.set_pending_newline(false);
  } else {
    DiagnosticRecord record{compilation_.reader.SourceFileName(file), line, column, severity,
                            code + base, text};
    console.ShowLine(format == DiagnosticFormat::kGnu ? GnuDiagnosticLine(record)
                                                      : JsonDiagnosticLine(record));
  }

  // Past the limit the code becomes 324, which is in the fatal range, so at report level 2 the
  // check below ends the run.
  if (message_count_ >= kMessageLimit) {
    console.PutLine("Too many warnings/errors");
    code = kTooManyMessagesCode;
    // The run has failed, whatever was reported before.
    if (report_level_ == 2) RaiseSeverity(2);
  }
  // CloseAllAndExit closes every file and throws ExitRequest, unless the file table is already
  // closing.
  if (code >= kFirstFatalCode && report_level_ == 2) {
    compilation_.files.CloseAllAndExit();
  }
  if (code >= kFirstErrorCode) ++error_count_;
  ++message_count_;
  return 0;
}

int Diagnostics::ReportHere(std::string_view text, int code) {
  const SourcePosition& position = compilation_.lexer.token().position;
  return ReportAt(text, position, code);
}

// A line of 0 means no position, and naming the last file shown keeps a new "File:" line from
// being printed.
int Diagnostics::ReportPlain(std::string_view text, int code) {
  return ReportAt(text, 0, 0, last_file_shown_, code);
}

// Internal errors carry the current token's position.
int Diagnostics::ReportInternal(std::string_view text) {
  return ReportHere(text, kInternalErrorCode);
}

}  // namespace zu32
