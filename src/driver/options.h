// The process-wide switches of one run.
#pragma once

namespace zu32 {

// How diagnostics are printed: the console layout, or one line each for
// editors and tools (--diagnostics=gnu, --diagnostics=json).
enum class DiagnosticFormat { kConsole, kGnu, kJson };

struct CompilerOptions {
  bool burn_in = false;         // -b, -s, menu answer B
  bool write_to_disk = false;   // -s
  bool map_wanted = false;      // -m
  bool debug_info = false;      // -v
  bool no_prompt = false;       // -!, or standard output is not a terminal
  bool quiet = false;           // -q
  bool show_usage = false;      // -?, /?, menu answer ?
  bool force_internal = false;  // -i
  bool bind_mode = false;       // -a
  bool config_flag = false;     // -c
  bool tilde_flag = false;      // -~
  // -j[N]: the multiple mode's compiles run in this process, at most N at a
  // time; 0 starts a child process for each.
  int jobs = 0;
  DiagnosticFormat diagnostic_format = DiagnosticFormat::kConsole;  // --diagnostics=
};

}  // namespace zu32
