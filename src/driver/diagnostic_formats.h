// The one-line layouts of --diagnostics=gnu and --diagnostics=json, which
// editors' error parsers and other tools read.
#pragma once

#include <string>
#include <string_view>

namespace zu32 {

struct DiagnosticRecord {
  std::string_view file;  // empty before any source is open
  int line;               // 0 or less: the diagnostic has no position
  int column;
  int severity;    // 0 note, 1 warning, 2 error
  int shown_code;  // the number the console layout shows, e.g. 2335
  std::string_view text;
};

// "FILE:LINE:COLUMN: error: TEXT [CODE]"; control bytes of the text are
// written as \xNN so that a diagnostic stays one line.
std::string GnuDiagnosticLine(const DiagnosticRecord& record);
// {"file":...,"line":...,"column":...,"severity":...,"code":...,"text":...}
std::string JsonDiagnosticLine(const DiagnosticRecord& record);
// A JSON string literal of any bytes.
std::string JsonString(std::string_view bytes);

}  // namespace zu32
