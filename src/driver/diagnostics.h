// Numbered notes, warnings and errors: severity by code, the fixed console
// layout, the switched-off warnings, the counters and the fatal stop.
#pragma once

#include <array>
#include <string_view>

#include "source/token.h"

namespace zu32 {

class Compilation;

// Message codes: below 100 a note, 100-199 a warning, 200-299 an error,
// 300 and above fatal.
constexpr int kFirstWarningCode = 100;
constexpr int kFirstErrorCode = 200;
constexpr int kFirstFatalCode = 300;

struct WarningName {
  int index;
  const char* name;
  int code;
};

class Diagnostics {
 public:
  static constexpr int kMessageLimit = 256;
  static constexpr int kTooManyMessagesCode = 324;
  static constexpr int kInternalErrorCode = 347;

  explicit Diagnostics(Compilation& compilation) : compilation_(compilation) {}

  // All return 0; a fatal report at report level 2 ends the run by throwing
  // ExitRequest from the exit path.
  int ReportAt(std::string_view text, int column, int line, int file, int code);
  int ReportAt(std::string_view text, const SourcePosition& at, int code) {
    return ReportAt(text, at.column, at.line, at.file, code);
  }
  int ReportHere(std::string_view text, int code);
  int ReportPlain(std::string_view text, int code);
  int ReportInternal(std::string_view text);

  static int WarningIndexOf(int code);
  static int WarningIndexByName(std::string_view name);
  static const std::array<WarningName, 18>& WarningNames();

  int report_level() const { return report_level_; }
  void set_report_level(int level) { report_level_ = level; }
  int error_count() const { return error_count_; }
  int message_count() const { return message_count_; }
  int max_severity() const { return max_severity_; }
  // Usage errors raise the exit code without a numbered report.
  void RaiseSeverity(int severity);
  int last_file_shown() const { return last_file_shown_; }
  void set_last_file_shown(int file) { last_file_shown_ = file; }
  bool IsWarningOff(int index) const { return warning_off_[static_cast<size_t>(index)] != 0; }
  void SetWarningOff(int index, bool off) { warning_off_[static_cast<size_t>(index)] = off; }

 private:
  Compilation& compilation_;
  int report_level_ = 2;
  int error_count_ = 0;
  int message_count_ = 0;
  int max_severity_ = 0;
  int last_file_shown_ = 0;
  std::array<int, 18> warning_off_{};
};

}  // namespace zu32
