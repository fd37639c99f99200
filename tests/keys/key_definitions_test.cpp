// Key assignments, keydef and cmdmap blocks through the compile loop: the
// lists they leave, their reports and the facts a map line needs.
#include "keys/key_definitions.h"

#include <gtest/gtest.h>

#include <string>

#include "parser/parser_test_support.h"

namespace zu32 {
namespace {

class KeyDefinitionTest : public testing::Test {
 protected:
  // Compiles the source and builds the key tables, going on after fatal
  // reports when asked to.
  void Compile(const std::string& source, bool keep_going = false) {
    // Fatal reports would otherwise stop the run, and the tests that pass true check the reports
    // that come after one.
    if (keep_going) snippets.KeepGoingAfterFatal();
    snippets.fixture.platform.AddFile("program.s", source);
    // The reader must have the source open before the compile loop runs.
    compilation.reader.OpenSource(0, 0, 0, "program.s");
    snippets.Run([&] {
      compilation.procedures.CompileSourceFile();
      // The key tables are built only after the whole file is compiled, from the lists the compile
      // loop gathered.
      compilation.keys.BuildKeyTables();
    });
  }
  // True when a single diagnostic line contains both the position and the message; an empty
  // position matches any line.
  bool Reported(const std::string& where, const std::string& text) const {
    for (const std::string& line : snippets.Diagnostics()) {
      if (line.find(where) != std::string::npos && line.find(text) != std::string::npos) {
        return true;
      }
    }
    return false;
  }
  const KeyDefinitionCompiler& keys() const { return compilation.keys; }

