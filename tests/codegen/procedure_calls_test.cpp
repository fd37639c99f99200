/*
 * Compiles calls to procedures and menus through the call fixture, checking the emitted bytes and
 * result types. Each parameter descriptor pairs a type with a passing mode, and arguments are
 * pushed in order by mode. Procedures of a binary block wrap them in BEGINBIN and CALLBIN, and
 * others end with CALL and the offset. An undefined procedure or menu gets a pending reference
 * that ResolveReferences patches later. Bad modes, unknown names and missing required arguments
 * end the run.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "codegen/call_fixture.h"

namespace zu32 {
namespace {

// Marks a procedure as one of a binary block, so calls to it go through BEGINBIN and CALLBIN.
constexpr uint32_t kBlockProcedure = SymbolFlags::kBlockProcedure | kGivenValue;

TEST_F(CallTest, QilProcedurePushesItsArgumentsAndCalls) {
  Procedure("Two", 0x123, kGivenValue, {{0x12, 7}, {0x428, 15}});
  EXPECT_EQ(CallProcedure("Two(5, \"ab\")"), 0u);
  // Mode 7 pushes the loaded value and mode 15 pushes the string; then CALL follows with the
  // offset 0x123 little-endian.
  EXPECT_EQ(EmittedHex(), "a6 05 9d ba 02 00 61 62 9d 99 23 01");
  EXPECT_TRUE(fixups.references().records().empty());
}

TEST_F(CallTest, VarParametersTakeAddresses) {
  Procedure("Vars", 0x123, kGivenValue, {{0xC12, 14}, {0xC28, 16}});
  // Mode 14 pushes the integer's address; mode 16 pushes the string's address and then a6 50.
  CallProcedure("Vars(n, s)");
  EXPECT_EQ(EmittedHex(), "ae 10 00 9d ae 00 01 9d a6 50 9d 99 23 01");
}

TEST_F(CallTest, CountEntryInFrontOfTheDescriptorsIsSkipped) {
  // The leading {1, 0} entry is not a parameter, so only one argument is expected.
  Procedure("Counted", 0x123, kGivenValue, {{1, 0}, {0x12, 7}});
  CallProcedure("Counted(5)");
  EXPECT_EQ(EmittedHex(), "a6 05 9d 99 23 01");
}

// Short lists and long ones, with and without the count entry in front,
// pass every argument in order.
struct LongListCase {
  int count;
  bool counted;
};

class LongListTest : public CallTest, public testing::WithParamInterface<LongListCase> {};

TEST_P(LongListTest, PassesEveryArgument) {
  const LongListCase c = GetParam();
  std::vector<ParameterDescriptor> parameters;
  if (c.counted) parameters.push_back({static_cast<uint32_t>(c.count), 0});
  std::string arguments;
  std::string hex;
  for (int i = 1; i <= c.count; ++i) {
    parameters.push_back({0x12, 7});
    // From 2 on: 0 and 1 are pushed by shorter forms.
    arguments += (i > 1 ? ", " : "") + std::to_string(i + 1);
    // Expected bytes per argument: LDLITBYTE of the value, then PUSH.
    char pushed[16];
    std::snprintf(pushed, sizeof pushed, "a6 %02x 9d ", i + 1);
    hex += pushed;
  }
  Procedure("Many", 0x123, kGivenValue, parameters);
  CallProcedure("Many(" + arguments + ")");
  EXPECT_EQ(EmittedHex(), hex + "99 23 01");
}

// Lists of 3 to 12 arguments, with and without the count entry.
INSTANTIATE_TEST_SUITE_P(Lists, LongListTest,
                         testing::Values(LongListCase{3, true}, LongListCase{8, false},
                                         LongListCase{9, false}, LongListCase{12, true}));

TEST_F(CallTest, IntegerProcedureReturnsItsType) {
  Procedure("Count", 0x123, kGivenValue, {}, SymbolType::kInteger);
  EXPECT_EQ(CallProcedure("Count()"), SymbolType::kInteger);
  EXPECT_EQ(EmittedHex(), "99 23 01");
}

TEST_F(CallTest, StringProcedureResultLandsInATemporary) {
  Procedure("Text", 0x123, kGivenValue, {}, SymbolType::kString);
  EXPECT_EQ(CallProcedure("Text()"), SymbolType::kString);
  // A 255-byte temporary is made and pushed before the CALL, and the result is stored into it
  // afterwards (bc ff).
  EXPECT_EQ(EmittedHex(), "aa ff fe 9d 99 23 01 bc ff");
}

TEST_F(CallTest, ProcedureCalledBeforeItsDefinitionIsPatchedAtTheEnd) {
  Symbol& later = Procedure("Later", -1, 0, {});
  Read("Later() Later()");
  compilation.calls.CallProcedure(&later);
  // The first call turns the offset -1 into pending id -4 and the second reuses it; both operands
  // hold fc ff, with a record each.
  EXPECT_EQ(later.offset, -4);
  compilation.calls.CallProcedure(&later);
  EXPECT_EQ(later.offset, -4);
  EXPECT_EQ(EmittedHex(), "99 fc ff 99 fc ff");
  EXPECT_EQ(fixups.references().records().size(), 2u);

  // What the definition of the procedure does at offset 0x200.
  fixups.ResolveReference(later.offset, 0x200);
  later.offset = 0x200;
  // The offset and kGivenValue mirror a definition, while the patch comes from the resolved
  // reference, which writes 0x200 into both calls.
  later.flags |= kGivenValue;
  fixups.ResolveReferences();
  EXPECT_EQ(EmittedHex(), "99 00 02 99 00 02");
}

TEST_F(CallTest, ProcedureCalledAfterItsDefinitionNeedsNoReference) {
  // The fixture defines P at 0x40, so its offset is written directly.
  CallProcedure("P()");
  EXPECT_EQ(EmittedHex(), "99 40 00");
  EXPECT_TRUE(fixups.references().records().empty());
}

TEST_F(CallTest, BinaryProcedureCallsIntoItsBlock) {
  Procedure("Bin", 0x10, kBlockProcedure, {{0x12, 4}});
  // Mode 4 follows the value with a0, and 93 is CALLBIN with the block offset 0x10.
  CallProcedure("Bin(5)");
  EXPECT_EQ(EmittedHex(), "9b a6 05 a0 93 10 00");
}

TEST_F(CallTest, MenuWithoutTitle) {
  // A menu call is MENU with its offset 0x80 and yields an integer; with a title, the string is
  // loaded first and f7 is used instead.
  EXPECT_EQ(CallProcedure("M()"), SymbolType::kInteger);
  EXPECT_EQ(EmittedHex(), "f6 80 00");
}

TEST_F(CallTest, MenuWithTitle) {
  CallProcedure("M(\"Title\")");
  EXPECT_EQ(EmittedHex(), "ba 05 00 54 69 74 6c 65 f7 80 00");
}

TEST_F(CallTest, MenuNotYetDefinedGetsAPendingReference) {
  // Like a procedure, an undefined menu gets pending id -4 written into its operand.
  Symbol& later = Global("LaterMenu", SymbolKind::kMenu, SymbolType::kInteger, -1, 0);
  CallProcedure("LaterMenu()");
  EXPECT_EQ(later.offset, -4);
  EXPECT_EQ(EmittedHex(), "f6 fc ff");
}

TEST_F(CallTest, OtherSymbolIsNoProcedureOrMenu) {
  // K is neither a procedure nor a menu; the report carries the call's position and ends the run.
  std::optional<int> exit = fixture.RunUntilExit([&] { CallProcedure("K()"); });
  EXPECT_TRUE(exit.has_value());
  EXPECT_TRUE(Reported("(1,1)"));
  EXPECT_TRUE(Reported("Procedure or Menu 'K' not found"));
}

// Each mode through a procedure of a binary block: BEGINBIN, the argument
// passed, CALLBIN.
struct ModeCase {
  std::string name;
  ParameterDescriptor parameter;
  const char* argument;
  const char* hex;
};

// Names the gtest case after the mode.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class PassingModeTest : public CallTest, public testing::WithParamInterface<ModeCase> {
 protected:
  // Internal mode plus two locals the cases pass: v, a var string parameter in slot 16, and map, a
  // command map in slot 12.
  PassingModeTest() {
    compilation.internal_mode = true;
    Local("v", SymbolKind::kVariable, 0xC28, 16);
    Local("map", SymbolKind::kCmdMap, 0x4400, 12);
  }
};

TEST_P(PassingModeTest, PassesTheArgument) {
  const ModeCase& c = GetParam();
  Procedure("Bin", 0x10, kBlockProcedure, {c.parameter});
  CallProcedure("Bin(" + std::string(c.argument) + ")");
  EXPECT_EQ(EmittedHex(), "9b " + std::string(c.hex) + " 93 10 00");
  EXPECT_EQ(fixture.Output(), "");
}

// Each case holds one descriptor, one argument and the bytes expected between 9b and 93. Zero
// under mode 7 folds into the single byte 90. An empty argument, where allowed, compiles like the
// left-out procedure-name default, a6 ff 9f.
INSTANTIATE_TEST_SUITE_P(
    Modes, PassingModeTest,
    testing::Values(ModeCase{"InAcc", {0x12, 1}, "5", "a6 05"},
                    ModeCase{"Byte", {0x12, 2}, "5", "a6 05 9e"},
                    ModeCase{"Word", {0x12, 3}, "5", "a6 05 9f"},
                    ModeCase{"Long", {0x12, 4}, "5", "a6 05 a0"},
                    ModeCase{"StrVal", {0x428, 5}, "\"ab\"", "ba 02 00 61 62 a1"},
                    // The temporary's LDLOCALADDR becomes the PUSHCSTR.
                    ModeCase{"CStrVal", {0x428, 6}, "\"ab\"", "ba 02 00 61 62 a3 ff fe ff"},
                    ModeCase{"Push", {0x12, 7}, "5", "a6 05 9d"},
                    ModeCase{"PushFoldsZero", {0x12, 7}, "0", "90"},
                    ModeCase{"PushString", {0x28, 8}, "\"ab\"", "ba 02 00 61 62 9d"},
                    ModeCase{"IntegerDescriptor", {0x800, 10}, "n", "ae 10 00 a0 a4 9f a6 12 a0"},
                    ModeCase{"StringDescriptor", {0x800, 10}, "s", "ae 00 01 a0 a6 50 9f a6 28 a0"},
                    ModeCase{"StrPtr", {0x428, 11}, "\"ab\"", "ba 02 00 61 62 d6 d6 a0"},
                    ModeCase{"StrRef", {0xC28, 12}, "s", "ae 00 01 a0 a6 50 9f"},
                    // A var string parameter's capacity comes from the slot below it.
                    ModeCase{"StrRefOfVarParameter", {0xC28, 12}, "v", "ab 10 a0 ab 0c 9f"},
                    ModeCase{"StrPtrRef", {0xC28, 13}, "s", "ae 00 01 d6 d6 a0 a6 50 9f"},
                    ModeCase{"VarInteger", {0xC12, 14}, "n", "ae 10 00 9d"},
                    ModeCase{"PushStringParameter", {0x428, 15}, "s", "ae 00 01 9d"},
                    ModeCase{"PushStrRef", {0xC28, 16}, "s", "ae 00 01 9d a6 50 9d"},
                    ModeCase{"Buffer", {0x428, 0x4010}, "\"ab\"", "ba 02 00 61 62 a2 ee ff 10"},
                    ModeCase{"CmdMapName", {0x4400, 7}, "C", "a7 00 03 9d"},
                    ModeCase{"CmdMapParameter", {0x4400, 7}, "map", "ab 0c 9d"},
                    ModeCase{"KeyDefName", {0x3400, 7}, "K", "a7 00 05 9d"},
                    ModeCase{"DataName", {0x6400, 7}, "D", "a7 00 07 9d"},
                    ModeCase{"HelpName", {0x7400, 7}, "H", "a7 00 06 9d"},
                    ModeCase{"EmptyAllowed", {0x42, 0x8003}, "", "a6 ff 9f"}));

class BadModeTest : public CallTest, public testing::WithParamInterface<ParameterDescriptor> {};

TEST_P(BadModeTest, IsASyntaxError) {
  Procedure("Bin", 0x10, kBlockProcedure, {GetParam()});
  std::optional<int> exit = fixture.RunUntilExit([&] { CallProcedure("Bin(5)"); });
  EXPECT_TRUE(exit.has_value());
  EXPECT_TRUE(Reported("syntax error"));
}

// Modes 0, 9 and 17, and type 0x99, are not accepted, and each ends the run with a syntax error.
INSTANTIATE_TEST_SUITE_P(Modes, BadModeTest,
                         testing::Values(ParameterDescriptor{0x12, 0}, ParameterDescriptor{0x12, 9},
                                         ParameterDescriptor{0x12, 17},
                                         ParameterDescriptor{0x99, 7}));

TEST_F(CallTest, LeftOutArgumentsTakeTheirDefaults) {
  Read(")");
  // Every argument is left out, since the source is just ")".
  const Parameter parameters[] = {
      {kArgProcedure, kModeWord},      {kArgNumber, kModeWord}, {kArgStringRef, kModeStrRef},
      {kArgString, kModeStrVal},       {kArgKeyDef, kModeWord}, {kArgVariable, kModeVarDescriptor},
      {kArgStringRef, kModePushStrRef}};
  // Each left-out argument gets the default its kind and mode give, as annotated below, and
  // nothing is reported.
  compilation.calls.CompileArguments("Command", 7, parameters);
  EXPECT_EQ(EmittedHex(),
            "a6 ff 9f "                 // a procedure name: -1
            "a4 9f "                    // a number: 0
            "a4 a0 9f "                 // a var string: 0, no maximum length
            "ba 00 00 a1 "              // a string: empty
            "ba 00 00 9f "              // any other kind: the empty string too
            "ba 00 00 a0 9f a6 28 a0 "  // a string-class descriptor without length
            "90 9d");                   // pushed twice, no length
  EXPECT_EQ(fixture.Output(), "");
}

TEST_F(CallTest, SubStrDefaultIsFoundWhateverTheCase) {
  Read(")");
  const Parameter parameters[] = {{kArgNumber, kModeWord}};
  // SUBSTR's numeric argument defaults to 255 (a7 ff 00), not to 0 as in the general case.
  compilation.calls.CompileArguments("SUBSTR", 1, parameters);
  EXPECT_EQ(EmittedHex(), "a7 ff 00 9f");
}

TEST_F(CallTest, RequiredArgumentIsNotLeftOut) {
  std::optional<int> exit = fixture.RunUntilExit([&] {
    Read(")");
    const Parameter parameters[] = {{kArgNumber, kModeWord}, {kArgNumber, kModeWord}};
    // Two parameters with a count of 1 leave a required argument missing, so the call ends the
    // run.
    compilation.calls.CompileArguments("Command", 1, parameters);
  });
  EXPECT_TRUE(exit.has_value());
}

}  // namespace
}  // namespace zu32
