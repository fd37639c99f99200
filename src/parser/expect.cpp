/*
 * Implements the checks declared in expect.h. Each Expect function steps past the expected token,
 * or reports at the current token without skipping. The Report helpers turn a token id, the
 * current keyword or a description into an "expected" message with kExpectedCode. The exception is
 * an unknown keyword, which is an internal error.
 */
#include "parser/expect.h"

#include <string>

#include "driver/compilation.h"
#include "driver/format_message.h"
#include "driver/message_codes.h"
#include "source/token_ids.h"

namespace zu32 {

namespace {

constexpr int kLastCharacter = 255;

void Advance(Compilation& compilation) { compilation.lexer.NextToken(); }

// The character whose class stands alone as token `id`; 0 when none does.
char CharacterOfToken(int id) {
  // Characters are scanned from 255 down to 1, so when several characters map to the token, the
  // highest one is shown. Character 0 is never tried.
  for (int c = kLastCharacter; c > 0; --c) {
    if (DefaultTokenOfClass(CharClassOf(c)) == id) return static_cast<char>(c);
  }
  return 0;
}

}  // namespace

void ReportPunctuationExpected(Compilation& compilation, int id) {
  const char c = CharacterOfToken(id);
  const std::string quoted = c != 0 ? std::string{'\'', c, '\''} : std::string("'?'");
  ReportExpected(compilation, quoted);
}

void ReportKeywordExpected(Compilation& compilation) {
  const Token& token = compilation.lexer.token();
  // Text the keyword table knows is quoted in the message. Any other text is reported as an
  // internal error instead.
  if (compilation.keywords.Find(token.text) != 0) {
    compilation.diagnostics.ReportHere(FormatMessage("'%s' keyword expected", {token.text}),
                                       kExpectedCode);
  } else {
    compilation.diagnostics.ReportInternal("Unknown keyword");
  }
}

void ExpectIdentifier(Compilation& compilation, std::string_view what) {
  if (compilation.lexer.id() == kTokIdentifier) {
    Advance(compilation);
    return;
  }
  ReportIdentifierExpected(compilation, what);
}

void ReportIdentifierExpected(Compilation& compilation, std::string_view what) {
  ReportExpected(compilation, std::string(what) + " identifier");
}

void ExpectToken(Compilation& compilation, int id, std::string_view text) {
  if (compilation.lexer.id() == id) {
    Advance(compilation);
    return;
  }
  ReportExpected(compilation, text);
}

Symbol* ExpectSymbolOfKind(Compilation& compilation, std::string_view name, uint32_t kind) {
  const Token& token = compilation.lexer.token();
  Symbol* symbol =
      token.id == kTokIdentifier ? compilation.symbols.SymbolFind(token.text) : nullptr;
  // A non-identifier, an unknown name and a wrong kind all give the same report. The Symbol found
  // is returned even when its kind is wrong, and no token is consumed.
  if (symbol == nullptr || symbol->kind != kind) {
    compilation.diagnostics.ReportHere(FormatMessage("'%s' type expected", {name}), kExpectedCode);
  }
  return symbol;
}

void ReportExpected(Compilation& compilation, std::string_view text) {
  compilation.diagnostics.ReportHere(FormatMessage("%s expected", {text}), kExpectedCode);
}

}  // namespace zu32
