// Named labels and references to procedures, menus and key definitions.
#include <gtest/gtest.h>

#include "codegen/call_fixture.h"

namespace zu32 {
namespace {

// The long JMP opcode byte, as in the fixups tests.
constexpr int kJmp = 0xCE;
// The flags a label definition sets; a use adds kUsed.
constexpr uint32_t kPlaced =
    SymbolFlags::kAssigned | SymbolFlags::kDefined | SymbolFlags::kHasValue;

class LabelTest : public CallTest {
 protected:
  // Looks the name up in the local scope only.
  Symbol* Label(std::string_view name) { return compilation.symbols.local_scope().Find(name); }
  const Fixup& LastJump() { return fixups.jumps().records().back(); }
};

TEST_F(LabelTest, DefinitionPlacesTheLabelWithoutUsingIt) {
  FillTo(7);
  fixups.DefineLabel("again", SourcePosition{0, 3, 1});
  Symbol* label = Label("again");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->kind, SymbolKind::kLabel);
  EXPECT_EQ(label->type, 0u);
  EXPECT_EQ(label->offset, 7);
  EXPECT_EQ(label->flags, kPlaced);
  // Defining a label ends the peephole window, as last_op of -1 shows, and does not mark the label
  // used.
  EXPECT_EQ(code.last_op(), -1);
}

TEST_F(LabelTest, GotoBeforeTheDefinitionIsResolvedThere) {
  Read("ahead x");
  FillTo(4);
  // GotoLabel reads the label's name from the lexer, leaving the next token "x", and emits a long
  // jump with a placeholder.
  fixups.GotoLabel(kJmp);
  EXPECT_EQ(EmittedHex(4), "ce 02 00");
  EXPECT_EQ(compilation.lexer.token().text, "x");
  Symbol* label = Label("ahead");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->flags, SymbolFlags::kUsed);
  // A label used before it is defined holds a pending id below -1 as its offset, the same value
  // the jump record holds as its target.
  EXPECT_LT(label->offset, -1);
  EXPECT_EQ(LastJump().target, label->offset);

  FillTo(20);
  // The definition resolves the pending id: the record and the label both take offset 20, and the
  // flags gain kPlaced.
  fixups.DefineLabel("ahead", SourcePosition{0, 5, 1});
  EXPECT_EQ(fixups.jumps().records()[0].target, 20);
  EXPECT_EQ(label->offset, 20);
  EXPECT_EQ(label->flags, kPlaced | SymbolFlags::kUsed);
}

TEST_F(LabelTest, GotoAfterTheDefinitionJumpsBack) {
  FillTo(5);
  fixups.DefineLabel("back", SourcePosition{0, 1, 1});
  // The name is read in upper case and still finds "back".
  Read("BACK");
  FillTo(9);
  fixups.GotoLabel(kJmp);
  EXPECT_EQ(LastJump().target, 5);
  EXPECT_TRUE(Label("back")->Has(SymbolFlags::kUsed));
}

TEST_F(LabelTest, SecondDefinitionIsADuplicate) {
  fixups.DefineLabel("twice", SourcePosition{0, 1, 1});
  fixups.DefineLabel("twice", SourcePosition{0, 4, 2});
  EXPECT_TRUE(Reported("(4,2)      duplicate label 'twice'")) << fixture.Output();
}

TEST_F(LabelTest, LocalOfAnotherKindIsATypeMismatch) {
  KeepGoingAfterFatal();
  Local("count", SymbolKind::kVariable, SymbolType::kInteger, -4);
  fixups.DefineLabel("count", SourcePosition{0, 2, 3});
  Read("count");
  fixups.GotoLabel(kJmp);
  // Both the definition and the goto report, and no jump is recorded.
  EXPECT_EQ(Errors(), 2);
  EXPECT_TRUE(Reported("(2,3)      type mismatch error")) << fixture.Output();
  EXPECT_TRUE(fixups.jumps().records().empty());
}

TEST_F(LabelTest, DefinedSymbolIsReferencedByItsOffset) {
  Symbol& procedure = Global("Done", SymbolKind::kProcedure, 0, 0x1234);
  fixups.ReferenceSymbol(procedure);
  // A symbol with a known offset writes it directly, 0x1234 as 34 12, with no reference record.
  EXPECT_EQ(EmittedHex(), "34 12");
  EXPECT_TRUE(fixups.references().records().empty());
}

TEST_F(LabelTest, UndefinedSymbolGetsOnePendingReferenceId) {
  Symbol& procedure = Global("Later", SymbolKind::kProcedure, 0, -1, 0);
  fixups.ReferenceSymbol(procedure);
  int pending = procedure.offset;
  // The first reference replaces the offset -1 with a pending id, and the second reuses it; each
  // use adds a record at its own operand offset, 0 and 2.
  EXPECT_LT(pending, -1);
  fixups.ReferenceSymbol(procedure);
  EXPECT_EQ(procedure.offset, pending);
  ASSERT_EQ(fixups.references().records().size(), 2u);
  EXPECT_EQ(fixups.references().records()[0].origin, 0);
  EXPECT_EQ(fixups.references().records()[1].origin, 2);
  EXPECT_EQ(fixups.references().records()[1].target, pending);
}

}  // namespace
}  // namespace zu32
