// Expected console text is written the POSIX way; these turn it into what a
// Windows host shows, so that no test or case holds a second copy.
#pragma once

#include <string>

namespace zu32::testing_support {

#ifdef _WIN32
inline constexpr bool kWindowsHost = true;
#else
inline constexpr bool kWindowsHost = false;
#endif

// A run directory written as `placeholder` is followed by its file's path,
// whose "/" separators are "\" on Windows (the placeholder stands for the
// drive-letter path itself).
inline std::string HostPaths(std::string text, const std::string& placeholder) {
  if (!kWindowsHost) return text;
  for (size_t at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at)) {
    at += placeholder.size();
    for (; at < text.size() && text[at] != '\'' && text[at] != '\n' && text[at] != ' '; ++at) {
      if (text[at] == '/') text[at] = '\\';
    }
  }
  return text;
}

// The exit code inside the status std::system returns.
inline int ExitCodeOf(int status) { return kWindowsHost ? status : (status >> 8) & 0xff; }

// The console of a real process ends lines with CR LF on Windows, where the
// runtime's text mode adds the CR.
inline std::string HostConsoleLines(const std::string& text) {
  if (!kWindowsHost) return text;
  std::string lines;
  for (char c : text) {
    if (c == '\n') lines.push_back('\r');
    lines.push_back(c);
  }
  return lines;
}

}  // namespace zu32::testing_support
