/*
 * Checks through the CallTest fixture the code that built-in command calls emit. Each
 * parameterised case gives the source of a call, the expected bytes in hex and the result type
 * word the call returns. Every case must also produce no output and, outside internal mode,
 * consume the whole input. A subclass sets internal mode for the hidden and configuration
 * commands. Error cases run until the compile exits and look for the message. The single tests
 * cover command numbers, dispatch by name, type class checks, pending references and register
 * members.
 */
#include <gtest/gtest.h>

#include <memory>

#include "codegen/call_fixture.h"

namespace zu32 {
namespace {

// result_type is the type word CallBuiltin returns: 0 for none, 0x11 boolean, 0x12 integer, 0x28
// string.
struct BuiltinCase {
  std::string name;
  const char* source;
  const char* hex;
  uint32_t result_type;
};

// gtest prints a failing parameter through this overload, so the call's source is shown.
void PrintTo(const BuiltinCase& c, std::ostream* os) { *os << c.source; }

class BuiltinCallTest : public CallTest, public testing::WithParamInterface<BuiltinCase> {};

// Reaching kTokEof shows that the call consumed all of its text, closing parenthesis included.
TEST_P(BuiltinCallTest, EmitsTheCall) {
  const BuiltinCase& c = GetParam();
  EXPECT_EQ(CallBuiltin(c.source), c.result_type);
  EXPECT_EQ(EmittedHex(), c.hex);
  EXPECT_EQ(fixture.Output(), "");
  EXPECT_EQ(compilation.lexer.id(), kTokEof);
}

// Frame temporaries sit below the (here empty) locals: the first of 255
// bytes at -257 (ff fe), the second at -514 (fe fd).
INSTANTIATE_TEST_SUITE_P(
    Classes, BuiltinCallTest,
    testing::Values(BuiltinCase{"WithoutArgumentsKeepsTheRecord", "AbandonFile()", "f8 48", 0x11},
                    BuiltinCase{"WithArgumentsTakesTheVariant", "AbandonFile(5)", "a6 05 a0 f8 59",
                                0x11},
                    BuiltinCase{"VariantNamedTwo", "isAutoLoaded(\"ab\")",
                                "ba 02 00 61 62 a2 ff fe ff fc 68", 0x11},
                    BuiltinCase{"VariantNotTakenWithoutArguments", "isAutoLoaded()", "fc 67", 0x11},
                    BuiltinCase{"OneByteCommand", "BegFile()", "07", 0x11},
                    BuiltinCase{"UnknownIsCommandZero", "Unknown()", "00", 0},
                    BuiltinCase{"AddrEmitsOnlyItsArgument", "Addr(n)", "ae 10 00", 0x12},
                    BuiltinCase{"OfsPassesTheAddressAsLong", "Ofs(n)", "ae 10 00 a0 f9 32", 0x12},
                    BuiltinCase{"CharacterArgumentAsByte", "PutChar(\"x\")", "a6 78 9e fc 19", 0}));

// The result type is 0x28 throughout, and each expected output begins with the frame temporary at
// -257 (ff fe) that receives the string.
INSTANTIATE_TEST_SUITE_P(
    StringResults, BuiltinCallTest,
    testing::Values(
        // Below 1024 the command writes into the temporary pushed first.
        BuiltinCase{"BelowTheCopyLimit", "LTrim(s)", "aa ff fe 9d ae 00 01 fa 27", 0x28},
        BuiltinCase{"ShortCapacity", "Str(n)", "aa de ff 9d ad 10 a0 a4 9f fa 0c", 0x28},
        BuiltinCase{"MenuNameArgument", "MenuStr(M, 2)", "aa ff fe 9d a7 80 00 9f a6 02 9f fa 11",
                    0x28},
        // From 1024 on the result in acc is copied into the temporary.
        BuiltinCase{"CopiedWithoutArguments", "GetHomePath()", "aa ff fe 9d fb 07 bc ff", 0x28},
        BuiltinCase{"CopiedAfterABufferArgument", "ExpandTilde(\"ab\")",
                    "aa ff fe 9d ba 02 00 61 62 a2 fe fd ff fb 06 bc ff", 0x28}));

// Each case leaves out an argument or leaves one empty between commas, and the default named by
// the case appears in the bytes. The three HookDisplay cases put the empty argument first, in the
// middle and last, and check that it yields the same bytes in each place.
INSTANTIATE_TEST_SUITE_P(
    LeftOutAndEmpty, BuiltinCallTest,
    testing::Values(BuiltinCase{"SubStrLengthRunsTo255", "SubStr(s, 2)",
                                "aa ff fe 9d ae 00 01 a1 a6 02 9f a7 ff 00 9f fa 06", 0x28},
                    BuiltinCase{"MsgBoxEmptyStringAndZero", "MsgBox(\"Title\")",
                                "ba 05 00 54 69 74 6c 65 9d ba 00 00 9d 90 fb 5f", 0x12},
                    BuiltinCase{"IntegerVariableDefaultsToZero", "CreateBuffer(\"ab\")",
                                "ba 02 00 61 62 a2 ff fe ff a4 9f a4 a0 a4 9f fa 9e", 0x12},
                    BuiltinCase{"StringByValueDefaultsToEmpty", "FixAndFindPath(s)",
                                "ae 00 01 a0 a6 50 9f ba 00 00 a1 f8 a4", 0x11},
                    BuiltinCase{"KeyDefAndLeftOutLong", "Enable(K)", "a7 00 05 9f a4 a0 fc 00",
                                0x11},
                    BuiltinCase{"EmptyBetweenCommas", "HookDisplay(P,,,P)",
                                "a7 40 00 9f a6 ff 9f a6 ff 9f a7 40 00 9f fa 35", 0},
                    BuiltinCase{"EmptyFirst", "HookDisplay(,P,P,P)",
                                "a6 ff 9f a7 40 00 9f a7 40 00 9f a7 40 00 9f fa 35", 0},
                    BuiltinCase{"EmptyLast", "HookDisplay(P,P,P,)",
                                "a7 40 00 9f a7 40 00 9f a7 40 00 9f a6 ff 9f fa 35", 0}));

// Variables are passed by address, so the address is emitted in place of the value.
INSTANTIATE_TEST_SUITE_P(
    ByReference, BuiltinCallTest,
    testing::Values(
        // The declared length of s (80) follows its address.
        BuiltinCase{"StringVariablePushedWithLength", "Ask(\"Q\", s)",
                    "ba 01 00 51 9d ae 00 01 9d a6 50 9d 90 fb 21", 0x11},
        BuiltinCase{"IntegerAndStringVariables", "GetFont(n, s, n)",
                    "ae 10 00 a0 ae 00 01 a0 a6 50 9f ae 10 00 a0 f8 c9", 0x11},
        BuiltinCase{"HelpDefinition", "QuickHelp(H)", "a7 00 06 9f f8 5d", 0x11}));

// internal_mode is set in the constructor, before each test body, so hidden commands are visible.
// This test skips the end-of-input check that BuiltinCallTest makes.
class InternalBuiltinCallTest : public BuiltinCallTest {
 protected:
  InternalBuiltinCallTest() { compilation.internal_mode = true; }
};

TEST_P(InternalBuiltinCallTest, EmitsTheCall) {
  const BuiltinCase& c = GetParam();
  EXPECT_EQ(CallBuiltin(c.source), c.result_type);
  EXPECT_EQ(EmittedHex(), c.hex);
  EXPECT_EQ(fixture.Output(), "");
}

INSTANTIATE_TEST_SUITE_P(
    ConfigurationValues, InternalBuiltinCallTest,
    testing::Values(BuiltinCase{"QueryInt", "QueryInt(5)", "a6 05 a0 fa 00", 0x12},
                    BuiltinCase{"QueryStr", "QueryStr(5)", "a6 05 a0 fa 01", 0x28},
                    BuiltinCase{"SetInt", "SetInt(5, 7)", "a6 05 a0 a6 07 fa 02", 0x12},
                    BuiltinCase{"SetStr", "SetStr(5, \"ab\")", "a6 05 a0 ba 02 00 61 62 fa 03",
                                0x28},
                    BuiltinCase{"ToggleInt", "ToggleInt(5)", "a6 05 a0 fa 04", 0x12},
                    BuiltinCase{"CommandMap", "lProcess(C, 1)", "a7 00 03 9f a5 9f fc 0c", 0x12},
                    BuiltinCase{"HiddenCommand", "GetData(D, 1)",
                                "aa ff fe 9d a7 00 07 9f a5 a0 fa 7b", 0x28}));

// The missing command is reported with its hint as one error, but its arguments are still compiled
// and command 00 closes the call.
TEST_F(CallTest, MissingPlatformCommandReportsItsHintAndCompiles) {
  CallBuiltin("FindFirst(\"a\", 1)");
  EXPECT_TRUE(Reported("Error   2227"));
  EXPECT_TRUE(
      Reported("'FindFirst' not supported in the Win32 version. See FindFirstFile() command"));
  EXPECT_EQ(Errors(), 1);
  EXPECT_EQ(EmittedHex(), "ba 01 00 61 a2 ff fe ff a5 9f 00");
}

// With an empty hint the message ends right after "version. ".
TEST_F(CallTest, EmptyHintEndsTheMessageAndTheRegisterIsPassed) {
  CallBuiltin("intr(5, R)");
  EXPECT_TRUE(Reported("'intr' not supported in the Win32 version. \n"));
  EXPECT_EQ(EmittedHex(), "a6 05 9f ae 20 00 a0 00");
}

// code_size marks where each call's bytes begin. The third call differs from the first by one
// extra byte, which shows that the call with a variable changed how later menu arguments are
// emitted.
TEST_F(CallTest, MenuIntegerEntryStaysWidenedOnceGivenAVariable) {
  Read("SetMenuBar(M) SetMenuBar(n) SetMenuBar(M)");
  CallNextBuiltin();
  EXPECT_EQ(EmittedHex(), "a7 80 00 9f fa 7f");
  int second = code.code_size();
  CallNextBuiltin();
  EXPECT_EQ(EmittedHex(second), "ad 10 a0 fa 7f");
  int third = code.code_size();
  CallNextBuiltin();
  EXPECT_EQ(EmittedHex(third), "a7 80 00 a0 fa 7f");
}

// 0x9000 does not fit a signed 16-bit value: 36864 - 65536 prints as -28672.
TEST_F(CallTest, NameOffsetBeyondLiteralIntIsNoted) {
  KeepGoingAfterFatal();
  compilation.symbols.SymbolFind("H")->offset = 0x9000;
  CallBuiltin("QuickHelp(H)");
  EXPECT_EQ(EmittedHex(), "a7 00 90 9f f8 5d");
  // The offset prints through the 16-bit "%d".
  EXPECT_TRUE(Reported(":1:11) LDLITINT helpdef ptr may not work with offset: -28672\n"));
  EXPECT_TRUE(Reported("Followed by PUSHINT\n"));
}

TEST_F(CallTest, DataDefinitionOffsetsAreNotNoted) {
  compilation.internal_mode = true;
  compilation.symbols.SymbolFind("D")->offset = 0x9000;
  CallBuiltin("GetData(D, 1)");
  EXPECT_EQ(fixture.Output(), "");
}

// The name starts undefined (offset -1), so the call gives it the first pending id, -4, and emits
// fc ff. Resolving -4 to 0x1234 and applying the references rewrites those bytes to 34 12.
TEST_F(CallTest, UndefinedNameArgumentGetsAPendingReference) {
  Symbol& later = Global("Later", SymbolKind::kHelpDef, SymbolType::kNone, -1, 0);
  CallBuiltin("QuickHelp(Later)");
  EXPECT_EQ(later.offset, -4);
  EXPECT_EQ(EmittedHex(), "a7 fc ff 9f f8 5d");
  fixups.ResolveReference(-4, 0x1234);
  fixups.ResolveReferences();
  EXPECT_EQ(EmittedHex(), "a7 34 12 9f f8 5d");
}

// 0x7400 is the helpdef parameter type word, and its frame slot 12 appears as 0c.
TEST_F(CallTest, HelpParameterIsLoadedFromItsSlot) {
  Local("h", SymbolKind::kHelpDef, 0x7400, 12);
  CallBuiltin("QuickHelp(h)");
  EXPECT_EQ(EmittedHex(), "ab 0c 9f f8 5d");
}

TEST_F(CallTest, VariableArgumentCountsAsAssigned) {
  Symbol& fresh = Global("fresh", SymbolKind::kVariable, SymbolType::kInteger, 0x30, 0);
  CallBuiltin("Ofs(fresh)");
  EXPECT_EQ(fresh.flags & kGivenValue, kGivenValue);
}

// The call must put temp_reserved back as it found it, even after using a temporary itself.
TEST_F(CallTest, TemporaryReservedStateIsRestored) {
  compilation.expressions.temporaries().temp_reserved = true;
  CallBuiltin("LTrim(s)");
  EXPECT_TRUE(compilation.expressions.temporaries().temp_reserved);
}

struct ErrorCase {
  std::string name;
  const char* source;
  const char* message;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.source; }

class BuiltinErrorTest : public CallTest, public testing::WithParamInterface<ErrorCase> {};

// A value from RunUntilExit means the call ended the run; the collected output is printed when the
// message is missing.
TEST_P(BuiltinErrorTest, Reports) {
  std::optional<int> exit = fixture.RunUntilExit([&] { CallBuiltin(GetParam().source); });
  EXPECT_TRUE(exit.has_value());
  EXPECT_TRUE(Reported(GetParam().message)) << fixture.Output();
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, BuiltinErrorTest,
    testing::Values(ErrorCase{"StringForANumber", "Str(\"ab\")", "numeric expression expected"},
                    ErrorCase{"NumberForAString", "LTrim(5)", "type mismatch error"},
                    ErrorCase{"NotARegister", "Intr(5, n)", "'Register' type expected"},
                    ErrorCase{"ConstantForAVariable", "Ofs(MaxInt)", "variable expected"},
                    ErrorCase{"ProcedureForAHelp", "QuickHelp(P)", "'Help' type expected"},
                    ErrorCase{"UnknownForAKeyDef", "Enable(nothing)", "'KeyDef' type expected"},
                    ErrorCase{"StringForAnIntegerVariable", "GetFont(s, s, n)",
                              "Integer variable expected"},
                    ErrorCase{"MissingArgument", "Ofs()", "variable expected"},
                    ErrorCase{"CountForAPlainCommand", "BegFile(3)", "')' expected"},
                    ErrorCase{"MissingComma", "SubStr(s 2)", "',' expected"}));

// number is what CommandNumberOf should return, and reported says whether "Unknown command" must
// appear.
struct NumberCase {
  std::string name;
  const char* source;
  int number;
  bool reported;
};

class CommandNumberOfTest : public CallTest, public testing::WithParamInterface<NumberCase> {};

// The trailing "next" shows that exactly one token, the command's name, is consumed, whether it
// was found or not.
TEST_P(CommandNumberOfTest, NamesAOneByteCommand) {
  KeepGoingAfterFatal();
  Read(std::string(GetParam().source) + " next");
  EXPECT_EQ(compilation.calls.CommandNumberOf(), GetParam().number);
  EXPECT_EQ(Reported("Unknown command '"), GetParam().reported) << fixture.Output();
  EXPECT_EQ(compilation.lexer.token().text, "next");
}

// "down" matches in lower case. "About" exists but is numbered too high, and "UpCase" is hidden
// outside internal mode, so both give 0 like an unknown name.
INSTANTIATE_TEST_SUITE_P(Names, CommandNumberOfTest,
                         testing::Values(NumberCase{"Down", "down", 4, false},
                                         NumberCase{"Largest", "NextChar", 109, false},
                                         NumberCase{"NumberedTooHigh", "About", 0, true},
                                         NumberCase{"NotACommand", "Elsewhere", 0, true},
                                         NumberCase{"HiddenOutsideInternalMode", "UpCase", 0,
                                                    true}));

TEST_F(CallTest, CallByNameCallsABuiltin) {
  Read("Down()");
  compilation.calls.CallByName();
  EXPECT_EQ(EmittedHex(), "04");
}

// A procedure is called at its code offset, 0x40 here, emitted as 40 00.
TEST_F(CallTest, CallByNameCallsAProcedure) {
  Read("P()");
  compilation.calls.CallByName();
  EXPECT_EQ(EmittedHex(), "99 40 00");
}

// Outside internal mode a hidden command is not found at all, so its name is reported as
// undefined.
TEST_F(CallTest, CallByNameFindsNoHiddenCommandOutsideInternalMode) {
  std::optional<int> exit = fixture.RunUntilExit([&] {
    Read("GetData(D, 1)");
    compilation.calls.CallByName();
  });
  EXPECT_TRUE(exit.has_value());
  EXPECT_TRUE(Reported("Undefined symbol 'GetData' encountered"));
}

// Only the class bits count: 0x11 and 0x412 share the integer class 0x10, and 0x24 and 0x28 share
// the string class 0x20. 0x12 against 0x28 differ and end the run, with the position (3,7) taken
// from the first argument.
TEST_F(CallTest, CheckTypeClassComparesTheClassBits) {
  compilation.calls.CheckTypeClass({0, 3, 7}, 0x11, 0x412);
  compilation.calls.CheckTypeClass({0, 3, 7}, 0x24, 0x28);
  EXPECT_EQ(fixture.Output(), "");
  std::optional<int> exit = fixture.RunUntilExit([&] {
    compilation.calls.CheckTypeClass({0, 3, 7}, 0x12, 0x28);
  });
  EXPECT_TRUE(exit.has_value());
  EXPECT_TRUE(Reported("(3,7)"));
  EXPECT_TRUE(Reported("type mismatch error"));
}

// The member scope is attached by hand. Ofs(R.x) must emit x's own offset, 0x24, and mark x as
// given a value, as for a plain variable.
TEST_F(CallTest, RegisterMemberIsAVariableArgument) {
  Symbol& record = *compilation.symbols.SymbolFind("R");
  record.members = std::make_unique<SymbolScope>();
  Symbol& x = record.members->Insert("x");
  x.kind = SymbolKind::kVariable;
  x.type = SymbolType::kInteger;
  x.is_global = true;
  x.offset = 0x24;
  CallBuiltin("Ofs(R.x)");
  EXPECT_EQ(EmittedHex(), "ae 24 00 a0 f9 32");
  EXPECT_EQ(x.flags & kGivenValue, kGivenValue);
}

}  // namespace
}  // namespace zu32
