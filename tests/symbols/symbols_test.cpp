/*
 * Drives the Symbols service inside a full compilation fixture: start-up symbols, creation and
 * lookup across the global and local scopes, reserved names, usage warnings issued when a scope
 * closes, register members read through a dot, declarations read from the lexer, command-line
 * constants, the publics block and the word and colour parsers. A fatal diagnostic ends the run
 * through RunUntilExit, seen as exit code 2 plus the printed message; at report level 1 the same
 * faults print and compilation goes on. The hooks find_builtin_command, note_variable and
 * resolve_references_here are replaced by lambdas that record or decide.
 */
#include "symbols/symbols.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "source/text.h"
#include "test_support/compilation_fixture.h"

namespace zu32 {
namespace {

using testing_support::CompilationFixture;

// Gives each test a fresh compilation; the helpers create symbols directly, without the parser,
// and then set their fields as a declaration would.
class SymbolsTest : public testing::Test {
 protected:
  Symbols& symbols() { return f.compilation.symbols; }
  Diagnostics& diagnostics() { return f.compilation.diagnostics; }

  // Opens the text as the main source and reads its first token.
  void Lex(const std::string& text) {
    f.platform.AddFile("t.s", text);
    f.compilation.reader.OpenSource(0, 0, 0, "t.s");
    f.compilation.lexer.NextToken();
  }
  const Token& token() { return f.compilation.lexer.token(); }

  Symbol* Create(ScopeId scope, const std::string& name, int line, int column,
                 uint32_t create_flags = 0) {
    // Positions use file 0, so the messages show only line and column; the result's existed flag
    // is dropped.
    return symbols()
        .SymbolCreate(symbols().scope(scope), name, create_flags, SourcePosition{0, line, column})
        .symbol;
  }

  // A variable as the declaration compiler leaves it.
  Symbol* Variable(ScopeId scope, const std::string& name, int line, int column, uint32_t flags) {
    // For the global scope it passes kCreateGlobal, with which created symbols carry is_global.
    Symbol* symbol =
        Create(scope, name, line, column, scope == ScopeId::kGlobal ? kCreateGlobal : 0);
    symbol->kind = SymbolKind::kVariable;
    symbol->type = SymbolType::kInteger;
    symbol->flags = flags;
    return symbol;
  }

  Symbol* Procedure(const std::string& name, uint32_t flags, int32_t offset) {
    Symbol* symbol = Create(ScopeId::kGlobal, name, 1, 1, kCreateGlobal);
    symbol->kind = SymbolKind::kProcedure;
    symbol->flags = flags;
    symbol->offset = offset;
    return symbol;
  }

