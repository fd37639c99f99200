/*
 * Compiles statement lists in one pass straight into byte code. CompileStatements sends each
 * statement by its first token to a construct compiler, and stops at a token that IsTerminator
 * takes as ending the list in the current compile context. Each construct recurses back into
 * CompileStatements for its bodies. Forward jumps go to pending labels that ResolveHere fixes at
 * the current code size, while backward jumps target positions marked before the loop. The
 * innermost loop's continue target and break label live in members that EnterLoop saves and
 * LeaveLoop restores, and exit_seen_ records whether a `loop` body has a way out.
 */
#include "parser/statement_compiler.h"

#include "codegen/command_table.h"
#include "driver/compilation.h"
#include "driver/format_message.h"
#include "driver/message_codes.h"
#include "parser/expect.h"
#include "parser/nesting_guard.h"
#include "source/text.h"
#include "source/token_ids.h"

namespace zu32 {

namespace {

constexpr int kBreakOutsideLoopCode = 208;
constexpr int kInfiniteLoopCode = 3;
constexpr int kInfiniteForLoopCode = 8;

// Jump opcodes as bytes, the form that Fixups takes for the kind of jump or marked position.
constexpr int kJmp = ToByte(Opcode::JMP);
constexpr int kJt = ToByte(Opcode::JT);
constexpr int kJf = ToByte(Opcode::JF);

// A fresh pending label for EmitJump, or the one already handed out.
int LabelOrNew(int label) { return label == StatementCompiler::kNoTarget ? -1 : label; }

// These tokens close a statement list in every context; the right parenthesis ends the statement
// list inside an internal-mode `return(value, ...)`.
bool EndsEveryList(int id) {
  switch (id) {
    case kTokDll:
    case kTokElse:
    case kTokWhen:
    case kTokEnddo:
    case kTokEndif:
    case kTokUntil:
    case kTokBinary:
    case kTokElseif:
    case kTokEndfor:
    case kTokEndcase:
    case kTokEndloop:
    case kTokEndwhile:
    case kTokOtherwise:
    case kTokEof:
    case kTokRightParen:
      return true;
    default:
      return false;
  }
}

// Words that begin a top-level item also end a key assignment's body.
bool StartsTopLevelItem(int id) {
  switch (id) {
    case kTokMenu:
    case kTokProc:
    case kTokConfig:
    case kTokKeydef:
    case kTokPublic:
    case kTokString:
    case kTokDatadef:
    case kTokForward:
    case kTokHelpdef:
    case kTokInteger:
    case kTokMenubar:
    case kTokConstant:
    case kTokProtected:
    case kTokKeyLiteral:
      return true;
    default:
      return false;
  }
}

// Which test a `when` item makes against the selector on the value stack.
enum class CaseTest {
  kEqual,
  kBelowLow,   // the selector is below the range's low bound
  kAboveHigh,  // the range's high bound is below the selector
};

}  // namespace

void ExpectClosingKeyword(Compilation& compilation, int keyword) {
  if (compilation.lexer.id() == kTokEof) {
    compilation.diagnostics.ReportHere("Unexpected end-of-file", kUnexpectedEndCode);
    return;
  }
  ExpectKeyword(compilation, keyword);
}

// `end` closes a body only in procedure, key assignment and command map contexts. A key
// assignment's body also ends where the next top-level item begins, and a command map's body ends
// at a `[`.
bool StatementCompiler::IsTerminator(const Token& token) const {
  // Most statements begin with an identifier, which ends no list.
  if (token.id == kTokIdentifier) return false;
  if (EndsEveryList(token.id)) return true;
  CompileContext context = compilation_.compile_context;
  bool ends_at_end = context == CompileContext::kProcedure ||
                     context == CompileContext::kKeyAssignment ||
                     context == CompileContext::kCommandMap;
  if (token.id == kTokEnd && ends_at_end) return true;
  if (context == CompileContext::kKeyAssignment && StartsTopLevelItem(token.id)) return true;
  return context == CompileContext::kCommandMap && token.id == kTokLeftBracket;
}

// Inline: most statements are assignments, and the call cost as much as
// the common case's work.
inline void StatementCompiler::CompileIdentifierStatement() {
  Symbols& symbols = compilation_.symbols;
  // Deciding what the statement is is no use of the name.
  bool marking = symbols.mark_usage();
  symbols.set_mark_usage(false);
  Symbol* symbol = symbols.SymbolFind(compilation_.lexer.token().text);
  // Restoring the caller's setting leaves usage marking as it was for the rest of the statement.
  symbols.set_mark_usage(marking);
  // Most statements assign to a plain variable, the one just found: it is
  // not looked up again.
  if (symbol != nullptr && symbol->IsPlainVariable()) {
    // Storing through a `var` parameter is a use of it.
    if (symbol->type & SymbolType::kVarParameter) symbol->flags |= SymbolFlags::kUsed;
    compilation_.declarations.CompileAssignmentTo(*symbol);
    return;
  }
  // Labels, calls, registers, builtin commands and unknown names take the slower path.
  CompileOtherIdentifierStatement(symbol);
}

// Each pass resets the expression compiler for a new statement, notes the debug line and compiles
// one statement; the terminator stays current for the caller's closing check.
void StatementCompiler::CompileStatements() {
  Lexer& lexer = compilation_.lexer;
  while (!IsTerminator(lexer.token())) {
    SourcePosition before = lexer.token().position;
    int id_before = lexer.id();
    compilation_.expressions.StartStatement();
    // A `loop` or `repeat` head emits no instruction of its own, so no line is noted for it;
    // `repeat` notes its line at `until` instead.
    if (id_before != kTokLoop && id_before != kTokRepeat) compilation_.debug_info.NoteLine();
    CompileStatement();
    // A statement that took no token would be met again forever.
    const Token& after = lexer.token();
    if (after.id == id_before && after.position.line == before.line &&
        after.position.column == before.column && after.position.file == before.file) {
      // Returning abandons the rest of the list rather than meeting the same token again.
      compilation_.diagnostics.ReportHere("syntax error", kSyntaxErrorCode);
      return;
    }
  }
}

void StatementCompiler::CompileStatement() {
  // The guard counts recursion through nested bodies in nesting_depth_; past its limit the
  // statement is not compiled at all.
  NestingGuard guard(compilation_, nesting_depth_);
  if (guard.too_deep()) return;
  const int id = compilation_.lexer.id();
  // The most common statement is told apart before the rest.
  if (id == kTokIdentifier) return CompileIdentifierStatement();
  switch (id) {
    case kTokDo:
      return CompileDoTimes();
    case kTokIf:
      return CompileIf();
    case kTokFor:
      return CompileFor();
    case kTokIif:
      return CompileIifStatement();
    case kTokCase:
      return CompileCase();
    case kTokGoto:
      return CompileGoto();
    case kTokHalt:
      return CompileHalt();
    case kTokLoop:
      return CompileLoop();
    case kTokBreak:
      return CompileBreak();
    case kTokWhile:
      return CompileWhile();
    case kTokRepeat:
      return CompileRepeat();
    case kTokReturn:
      return CompileReturn();
    case kTokContinue:
      return CompileContinue();
    case kTokHash:
      return CompileDirective(compilation_);
    default:
      return ReportBadStatementStart();
  }
}

void StatementCompiler::ReportBadStatementStart() {
  Diagnostics& diagnostics = compilation_.diagnostics;
  const Token& token = compilation_.lexer.token();
  if (token.id == kTokEof) {
    diagnostics.ReportHere("Unexpected end-of-file", kUnexpectedEndCode);
  } else if (token.id == kTokInvalid) {
    // The first byte of the bad token is shown in hex; an empty token text shows 0.
    int code = token.text.empty() ? 0 : static_cast<unsigned char>(token.text[0]);
    diagnostics.ReportHere(FormatMessage("Invalid character '%s' (0x%x)", {token.text, code}),
                           kInvalidCharacterCode);
  } else {
    diagnostics.ReportHere("syntax error", kSyntaxErrorCode);
  }
}

void StatementCompiler::CompileOtherIdentifierStatement(Symbol* symbol) {
  const Token& token = compilation_.lexer.token();
  // An unknown name is a builtin command, or a label defined on first sight when a colon follows
  // it; anything else is reported as undefined.
  if (symbol == nullptr) {
    if (const BuiltinCommand* command =
            FindBuiltinCommand(token.text, compilation_.internal_mode)) {
      compilation_.calls.CallBuiltin(*command);
      return;
    }
    // Name and position are copied before Skip moves the lexer past the name, so the report still
    // points at the name.
    std::string name = token.text;
    SourcePosition position = token.position;
    Skip();
    if (compilation_.lexer.id() == kTokColon) {
      compilation_.fixups.DefineLabel(name, position);
      ExpectPunctuation(compilation_, kTokColon);
      return;
    }
    compilation_.diagnostics.ReportAt(FormatMessage("Undefined symbol '%s' encountered", {name}),
                                      position, kUndefinedSymbolCode);
    return;
  }

  switch (symbol->kind) {
    // The label's name is taken before Skip moves past it, and then the colon is required.
    case SymbolKind::kLabel:
      compilation_.fixups.DefineLabel(token.text, token.position);
      Skip();
      ExpectPunctuation(compilation_, kTokColon);
      return;
    case SymbolKind::kProcedure:
    case SymbolKind::kMenu:
      symbol->flags |= SymbolFlags::kUsed;
      compilation_.calls.CallProcedure(symbol);
      return;
    case SymbolKind::kVariable:
      // Only a register comes here: its member is found after the dot.
      compilation_.declarations.CompileAssignmentStatement();
      return;
    default:
      compilation_.diagnostics.ReportHere(
          FormatMessage("Invalid use of identifier '%s'", {token.text}), kInvalidUseCode);
      return;
  }
}

// Emits the condition, a JF past the then-body and the body; for `else` it adds a JMP over the
// else-body. `elseif` recurses with the elseif token current, so the chain nests as an if inside
// an else, and each level jumps to its own `after` once its nested part is done.
void StatementCompiler::CompileIf() {
  Fixups& fixups = compilation_.fixups;
  bool is_elseif = compilation_.lexer.id() == kTokElseif;
  Skip();
  compilation_.expressions.CompileCondition();
  int when_false = fixups.EmitJump(true, -1, kJf);
  CompileStatements();
  int id = compilation_.lexer.id();
  if (id == kTokElse) {
    Skip();
    int after = fixups.EmitJump(false, -1, kJmp);
    ResolveHere(when_false);
    CompileStatements();
    ResolveHere(after);
  } else if (id == kTokElseif) {
    int after = fixups.EmitJump(false, -1, kJmp);
    ResolveHere(when_false);
    CompileIf();
    ResolveHere(after);
  } else {
    ResolveHere(when_false);
  }
  // Only the outermost `if` of an elseif chain expects the single `endif`; nested calls return
  // with it still current.
  if (!is_elseif) ExpectClosing(kTokEndif);
}

// Saves the enclosing loop's targets and opens a pending break label. LeaveLoop must come after
// the loop's last instruction, since it resolves that label at the current code size.
StatementCompiler::LoopTargets StatementCompiler::EnterLoop(int continue_target) {
  LoopTargets outer{continue_target_, break_label_};
  continue_target_ = continue_target;
  break_label_ = compilation_.fixups.NewPendingTarget();
  return outer;
}

void StatementCompiler::LeaveLoop(const LoopTargets& outer) {
  ResolveHere(break_label_);
  continue_target_ = outer.continue_target;
  break_label_ = outer.break_label;
}

// Layout: top: condition; JF exit; body; JMP top; exit. `continue` re-runs the test at top, and
// `break` lands at exit.
void StatementCompiler::CompileWhile() {
  Fixups& fixups = compilation_.fixups;
  int top = fixups.MarkPosition(kJmp);
  LoopTargets outer = EnterLoop(top);
  Skip();
  compilation_.expressions.CompileCondition();
  int exit = fixups.EmitJump(true, -1, kJf);
  CompileStatements();
  ExpectClosing(kTokEndwhile);
  fixups.EmitJump(false, top, kJmp);
  ResolveHere(exit);
  LeaveLoop(outer);
}

// Layout: top: body; test: condition; JF top. The body runs again while the `until` condition is
// false.
void StatementCompiler::CompileRepeat() {
  Fixups& fixups = compilation_.fixups;
  int top = fixups.MarkPosition(kJf);
  // `continue` goes to the test at `until`, so the loop can end there.
  int test = fixups.NewPendingTarget();
  LoopTargets outer = EnterLoop(test);
  Skip();
  CompileStatements();
  // Noting the line here gives the test's code the `until` line.
  compilation_.debug_info.NoteLine();
  ExpectClosing(kTokUntil);
  ResolveHere(test);
  compilation_.expressions.CompileCondition();
  fixups.EmitJump(true, top, kJf);
  LeaveLoop(outer);
}

// Layout: top: body; JMP top. Only break, goto, return or halt set exit_seen_, so a body without
// any of them is reported as possibly infinite. Because the flag is saved and restored, an exit
// inside a nested `loop` does not count for this one.
void StatementCompiler::CompileLoop() {
  Fixups& fixups = compilation_.fixups;
  bool outer_exit_seen = exit_seen_;
  int top = fixups.MarkPosition(kJmp);
  LoopTargets outer = EnterLoop(top);
  // The position is taken before Skip, so the warning points at the `loop` keyword.
  SourcePosition at = compilation_.lexer.token().position;
  Skip();
  exit_seen_ = false;
  CompileStatements();
  if (!exit_seen_) {
    compilation_.diagnostics.ReportAt("Possibly infinite loop", at, kInfiniteLoopCode);
  }
  ExpectClosing(kTokEndloop);
  fixups.EmitJump(false, top, kJmp);
  LeaveLoop(outer);
  exit_seen_ = outer_exit_seen;
}

// Layout: var = start; the limit and step are stored once in held temporaries; head: push var,
// load limit, LT, JT exit; body; step: var plus or minus step; JMP head; exit. For `for i = 1 to
// 3` the head exits first when i is 4, so the body runs for 1, 2 and 3.
void StatementCompiler::CompileFor() {
  Lexer& lexer = compilation_.lexer;
  CodeBuffer& code = compilation_.code_buffer;
  Fixups& fixups = compilation_.fixups;
  ExpressionCompiler& expressions = compilation_.expressions;

  Skip();
  Symbol* variable = compilation_.declarations.CompileAssignmentStatement();
  if (variable != nullptr) variable->flags |= SymbolFlags::kUsed;
  // Without a variable (already reported) the loop is compiled without its
  // loads and stores, so the rest of the statement is still checked.
  VariableSlot slot;
  if (variable != nullptr) slot = {variable->offset, variable->is_global, variable->type};

  // `to` and `downto` are matched by their text, not by token id; after the report the loop is
  // compiled as a downward one.
  bool upward = EqualIgnoringCase(lexer.token().text, "to");
  if (!upward && !EqualIgnoringCase(lexer.token().text, "downto")) {
    ReportExpected(compilation_, "'to' or 'downto'");
  }
  Skip();

  // Holding the slot raises the temporary base, so statements in the body cannot reuse the limit's
  // storage.
  HeldTemporary limit_slot = expressions.HoldTemporary();
  Operand limit;
  expressions.CompileNumericExpression(limit);
  ReleaseOperandText(limit);
  // The limit is stored from acc, so its expression is evaluated once, before the first test.
  code.EmitStoreVariable(limit_slot.frame_offset, false);

  bool has_step = lexer.id() == kTokBy;
  HeldTemporary step_slot{0, 0};
  if (has_step) {
    SourcePosition by = lexer.token().position;
    Skip();
    Operand step;
    expressions.CompileNumericExpression(step);
    // Only a constant step can be checked here. Zero never moves the variable, and a negative step
    // going down moves it away from the limit.
    if (step.is_const && (step.value == 0 || (!upward && step.value < 0))) {
      compilation_.diagnostics.ReportAt(
          "Possibly infinite loop - 'by' == 0 or 'downto' with 'by' < 0", by, kInfiniteForLoopCode);
    }
    // The step is still in acc; holding the slot now emits no code, so the value survives to the
    // store.
    step_slot = expressions.HoldTemporary();
    code.EmitStoreVariable(step_slot.frame_offset, false);
  }

  // Only the first entry loads the variable; the step path arrives at head with the new value
  // already in acc.
  if (variable != nullptr) code.EmitLoadSymbolValue(slot);
  int head = fixups.MarkPosition(kJmp);
  code.EmitPush();
  code.EmitLoadVariable(limit_slot.frame_offset, false);
  // After the push the variable is below the limit in acc. The swap reverses them, so going up the
  // test is limit < var, and going down it is var < limit.
  if (upward) code.EmitOpcode(Opcode::SWAP);
  code.EmitOpcode(Opcode::LT);
  int exit = fixups.EmitJump(false, -1, kJt);

  // `continue` goes to the step, which leaves the variable in acc for the
  // test at the head; the head itself expects that value already loaded.
  int step_label = fixups.NewPendingTarget();
  LoopTargets outer = EnterLoop(step_label);
  CompileStatements();
  ExpectClosing(kTokEndfor);

  ResolveHere(step_label);
  if (variable != nullptr) {
    code.PrepareStoreSymbolValue(slot);
    code.EmitLoadSymbolValue(slot);
  }
  if (has_step) {
    code.EmitPush();
    code.EmitLoadVariable(step_slot.frame_offset, false);
    // ADD or SUB combines the pushed variable with the step in acc.
    code.EmitOpcode(upward ? Opcode::ADD : Opcode::SUB);
  } else {
    code.EmitOpcode(upward ? Opcode::INC : Opcode::DEC);
  }
  if (variable != nullptr) code.EmitStoreSymbolValue(slot);
  fixups.EmitJump(false, head, kJmp);
  ResolveHere(exit);
  LeaveLoop(outer);
  // Held slots are released in reverse order, so the limit's release restores the base the loop
  // started with.
  if (has_step) expressions.ReleaseHeld(step_slot);
  expressions.ReleaseHeld(limit_slot);
}

// Layout: counter = count; unless count is a positive constant, skip everything when not 0 <
// count; top: body; counter minus 1; JT top. With `do 3 times` the decrement leaves 2, 1 and 0,
// and the JT falls through after the third run.
void StatementCompiler::CompileDoTimes() {
  Lexer& lexer = compilation_.lexer;
  CodeBuffer& code = compilation_.code_buffer;
  Fixups& fixups = compilation_.fixups;
  ExpressionCompiler& expressions = compilation_.expressions;

  Skip();
  HeldTemporary counter = expressions.HoldTemporary();
  Operand count;
  expressions.CompileNumericExpression(count);
  code.EmitStoreVariable(counter.frame_offset, false);
  if (EqualIgnoringCase(lexer.token().text, "times")) {
    Skip();
  } else {
    ReportExpected(compilation_, "'times'");
  }

  int skip_all = kNoTarget;
  // A positive constant count runs the body at least once, so the entry test is left out.
  if (!(count.is_const && count.value > 0)) {
    code.EmitPush();
    code.EmitLoadInteger(0);
    // After the swap the test is 0 < count, and JF skips the loop for a zero or negative count.
    code.EmitOpcode(Opcode::SWAP);
    code.EmitOpcode(Opcode::LT);
    skip_all = fixups.EmitJump(false, -1, kJf);
  }

  int top = fixups.MarkPosition(kJmp);
  LoopTargets outer = EnterLoop(top);
  CompileStatements();
  ExpectClosing(kTokEnddo);
  code.EmitLoadVariable(counter.frame_offset, false);
  code.EmitOpcode(Opcode::DEC);
  code.EmitStoreVariable(counter.frame_offset, false);
  fixups.EmitJump(false, top, kJt);
  // ResolveHere ignores kNoTarget, so the skip label is placed only when the entry test was
  // emitted.
  ResolveHere(skip_all);
  LeaveLoop(outer);
  expressions.ReleaseHeld(counter);
}

namespace {

// The selector (on the value stack) against the item in acc, for the test
// asked for; both classes as the `in` operator compares them.
void EmitCaseTest(Compilation& compilation, uint32_t selector_type, Operand& item, CaseTest test) {
  CodeBuffer& code = compilation.code_buffer;
  bool selector_char = (selector_type & kBaseTypeBits) == kTypeChar;
  bool strings = (selector_type & SymbolType::kStringClass) != 0;
  // A char selector compares numerically with a char item, or with a one-character constant turned
  // into a char; any other item turns the selector into a string instead.
  if (selector_char && item.IsChar()) {
    strings = false;
  } else if (selector_char && item.is_const && item.len == 1) {
    compilation.expressions.StringToChar(item, true);
    strings = false;
  } else if (selector_char) {
    // The selector becomes a one-character string in a temporary; it then
    // stands in acc with the item below it, the reverse of the usual order.
    code.EmitOpcode(Opcode::SWAP);
    // An operand with no code of its own stands for the selector now in acc, for CharToString to
    // convert.
    Operand selector;
    selector.code_start = code.code_size();
    selector.type = kTypeChar;
    compilation.expressions.CharToString(selector, true);
    // With the operands reversed, selector < low becomes low > selector (SGT), and high < selector
    // stays SLT with high below.
    Opcode reversed = test == CaseTest::kEqual      ? Opcode::SEQ
                      : test == CaseTest::kBelowLow ? Opcode::SGT
                                                    : Opcode::SLT;
    code.EmitOpcode(reversed);
    return;
  } else if (strings && item.IsChar()) {
    compilation.expressions.CharToString(item, true);
  }
  // Without the swap LT tests selector < low; with it the high bound sits below, testing high <
  // selector, as CaseTest describes.
  if (test == CaseTest::kAboveHigh) code.EmitOpcode(Opcode::SWAP);
  if (test == CaseTest::kEqual) {
    code.EmitOpcode(strings ? Opcode::SEQ : Opcode::EQ);
  } else {
    code.EmitOpcode(strings ? Opcode::SLT : Opcode::LT);
  }
}

// One item or bound, checked against the selector's class.
void CompileCaseOperand(Compilation& compilation, uint32_t selector_type, Operand& item) {
  // The position is taken before compiling, so a mismatch points at the item's start.
  SourcePosition at = compilation.lexer.token().position;
  compilation.expressions.CompileExpression(item);
  if (!SameClass(item.type, selector_type)) {
    compilation.diagnostics.ReportAt("type mismatch error", at, kTypeMismatchCode);
  }
}

}  // namespace

// The selector is pushed once and stays on the value stack through the tests. Each `when` item
// duplicates it for one comparison, and a matched path drops it before its body. The path that
// matches no `when` drops it before `otherwise`.
void StatementCompiler::CompileCase() {
  CodeBuffer& code = compilation_.code_buffer;
  ExpressionCompiler& expressions = compilation_.expressions;
  TemporaryArea& temporaries = expressions.temporaries();
  int outer_base = temporaries.temp_base;

  Skip();
  Operand selector;
  expressions.CompileExpression(selector);
  // Temporaries the selector uses live until `endcase`.
  temporaries.temp_base = temporaries.temp_top;
  code.EmitPush();
  uint32_t selector_type = selector.type;
  ReleaseOperandText(selector);

  // This stays kNoTarget until the first `when` opens the shared jump to endcase.
  int end_label = kNoTarget;
  while (compilation_.lexer.id() == kTokWhen) {
    compilation_.debug_info.NoteLine();
    CompileWhen(selector_type, end_label);
  }
  code.EmitOpcode(Opcode::DROP);
  if (compilation_.lexer.id() == kTokOtherwise) {
    compilation_.debug_info.NoteLine();
    Skip();
    CompileStatements();
  }
  ExpectClosing(kTokEndcase);
  ResolveHere(end_label);
  // Restoring the enclosing base at endcase frees the selector's temporaries.
  temporaries.temp_base = outer_base;
}

// Items before the last one jump to `match` on success. The last item falls through into the body
// on success, and on failure jumps to next_when or next_item, landing at the next `when` or at the
// final DROP.
void StatementCompiler::CompileWhen(uint32_t selector_type, int& end_label) {
  Lexer& lexer = compilation_.lexer;
  int match = kNoTarget;
  int next_when = kNoTarget;
  int next_item = kNoTarget;
  bool first = true;
  do {
    // A failed range test goes on with the next item.
    if (!first) ResolveHere(next_item);
    // The reset keeps the end of this `when` from resolving a label that was already placed.
    if (!first) next_item = kNoTarget;
    first = false;
    Skip();
    CompileWhenItem(selector_type, match, next_when, next_item);
  } while (lexer.id() == kTokComma);

  ResolveHere(match);
  // Every matched path arrives here with the selector still on the stack.
  compilation_.code_buffer.EmitOpcode(Opcode::DROP);
  CompileStatements();
  if (next_when != kNoTarget || next_item != kNoTarget) {
    // Each `when` chains its jump onto the same end label, which the first one creates.
    end_label = compilation_.fixups.EmitJump(false, LabelOrNew(end_label), kJmp);
    ResolveHere(next_when);
    ResolveHere(next_item);
  }
}

// For `when 1, 2`, item 1 emits EQ, NOT, JF match, so equality jumps to the body, and item 2 emits
// EQ, JF next_when, falling through on equality. A range a..b first jumps to next_item when
// selector < a. As a middle item it then uses JF match when b < selector fails; as the last item
// it uses NOT and JF to next_item when b < selector.
void StatementCompiler::CompileWhenItem(uint32_t selector_type, int& match, int& next_when,
                                        int& next_item) {
  Lexer& lexer = compilation_.lexer;
  CodeBuffer& code = compilation_.code_buffer;
  Fixups& fixups = compilation_.fixups;
  // The duplicate is compared, so the selector stays below it for later items.
  code.EmitOpcode(Opcode::DUP);
  Operand item;
  CompileCaseOperand(compilation_, selector_type, item);
  if (lexer.id() != kTokDotDot) {
    EmitCaseTest(compilation_, selector_type, item, CaseTest::kEqual);
    ReleaseOperandText(item);
    if (lexer.id() == kTokComma) {
      code.EmitOpcode(Opcode::NOT);
      match = fixups.EmitJump(true, LabelOrNew(match), kJf);
    } else {
      next_when = fixups.EmitJump(true, -1, kJf);
    }
    return;
  }

  EmitCaseTest(compilation_, selector_type, item, CaseTest::kBelowLow);
  ReleaseOperandText(item);
  code.EmitOpcode(Opcode::NOT);
  next_item = fixups.EmitJump(true, -1, kJf);
  code.EmitOpcode(Opcode::DUP);
  Skip();
  Operand high;
  CompileCaseOperand(compilation_, selector_type, high);
  EmitCaseTest(compilation_, selector_type, high, CaseTest::kAboveHigh);
  ReleaseOperandText(high);
  if (lexer.id() == kTokComma) {
    match = fixups.EmitJump(true, LabelOrNew(match), kJf);
  } else {
    code.EmitOpcode(Opcode::NOT);
    // Passing next_item appends this jump to the low bound's label, so both failures reach the
    // same place.
    next_item = fixups.EmitJump(true, next_item, kJf);
  }
}

void StatementCompiler::CompileGoto() {
  Skip();
  // A keyword is a name after all: the label's declaration refuses it.
  const int id = compilation_.lexer.id();
  if (id != kTokIdentifier && !IsKeyword(id)) ReportExpected(compilation_, "label identifier");
  compilation_.fixups.GotoLabel(kJmp);
  // A goto counts as a way out of an enclosing `loop`.
  exit_seen_ = true;
}

void StatementCompiler::CompileBreak() {
  CompileLoopJump(break_label_);
  exit_seen_ = true;
}

// `continue` leaves the loop running, so exit_seen_ is left alone.
void StatementCompiler::CompileContinue() { CompileLoopJump(continue_target_); }

// Continue outside a loop gets the same message as Break.
void StatementCompiler::CompileLoopJump(int target) {
  // kNoTarget means that no loop encloses the statement.
  if (target != kNoTarget) {
    compilation_.fixups.EmitJump(false, target, kJmp);
  } else {
    compilation_.diagnostics.ReportHere("'Break' statement only allowed in loops",
                                        kBreakOutsideLoopCode);
  }
  // The keyword is skipped whether or not the jump was emitted, so the list goes on.
  Skip();
}

void StatementCompiler::CompileReturn() {
  Fixups& fixups = compilation_.fixups;
  ExpressionCompiler& expressions = compilation_.expressions;
  // The value-needed setting covers the parenthesised part only and is cleared before RETURN.
  fixups.set_value_needed(true);
  Skip();
  ExpectPunctuation(compilation_, kTokLeftParen);
  // Bodies other than procedures return no value, whatever procedure came
  // before them.
  const Symbol* procedure = compilation_.procedures.current_procedure();
  uint32_t return_type =
      compilation_.compile_context == CompileContext::kProcedure && procedure != nullptr
          ? procedure->type
          : SymbolType::kNone;
  Operand value;
  // For any other type no expression is compiled, so the parentheses hold no value.
  if (return_type == SymbolType::kInteger) {
    expressions.CompileNumericExpression(value);
  } else if (return_type == SymbolType::kString) {
    expressions.CompileStringExpression(value);
    ReleaseOperandText(value);
  }
  // In internal mode, statements may follow the value after a comma. They run between a push and a
  // drop of the value, and they end at the closing parenthesis, which ends every list.
  if (compilation_.internal_mode && compilation_.lexer.id() == kTokComma) {
    Skip();
    compilation_.code_buffer.EmitPush();
    CompileStatements();
    compilation_.code_buffer.EmitOpcode(Opcode::DROP);
  }
  ExpectPunctuation(compilation_, kTokRightParen);
  fixups.set_value_needed(false);
  compilation_.code_buffer.EmitOpcode(Opcode::RETURN);
  exit_seen_ = true;
}

void StatementCompiler::CompileHalt() {
  Skip();
  compilation_.code_buffer.EmitOpcode(Opcode::HALT);
  exit_seen_ = true;
}

// There is no Skip here: the expression compiler reads the `iif` itself, and the result is
// discarded.
void StatementCompiler::CompileIifStatement() {
  Operand value;
  compilation_.expressions.CompileExpression(value);
  ReleaseOperandText(value);
}

// kNoTarget is ignored, so optional labels can be passed without a check.
void StatementCompiler::ResolveHere(int label) {
  if (label == kNoTarget) return;
  compilation_.fixups.ResolveTarget(label, compilation_.code_buffer.code_size());
}

void StatementCompiler::Skip() { compilation_.lexer.NextToken(); }

void StatementCompiler::ExpectClosing(int keyword) { ExpectClosingKeyword(compilation_, keyword); }

}  // namespace zu32
