#include "source/file_name_reader.h"

#include "driver/compilation.h"
#include "driver/message_codes.h"
#include "source/token_ids.h"

namespace zu32 {

namespace {

bool IsDriveColon(const std::string& path, size_t i) {
  char letter = path[0];
  return i == 1 && path[1] == ':' &&
         ((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'));
}

}  // namespace

std::string DirectoryPart(const Compilation& compilation, const std::string& path) {
  for (size_t i = path.size(); i > 0; --i) {
    if (compilation.platform.IsSeparator(path[i - 1]) || IsDriveColon(path, i - 1)) {
      return path.substr(0, i);
    }
  }
  return "";
}

bool ReadFileName(Compilation& compilation, bool required, std::string& name) {
  Lexer& lexer = compilation.lexer;
  name.clear();
  bool bracketed = lexer.id() == kTokLeftBracket;
  if (bracketed) {
    lexer.NextToken();
    name = DirectoryPart(compilation, compilation.reader.SourceFileName(0));
  }
  if (lexer.id() != kTokStringLiteral) {
    if (required) compilation.diagnostics.ReportHere("filename expected", 322);
    return false;
  }
  // A name beyond what a file slot holds is kept whole; opening it then
  // fails like any other file that cannot be opened.
  name += lexer.token().text;
  if (bracketed) {
    lexer.NextToken();
    if (lexer.id() != kTokRightBracket)
      compilation.diagnostics.ReportHere("']' expected", kExpectedCode);
  }
  return true;
}

}  // namespace zu32
