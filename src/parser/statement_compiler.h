// Statement lists: the bodies of procedures, key assignments, key
// definitions, menus and command maps, compiled in one pass straight into
// byte code with forward jumps on pending labels.
#pragma once

#include <cstdint>

#include "source/token.h"

namespace zu32 {

class Compilation;
struct Symbol;

class StatementCompiler {
 public:
  explicit StatementCompiler(Compilation& compilation) : compilation_(compilation) {}

  // Compiles statements until a token that ends the list in the current
  // compile context; that token stays current.
  void CompileStatements();
  bool IsTerminator(const Token& token) const;

  // Where `continue` and `break` jump: a code offset or a pending label;
  // kNoTarget outside loops.
  static constexpr int kNoTarget = 0;
  int continue_target() const { return continue_target_; }
  int break_label() const { return break_label_; }
  bool exit_seen() const { return exit_seen_; }

 private:
  // The jump targets of the innermost loop, saved and restored around it.
  struct LoopTargets {
    int continue_target;
    int break_label;
  };

  void CompileStatement();
  // Inline in statement_compiler.cpp, its only user.
  inline void CompileIdentifierStatement();
  // Out of line, so that an assignment's path stays light.
  [[gnu::noinline]] void CompileOtherIdentifierStatement(Symbol* symbol);
  void CompileIf();
  void CompileWhile();
  void CompileRepeat();
  void CompileLoop();
  void CompileFor();
  void CompileDoTimes();
  void CompileCase();
  void CompileWhen(uint32_t selector_type, int& end_label);
  void CompileWhenItem(uint32_t selector_type, int& match, int& next_when, int& next_item);
  void CompileGoto();
  void CompileBreak();
  void CompileContinue();
  // break_stmt and continue_stmt share this: a jump to `target`, or the
  // report when no loop encloses it.
  void CompileLoopJump(int target);
  void CompileReturn();
  void CompileHalt();
  void CompileIifStatement();
  void ReportBadStatementStart();

  LoopTargets EnterLoop(int continue_target);
  void LeaveLoop(const LoopTargets& outer);
  void ResolveHere(int label);
  void Skip();
  // ExpectKeyword, with the end of the file named as such.
  void ExpectClosing(int keyword);

  Compilation& compilation_;
  int nesting_depth_ = 0;
  int continue_target_ = kNoTarget;
  int break_label_ = kNoTarget;
  bool exit_seen_ = false;
};

// "'%s' keyword expected", or "Unexpected end-of-file" at the end of the
// source, where there is no keyword text to quote.
void ExpectClosingKeyword(Compilation& compilation, int keyword);

}  // namespace zu32
