/*
 * Parses the options of a menu, menu bar or help block into MenuOptions. Names are looked up
 * case-insensitively in kMenuOptions and accepted only when the row's block bits include the
 * current kind. Flag options take no value; the rest need "=" and then a constant integer, a
 * constant string, a keydef name or a compiled body. Preprocessor directives between options are
 * run in place, and parsing ends at the first token that is neither an identifier nor the keydef
 * keyword. stack_bytes keeps the largest frame of the bodies compiled here.
 */
#include "keys/menu_options.h"

#include <algorithm>
#include <string_view>

#include "driver/compilation.h"
#include "driver/format_message.h"
#include "parser/expect.h"
#include "source/text.h"
#include "source/token_ids.h"

namespace zu32 {

namespace {

constexpr int kUnknownOptionCode = 207;

uint8_t BlockBit(MenuBlockKind kind) {
  switch (kind) {
    case MenuBlockKind::kMenu:
      return kInMenu;
    case MenuBlockKind::kMenuBar:
      return kInMenuBar;
    case MenuBlockKind::kHelp:
      return kInHelp;
  }
  return 0;
}

const MenuOptionRow* FindOption(std::string_view name, MenuBlockKind kind) {
  for (const MenuOptionRow& row : kMenuOptions) {
    // The first row with a matching name decides: if it does not allow this block kind, the option
    // counts as unknown.
    if (EqualIgnoringCase(row.name, name)) return (row.blocks & BlockBit(kind)) ? &row : nullptr;
  }
  return nullptr;
}

class OptionParser {
 public:
  OptionParser(Compilation& compilation, MenuBlockKind kind)
      : compilation_(compilation), lexer_(compilation.lexer), kind_(kind) {
    // A menu bar keeps its history by default; flag 0x0001 says only that
    // the option was given.
    if (kind == MenuBlockKind::kMenuBar) {
      options_.history_value = 1;
      options_.x = 1;
      options_.y = 1;
    }
  }

  MenuOptions Parse() {
    for (;;) {
      if (lexer_.id() == kTokHash) {
        compilation_.preprocessor.DoDirective();
        continue;
      }
      // kTokKeydef is allowed here because the keydef option's name is read as a keyword.
      if (lexer_.id() != kTokIdentifier && lexer_.id() != kTokKeydef) break;
      ParseOne();
    }
    return std::move(options_);
  }

 private:
  void ParseOne() {
    const MenuOptionRow* row = FindOption(lexer_.token().text, kind_);
    if (row == nullptr) return SkipUnknown();
    lexer_.NextToken();
    switch (row->option) {
      case MenuOption::kNoEscape:
        options_.no_escape = true;
        return;
      case MenuOption::kNoKeys:
        options_.no_keys = true;
        return;
      case MenuOption::kCheckboxes:
        options_.checkboxes = true;
        return;
      case MenuOption::kHistory:
        return ParseHistory();
      default:
        break;
    }
    // Every option that is not a flag or history requires "=".
    ExpectPunctuation(compilation_, kTokEquals);
    ExpressionCompiler& expressions = compilation_.expressions;
    switch (row->option) {
      case MenuOption::kTitle:
        expressions.CompileConstantStringInto(options_.title);
        return;
      case MenuOption::kWidth:
        options_.width = CompileConstantInteger(compilation_);
        return;
      case MenuOption::kHeight:
        options_.height = CompileConstantInteger(compilation_);
        return;
      case MenuOption::kX:
        options_.x = CompileConstantInteger(compilation_);
        return;
      case MenuOption::kY:
        options_.y = CompileConstantInteger(compilation_);
        return;
      case MenuOption::kKeyDef:
        return ParseKeyDef();
      case MenuOption::kCommand:
        return ParseCommand();
      default:
        return;
    }
  }

  // "history" ["=" integer-expression]
  void ParseHistory() {
    options_.history = true;
    options_.history_value = 1;
    if (lexer_.id() != kTokEquals) return;
    lexer_.NextToken();
    // A constant sets history_value directly. Anything else is kept as a body whose frame size
    // counts toward stack_bytes.
    ConstantOrBody value = CompileIntegerOrBody(compilation_);
    if (value.is_constant) {
      options_.history_value = value.value;
      return;
    }
    // The editor reads the value from the body's code.
    options_.history_value = 0;
    options_.history_body = value.body;
    NoteStack(value.body);
  }

  void ParseKeyDef() {
    Symbol* keydef = ExpectSymbolOfKind(compilation_, "KeyDef", SymbolKind::kKeyDef);
    // A symbol is stored only if it really is a KeyDef.
    if (keydef != nullptr && keydef->kind == SymbolKind::kKeyDef) options_.keydef = keydef;
    if (lexer_.id() == kTokIdentifier) lexer_.NextToken();
  }

  void ParseCommand() {
    // The command is compiled as a call by name. ActionOfBody may then reduce it to a one-byte
    // command or a procedure call.
    CompiledBody body = CompileMenuBody(compilation_, [&] { compilation_.calls.CallByName(); });
    NoteStack(body);
    options_.command = ActionOfBody(compilation_, body);
  }

  // An option the block does not take is skipped with its value.
  void SkipUnknown() {
    compilation_.diagnostics.ReportHere(
        FormatMessage("Unknown menu option '%s'", {lexer_.token().text}), kUnknownOptionCode);
    lexer_.NextToken();
    // Skips the name and, when "=" follows, an optional minus and one value token. If the next
    // token is "(", the parenthesised group goes too; for example, in `size = f(1)` everything up
    // to and including ")" is skipped.
    if (lexer_.id() != kTokEquals) return;
    lexer_.NextToken();
    if (lexer_.id() == kTokMinus) lexer_.NextToken();
    if (lexer_.id() == kTokEof) return;
    lexer_.NextToken();
    if (lexer_.id() == kTokLeftParen) SkipParenthesised();
  }

  void SkipParenthesised() {
    // Nested parentheses are counted, and the skip stops at end of file even when unbalanced.
    int depth = 0;
    do {
      if (lexer_.id() == kTokLeftParen) ++depth;
      if (lexer_.id() == kTokRightParen) --depth;
      lexer_.NextToken();
    } while (depth > 0 && lexer_.id() != kTokEof);
  }

  void NoteStack(const CompiledBody& body) {
    options_.stack_bytes = std::max(options_.stack_bytes, body.stack_bytes);
  }

  Compilation& compilation_;
  Lexer& lexer_;
  MenuBlockKind kind_;
  MenuOptions options_;
};

}  // namespace

MenuOptions CompileMenuOptions(Compilation& compilation, MenuBlockKind kind) {
  return OptionParser(compilation, kind).Parse();
}

}  // namespace zu32
