#include "source/lexer.h"

#include <algorithm>

#include "driver/compilation.h"
#include "driver/format_message.h"
#include "driver/message_codes.h"
#include "source/number_text.h"
#include "symbols/classify_identifier.h"
#include "symbols/keyword_table.h"

namespace zu32 {

namespace {

enum CharClass : uint8_t {
  kClassAmpersand = 0,
  kClassEquals = 1,
  kClassInvalid = 2,
  kClassCaret = 3,
  kClassComma = 4,
  kClassDigit = 5,
  kClassHash = 6,
  kClassDollar = 7,
  kClassDot = 8,
  kClassGreater = 9,
  kClassLetter = 10,
  kClassColon = 11,
  kClassLeftBracket = 12,
  kClassLeftParen = 13,
  kClassLess = 14,
  kClassMinus = 15,
  kClassPlus = 16,
  kClassQuote = 17,
  kClassRightBracket = 18,
  kClassRightParen = 19,
  kClassSemicolon = 20,
  kClassBlank = 21,
  kClassTilde = 22,
  kClassBar = 23,
  kClassStar = 24,
  kClassSlash = 25,
  kClassEnd = 26,
  kClassLineEnd = 27,
};

// The default token id of each class, in class order.
constexpr int kDefaultId[] = {
    kTokAmpersand,  kTokEquals, kTokInvalidClass,  kTokCaret,        kTokComma,
    kTokNumber,     kTokHash,   kTokDollar,        kTokDot,          kTokGreater,
    kTokIdentifier, kTokColon,  kTokLeftBracket,   kTokLeftParen,    kTokLess,
    kTokMinus,      kTokPlus,   kTokStringLiteral, kTokRightBracket, kTokRightParen,
    kTokSemicolon,  kTokBlank,  kTokTilde,         kTokBar,          kTokStar,
    kTokSlash,      kTokEof,    kTokLineEnd,
};

constexpr std::array<uint8_t, 257> BuildClassTable() {
  std::array<uint8_t, 257> table{};
  for (auto& entry : table) entry = kClassInvalid;
  for (int c = '0'; c <= '9'; ++c) table[c] = kClassDigit;
  for (int c = 'A'; c <= 'Z'; ++c) table[c] = kClassLetter;
  for (int c = 'a'; c <= 'z'; ++c) table[c] = kClassLetter;
  table['_'] = kClassLetter;
  table['&'] = kClassAmpersand;
  table['='] = kClassEquals;
  table['^'] = kClassCaret;
  table[','] = kClassComma;
  table['#'] = kClassHash;
  table['$'] = kClassDollar;
  table['.'] = kClassDot;
  table['>'] = kClassGreater;
  table[':'] = kClassColon;
  table['['] = kClassLeftBracket;
  table['('] = kClassLeftParen;
  table['<'] = kClassLess;
  table['-'] = kClassMinus;
  table['+'] = kClassPlus;
  table['"'] = kClassQuote;
  table['\''] = kClassQuote;
  table[']'] = kClassRightBracket;
  table[')'] = kClassRightParen;
  table[';'] = kClassSemicolon;
  table['\t'] = kClassBlank;
  table[0x0c] = kClassBlank;
  table[0x1a] = kClassBlank;
  table[' '] = kClassBlank;
  table['~'] = kClassTilde;
  table['|'] = kClassBar;
  table['*'] = kClassStar;
  table['/'] = kClassSlash;
  table['\n'] = kClassLineEnd;
  table['\r'] = kClassLineEnd;
  table[kEndOfInput] = kClassEnd;
  return table;
}

constexpr std::array<uint8_t, 257> kCharClass = BuildClassTable();

constexpr std::array<bool, 257> kWordChars = [] {
  std::array<bool, 257> table{};
  for (size_t c = 0; c < table.size(); ++c) {
    table[c] = kCharClass[c] == kClassLetter || kCharClass[c] == kClassDigit;
  }
  return table;
}();

static_assert(!kWordChars[0] && kCharClass[0] != kClassBlank, "the NUL after a fill ends runs");

constexpr bool IsWordChar(int c) { return kWordChars[static_cast<size_t>(c)]; }

constexpr bool IsBlank(int c) { return kCharClass[static_cast<size_t>(c)] == kClassBlank; }

}  // namespace

int CharClassOf(int c) { return kCharClass[static_cast<size_t>(c)]; }

int DefaultTokenOfClass(int char_class) { return kDefaultId[static_cast<size_t>(char_class)]; }

int Lexer::Current() const { return compilation_.reader.current(); }

void Lexer::Advance() { compilation_.reader.NextChar(); }

inline void Lexer::SetSingleText(int c) {
  // Cutting the text to one character and overwriting it stays inline,
  // unlike assign or push_back's capacity check.
  std::string& text = token_.text;
  if (text.empty()) {
    SetFirstCharacter(c);
  } else {
    text.erase(1);
    text[0] = static_cast<char>(c);
  }
  token_.length = 1;
  token_.value = 0;
}

void Lexer::SetFirstCharacter(int c) { token_.text.push_back(static_cast<char>(c)); }

inline void Lexer::CopyWord(const char* word, size_t length) {
  // A copy of fixed size is a single move where one of the word's length
  // calls memcpy; the bytes it takes past the word are cut off again. It
  // stays within the short-string buffer and the fill's read slack.
  constexpr size_t kShortWord = 15;
  static_assert(kShortWord < SourceState::kReadSlack);
  std::string& text = token_.text;
  if (length <= kShortWord) {
    text.assign(word, kShortWord);
    text.resize(length);
  } else {
    CopyLongWord(word, length);
  }
}

void Lexer::CopyLongWord(const char* word, size_t length) { token_.text.assign(word, length); }

void Lexer::QueueOneThen(const Token& held) {
  saved_token_ = held;
  token_queue_ = 2;
}

int Lexer::NextQueuedToken() {
  if (token_queue_ == 2) {
    token_.id = kTokNumber;
    token_.value = 1;
    token_.length = 0;
    token_queue_ = 1;
    return token_.id;
  }
  token_ = saved_token_;
  token_queue_ = 0;
  return token_.id;
}

// Inline in ReadToken, where each handler's call becomes a jump.
inline bool Lexer::Dispatch(int char_class) {
  switch (char_class) {
    case kClassEquals:
      return ReadEquals();
    case kClassInvalid:
      return ReadInvalid();
    case kClassDigit:
      return ReadNumber();
    case kClassDot:
      return ReadDot();
    case kClassGreater:
      return ReadGreater();
    case kClassLetter:
      return ReadWord();
    case kClassLess:
      return ReadLess();
    case kClassQuote:
      return ReadString();
    case kClassSlash:
      return ReadSlash();
    case kClassEnd:
      return ReadEnd();
    default:
      return ReadSingle(kDefaultId[char_class]);
  }
}

int Lexer::NextToken() {
  if (token_queue_ != 0) return NextQueuedToken();
  while (!ReadToken()) {
  }
  compilation_.reader.state().at_line_start = false;
  return token_.id;
}

// Without a loop or a call of its own, this saves no registers: the rare
// cases that would need them are handlers too.
bool Lexer::ReadToken() {
  SourceReader& reader = compilation_.reader;
  if (IsBlank(reader.current()) && !reader.SkipPastWithinFill(IsBlank)) {
    return SkipBlanksAcrossFills();
  }
  const int char_class = CharClassOf(reader.current());
  if (char_class == kClassLineEnd) return ReadLineEnd();
  const SourceState& state = reader.state();
  token_.position = SourcePosition{state.file_index, state.line, state.column};
  token_.debug_file = state.debug_file;
  return Dispatch(char_class);
}

bool Lexer::SkipBlanksAcrossFills() {
  compilation_.reader.SkipWhile(IsBlank);
  return false;
}

bool Lexer::ReadLineEnd() {
  compilation_.reader.EndOfLine();
  return false;
}

bool Lexer::ReadEnd() {
  token_.text.clear();
  token_.length = 0;
  token_.value = 0;
  token_.id = kTokEof;
  return true;
}

bool Lexer::ReadSingle(int id) {
  SetSingleText(Current());
  token_.id = id;
  Advance();
  return true;
}

bool Lexer::ReadEquals() {
  ReadSingle(kTokEquals);
  if (Current() == '=') {
    token_.id = kTokEqualEqual;
    Advance();
  }
  return true;
}

bool Lexer::ReadDot() {
  ReadSingle(kTokDot);
  if (Current() == '.') {
    token_.id = kTokDotDot;
    Advance();
  }
  return true;
}

bool Lexer::ReadGreater() {
  ReadSingle(kTokGreater);
  if (Current() == '=') {
    token_.id = kTokGreaterEqual;
    Advance();
  }
  return true;
}

bool Lexer::ReadLess() {
  ReadSingle(kTokLess);
  if (compilation_.reader.state().at_line_start) {
    // A "<" that starts its line opens a key literal; ReadKeyLiteral reads it.
    token_.id = kTokKeyLiteral;
  } else if (Current() == '=') {
    token_.id = kTokLessEqual;
    Advance();
  } else if (Current() == '>') {
    token_.id = kTokNotEqual;
    Advance();
  }
  return true;
}

bool Lexer::ReadSlash() {
  SourceReader& reader = compilation_.reader;
  ReadSingle(kTokSlash);
  if (Current() == '*') {
    int line = reader.state().line;
    int column = reader.state().column;
    Advance();
    SkipBlockComment(line, column);
    return false;
  }
  if (Current() == '/') {
    reader.SkipToLineEnd();
    return false;
  }
  return true;
}

void Lexer::SkipBlockComment(int start_line, int start_column) {
  SourceReader& reader = compilation_.reader;
  for (;;) {
    // Comment text up to the next "*" or line end is passed in one move.
    const size_t plain = reader.PlainRunInFill('*', '\r', '\n');
    if (plain != 0) reader.SkipInFill(plain);
    int c = Current();
    if (c == kEndOfInput) {
      const SourceState& state = reader.state();
      compilation_.diagnostics.ReportAt(
          FormatMessage("Unexpected end of file in %s started at (%d,%d)",
                        {"comment", start_line, start_column}),
          state.column, state.line, token_.position.file, kUnexpectedEndCode);
      return;
    }
    if (c == '\r' || c == '\n') {
      reader.EndOfLine();
    } else if (c == '*') {
      Advance();
      if (Current() == '/') {
        Advance();
        return;
      }
    } else {
      Advance();
    }
  }
}

bool Lexer::ReadInvalid() {
  int c = Current();
  SetSingleText(c);
  token_.id = kTokInvalid;
  if (strict_names_ && !lex_errors_suppressed_) {
    compilation_.diagnostics.ReportHere(
        FormatMessage("Invalid character '%s' (0x%x)", {token_.text, c}), kInvalidCharacterCode);
  }
  // The end of input has its own class, so this never swallows it.
  Advance();
  return true;
}

void Lexer::ScanWord(int limit) { ReadWordText(limit); }

// Inline in the word and number handlers, which then make no call for it.
inline const char* Lexer::ReadWordText(int limit) {
  std::string& text = token_.text;
  const size_t kept = static_cast<size_t>(limit);
  SourceReader& reader = compilation_.reader;
  // Nearly every word ends inside the fill: one copy, one move. The NUL
  // after the fill ends any run, so the scan needs no bounds check.
  const std::string_view ahead = reader.Lookahead();
  size_t count = 0;
  if (!ahead.empty()) {
    while (IsWordChar(static_cast<uint8_t>(ahead.data()[count]))) ++count;
  }
  const char* in_fill = nullptr;
  if (count < ahead.size()) {
    in_fill = ahead.data();
    CopyWord(in_fill, std::min(count, kept));
    reader.SkipInFill(count);
  } else {
    ScanWordAcrossFills(kept);
  }
  token_.length = static_cast<int>(text.size());
  token_.value = 0;
  token_.id = kTokIdentifier;
  return in_fill;
}

void Lexer::ScanWordAcrossFills(size_t kept) {
  std::string& text = token_.text;
  text.clear();
  compilation_.reader.ConsumeWhile(IsWordChar, [&text, kept](const char* run, size_t count) {
    if (text.size() < kept) text.append(run, std::min(count, kept - text.size()));
  });
}

// Most numbers are a few decimal digits ending inside the fill: they are
// valued while scanned. Anything else goes to the number parser.
inline bool Lexer::ReadDecimalInFill() {
  SourceReader& reader = compilation_.reader;
  const std::string_view ahead = reader.Lookahead();
  if (ahead.empty()) return false;
  // The NUL after the fill ends the scan.
  uint32_t value = 0;
  size_t count = 0;
  for (unsigned digit; (digit = static_cast<uint8_t>(ahead[count]) - 0x30u) < 10; ++count) {
    value = value * 10 + digit;
  }
  const bool ends_in_fill = count < ahead.size() && !IsWordChar(static_cast<uint8_t>(ahead[count]));
  if (!ends_in_fill || count > static_cast<size_t>(kNumberLimit)) return false;
  CopyWord(ahead.data(), count);
  reader.SkipInFill(count);
  token_.value = static_cast<int32_t>(value);
  return true;
}

bool Lexer::ReadNumber() {
  if (!ReadDecimalInFill()) return ReadNumberInGeneral();
  token_.length = 0;
  token_.id = kTokNumber;
  return true;
}

bool Lexer::ReadNumberInGeneral() {
  ReadWordText(kNumberLimit);
  NumberParser parser;
  token_.value = parser.Parse(0, token_.text);
  if (parser.chars_used() != token_.length && !lex_errors_suppressed_) {
    compilation_.diagnostics.ReportHere("invalid number", 205);
  }
  token_.length = 0;
  token_.id = kTokNumber;
  return true;
}

bool Lexer::ReadWord() {
  const char* in_fill = ReadWordText(kIdentifierLimit);
  // Most words are plain names, which first letter and length tell apart.
  const uint8_t first = static_cast<uint8_t>(token_.text.front());
  if (first == '_') {
    token_.id = ClassifyIdentifier(compilation_, token_);
  } else if (KeywordTable::MayBeKeyword(first, token_.text.size())) {
    // What ClassifyIdentifier does for such a word, without its call. The
    // fill's slack lets the lookup load past the word.
    static_assert(KeywordTable::kPaddedWordBytes <= SourceState::kReadSlack);
    const KeywordTable& keywords = compilation_.keywords;
    const int keyword = in_fill != nullptr ? keywords.FindPadded(in_fill, token_.text.size())
                                           : keywords.Find(token_.text);
    if (keyword != 0) token_.id = keyword;
  }
  return true;
}

// The text up to the quote or the line end, within the fill and as far as
// the text has room, is taken in one run.
inline void Lexer::TakeStringRunInFill(int quote) {
  SourceReader& reader = compilation_.reader;
  const size_t plain = reader.PlainRunInFill(static_cast<uint8_t>(quote), '\r', '\n');
  const int room = kMaxTokenText - static_cast<int>(token_.text.size());
  const size_t taken = std::min(plain, static_cast<size_t>(std::max(room, 0)));
  if (taken == 0) return;
  token_.text.append(reader.Lookahead().data(), taken);
  reader.SkipInFill(taken);
}

bool Lexer::ReadString() {
  SourceReader& reader = compilation_.reader;
  const int quote = Current();
  token_.text.clear();
  Advance();
  for (;;) {
    TakeStringRunInFill(quote);
    int c = Current();
    if (c == quote) {
      Advance();
      break;
    }
    bool line_end = CharClassOf(c) == kClassLineEnd || c == kEndOfInput;
    bool full = static_cast<int>(token_.text.size()) >= kMaxTokenText;
    if (line_end || full) {
      if (!lex_errors_suppressed_) {
        compilation_.diagnostics.ReportHere("String not terminated", 330);
        break;
      }
      if (line_end) break;
      // Skipped text: drop the rest up to the quote or the line end.
      while (Current() != quote && CharClassOf(Current()) != kClassLineEnd &&
             Current() != kEndOfInput) {
        reader.NextChar();
      }
      if (Current() == quote) Advance();
      break;
    }
    token_.text.push_back(static_cast<char>(c));
    Advance();
  }
  token_.length = static_cast<int>(token_.text.size());
  token_.value = 0;
  token_.id = kTokStringLiteral;
  return true;
}

void Lexer::ReadKeyLiteral() {
  SourceReader& reader = compilation_.reader;
  token_.text.assign(token_.id == kTokLessEqual ? "=" : "");
  for (;;) {
    int c = Current();
    if (c == '>' && !token_.text.empty()) {
      Advance();
      break;
    }
    bool line_end = CharClassOf(c) == kClassLineEnd || c == kEndOfInput;
    if (line_end || static_cast<int>(token_.text.size()) >= kMaxTokenText) {
      if (!lex_errors_suppressed_) compilation_.diagnostics.ReportHere("Key not closed", 331);
      if (CharClassOf(c) == kClassLineEnd) reader.EndOfLine();
      break;
    }
    token_.text.push_back(static_cast<char>(c));
    Advance();
  }
  token_.length = static_cast<int>(token_.text.size());
  token_.id = kTokKeyLiteral;
}

void Lexer::ReadDollarLine() {
  SourceReader& reader = compilation_.reader;
  // The blank after "$" is dropped, but never a line end, whose loss would
  // put every later line number off by one.
  if (CharClassOf(Current()) != kClassLineEnd && Current() != kEndOfInput) Advance();
  token_.text.clear();
  while (CharClassOf(Current()) != kClassLineEnd && Current() != kEndOfInput &&
         static_cast<int>(token_.text.size()) < kMaxTokenText) {
    token_.text.push_back(static_cast<char>(Current()));
    reader.NextChar();
  }
  token_.length = static_cast<int>(token_.text.size());
}

}  // namespace zu32
