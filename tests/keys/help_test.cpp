// `helpdef` and `datadef`: the help record's header and title, the packed
// lines, and where their Symbols point.
#include "test_support/source_test.h"

namespace zu32 {
namespace {

using HelpTest = SourceTest;

TEST_F(HelpTest, EmptyHelpIsHeaderAndTitleOnly) {
  // Byte 0 is 0; x and y are 0, so flags 0x00C0; height and width 0.
  Compile("helpdef H\nend");
  EXPECT_EQ(snippets.Hex(), "00 c0 00 00 00 00 00 00 00 00 00") << snippets.AllDiagnostics();
  EXPECT_EQ(Global("H").offset, 0);
  EXPECT_EQ(Global("H").kind, SymbolKind::kHelpDef);
  EXPECT_EQ(Global("H").flags & 0x1cu, 0x1cu);
}

TEST_F(HelpTest, EmptyDataLeavesNothing) {
  Compile("proc p() end\ndatadef D\nend D");
  EXPECT_EQ(snippets.Hex(), "97");
  EXPECT_EQ(Global("D").offset, 1);
  EXPECT_EQ(Global("D").kind, SymbolKind::kDataDef);
}

TEST_F(HelpTest, DataIsThePackedBlockAlone) {
  // a 4 times, b once: table a, b, twelve zeros; "aaa" is 0,3 then the run
  // 15,1,0; "ab" 0,2,0,1.
  Compile("datadef D\n\"aaa\"\n\"ab\"\nend");
  EXPECT_EQ(snippets.Hex(), "02 00 61 62 00 00 00 00 00 00 00 00 00 00 00 00 30 1f 00 02 01");
}

TEST_F(HelpTest, HelpTakesItsSizeFromTheLines) {
  // Height 2 lines, width 3 (the longest), title "T".
  Compile("helpdef H\ntitle = \"T\"\n\"aaa\"\n\"ab\"\nend");
  EXPECT_EQ(snippets.Hex(),
            "00 c0 00 02 03 00 00 00 00 00 01 54 "
            "02 00 61 62 00 00 00 00 00 00 00 00 00 00 00 00 30 1f 00 02 01");
}

TEST_F(HelpTest, OptionsGoIntoTheHeader) {
  // x 3 and y 0: only 0x0080; height 7, width 20.
  Compile("helpdef H\nheight = 7 width = 20 x = 3\n\"a\"\nend");
  EXPECT_EQ(snippets.Hex().substr(0, 29), "00 80 00 07 14 00 03 00 00 00");
}

TEST_F(HelpTest, ARunOfTwentyIsSeventeenAndThree) {
  Compile("datadef D\n\"xxxxxxxxxxxxxxxxxxxx\"\nend");
  EXPECT_EQ(snippets.Hex(16), "41 ff f0 01");
}

TEST_F(HelpTest, KeyAssignmentsTopicIsRecorded) {
  Compile("proc p() end\nhelpdef keyASSIGNMENTS\ntitle = \"ab\"\n\"x\"\nend");
  // The header at 1, the title's three bytes, then the packed block.
  EXPECT_EQ(compilation.help.key_assignments_text(), 1 + 10 + 3);
  EXPECT_TRUE(Global("keyASSIGNMENTS").Has(SymbolFlags::kUsed));
}

TEST_F(HelpTest, OtherTopicsRecordNothing) {
  Compile("helpdef Keys\n\"x\"\nend");
  EXPECT_EQ(compilation.help.key_assignments_text(), HelpCompiler::kNoOffset);
}

TEST_F(HelpTest, LinesMustBeConstant) {
  snippets.KeepGoingAfterFatal();
  Compile("string s[5]\ndatadef D\ns\nend");
  EXPECT_TRUE(Reported("constant string required")) << snippets.AllDiagnostics();
}

TEST_F(HelpTest, MenuOptionsOfOtherBlocksAreUnknown) {
  Compile("helpdef H\nnokeys\n\"x\"\nend");
  EXPECT_TRUE(Reported("Unknown menu option 'nokeys'")) << snippets.AllDiagnostics();
}

TEST_F(HelpTest, TheNameAfterEndMustMatch) {
  EXPECT_EQ(Compile("datadef D\n\"x\"\nend E"), 2);
  EXPECT_TRUE(Reported("identifier 'D' expected")) << snippets.AllDiagnostics();
}

TEST_F(HelpTest, MapFactsCoverTheWholeBlock) {
  Compile("proc p() end\nhelpdef H\n\"ab\"\nend\ndatadef D\n\"ab\"\nend");
  const std::vector<DefinitionFacts>& facts = compilation.help.facts();
  ASSERT_EQ(facts.size(), 2u);
  EXPECT_EQ(facts[0].kind, DefinitionKind::kHelp);
  EXPECT_EQ(facts[0].name, "H");
  EXPECT_EQ(facts[0].offset, 1);
  EXPECT_EQ(facts[0].code_bytes, 11 + 18);
  EXPECT_EQ(facts[1].kind, DefinitionKind::kData);
  EXPECT_EQ(facts[1].offset, 1 + 29);
  EXPECT_EQ(facts[1].code_bytes, 18);
}

}  // namespace
}  // namespace zu32
