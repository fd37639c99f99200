/*
 * Compiles the `#` directives one at a time as the parsers meet them, each step leaving the lexer
 * on the token after the directive. DoDirective reads the name after the "#" and sends it to one
 * handler per directive. The conditionals keep `if_depth_` as the count of open levels. A false
 * condition or an `#else` reached in active text hands over to SkipInactive, which reads tokens
 * only to find directives. Expression compiling, symbol lookup and constant definition go through
 * three replaceable function members, which the constructor connects to the compilation's own
 * parts.
 */
#include "source/preprocessor.h"

#include "driver/compilation.h"
#include "driver/format_message.h"
#include "driver/message_codes.h"
#include "source/file_name_reader.h"
#include "source/text.h"
#include "source/token_ids.h"

namespace zu32 {

Preprocessor::Preprocessor(Compilation& compilation) : compilation_(compilation) {
  compile_constant_expression = [this] {
    return compilation_.expressions.CompileConstantExpression();
  };
  symbol_defined = [this](std::string_view name) {
    return compilation_.symbols.SymbolFind(name) != nullptr;
  };
  define_constant = [this] { compilation_.declarations.DefineConstant(); };
}

namespace {

// The codes below are used as given, with no meaning stated here.
constexpr int kDirectiveNoteCode = 7;
constexpr int kDirectiveErrorCode = 323;
constexpr const char* kUnknownDirective = "Unknown compiler directive '#%s'";
constexpr const char* kUnmatched = "Unmatched #if/#endif directives";

// Relies on the enum order: ifdef, ifndef, ifexist, ifnexist and if are contiguous, so any of the
// five lies within this range.
bool OpensConditional(Directive directive) {
  return directive >= Directive::kIfdef && directive <= Directive::kIf;
}

}  // namespace

// A linear scan over the 13 names. Matches are whole and exact apart from case, so "warn" never
// matches "warning".
Directive FindDirective(std::string_view name) {
  for (const DirectiveName& entry : kDirectiveNames) {
    if (EqualIgnoringCase(entry.name, name)) return entry.directive;
  }
  return Directive::kNone;
}

int32_t Preprocessor::ConstantExpression() {
  // An unconnected seam gives 0, so an `#if` is then false.
  return compile_constant_expression ? compile_constant_expression() : 0;
}

bool Preprocessor::SymbolDefined(std::string_view name) {
  // An unconnected seam reports every name as undefined.
  return symbol_defined && symbol_defined(name);
}

void Preprocessor::DoDirective() {
  Lexer& lexer = compilation_.lexer;
  const SourcePosition hash = lexer.token().position;
  // The slot holding the "#" is taken here and passed to Include, which uses it to measure the
  // include depth.
  const int hash_slot = compilation_.files.top_slot();
  // The name must follow the "#" without blanks.
  lexer.ScanWord(Lexer::kIdentifierLimit);
  // The name's position is set to the column right after the "#", since no blanks may come between
  // them.
  lexer.token().position.column = hash.column + 1;
  Directive directive = FindDirective(lexer.token().text);
  switch (directive) {
    case Directive::kInclude:
      return Include(hash_slot);
    case Directive::kDefine:
      return Define();
    case Directive::kIfdef:
    case Directive::kIfndef:
    case Directive::kIfexist:
    case Directive::kIfnexist:
    case Directive::kIf:
      return Conditional(directive, hash);
    case Directive::kElse:
      return Else(hash);
    case Directive::kEndif:
      return Endif(hash);
    case Directive::kError:
      return ErrorDirective();
    case Directive::kWarning:
      return WarningDirective();
    case Directive::kWarn:
      return ReportTextAtHash("Warn directive: %s", hash, 109);
    case Directive::kMessage:
      return ReportTextAtHash("Message directive: %s", hash, kDirectiveNoteCode);
    case Directive::kNone:
      return UnknownDirective(hash);
  }
}

void Preprocessor::Include(int includer_slot) {
  Lexer& lexer = compilation_.lexer;
  lexer.NextToken();
  const SourcePosition at = lexer.token().position;
  std::string name;
  if (!ReadFileName(compilation_, true, name)) return;
  // The nesting level the new file would have: the includer's slot plus its excess, plus one. For
  // example, an includer in slot 3 with excess 0 gives depth 4.
  int depth = includer_slot + nesting_beyond_slot_[static_cast<size_t>(includer_slot)] + 1;
  if (depth >= FileTable::kSlotCount) {
    compilation_.diagnostics.ReportAt("Too many files open", at, 317);
    return;
  }
  int slot = compilation_.reader.OpenSource(at.column, at.line, at.file, name);
  // If the new file gets slot 4, its excess is 0. If it reuses the includer's slot 3, its excess
  // is 1, so its own includes still count from level 4.
  if (slot > 0) nesting_beyond_slot_[static_cast<size_t>(slot)] = depth - slot;
  // This reads the first token of the included file, or of the includer when the open failed.
  lexer.NextToken();
}

void Preprocessor::Define() {
  compilation_.lexer.NextToken();
  if (define_constant) define_constant();
}

void Preprocessor::Conditional(Directive directive, const SourcePosition& hash) {
  Lexer& lexer = compilation_.lexer;
  const bool saved_strict_names = lexer.strict_names();
  // `#if` compiles an expression, `#ifdef`/`#ifndef` look up a name, and the exist forms test for
  // a file.
  bool condition = directive == Directive::kIf ? IfCondition()
                   : directive == Directive::kIfdef || directive == Directive::kIfndef
                       ? SymbolCondition(directive)
                       : FileCondition(directive);
  // Strict names are off while the branch is entered or skipped. The caller's setting comes back
  // afterwards.
  lexer.set_strict_names(false);
  if (condition) {
    // The expression of an #if has already read the token after it.
    if (directive != Directive::kIf) lexer.NextToken();
    // A taken branch stays open until its `#else` or `#endif`.
    ++if_depth_;
  } else {
    SkipInactive(true, hash.column, hash.line);
  }
  lexer.set_strict_names(saved_strict_names);
}

bool Preprocessor::SymbolCondition(Directive directive) {
  Lexer& lexer = compilation_.lexer;
  // The name is looked up as written, so `#ifdef _UI_MACRO_` finds the
  // predefined symbol instead of asking the built-in constants for it.
  lexer.set_constant_names_quiet(true);
  lexer.NextToken();
  lexer.set_constant_names_quiet(false);
  // `#ifdef` is true when the symbol exists; `#ifndef` is true when it does not.
  return SymbolDefined(lexer.token().text) == (directive == Directive::kIfdef);
}

bool Preprocessor::FileCondition(Directive directive) {
  compilation_.lexer.NextToken();
  std::string name;
  // A name longer than a file slot holds is taken as absent, as it could
  // not be opened either.
  bool exists = ReadFileName(compilation_, true, name) &&
                name.size() <= FileTable::kMaxNameLength && compilation_.files.FileExists(name);
  // `#ifexist` is true when the file is found; `#ifnexist` is true when it is not.
  return exists == (directive == Directive::kIfexist);
}

bool Preprocessor::IfCondition() {
  Lexer& lexer = compilation_.lexer;
  // `defined` is a keyword only while this expression is compiled, and is removed again right
  // after.
  compilation_.keywords.AddDefined();
  lexer.NextToken();
  lexer.set_strict_names(false);
  int32_t value = ConstantExpression();
  compilation_.keywords.RemoveDefined();
  // Any nonzero value selects the branch.
  return value != 0;
}

void Preprocessor::Else(const SourcePosition& hash) {
  // Reached in active text: the branch before it was taken.
  SkipInactive(false, hash.column, hash.line);
  // The skip counts this `#else` as a level and closes it at its `#endif`. The decrement here then
  // closes the level of the branch taken before it.
  if (if_depth_ < 1) {
    compilation_.diagnostics.ReportAt("No #if directive", hash, kDirectiveErrorCode);
  } else {
    --if_depth_;
  }
}

void Preprocessor::Endif(const SourcePosition& hash) {
  if (if_depth_ < 1) {
    compilation_.diagnostics.ReportAt(kUnmatched, hash, kDirectiveErrorCode);
    return;
  }
  --if_depth_;
  // Unlike `#else`, a valid `#endif` has nothing to skip, so the token after it is read here.
  compilation_.lexer.NextToken();
}

void Preprocessor::ErrorDirective() {
  Lexer& lexer = compilation_.lexer;
  lexer.NextToken();
  // The report is placed at the token's position, while ReportTextAtHash places its report at the
  // "#".
  compilation_.diagnostics.ReportHere(FormatMessage("Error directive: %s", {lexer.token().text}),
                                      350);
  lexer.NextToken();
}

void Preprocessor::ReportTextAtHash(const char* format, const SourcePosition& hash, int code) {
  Lexer& lexer = compilation_.lexer;
  lexer.NextToken();
  compilation_.diagnostics.ReportAt(FormatMessage(format, {lexer.token().text}), hash, code);
  lexer.NextToken();
}

void Preprocessor::WarningDirective() {
  Lexer& lexer = compilation_.lexer;
  lexer.NextToken();
  // An index of 0 means the name is not a known warning.
  int index = Diagnostics::WarningIndexByName(lexer.token().text);
  if (index == 0) {
    // The name stays current and is read again as ordinary source.
    compilation_.diagnostics.ReportHere(
        FormatMessage("Unknown warning parameter '%s'", {lexer.token().text}), 229);
    return;
  }
  lexer.NextToken();
  // An expression value of 0 turns the warning off; any other value turns it on.
  compilation_.diagnostics.SetWarningOff(index, ConstantExpression() == 0);
}

void Preprocessor::UnknownDirective(const SourcePosition& hash) {
  Lexer& lexer = compilation_.lexer;
  compilation_.diagnostics.ReportAt(FormatMessage(kUnknownDirective, {lexer.token().text}), hash,
                                    kDirectiveNoteCode);
  // The name stays current for the caller; an empty one (a blank after the
  // "#") is no token, so the caller goes on with the word that follows.
  if (lexer.token().text.empty()) lexer.NextToken();
}

void Preprocessor::SkipInactive(bool else_counts, int column, int line) {
  Lexer& lexer = compilation_.lexer;
  const bool saved_suppressed = lexer.lex_errors_suppressed();
  lexer.set_lex_errors_suppressed(true);
  // The token after the skip is active text again, so it is read with the
  // caller's lexical error setting.
  auto leave = [&] {
    lexer.set_lex_errors_suppressed(saved_suppressed);
    lexer.NextToken();
  };
  // `level` counts conditionals nested inside the skipped text. For `#if 0`, `#ifdef X`, `#endif`,
  // `#endif`, it goes 1, 2, 1, 0, and the skip ends at the second `#endif`.
  int level = 1;
  // The skipped branch counts as open while the skip runs. An `#else` that ends the skip keeps it
  // open for the text after it, and the closing `#endif` removes it.
  ++if_depth_;
  for (;;) {
    if (lexer.id() != kTokHash) {
      if (lexer.id() == kTokEof) {
        ReportEndOfFileInSkip(column, line);
        // Only reached when fatal reports are not fatal.
        lexer.set_lex_errors_suppressed(saved_suppressed);
        return;
      }
      lexer.NextToken();
      continue;
    }
    // Blanks between the "#" and the name are allowed here.
    lexer.NextToken();
    Directive directive = FindDirective(lexer.token().text);
    if (OpensConditional(directive)) {
      ++level;
    } else if (directive == Directive::kElse) {
      // An `#else` of a nested level, or one met while skipping after a taken branch, does not end
      // the skip.
      if (else_counts && level == 1) return leave();
    } else if (directive == Directive::kEndif) {
      if (--level == 0) {
        --if_depth_;
        return leave();
      }
    } else if (directive == Directive::kNone) {
      // An unknown directive is still reported in skipped text, though other lexical errors are
      // silenced.
      compilation_.diagnostics.ReportHere(FormatMessage(kUnknownDirective, {lexer.token().text}),
                                          kDirectiveErrorCode);
    }
  }
}

void Preprocessor::ReportEndOfFileInSkip(int column, int line) {
  const SourceState& state = compilation_.reader.state();
  // The report stands at the reader's current position. It names the starting directive as (line,
  // column).
  compilation_.diagnostics.ReportAt(
      FormatMessage("Unexpected end of file in %s started at (%d,%d)", {"'#if'", line, column}),
      state.column, state.line, compilation_.lexer.token().position.file, kUnexpectedEndCode);
}

void Preprocessor::CheckConditionalsClosed() {
  // Meant for the end of the whole source, after every include has closed.
  if (if_depth_ != 0) compilation_.diagnostics.ReportHere(kUnmatched, kDirectiveErrorCode);
}

}  // namespace zu32
