// Console output with the lazily printed banner and the pending line end,
// and answer lines read from standard input.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace zu32 {

class Compilation;

class Console {
 public:
  Console(Compilation& compilation, std::ostream& out, std::istream& in);

  void PutChar(char c);
  void PutText(std::string_view text);
  void NewLine();
  void PutLine(std::string_view text);
  // Ends a pending line first.
  void BeginText(std::string_view text);
  void ShowLine(std::string_view text);
  // A line that only reports progress ("Writing output to file ..."); left
  // out for tools, whose output is the diagnostics alone.
  void ShowProgressLine(std::string_view text);
  void ShowFileLine(int file_index);
  void ProgressDot();
  // Reads at most `maximum` - 1 characters of one line into `answer`.
  int AskLine(int maximum, std::string& answer, std::string_view prompt);
  // Shows the current name in brackets; an empty answer keeps it (returns 0).
  int AskName(std::string& name, std::string_view prompt);
  void PrintBanner();
  void PrintUsage();
  // Ends a pending line; used by the exit path.
  void EndPendingLine();
  void Flush();

  // The streams themselves, for a compile that runs in this process in a
  // child's place.
  std::ostream& out() { return out_; }
  std::istream& in() { return in_; }

  // --diagnostics=gnu or json: no banner, no progress dots or lines, no
  // "File:" lines.
  bool ForTools() const;

  bool pending_newline() const { return pending_newline_; }
  // For tools nothing is left on a line, so no line is ever pending.
  void set_pending_newline(bool pending) { pending_newline_ = pending && !ForTools(); }

 private:
  void Write(std::string_view text);
  int ReadAnswer(int maximum, std::string& answer);

  Compilation& compilation_;
  std::ostream& out_;
  std::istream& in_;
  bool pending_newline_ = false;
  bool banner_handled_ = false;
};

// The compiler's build tag shown in the banner, e.g. "g++ 12.2.0".
std::string BuildTag();
std::string BannerText();
extern const char kUsageText[];
// What --help adds after the usage text: this port's own options.
extern const char kExtensionsText[];
// The one line of --version: program name, version and build tag.
std::string VersionText();

}  // namespace zu32
