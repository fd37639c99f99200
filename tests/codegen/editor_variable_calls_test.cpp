/*
 * Compiles Query, Set and Toggle of editor variables through CallTest's CallBuiltin and checks the
 * emitted bytes, the returned result type and the diagnostics. Variables come in two groups: those
 * kept in slots, and those backed by commands, whose numbers the command table leaves free. Error
 * cases run inside the fixture's RunUntilExit so that the reporting exit can be observed, and then
 * look for the message in the output.
 */
#include <gtest/gtest.h>

#include "codegen/call_fixture.h"

namespace zu32 {
namespace {

struct VariableCase {
  std::string name;
  const char* source;
  const char* hex;
  uint32_t result_type;
};

void PrintTo(const VariableCase& c, std::ostream* os) { *os << c.source; }

class EditorVariableCallTest : public CallTest, public testing::WithParamInterface<VariableCase> {};

TEST_P(EditorVariableCallTest, EmitsTheAccess) {
  // CallBuiltin returns the result type of the compiled call; it must match the variable's type.
  EXPECT_EQ(CallBuiltin(GetParam().source), GetParam().result_type);
  EXPECT_EQ(EmittedHex(), GetParam().hex);
  EXPECT_EQ(fixture.Output(), "");
  // The lexer standing at end of input shows the whole source was consumed by the call.
  EXPECT_EQ(compilation.lexer.id(), kTokEof);
}

INSTANTIATE_TEST_SUITE_P(
    Slots, EditorVariableCallTest,
    testing::Values(VariableCase{"QueryInteger", "Query(TabWidth)", "c6 9e", 0x12},
                    VariableCase{"QueryBoolean", "Query(insert)", "c6 98", 0x11},
                    VariableCase{"QueryString", "Query(KbdPath)", "c7 0e", 0x28},
                    VariableCase{"SetInteger", "Set(TabWidth, 4)", "a6 04 c8 9e", 0x12},
                    VariableCase{"SetString", "Set(KbdPath, \"c:\")", "ba 02 00 63 3a c9 0e", 0x28},
                    VariableCase{"Toggle", "Toggle(Insert)", "ca 98", 0x11},
                    // Break is a keyword as well as a variable name.
                    VariableCase{"KeywordName", "Query(Break)", "c6 b3", 0x11}));

INSTANTIATE_TEST_SUITE_P(
    Commands, EditorVariableCallTest,
    testing::Values(VariableCase{"QueryOfSetAndQuery", "Query(Marking)", "f8 3d", 0x12},
                    VariableCase{"SetOfSetAndQuery", "Set(Marking, 1)", "a5 a0 f8 3c", 0x12},
                    VariableCase{"QueryOnly", "Query(ScreenRows)", "f8 33", 0x12},
                    VariableCase{"QueryOnlyString", "Query(UIFilename)", "fa ad", 0x28}));

TEST_F(CallTest, StringQueryInsideArgumentsIsCopiedIntoATemporary) {
  CallBuiltin("AddTrailingSlash(Query(KbdPath))");
  EXPECT_EQ(EmittedHex(), "aa ff fe 9d aa fe fd 9d c7 0e bc ff a2 fd fc ff fa 5e");
  // Once the outer call has finished, the call state must no longer count as being inside an
  // argument list.
  EXPECT_FALSE(compilation.calls.in_arguments());
}

TEST_F(CallTest, HiddenVariableOnlyInInternalMode) {
  // In internal mode the hidden PathToExe resolves. Without it the same source reports
  // "configuration variable expected" (see the error cases).
  compilation.internal_mode = true;
  CallBuiltin("Query(PathToExe)");
  EXPECT_EQ(EmittedHex(), "c7 06");
}

TEST_F(CallTest, VariableNotUsedWarnsAndReadsAsZero) {
  // The not-used variable still compiles as type 0x11, emitting one byte in place of a read, after
  // warning with the Win32 hint.
  EXPECT_EQ(CallBuiltin("Query(LeftHandedMouse)"), 0x11u);
  EXPECT_TRUE(
      Reported("'LeftHandedMouse' not used in the Win32 version. Instead, use the "
               "Windows Control Panel to set this option"));
  EXPECT_EQ(EmittedHex(), "a4");
}

TEST_F(CallTest, NotUsedWarningCanBeSwitchedOff) {
  // The warning is switched off by its index, looked up by name; the Set still emits its byte but
  // nothing is printed.
  compilation.diagnostics.SetWarningOff(Diagnostics::WarningIndexByName("NotUsed"), true);
  CallBuiltin("Set(AnsiColor, 1)");
  EXPECT_EQ(fixture.Output(), "");
  EXPECT_EQ(EmittedHex(), "a5");
}

struct CannotCase {
  std::string name;
  const char* source;
  const char* message;
};

void PrintTo(const CannotCase& c, std::ostream* os) { *os << c.source; }

class EditorVariableErrorTest : public CallTest, public testing::WithParamInterface<CannotCase> {};

TEST_P(EditorVariableErrorTest, Reports) {
  // RunUntilExit returns a value when the compilation exits; each of these errors is expected to
  // end it.
  std::optional<int> exit = fixture.RunUntilExit([&] { CallBuiltin(GetParam().source); });
  EXPECT_TRUE(exit.has_value());
  EXPECT_TRUE(Reported(GetParam().message)) << fixture.Output();
}

INSTANTIATE_TEST_SUITE_P(
    Access, EditorVariableErrorTest,
    testing::Values(
        CannotCase{"SetQueryOnlyCommand", "Set(ScreenRows, 1)", "Cannot Set 'ScreenRows'"},
        CannotCase{"SetReadOnlySlot", "Set(MouseEnabled, 1)", "Cannot Set 'MouseEnabled'"},
        CannotCase{"ToggleInteger", "Toggle(TabWidth)", "Cannot Toggle 'TabWidth'"},
        CannotCase{"ToggleString", "Toggle(KbdPath)", "Cannot Toggle 'KbdPath'"},
        CannotCase{"QueryNeither", "Query(AltTextAttr)", "Cannot Query 'AltTextAttr'"},
        CannotCase{"UnknownName", "Query(Nothing)", "configuration variable expected"},
        CannotCase{"HiddenOutsideInternalMode", "Query(PathToExe)",
                   "configuration variable expected"},
        CannotCase{"SetWithoutValue", "Set(TabWidth)", "',' expected"},
        CannotCase{"SetStringToNumber", "Set(KbdPath, 5)", "type mismatch error"}));

TEST_F(CallTest, CannotIsReportedAtTheVariable) {
  fixture.RunUntilExit([&] { CallBuiltin("Toggle(TabWidth)"); });
  EXPECT_TRUE(Reported("(1,8)"));
}

}  // namespace
}  // namespace zu32
