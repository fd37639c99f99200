/*
 * Turns a lexed word into a token. A word with an underscore at both ends becomes a number holding
 * its built-in constant's value, or 0 if the constant is unknown. Any other word becomes a keyword
 * id or an identifier.
 */
#include "symbols/classify_identifier.h"

#include "codegen/builtin_constants.h"
#include "driver/compilation.h"
#include "driver/format_message.h"
#include "source/token_ids.h"

namespace zu32 {

int ClassifyIdentifier(Compilation& compilation, Token& token) {
  const std::string& text = token.text;
  // A lone "_" counts too, since its first and last byte are the same.
  if (!text.empty() && text.front() == '_' && text.back() == '_') {
    std::optional<int32_t> value = FindBuiltinConstant(text);
    token.value = value.value_or(0);
    Lexer& lexer = compilation.lexer;
    if (!value && lexer.strict_names() && !lexer.lex_errors_suppressed() &&
        !lexer.constant_names_quiet()) {
      compilation.diagnostics.ReportHere(FormatMessage("Unknown keyword '%s'", {text}), 203);
    }
    token.length = 0;
    token.id = kTokNumber;
    return token.id;
  }
  int keyword = compilation.keywords.Find(text);
  token.id = keyword != 0 ? keyword : kTokIdentifier;
  return token.id;
}

}  // namespace zu32
