/*
 * Carries a compile's console traffic. Every write goes through Write, which prints the banner
 * once before the first text unless quiet mode or a tool format is chosen. A pending-newline flag
 * lets a file-name line collect progress dots and be closed only when the next line begins.
 * Prompts flush the output before reading the answer from the input stream. The usage, extension,
 * version and build-tag texts are built here too.
 */
#include "driver/console.h"

#include <istream>
#include <ostream>

#include "driver/compilation.h"

namespace zu32 {

// The line end of this port's console; map and bind-mode files keep CR LF.
constexpr char kConsoleLineEnd[] = "\n";

const char kUsageText[] =
    "\n"
    "Syntax:  ZU32 [options] <source> [<source2> <source3> ...]\n"
    "\n"
    "source      - Macro source or interface filename.\n"
    "              If standalone macro, default extension is '.s'\n"
    "              If burning in a new configuration, default extension is '.ui'\n"
    "\n"
    "                               Options\n"
    "\n"
    "-b[Editor]  - Burn-in new interface into the editor\n"
    "              [Editor] is optional filename of OLM executable\n"
    "              Default is 'o32.exe'\n"
    "-s[Path]    - Same as -b, except the interface is written to disk\n"
    "              [Path] is optional path of where to write the interface\n"
    "-m[Mapfile] - Generate map file\n"
    "              [Mapfile] is optional name of map file\n"
    "              Default is <source> with '.map' extension\n"
    "-dSym[=Val] - Define symbol Sym and optionally define to constant value Val\n"
    "-v          - Generate macro debugger information\n"
    "-!          - No prompting\n"
    "-? or /?    - Show Syntax\n";

const char kExtensionsText[] =
    "\n"
    "                              Extensions\n"
    "\n"
    "--help      - Show this text\n"
    "--version   - Show the program name, version and build tag\n"
    "--diagnostics=gnu\n"
    "            - Print each diagnostic as FILE:LINE:COLUMN: severity: text [code]\n"
    "--diagnostics=json\n"
    "            - Print each diagnostic as one JSON object a line\n"
    "-j[N]       - Compile several sources in this process on N threads\n";

std::string VersionText() { return "zu32 4.50.20 (" + BuildTag() + ")"; }

std::string BuildTag() {
#if defined(__clang__)
  return "clang++ " + std::to_string(__clang_major__) + "." + std::to_string(__clang_minor__);
#elif defined(__GNUC__)
  // The full version text, not the number macros: a compiler built as "12"
  // (the MinGW packages' "12-posix") sets its minor number to 0 and would
  // be shown as a release that it is not.
  std::string_view version = __VERSION__;
  // Keeps the leading digits and dots of the compiler's version text: "13.1.0 (extra)" gives "g++
  // 13.1.0".
  return "g++ " + std::string(version.substr(0, version.find_first_not_of("0123456789.")));
#elif defined(_MSC_VER)
  // 1938 gives "MSVC 19.38".
  return "MSVC " + std::to_string(_MSC_VER / 100) + "." + std::to_string(_MSC_VER % 100);
#else
  return "C++";
#endif
}

std::string BannerText() {
  // The digits are the configuration version number.
  return "QIL Compiler V4.50.20 - Windows 32-bit (" + BuildTag() + ") 2026 Feb 28 (12432)";
}

Console::Console(Compilation& compilation, std::ostream& out, std::istream& in)
    : compilation_(compilation), out_(out), in_(in) {}

void Console::Write(std::string_view text) {
  // The banner check sits in this single write path, so the banner comes before the first text
  // whichever method writes it.
  PrintBanner();
  out_.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void Console::PutChar(char c) { Write(std::string_view(&c, 1)); }

void Console::PutText(std::string_view text) { Write(text); }

void Console::NewLine() { Write(kConsoleLineEnd); }

// Unlike ShowLine, this does not close a pending file line first.
void Console::PutLine(std::string_view text) {
  PutText(text);
  NewLine();
}

void Console::BeginText(std::string_view text) {
  EndPendingLine();
  PutText(text);
}

void Console::ShowLine(std::string_view text) {
  BeginText(text);
  NewLine();
}

void Console::ShowProgressLine(std::string_view text) {
  if (!ForTools()) ShowLine(text);
}

bool Console::ForTools() const {
  return compilation_.options.diagnostic_format != DiagnosticFormat::kConsole;
}

void Console::ShowFileLine(int file_index) {
  if (ForTools()) {
    // Each diagnostic names its file itself.
    compilation_.diagnostics.set_last_file_shown(file_index);
    return;
  }
  BeginText("File: ");
  PutText(compilation_.reader.SourceFileName(file_index));
  // Leaves the line open so progress dots follow the file name; the next BeginText or ShowLine
  // ends it.
  pending_newline_ = true;
  compilation_.diagnostics.set_last_file_shown(file_index);
}

void Console::ProgressDot() {
  if (ForTools()) return;
  PutChar('.');
  pending_newline_ = true;
}

void Console::EndPendingLine() {
  if (pending_newline_) {
    pending_newline_ = false;
    NewLine();
  }
}

void Console::Flush() { out_.flush(); }

// maximum counts a terminator slot. With maximum 5 and input "abcdef\n", this reads "abcd" and
// leaves "ef\n" for the next call. A maximum of 1 or less reads nothing.
int Console::ReadAnswer(int maximum, std::string& answer) {
  answer.clear();
  // Like a line read into a buffer of `maximum` bytes: the rest of a longer
  // line stays in the input for the next read.
  while (static_cast<int>(answer.size()) < maximum - 1) {
    int c = in_.get();
    if (c == std::char_traits<char>::eof()) break;
    answer.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  // Drops at most two trailing line-end characters, so "ab\r\n" becomes "ab"; only the end of the
  // answer is checked.
  for (int i = 0; i < 2 && !answer.empty(); ++i) {
    if (answer.back() != '\r' && answer.back() != '\n') break;
    answer.pop_back();
  }
  return static_cast<int>(answer.size());
}

int Console::AskLine(int maximum, std::string& answer, std::string_view prompt) {
  BeginText(prompt);
  // Flushes so the prompt is visible before the read blocks.
  Flush();
  return ReadAnswer(maximum, answer);
}

int Console::AskName(std::string& name, std::string_view prompt) {
  BeginText(prompt);
  // Shows the current name in brackets as the default.
  if (!name.empty()) {
    PutText("[");
    PutText(name);
    PutText("] ");
  }
  Flush();
  std::string answer;
  // An empty answer or end of input keeps the existing name and returns 0; otherwise up to 253
  // characters replace it.
  if (ReadAnswer(254, answer) == 0) return 0;
  name = answer;
  return 1;
}

void Console::PrintBanner() {
  if (banner_handled_) return;
  // Set before the quiet check, so the decision is made once: a suppressed banner is never printed
  // later, even if the options change.
  banner_handled_ = true;
  if (compilation_.options.quiet || ForTools()) return;
  std::string banner = BannerText();
  // Bypasses Write, which would call back into this function.
  out_.write(banner.data(), static_cast<std::streamsize>(banner.size()));
  out_ << kConsoleLineEnd;
}

void Console::PrintUsage() { PutText(kUsageText); }

}  // namespace zu32
