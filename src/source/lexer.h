// Turns the character stream into tokens, one at a time, on demand of the
// parsers. Table-driven: every character has a class, every class a default
// token id and a handler; only classes that span several characters need
// more than the single-character handler.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "source/token.h"
#include "source/token_ids.h"

namespace zu32 {

class Compilation;

class Lexer {
 public:
  static constexpr int kIdentifierLimit = 64;
  static constexpr int kNumberLimit = 33;

  explicit Lexer(Compilation& compilation) : compilation_(compilation) {}

  // Fills the current token and returns its id.
  int NextToken();
  // Reads the text of a key literal; the current token is "<", "<=" or a
  // key literal start.
  void ReadKeyLiteral();
  // Reads the rest of a "$" line into the current token.
  void ReadDollarLine();
  // Copies at most `limit` word characters; further ones are dropped.
  void ScanWord(int limit);

  // Makes the next two tokens the number 1 and then `held`.
  void QueueOneThen(const Token& held);

  Token& token() { return token_; }
  const Token& token() const { return token_; }
  int id() const { return token_.id; }

  bool lex_errors_suppressed() const { return lex_errors_suppressed_; }
  void set_lex_errors_suppressed(bool on) { lex_errors_suppressed_ = on; }
  bool strict_names() const { return strict_names_; }
  void set_strict_names(bool on) { strict_names_ = on; }
  // While set, a word between underscores that names no built-in constant
  // is read without "Unknown keyword": its text is wanted as a name.
  bool constant_names_quiet() const { return constant_names_quiet_; }
  void set_constant_names_quiet(bool on) { constant_names_quiet_ = on; }

 private:
  // Reads one token; returns false instead after a line end, a comment or
  // blanks across fills, to be called again.
  [[gnu::noinline]] bool ReadToken();
  bool Dispatch(int char_class);
  // Each returns true when it produced a token, false after a comment. Out
  // of line, so that ReadToken jumps to them and saves no registers.
  [[gnu::noinline]] bool ReadSingle(int id);
  [[gnu::noinline]] bool ReadEquals();
  [[gnu::noinline]] bool ReadDot();
  [[gnu::noinline]] bool ReadGreater();
  [[gnu::noinline]] bool ReadLess();
  [[gnu::noinline]] bool ReadSlash();
  [[gnu::noinline]] bool ReadInvalid();
  [[gnu::noinline]] bool ReadNumber();
  bool ReadDecimalInFill();
  // Out of line, so that the common numbers save no registers.
  [[gnu::noinline]] bool ReadNumberInGeneral();
  [[gnu::noinline]] bool ReadWord();
  [[gnu::noinline]] bool ReadString();
  void TakeStringRunInFill(int quote);
  [[gnu::noinline]] bool ReadEnd();
  [[gnu::noinline]] bool ReadLineEnd();
  [[gnu::noinline]] bool SkipBlanksAcrossFills();
  [[gnu::noinline]] int NextQueuedToken();
  // Returns where the word starts in the fill, or null when it ran across
  // fills.
  const char* ReadWordText(int limit);
  // Rare: kept out of line so that ScanWord stays small.
  [[gnu::cold, gnu::noinline]] void ScanWordAcrossFills(size_t kept);
  void SkipBlockComment(int start_line, int start_column);
  int Current() const;
  void Advance();
  void SetSingleText(int c);
  // Rare, and out of line: push_back's growth path needs registers saved.
  [[gnu::cold, gnu::noinline]] void SetFirstCharacter(int c);
  void CopyWord(const char* word, size_t length);
  // Rare: out of line so that the register saves of a possible allocation
  // stay off the short words' path.
  [[gnu::cold, gnu::noinline]] void CopyLongWord(const char* word, size_t length);

  Compilation& compilation_;
  Token token_;
  Token saved_token_;
  int token_queue_ = 0;
  bool lex_errors_suppressed_ = false;
  bool strict_names_ = true;
  bool constant_names_quiet_ = false;
};

// The class of each byte value and of the end of input (index 256).
int CharClassOf(int c);
// The token id a class gives when it stands alone.
int DefaultTokenOfClass(int char_class);

}  // namespace zu32