  CompilationFixture f;
};

// --- Start-up symbols ---

// The table itself is checked beside its definition; here the symbols made
// from it.
TEST_F(SymbolsTest, PredefinedConstantsComeFirstInTableOrder) {
  const auto& declared = symbols().global_scope().symbols();
  // Fourteen predefined constants and four entry points make the 18 start-up symbols; entries 14
  // to 17 are the entry points.
  ASSERT_EQ(declared.size(), 18u);
  for (size_t i = 0; i < kPredefinedConstants.size(); ++i) {
    const PredefinedConstant& constant = kPredefinedConstants[i];
    SCOPED_TRACE(constant.name);
    const Symbol& symbol = *declared[i];
    EXPECT_EQ(symbol.name, constant.name);
    EXPECT_EQ(symbol.kind, 10u);
    EXPECT_EQ(symbol.type, constant.type);
    EXPECT_EQ(symbol.flags, 0x1fu);
    EXPECT_EQ(symbol.value, constant.value);
    EXPECT_TRUE(symbol.is_global);
  }
}

TEST_F(SymbolsTest, EntryPointsFollowTheConstants) {
  struct Expected {
    const char* name;
    uint32_t kind;
    uint32_t type;
  };
  const Expected expected[] = {
      {"Main", 2, 0}, {"WhenLoaded", 2, 0}, {"WhenPurged", 2, 0}, {"MainMenu", 7, 0x12}};
  const auto& declared = symbols().global_scope().symbols();
  for (size_t i = 0; i < 4; ++i) {
    // Index 14 is the first slot after the fourteen constants.
    const Symbol& symbol = *declared[14 + i];
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(symbol.name, expected[i].name);
    EXPECT_EQ(symbol.kind, expected[i].kind);
    EXPECT_EQ(symbol.type, expected[i].type);
    EXPECT_EQ(symbol.flags, 0x01u);
    EXPECT_EQ(symbol.offset, -1);
    EXPECT_EQ(symbol.size, 0);
    EXPECT_TRUE(symbol.parameters.empty());
    EXPECT_TRUE(symbol.is_global);
  }
}

TEST_F(SymbolsTest, EntryPointsAreMinusOneUntilDefined) {
  // All four start at -1 because none of them is defined yet.
  EXPECT_EQ(symbols().EntryPoints(), (std::array<int32_t, 4>{-1, -1, -1, -1}));
  Symbol* main = symbols().SymbolFind("main");
  main->flags |= SymbolFlags::kDefined | SymbolFlags::kHasValue;
  main->offset = 0x120;
  // Referenced before its definition: the offset holds a pending id.
  symbols().SymbolFind("WhenPurged")->offset = -4;
  Symbol* menu = symbols().SymbolFind("MAINMENU");
  menu->flags |= SymbolFlags::kDefined;
  menu->offset = 0;
  // Only defined symbols report their offset: Main gives 0x120 and MainMenu 0, while WhenPurged,
  // pending at -4, and the untouched WhenLoaded both give -1.
  EXPECT_EQ(symbols().EntryPoints(), (std::array<int32_t, 4>{0x120, -1, -1, 0}));
}

// --- Creating and finding ---

TEST_F(SymbolsTest, DuplicateInTheSameScopeIsFatalAndKeepsTheFirst) {
  Symbol* first = Variable(ScopeId::kLocal, "Count", 2, 9, 0);
  // The second create differs only in letter case, so it is a duplicate; the fatal error carries
  // its own position (3,5), and the first symbol survives.
  auto exit = f.RunUntilExit([&] { Create(ScopeId::kLocal, "count", 3, 5); });
  ASSERT_EQ(exit, 2);
  EXPECT_EQ(f.Output(), "Error   2327  (3,5)      duplicate identifier 'count'\n");
  EXPECT_EQ(symbols().SymbolFind("COUNT"), first);
}

TEST_F(SymbolsTest, DuplicateReturnsTheExistingSymbolUnchanged) {
  // Report level 1 turns the fatal duplicate into a counted error, so the call returns.
  diagnostics().set_report_level(1);
  Symbol* first = Variable(ScopeId::kLocal, "Count", 2, 9, 0x1c);
  SymbolCreateResult again =
      symbols().SymbolCreate(symbols().local_scope(), "count", 0, SourcePosition{0, 3, 5});
  EXPECT_EQ(again.symbol, first);
  EXPECT_TRUE(again.existed);
  // The existing symbol keeps its spelling, line and flags; none of the second call's values are
  // written.
  EXPECT_EQ(first->name, "Count");
  EXPECT_EQ(first->line, 2);
  EXPECT_EQ(first->flags, 0x1cu);
  EXPECT_EQ(diagnostics().error_count(), 1);
}

TEST_F(SymbolsTest, QuietCreateReturnsTheExistingSymbolSilently) {
  Symbol* first = Variable(ScopeId::kGlobal, "Count", 2, 9, 0);
  // kCreateQuietIfExisting returns the match with existed set and prints nothing.
  SymbolCreateResult again = symbols().SymbolCreate(
      symbols().global_scope(), "COUNT", kCreateQuietIfExisting, SourcePosition{0, 3, 5});
  EXPECT_EQ(again.symbol, first);
  EXPECT_TRUE(again.existed);
  EXPECT_EQ(f.Output(), "");
}

TEST_F(SymbolsTest, NewSymbolRecordsItsDeclaration) {
  // debug_file is taken from the current token, not from the position passed in.
  f.compilation.lexer.token().debug_file = 3;
  SymbolCreateResult created = symbols().SymbolCreate(symbols().global_scope(), "Width",
                                                      kCreateGlobal, SourcePosition{2, 7, 11});
  ASSERT_FALSE(created.existed);
  const Symbol& symbol = *created.symbol;
  EXPECT_EQ(symbol.name, "Width");
  EXPECT_EQ(symbol.offset, -1);
  EXPECT_EQ(symbol.flags, 0u);
  EXPECT_TRUE(symbol.is_global);
  EXPECT_EQ(symbol.file, 2);
  EXPECT_EQ(symbol.line, 7);
  EXPECT_EQ(symbol.column, 11);
  EXPECT_EQ(symbol.debug_file, 3);
  // A local create leaves is_global false.
  EXPECT_FALSE(Create(ScopeId::kLocal, "Height", 1, 1)->is_global);
}

TEST_F(SymbolsTest, LocalHidesGlobalUntilTheLocalScopeCloses) {
  Symbol* global = Variable(ScopeId::kGlobal, "x", 1, 9, 0x1e);
  Symbol* local = Variable(ScopeId::kLocal, "X", 4, 11, 0x1e);
  EXPECT_EQ(symbols().SymbolFind("x"), local);
  // Closing the local scope drops its symbols, so lookup falls back to the global x.
  symbols().ScopeClose(ScopeId::kLocal);
  EXPECT_EQ(symbols().SymbolFind("x"), global);
  EXPECT_TRUE(symbols().local_scope().symbols().empty());
  EXPECT_TRUE(symbols().local_scope().empty());
}

TEST_F(SymbolsTest, LookupMarksUsageOnlyWhileMarkingIsOn) {
  Symbol* x = Variable(ScopeId::kGlobal, "x", 1, 1, 0x10);
  // With marking off, a lookup leaves kUsed clear; the second lookup, with marking on, sets it.
  symbols().set_mark_usage(false);
  EXPECT_EQ(symbols().SymbolFind("X"), x);
  EXPECT_FALSE(x->Has(SymbolFlags::kUsed));
  symbols().set_mark_usage(true);
  EXPECT_EQ(symbols().SymbolFind("X"), x);
  EXPECT_TRUE(x->Has(SymbolFlags::kUsed));
  // An unknown name yields null.
  EXPECT_EQ(symbols().SymbolFind("y"), nullptr);
}

// --- Reserved names ---

struct ReservedCase {
  const char* name;
  bool internal_mode;
  bool reserved;
};

class ReservedNameTest : public SymbolsTest, public testing::WithParamInterface<ReservedCase> {};

TEST_P(ReservedNameTest, BuiltinCommandNamesAreReserved) {
  const ReservedCase& c = GetParam();
  // Stands in for the command table: "Message" is visible, "Secret" hidden.
  symbols().find_builtin_command = [](std::string_view name, bool internal_mode) {
    return EqualIgnoringCase(name, "message") ||
           (internal_mode && EqualIgnoringCase(name, "secret"));
  };
  // internal_mode is passed on to the hook and decides whether 'Secret' counts.
  f.compilation.internal_mode = c.internal_mode;
  auto exit = f.RunUntilExit([&] { Create(ScopeId::kLocal, c.name, 4, 7); });
  if (c.reserved) {
    EXPECT_EQ(exit, 2);
    EXPECT_EQ(f.Output(),
              "Error   2342  (4,7)      Reserved keyword '" + std::string(c.name) + "'\n");
  } else {
    EXPECT_FALSE(exit.has_value());
    EXPECT_EQ(f.Output(), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReservedNameTest,
                         testing::Values(ReservedCase{"message", false, true},
                                         ReservedCase{"MESSAGE", true, true},
                                         ReservedCase{"Secret", true, true},
                                         ReservedCase{"Secret", false, false},
                                         ReservedCase{"Messages", false, false},
                                         // A leading underscore never names a command.
                                         ReservedCase{"_message", true, false}));

// Without a stand-in the command table itself is asked.
TEST_F(SymbolsTest, TheCommandTableReservesItsVisibleNames) {
  // With internal mode off, 'GetData' prints nothing, while 'zoomWINDOW' matches the command table
  // ignoring case, and the fatal error stops the run at the second create.
  f.compilation.internal_mode = false;
  auto exit = f.RunUntilExit([&] {
    Create(ScopeId::kLocal, "GetData", 1, 2);
    Create(ScopeId::kLocal, "zoomWINDOW", 3, 4);
  });
  EXPECT_EQ(exit, 2);
  EXPECT_EQ(f.Output(), "Error   2342  (3,4)      Reserved keyword 'zoomWINDOW'\n");
}

TEST_F(SymbolsTest, ReservedNameIsStillCreatedAtReportLevelOne) {
  // The lambda matches only the exact spelling "Message".
  symbols().find_builtin_command = [](std::string_view name, bool) { return name == "Message"; };
  diagnostics().set_report_level(1);
  // At report level 1 the reserved name becomes warning 1342, and the symbol is still created and
  // can be found.
  SymbolCreateResult created =
      symbols().SymbolCreate(symbols().local_scope(), "Message", 0, SourcePosition{0, 2, 3});
  EXPECT_FALSE(created.existed);
  EXPECT_EQ(symbols().SymbolFind("message"), created.symbol);
  EXPECT_EQ(f.Output(), "Warning 1342  (2,3)      Reserved keyword 'Message'\n");
}

// --- Usage warnings ---

struct UsageCase {
  const char* name;
  uint32_t kind;
  uint32_t flags;
  const char* expected;  // empty: no warning
};

class LocalUsageWarningTest : public SymbolsTest, public testing::WithParamInterface<UsageCase> {};

TEST_P(LocalUsageWarningTest, ClosingTheScopeWarnsAtTheDeclaration) {
  const UsageCase& c = GetParam();
  // Kind and flags come from the case; closing the local scope reports at the declaration, (5,9).
  Symbol* symbol = Variable(ScopeId::kLocal, "x", 5, 9, c.flags);
  symbol->kind = c.kind;
  symbols().ScopeClose(ScopeId::kLocal);
  EXPECT_EQ(f.Output(), c.expected);
}

// As a table: flags 0x02 alone give error 2224, 0x1c note 0002 and 0x00 note 0001, while 0x1e,
// 0x1f and 0x01 give nothing; the kind 1 cases follow rows of their own, 0x1c giving note 0001.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocalUsageWarningTest,
    testing::Values(UsageCase{"ReadNeverAssigned", 10, 0x02,
                              "Error   2224  (5,9)      'x' declared but not defined\n"},
                    UsageCase{"AssignedNeverRead", 10, 0x1c,
                              "Note    0002  (5,9)      'x' is assigned a value but never used\n"},
                    UsageCase{"NeverMentioned", 10, 0x00,
                              "Note    0001  (5,9)      'x' declared but never used\n"},
                    UsageCase{"ReadAndAssigned", 10, 0x1e, ""}, UsageCase{"Constant", 10, 0x1f, ""},
                    UsageCase{"EnteredByTheCompiler", 10, 0x01, ""},
                    // A label that is placed but never the target of a goto.
                    UsageCase{"LabelNeverTargeted", 1, 0x1c,
                              "Note    0001  (5,9)      'x' declared but never used\n"},
                    // A goto to a label that is never placed.
                    UsageCase{"LabelNeverPlaced", 1, 0x02,
                              "Error   2224  (5,9)      'x' declared but not defined\n"}),
    [](const testing::TestParamInfo<UsageCase>& param) { return param.param.name; });

TEST_F(SymbolsTest, GlobalVariableNeverMentionedIsAssignedButNeverUsed) {
  // Globals are born initialised: the declaration gives them 0x10.
  Variable(ScopeId::kGlobal, "Total", 3, 9, SymbolFlags::kHasValue);
  Variable(ScopeId::kGlobal, "Used", 4, 9, SymbolFlags::kHasValue | SymbolFlags::kUsed);
  // Closing the global scope warns as a local close does, but the symbol stays findable.
  symbols().ScopeClose(ScopeId::kGlobal);
  EXPECT_EQ(f.Output(), "Note    0002  (3,9)      'Total' is assigned a value but never used\n");
  EXPECT_NE(symbols().SymbolFind("Total"), nullptr);
}

TEST_F(SymbolsTest, WarningsFollowDeclarationOrder) {
  Variable(ScopeId::kLocal, "zed", 2, 3, 0);
  Variable(ScopeId::kLocal, "abc", 3, 3, 0);
  symbols().ScopeClose(ScopeId::kLocal);
  EXPECT_EQ(f.Output(),
            "Note    0001  (2,3)      'zed' declared but never used\n"
            "Note    0001  (3,3)      'abc' declared but never used\n");
}

TEST_F(SymbolsTest, ForwardDeclarationParametersGiveNoWarnings) {
  Variable(ScopeId::kLocal, "param", 2, 3, 0);
  // With in_forward set, the closing scope's symbols are dropped without any warning.
  symbols().in_forward = true;
  symbols().ScopeClose(ScopeId::kLocal);
  EXPECT_EQ(f.Output(), "");
  EXPECT_TRUE(symbols().local_scope().symbols().empty());
}

TEST_F(SymbolsTest, RegisterMembersWarnWithQualifiedNames) {
  Symbol* reg = Variable(ScopeId::kLocal, "regs", 6, 12, 0);
  reg->type = SymbolType::kRegister;
  reg->members = std::make_unique<SymbolScope>();
  // ax is never mentioned, bx is only read, and cx is read and assigned, so only ax and bx warn.
  const std::pair<const char*, uint32_t> members[] = {{"ax", 0}, {"bx", 0x02}, {"cx", 0x1e}};
  for (const auto& [name, flags] : members) {
    Symbol* member =
        symbols().SymbolCreate(*reg->members, name, 0, SourcePosition{0, 6, 12}).symbol;
    member->kind = SymbolKind::kVariable;
    member->type = SymbolType::kInteger;
    member->flags = flags;
    member->owner = reg;
  }
  Variable(ScopeId::kLocal, "after", 7, 3, 0);
  // Each member is reported right after its register, named with a dot and placed at its own
  // position, which here equals the register's.
  symbols().ScopeClose(ScopeId::kLocal);
  EXPECT_EQ(f.Output(),
            "Note    0001  (6,12)     'regs' declared but never used\n"
            "Note    0001  (6,12)     'regs.ax' declared but never used\n"
            "Error   2224  (6,12)     'regs.bx' declared but not defined\n"
            "Note    0001  (7,3)      'after' declared but never used\n");
}

TEST_F(SymbolsTest, DebuggerInformationHearsOfEveryVariable) {
  // note_variable is called only while debug_info is on.
  f.compilation.options.debug_info = true;
  std::vector<std::string> noted;
  symbols().note_variable = [&](const Symbol&, std::string_view name, bool global) {
    noted.push_back(std::string(name) + (global ? " global" : " local"));
  };
  Symbol* reg = Variable(ScopeId::kLocal, "r", 1, 1, 0x1e);
  reg->type = SymbolType::kRegister;
  reg->members = std::make_unique<SymbolScope>();
  Symbol* member = symbols().SymbolCreate(*reg->members, "m", 0, SourcePosition{}).symbol;
  member->kind = SymbolKind::kVariable;
  member->flags = 0x1e;
  Variable(ScopeId::kLocal, "v", 1, 1, 0x1e);
  Variable(ScopeId::kLocal, "k", 1, 1, 0x1f);  // a constant
  Symbol* label = Variable(ScopeId::kLocal, "l", 1, 1, 0x1e);
  label->kind = SymbolKind::kLabel;
  symbols().ScopeClose(ScopeId::kLocal);
  // Only r's member and v are noted, the member under its qualified name; the register itself, the
  // constant k and the label l are not.
  EXPECT_EQ(noted, (std::vector<std::string>{"r.m local", "v local"}));
}

// --- Register members ---

class RegisterMemberTest : public SymbolsTest {
 protected:
  void SetUp() override {
    reg = Variable(ScopeId::kGlobal, "Regs", 1, 1, 0);
    reg->type = SymbolType::kRegister;
    reg->members = std::make_unique<SymbolScope>();
    for (const char* name : {"ax", "bx"}) {
      // Members live in the register's own scope, so a plain lookup cannot see them.
      Symbol* member = symbols().SymbolCreate(*reg->members, name, kCreateGlobal, {}).symbol;
      member->kind = SymbolKind::kVariable;
      member->owner = reg;
    }
  }
  Symbol* reg = nullptr;
};

TEST_F(RegisterMemberTest, MarkedLookupReadsThroughTheDot) {
  Lex("regs.BX");
  // With marking on, the lexer steps over 'regs' and the dot, the member is found ignoring case,
  // and both are marked; the register ends with exactly kUsed and kHasValue.
  Symbol* found = symbols().SymbolFindMember(true);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->name, "bx");
  EXPECT_EQ(found->owner, reg);
  EXPECT_TRUE(found->Has(SymbolFlags::kUsed));
  EXPECT_EQ(reg->flags, SymbolFlags::kUsed | SymbolFlags::kHasValue);
  // The current token is left on the member name.
  EXPECT_EQ(token().text, "BX");
}

TEST_F(RegisterMemberTest, UnmarkedLookupGivesTheRegisterItself) {
  Lex("regs.bx");
  // Without marking the register itself is returned, and the lexer does not move past its name.
  EXPECT_EQ(symbols().SymbolFindMember(false), reg);
  EXPECT_EQ(token().text, "regs");
}

TEST_F(RegisterMemberTest, UnknownMemberIsNotFound) {
  Lex("regs.dx");
  EXPECT_EQ(symbols().SymbolFindMember(true), nullptr);
}

TEST_F(RegisterMemberTest, MissingDotIsFatal) {
  Lex("regs bx");
  auto exit = f.RunUntilExit([&] { symbols().SymbolFindMember(true); });
  EXPECT_EQ(exit, 2);
  // Column 6 is where 'bx' stands, where the dot was required.
  EXPECT_EQ(f.Output(), "Error   2336  (1,6)      '.' expected\n");
}

TEST_F(SymbolsTest, MemberLookupOfAPlainVariableIsPlainLookup) {
  Symbol* x = Variable(ScopeId::kGlobal, "x", 1, 1, 0x10);
  Lex("x");
  // A name without members is returned as by a plain lookup, and the token does not move.
  EXPECT_EQ(symbols().SymbolFindMember(true), x);
  EXPECT_EQ(token().text, "x");
}

// --- SymbolDeclare ---

TEST_F(SymbolsTest, DeclaresANewProcedureAndAdvances) {
  Lex("Helper next");
  // The current token supplies the name and position; the symbol is created global with zero
  // flags, and the lexer moves on to the next word.
  Symbol* symbol = symbols().SymbolDeclare(SymbolKind::kProcedure, SymbolType::kInteger);
  EXPECT_EQ(symbol->name, "Helper");
  EXPECT_EQ(symbol->kind, 2u);
  EXPECT_EQ(symbol->type, 0x12u);
  EXPECT_EQ(symbol->flags, 0u);
  EXPECT_TRUE(symbol->is_global);
  EXPECT_EQ(symbol->line, 1);
  EXPECT_EQ(symbol->column, 1);
  EXPECT_EQ(token().text, "next");
  EXPECT_EQ(symbols().global_scope().Find("helper"), symbol);
}

TEST_F(SymbolsTest, PublicDeclarationAndBoundMenuArePublic) {
  Lex("Pub Bound Plain");
  // Each declaration consumes one word: in_public gives 'Pub' flags 0x40, bind_mode gives the menu
  // 'Bound' the same, and the help definition 'Plain' still gets 0 with bind_mode on.
  symbols().in_public = true;
  EXPECT_EQ(symbols().SymbolDeclare(SymbolKind::kProcedure, 0)->flags, 0x40u);
  symbols().in_public = false;
  f.compilation.options.bind_mode = true;
  EXPECT_EQ(symbols().SymbolDeclare(SymbolKind::kMenu, SymbolType::kInteger)->flags, 0x40u);
  EXPECT_EQ(symbols().SymbolDeclare(SymbolKind::kHelpDef, 0)->flags, 0u);
}

TEST_F(SymbolsTest, MainRedeclaredAsAMenuIsAnError) {
  Lex("  Main ;");
  // 'Main' already exists as a procedure, so declaring it as a menu prints error 2217 without
  // stopping; the start-up symbol at index 14 comes back with its kind unchanged, and the lexer
  // still advances.
  Symbol* symbol = symbols().SymbolDeclare(SymbolKind::kMenu, SymbolType::kInteger);
  EXPECT_EQ(f.Output(), "Error   2217  (1,3)      Error in redeclaration of 'Main'\n");
  EXPECT_EQ(symbol, symbols().global_scope().symbols()[14]);
  EXPECT_EQ(symbol->kind, SymbolKind::kProcedure);
  EXPECT_EQ(token().text, ";");
}

TEST_F(SymbolsTest, MainDeclaredAsAProcedureIsTheEntryPoint) {
  Lex("MAIN");
  // Declared as a procedure, the start-up Main is accepted silently and keeps its spelling
  // although the source wrote 'MAIN'.
  Symbol* symbol = symbols().SymbolDeclare(SymbolKind::kProcedure, 0);
  EXPECT_EQ(f.Output(), "");
  EXPECT_EQ(symbol->name, "Main");
}

TEST_F(SymbolsTest, SecondBodyIsADuplicate) {
  // Twice already has a body, so a second declaration that is not forward is fatal.
  Procedure("Twice", SymbolFlags::kDefined | SymbolFlags::kHasValue, 0x40);
  Lex("twice");
  auto exit = f.RunUntilExit([&] { symbols().SymbolDeclare(SymbolKind::kProcedure, 0); });
  EXPECT_EQ(exit, 2);
  EXPECT_EQ(f.Output(), "Error   2327  (1,1)      duplicate identifier 'Twice'\n");
}

TEST_F(SymbolsTest, ForwardDeclarationAfterTheBodyIsAccepted) {
  Symbol* done = Procedure("Done", SymbolFlags::kDefined | SymbolFlags::kHasValue, 0x40);
  Lex("done");
  symbols().in_forward = true;
  // A forward declaration after the body returns the existing symbol without complaint.
  EXPECT_EQ(symbols().SymbolDeclare(SymbolKind::kProcedure, 0), done);
  EXPECT_EQ(f.Output(), "");
}

struct PendingCase {
  const char* name;
  uint32_t kind;
  bool in_forward;
  int32_t offset;
  // The ids the hook is expected to receive, in order.
  std::vector<int32_t> resolved;
};

class PendingReferenceTest : public SymbolsTest, public testing::WithParamInterface<PendingCase> {};

TEST_P(PendingReferenceTest, DefinitionResolvesEarlierReferences) {
  const PendingCase& c = GetParam();
  Symbol* symbol = Create(ScopeId::kGlobal, "Later", 1, 1, kCreateGlobal);
  symbol->kind = c.kind;
  // An offset below -1 holds a pending reference id; -1 means the symbol was never referenced.
  symbol->offset = c.offset;
  std::vector<int32_t> resolved;
  symbols().resolve_references_here = [&](int32_t id) { resolved.push_back(id); };
  symbols().in_forward = c.in_forward;
  Lex("   later");
  // Of the cases that are not forward, kinds 2 and 8 pass their pending id to the hook and kinds 7
  // and 5 do not; a forward declaration resolves nothing.
  symbols().SymbolDeclare(c.kind, 0);
  EXPECT_EQ(resolved, c.resolved);
  // The declaration moves here, except for a forward declaration.
  EXPECT_EQ(symbol->column, c.in_forward ? 1 : 4);
  EXPECT_EQ(f.Output(), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, PendingReferenceTest,
                         testing::Values(PendingCase{"Procedure", 2, false, -7, {-7}},
                                         PendingCase{"NeverReferenced", 2, false, -1, {}},
                                         PendingCase{"HelpDef", 8, false, -4, {-4}},
                                         PendingCase{"Menu", 7, false, -5, {}},
                                         PendingCase{"KeyDef", 5, false, -5, {}},
                                         PendingCase{"Forward", 2, true, -6, {}}),
                         [](const testing::TestParamInfo<PendingCase>& param) {
                           return param.param.name;
                         });

TEST_F(SymbolsTest, KeywordAsDeclaredNameIsReserved) {
  // The keyword is refused with the same fatal error 2342 that a command name gets.
  Lex("while");
  auto exit = f.RunUntilExit([&] { symbols().SymbolDeclare(SymbolKind::kProcedure, 0); });
  EXPECT_EQ(exit, 2);
  EXPECT_EQ(f.Output(), "Error   2342  (1,1)      Reserved keyword 'while'\n");
}

// --- Command-line symbols ---

TEST_F(SymbolsTest, CommandLineSymbolIsAnIntegerConstant) {
  // The constant is appended after the start-up symbols with the same kind, type and flags as the
  // predefined integer constants.
  Symbol* symbol = symbols().DefineConstantSymbol("MyFlag", 5);
  EXPECT_EQ(symbol->kind, 10u);
  EXPECT_EQ(symbol->type, 0x12u);
  EXPECT_EQ(symbol->flags, 0x1fu);
  EXPECT_EQ(symbol->value, 5);
  EXPECT_TRUE(symbol->is_global);
  EXPECT_EQ(symbols().global_scope().symbols().back(), symbol);
  EXPECT_EQ(symbols().SymbolFind("MYFLAG"), symbol);
}

struct DefineErrorCase {
  const char* name;
  const char* expected;
};

class DefineErrorTest : public SymbolsTest, public testing::WithParamInterface<DefineErrorCase> {};

TEST_P(DefineErrorTest, IsFatalWithoutASourcePosition) {
  // The lambda reserves 'HiddenCmd' only in internal mode.
  symbols().find_builtin_command = [](std::string_view name, bool internal_mode) {
    return internal_mode && EqualIgnoringCase(name, "HiddenCmd");
  };
  // 'Twice' is defined first so that the second case collides with it.
  symbols().DefineConstantSymbol("Twice", 1);
  // With no source position, each error is reported at (-1,-1).
  auto exit = f.RunUntilExit([&] { symbols().DefineConstantSymbol(GetParam().name, 1); });
  EXPECT_EQ(exit, 2);
  EXPECT_EQ(f.Output(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DefineErrorTest,
    testing::Values(
        DefineErrorCase{"TRUE", "Error   2327  (-1,-1)    duplicate identifier 'TRUE'\n"},
        DefineErrorCase{"twice", "Error   2327  (-1,-1)    duplicate identifier 'twice'\n"},
        // Internal mode is on until the first source is opened.
        DefineErrorCase{"hiddencmd", "Error   2342  (-1,-1)    Reserved keyword 'hiddencmd'\n"}));

// --- Publics ---

std::vector<uint8_t> Entry(int kind, const std::string& name, uint16_t offset) {
  // Builds one publics entry: a first byte of name length plus 12, the offset little-endian in
  // bytes 2 and 3, the kind in byte 4, the name length in byte 13 and the name from byte 14, with
  // the rest zero; a 5-byte name makes 19 bytes.
  std::vector<uint8_t> bytes(14 + name.size(), 0);
  bytes[0] = static_cast<uint8_t>(name.size() + 12);
  bytes[2] = static_cast<uint8_t>(offset & 0xff);
  bytes[3] = static_cast<uint8_t>(offset >> 8);
  bytes[4] = static_cast<uint8_t>(kind);
  bytes[13] = static_cast<uint8_t>(name.size());
  std::copy(name.begin(), name.end(), bytes.begin() + 14);
  return bytes;
}

std::vector<uint8_t> Block(const std::vector<std::vector<uint8_t>>& entries) {
  // Puts a 4-byte header before the entries: the total size little-endian in bytes 0 and 1 and the
  // entry count in byte 2.
  std::vector<uint8_t> block(4, 0);
  for (const auto& entry : entries) block.insert(block.end(), entry.begin(), entry.end());
  block[0] = static_cast<uint8_t>(block.size() & 0xff);
  block[1] = static_cast<uint8_t>(block.size() >> 8);
  block[2] = static_cast<uint8_t>(entries.size());
  return block;
}

TEST_F(SymbolsTest, PublicsAreSortedWithoutRegardToCaseAfterTheMainEntry) {
  // Declared out of order, the procedures are listed sorted ignoring case after the '++main++'
  // entry of kind 1; 'hidden', lacking the 0x40 bit the others carry, is left out, and Beta's
  // extra 0x20 bit gives it kind 2.
  Procedure("zeta", 0x58, 0x0130);
  Procedure("Beta", 0x78, 0x0010);  // protected
  Procedure("hidden", 0x18, 0x0050);
  Procedure("alpha", 0x58, 0x0220);
  Symbol* main = symbols().SymbolFind("Main");
  main->flags |= 0x58;  // public itself, yet listed only as the main entry
  main->offset = 0x0005;
  symbols().PublicsBuild(true);
  EXPECT_EQ(symbols().publics_block(),
            Block({Entry(1, "++main++", 0x0005), Entry(0, "alpha", 0x0220),
                   Entry(2, "Beta", 0x0010), Entry(0, "zeta", 0x0130)}));
  // 4 header bytes, 22 for '++main++', 19 for alpha and 18 each for Beta and zeta make 81.
  EXPECT_EQ(symbols().publics_block()[0], 4 + 22 + 19 + 18 + 18);
}

TEST_F(SymbolsTest, MainEntryOfAnUndefinedMainIsMinusOne) {
  symbols().PublicsBuild(true);
  // Main is never defined, so its entry holds -1 as 0xffff in 16 bits.
  EXPECT_EQ(symbols().publics_block(), Block({Entry(1, "++main++", 0xffff)}));
}

TEST_F(SymbolsTest, NoMainEntryWithoutCode) {
  Procedure("Pub", 0x58, 0x10);
  symbols().PublicsBuild(false);
  EXPECT_EQ(symbols().publics_block(), Block({Entry(0, "Pub", 0x10)}));
  // A fresh Symbols on the same compilation has none of the procedures above, so its block is the
  // bare header.
  Symbols fresh(f.compilation);
  fresh.PublicsBuild(false);
  EXPECT_EQ(fresh.publics_block(), (std::vector<uint8_t>{4, 0, 0, 0}));
}

TEST_F(SymbolsTest, BindModeStoresNoPublics) {
  f.compilation.options.bind_mode = true;
  Procedure("Pub", 0x58, 0x10);
  symbols().PublicsBuild(true);
  // In bind mode the block is only the empty header.
  EXPECT_EQ(symbols().publics_block(), (std::vector<uint8_t>{4, 0, 0, 0}));
}

TEST_F(SymbolsTest, GlobalCloseKeepsThePublicsBlock) {
  Procedure("Pub", 0x5a, 0x10);
  symbols().PublicsBuild(true);
  std::vector<uint8_t> built = symbols().publics_block();
  // Closing the global scope leaves the built block as it was.
  symbols().ScopeClose(ScopeId::kGlobal);
  EXPECT_EQ(symbols().publics_block(), built);
}

class PublicsLimitTest : public SymbolsTest {
 protected:
  // 102 entries of 78 bytes fill the block to 7960 bytes.
  void FillTo7960() {
    // Each name is 'P' and four digits padded to 64 bytes, so each entry takes 14 + 64 = 78 bytes;
    // 102 of them plus the 4-byte header make 7960.
    for (int i = 0; i < 102; ++i) {
      std::string name = "P" + std::to_string(1000 + i);
      name.resize(64, 'x');
      Procedure(name, 0x58, i);
    }
  }
};

TEST_F(PublicsLimitTest, AnEntryEndingJustBelow8000BytesIsStored) {
  FillTo7960();
  Procedure("Z" + std::string(24, 'z'), 0x58, 1);  // 14 + 25 = 39 bytes
  symbols().PublicsBuild(false);
  // 7960 + 39 = 7999 stays below 8000, so the 103rd entry is kept.
  EXPECT_EQ(symbols().publics_block().size(), 7999u);
  EXPECT_EQ(symbols().publics_block()[2], 103);
  EXPECT_EQ(f.Output(), "");
}

TEST_F(PublicsLimitTest, AnEntryReaching8000BytesIsTooMany) {
  FillTo7960();
  // 7960 + 40 reaches 8000, so building fails fatally with error 2315 at (0,0).
  Procedure("Z" + std::string(25, 'z'), 0x58, 1);  // 14 + 26 = 40 bytes
  auto exit = f.RunUntilExit([&] { symbols().PublicsBuild(false); });
  EXPECT_EQ(exit, 2);
  EXPECT_EQ(f.Output(), "Error   2315  (0,0)      Too many publics\n");
}

TEST_F(PublicsLimitTest, AtReportLevelOneTheEntryIsDropped) {
  diagnostics().set_report_level(1);
  FillTo7960();
  Procedure("Y" + std::string(25, 'y'), 0x58, 1);  // 40 bytes: dropped
  // The 40-byte entry is skipped, but building goes on: 'Zz' adds 14 + 2 = 16 bytes for a total of
  // 7976 and a count of 103.
  Procedure("Zz", 0x58, 1);                        // sorts after, 16 bytes
  symbols().PublicsBuild(false);
  const std::vector<uint8_t>& block = symbols().publics_block();
  ASSERT_EQ(block.size(), 7960u + 16u);
  EXPECT_EQ(block[0] | (block[1] << 8), 7976);
  EXPECT_EQ(block[2], 103);
  EXPECT_EQ(std::string(block.end() - 2, block.end()), "Zz");
}

// --- Words and colours ---

TEST_F(SymbolsTest, MatchWordAdvancesOnlyOnAMatch) {
  Lex("Bright red");
  // A miss returns 0 and leaves the token in place; the match ignores letter case.
  EXPECT_EQ(symbols().MatchWord("blink"), 0);
  EXPECT_EQ(token().text, "Bright");
  EXPECT_EQ(symbols().MatchWord("bright"), 1);
  EXPECT_EQ(token().text, "red");
}

TEST_F(SymbolsTest, MatchWordListGivesTheIndex) {
  Lex("THREE one");
  const std::string_view words[] = {"zero", "one", "two", "three"};
  // The index of the matching word is returned and the lexer advances, so the second call sees
  // 'one'.
  EXPECT_EQ(symbols().MatchWordList(words), 3);
  EXPECT_EQ(symbols().MatchWordList(words), 1);
}

TEST_F(SymbolsTest, MatchWordListReportsAWordNotInTheList) {
  Lex("  four");
  const std::string_view words[] = {"zero", "one"};
  diagnostics().set_report_level(1);
  // At report level 1 a word not in the list gives warning 1335 at its own position, and the
  // result is 0.
  EXPECT_EQ(symbols().MatchWordList(words), 0);
  EXPECT_EQ(f.Output(), "Warning 1335  (1,3)      Undefined symbol 'four' encountered\n");
}

struct ColourCase {
  const char* text;
  int32_t value;
};

class ColourValueTest : public SymbolsTest, public testing::WithParamInterface<ColourCase> {};

TEST_P(ColourValueTest, ComputesTheAttribute) {
  Lex(std::string(GetParam().text) + ")");
  // ColorValue reads words up to the closing parenthesis, which it leaves as the current token.
  EXPECT_EQ(symbols().ColorValue(), GetParam().value);
  EXPECT_EQ(token().text, ")");
  EXPECT_EQ(f.Output(), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, ColourValueTest,
                         testing::Values(ColourCase{"black", 0}, ColourCase{"White", 7},
                                         ColourCase{"intense yellow on blue", 150},
                                         ColourCase{"blink bright red", 140},
                                         ColourCase{"BLINK INTENSE white on white", 247},
                                         ColourCase{"bright cyan on magenta", 91}));

struct BadColourCase {
  const char* text;
  const char* expected;
};

class BadColourTest : public SymbolsTest, public testing::WithParamInterface<BadColourCase> {};

TEST_P(BadColourTest, FailsOnTheMisplacedWord) {
  Lex(GetParam().text);
  auto exit = f.RunUntilExit([&] { symbols().ColorValue(); });
  EXPECT_EQ(exit, 2);
  EXPECT_EQ(f.Output(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadColourTest,
    testing::Values(
        BadColourCase{"bright blink red)",
                      "Error   2335  (1,8)      Undefined symbol 'blink' encountered\n"},
        BadColourCase{"red on)", "Error   2335  (1,7)      Undefined symbol ')' encountered\n"},
        BadColourCase{"purple)",
                      "Error   2335  (1,1)      Undefined symbol 'purple' encountered\n"}));

}  // namespace
}  // namespace zu32
