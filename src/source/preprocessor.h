// The `#` directives. The lexer returns "#" as an ordinary token and every
// parser loop that may meet one calls DoDirective; there is no separate pass.
// A conditional that selects inactive text skips it here, token by token,
// with lexical errors silenced.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "driver/file_table.h"
#include "source/token.h"

namespace zu32 {

class Compilation;

// The number of a directive is its position in kDirectiveNames, from 1.
enum class Directive : int {
  kNone = 0,
  kInclude = 1,
  kDefine,
  kIfdef,
  kIfndef,
  kIfexist,
  kIfnexist,
  kIf,
  kElse,
  kEndif,
  kError,
  kWarning,
  kWarn,
  kMessage,
};

struct DirectiveName {
  std::string_view name;
  Directive directive;
};

inline constexpr std::array<DirectiveName, 13> kDirectiveNames = {{
    {"include", Directive::kInclude},
    {"define", Directive::kDefine},
    {"ifdef", Directive::kIfdef},
    {"ifndef", Directive::kIfndef},
    {"ifexist", Directive::kIfexist},
    {"ifnexist", Directive::kIfnexist},
    {"if", Directive::kIf},
    {"else", Directive::kElse},
    {"endif", Directive::kEndif},
    {"error", Directive::kError},
    {"warning", Directive::kWarning},
    {"warn", Directive::kWarn},
    {"message", Directive::kMessage},
}};

// Ignores letter case; kNone for any other name.
Directive FindDirective(std::string_view name);

class Preprocessor {
 public:
  explicit Preprocessor(Compilation& compilation);

  // The current token is "#". Compiles one directive and leaves the token
  // after it current (after an include, the included file's first token).
  void DoDirective();
  // Skips inactive text up to the `#endif` that closes it, or with
  // `else_counts` also up to an `#else` of the same level. `column` and
  // `line` locate the directive that started the skip.
  void SkipInactive(bool else_counts, int column, int line);
  // For the compile loop at the end of the source: an `#if` left open.
  void CheckConditionalsClosed();

  int32_t if_depth() const { return if_depth_; }

  // Connections to the parts that compile expressions and own the symbols.
  // Each is called with the lexer positioned where that part expects it.
  //
  // Seams to the compilers these directives use, so tests can stand in for
  // them; they start connected to the real ones.
  // The current token starts a constant integer expression; returns its
  // value (reporting a non-constant one) and leaves the token after it.
  std::function<int32_t()> compile_constant_expression;
  // Whether a Symbol of that name exists, local scope first, then global.
  std::function<bool(std::string_view)> symbol_defined;
  // The current token is the name of a `#define`: declares the constant
  // from the name and its value and leaves the token after the value.
  std::function<void()> define_constant;

 private:
  void Include(int includer_slot);
  void Define();
  void Conditional(Directive directive, const SourcePosition& hash);
  bool SymbolCondition(Directive directive);
  bool FileCondition(Directive directive);
  bool IfCondition();
  void Else(const SourcePosition& hash);
  void Endif(const SourcePosition& hash);
  void ErrorDirective();
  void ReportTextAtHash(const char* format, const SourcePosition& hash, int code);
  void WarningDirective();
  void UnknownDirective(const SourcePosition& hash);
  void ReportEndOfFileInSkip(int column, int line);
  int32_t ConstantExpression();
  bool SymbolDefined(std::string_view name);

  Compilation& compilation_;
  // Conditional levels opened in active text and not yet closed; it spans
  // included files, so an include may close what its includer opened.
  int32_t if_depth_ = 0;
  // How far the include nesting of the file in each slot exceeds its slot.
  // A file whose `#include` is its very last text has been closed before
  // the included file opens, so that file takes the includer's slot; it
  // still counts one level deeper, or a file including itself that way would
  // never reach the limit.
  std::array<int, FileTable::kSlotCount> nesting_beyond_slot_{};
};

}  // namespace zu32