  testing_support::SnippetCompiler snippets;
  // Declared after snippets, so the reference binds to a compilation that is already constructed.
  Compilation& compilation = snippets.compilation;
};

TEST_F(KeyDefinitionTest, FindsTheKeyOfAnActionForMenus) {
  Compile(
      "<Ctrl K><Ctrl B> Up()\n"
      "<F1> Down()\n"
      "<F2> Down() Up()\n");
  const BindingList& global = keys().global_list();
  // A two-key sequence comes back as a pair: the first key, then the second.
  KeyPair up = FindKeyForAction(global, compilation.code_buffer.bytes(), 1, 0, 0);
  EXPECT_EQ(up.first, 0x026B);
  EXPECT_EQ(up.second, 0x0262);
  // The action at offset 4 belongs to <F1>, code 0x1070.
  EXPECT_EQ(FindKeyForAction(global, compilation.code_buffer.bytes(), 4, 0, 0).first, 0x1070);
  // The same three bytes elsewhere find <F2> by its code.
  compilation.code_buffer.EmitBytes(std::string("\x04\x01\x97", 3));
  KeyPair copy = FindKeyForAction(global, compilation.code_buffer.bytes(), 0, 3, 3);
  EXPECT_EQ(copy.first, 0x1071);
  EXPECT_EQ(KeyPairText(up.first, up.second).text, std::string("\x02K B"));
}

TEST_F(KeyDefinitionTest, KeydefListsStayApart) {
  Compile(
      "keydef Mine\n"
      "  <F1> Up()\n"
      "end\n"
      "<F1> Down()\n");
  const Symbol* mine = compilation.symbols.global_scope().Find("Mine");
  ASSERT_NE(mine, nullptr);
  const BindingList* list = keys().KeyDefList(*mine);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->entries.size(), 1u);
  // The keydef and the global list each keep their own <F1> entry, with its own action offset.
  EXPECT_EQ(list->entries[0].action, 1u);
  ASSERT_EQ(keys().global_list().entries.size(), 1u);
  EXPECT_EQ(keys().global_list().entries[0].action, 4u);
  // The global block (8 + 2 head ... 14) first, then Mine's.
  EXPECT_EQ(mine->offset, 16);
  EXPECT_TRUE(mine->Has(SymbolFlags::kDefined));
}

TEST_F(KeyDefinitionTest, PromptKeysIsRecorded) {
  Compile("keydef promptkeys\nend\n");
  // An empty keydef still gets a table, and the offset of this one is kept separately.
  EXPECT_EQ(keys().prompt_keys_offset(), 10);
  EXPECT_EQ(compilation.diagnostics.message_count(), 0);
}

TEST_F(KeyDefinitionTest, FactsForTheMap) {
  Compile(
      "<F1> Down() Up()\n"
      "keydef Mine\n"
      "  <F2> Up()\n"
      "end\n"
      "cmdmap Map\n"
      "  [Up] Down() Up()\n"
      "end\n");
  const std::vector<KeyItemFact>& facts = keys().facts();
  // Five facts, in this order: the global assignment, the keydef's assignment, the cmdmap, then
  // one per key table, with the unnamed global table before Mine.
  ASSERT_EQ(facts.size(), 5u);
  EXPECT_EQ(facts[0].kind, KeyItemFact::Kind::kKeyAssignment);
  EXPECT_EQ(facts[0].name, "<F1>");
  EXPECT_EQ(facts[0].code_size, 3);
  EXPECT_FALSE(facts[0].in_keydef);
  EXPECT_EQ(facts[1].code_size, 0);  // replaced by the command
  EXPECT_TRUE(facts[1].in_keydef);
  EXPECT_EQ(facts[2].kind, KeyItemFact::Kind::kCmdMap);
  EXPECT_EQ(facts[2].name, "Map");
  EXPECT_EQ(facts[2].code_offset, 3);
  EXPECT_EQ(facts[2].code_size, 3 + 16 + 3);  // body, record head, entry
  EXPECT_EQ(facts[3].kind, KeyItemFact::Kind::kKeyTable);
  EXPECT_EQ(facts[3].name, "unnamed");
  EXPECT_EQ(facts[3].code_size, 2 + 4 + 4 + 6);
  EXPECT_EQ(facts[4].name, "Mine");
  EXPECT_EQ(facts[4].code_size, 4 + 4 + 6);
}

TEST_F(KeyDefinitionTest, UnknownCommandEntryGetsCommandZero) {
  // The run continues past the report, so the record is still emitted and can be dumped.
  Compile("cmdmap Map\n  [NoSuchCommand] Down() Up()\nend\n", true);
  EXPECT_TRUE(Reported("(2,4)", "Unknown command 'NoSuchCommand'")) << snippets.AllDiagnostics();
  // a = 1, six option words, keydef word, command 0, action 256.
  EXPECT_EQ(snippets.Hex(3), "01 00 ff ff ff ff ff ff ff ff ff ff 00 00 ff ff 00 00 01");
}

TEST_F(KeyDefinitionTest, CommandMapOptionErrors) {
  Compile(
      "integer count\n"
      "cmdmap Map\n"
      "  keydef = count\n"
      "  flags = count\n"
      "end\n",
      true);
  // Each position points at the value after "=" on its line.
  EXPECT_TRUE(Reported("(3,12)", "'KeyDef' type expected")) << snippets.AllDiagnostics();
  EXPECT_TRUE(Reported("(4,11)", "constant expression expected")) << snippets.AllDiagnostics();
}

TEST_F(KeyDefinitionTest, TooManyCommandEntries) {
  std::string source = "cmdmap Map\n";
  // Sixty-five entries are more than one command map can take.
  for (int i = 0; i < 65; ++i) source += "  [Up] Down() Up()\n";
  source += "end\n";
  Compile(source, true);
  EXPECT_TRUE(Reported("", "Macro too long")) << snippets.AllDiagnostics();
}

TEST_F(KeyDefinitionTest, CommandMapBodyTooHighForItsActionWord) {
  // The body lands at 65300; its action, 65556, needs more than 16 bits.
  compilation.code_buffer.EmitBytes(std::string(65300, '\x97'));
  Compile("cmdmap Map\n  [Up] Down() Up()\nend\n", true);
  // The action is the body's offset plus 256: 65300 + 256 = 65556, which does not fit in 16 bits.
  EXPECT_TRUE(Reported("", "Macro too long")) << snippets.AllDiagnostics();
}

TEST_F(KeyDefinitionTest, CommandMapBodyJustLowEnough) {
  // At 65279 the action is 65535.
  compilation.code_buffer.EmitBytes(std::string(65279, '\x97'));
  Compile("cmdmap Map\n  [Up] Down() Up()\nend\n", true);
  EXPECT_EQ(compilation.diagnostics.message_count(), 0) << snippets.AllDiagnostics();
  // Skips the 3-byte body and the 16-byte record head; the entry is the command byte 01, then the
  // action 65535 as ff ff.
  EXPECT_EQ(snippets.Hex(65279 + 3 + 16), "01 ff ff");
}

TEST_F(KeyDefinitionTest, WrongNameAfterEnd) {
  Compile("keydef Mine\n  <F1> Up()\nend Yours\n", true);
  EXPECT_TRUE(Reported("(3,5)", "identifier 'Mine' expected")) << snippets.AllDiagnostics();
}

TEST_F(KeyDefinitionTest, KeyTablesThatOutgrowTheAreaRunOutOfMemory) {
  // Each key costs six bytes; 1,400 keys need more than 8192.
  std::string source;
  // The keys are given as distinct numbers from 0x4000 up, so none counts as a duplicate: 1,400 ×
  // 6 = 8,400 bytes.
  for (int i = 0; i < 1400; ++i) source += "<" + std::to_string(0x4000 + i) + "> Up()\n";
  Compile(source, true);
  // The printed diagnostics are cut to 500 characters to keep a failure message short.
  EXPECT_TRUE(Reported("", "Out of Memory")) << snippets.AllDiagnostics().substr(0, 500);
}

TEST_F(KeyDefinitionTest, DuplicateRemovesTheBodyWithItsReferences) {
  Compile(
      "forward proc Later()\n"
      "<F1> Down() Up()\n"
      "<F1> Later() Later()\n"
      "proc Later()\n"
      "end\n");
  EXPECT_TRUE(Reported("(3,1)", "Duplicate key defined... ignored")) << snippets.AllDiagnostics();
  // References are resolved after the compile, so any left from the removed body would have been
  // written into the code; the dump shows that none were.
  compilation.fixups.ResolveReferences();
  // <F1>'s body, then Later: nothing of the second body is left.
  EXPECT_EQ(snippets.Hex(), "04 01 97 97");
}

}  // namespace
}  // namespace zu32
