// Token expectations shared by every parser: skip the expected token or
// report what was expected. None of them skips anything after a report.
#pragma once

#include <string_view>

#include "driver/compilation.h"
#include "symbols/symbol.h"

namespace zu32 {

// The reports of the three expectations below, kept apart so that an
// expectation met, by far the common case, costs only the test.
void ReportPunctuationExpected(Compilation& compilation, int id);
void ReportKeywordExpected(Compilation& compilation);
void ReportIdentifierExpected(Compilation& compilation, std::string_view what);

// "')' expected" and the like, with the character the lexer maps to `id`.
// Inline, like ExpectKeyword: every statement expects a few tokens.
inline void ExpectPunctuation(Compilation& compilation, int id) {
  if (compilation.lexer.id() == id) {
    compilation.lexer.NextToken();
  } else {
    ReportPunctuationExpected(compilation, id);
  }
}
// "'%s' keyword expected" with the text found.
inline void ExpectKeyword(Compilation& compilation, int id) {
  if (compilation.lexer.id() == id) {
    compilation.lexer.NextToken();
  } else {
    ReportKeywordExpected(compilation);
  }
}
// "<what> identifier expected".
void ExpectIdentifier(Compilation& compilation, std::string_view what);
// "<text> expected".
void ExpectToken(Compilation& compilation, int id, std::string_view text);
// "'<name>' type expected" unless the current identifier names a Symbol of
// that kind; returns the Symbol found, if any.
Symbol* ExpectSymbolOfKind(Compilation& compilation, std::string_view name, uint32_t kind);
void ReportExpected(Compilation& compilation, std::string_view text);

}  // namespace zu32
