/*
 * Builds a Windows command line: the program name, stripped of enclosing quotes and always
 * requoted, then each argument after a space, quoted and escaped only when it is empty or holds
 * whitespace or a quote.
 */
#include "platform/windows_command_line.h"

namespace zu32 {

namespace {

void AppendQuotedArgument(const std::string& arg, std::string& line) {
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) {
    line += arg;
    return;
  }
  line.push_back('"');
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count as escapes only before a quote.
    line.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    line.push_back(c);
  }
  line.append(backslashes * 2, '\\');
  line.push_back('"');
}

}  // namespace

std::string WindowsCommandLine(const std::string& program, const std::vector<std::string>& args) {
  std::string name = program;
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
    name = name.substr(1, name.size() - 2);
  }
  std::string line = '"' + name + '"';
  for (const std::string& arg : args) {
    line.push_back(' ');
    AppendQuotedArgument(arg, line);
  }
  return line;
}

}  // namespace zu32
