/*
 * Checks DeclarationCompiler on integers, arrays, strings, constants and registers. Declare opens
 * a snippet in a chosen context and dispatches on its first token inside sc.Run, passing Run's
 * result back. DeclareGlobal and DeclareLocal return the emitted bytes as hex: at top level these
 * are the initial global data starting at offset 0, and in a procedure they are the code that
 * initialises locals. Tests then inspect the resulting Symbols (offset, flags, type, size,
 * members), the frame size kept in temporaries and the diagnostics reported.
 */
#include "parser/declaration_compiler.h"

#include <gtest/gtest.h>

#include <string>

#include "parser/parser_test_support.h"

namespace zu32 {
namespace {

// The data of a global register: ten 4-byte members, so forty zero bytes in hex.
std::string Zeros40() {
  std::string text = "00";
  for (int i = 1; i < 40; ++i) text += " 00";
  return text;
}

class DeclarationTest : public ParserTest {
 protected:
  DeclarationCompiler& declarations() { return sc.compilation.declarations; }
  // Looks without marking the Symbol used.
  Symbol* Find(const std::string& name) {
    // The local scope is searched first, so a local hides a global of the same name.
    Symbols& symbols = sc.compilation.symbols;
    Symbol* local = symbols.local_scope().Find(name);
    return local != nullptr ? local : symbols.global_scope().Find(name);
  }

  // Compiles the declaration the snippet starts with.
  std::optional<int> Declare(const std::string& source, CompileContext context,
                             bool internal = false) {
    sc.compilation.internal_mode = internal;
    sc.Open(source, context);
    // Run's result is returned as is; the huge-array tests expect 2 from it.
    return sc.Run([&] {
      switch (sc.token().id) {
        case kTokInteger:
          declarations().DeclareIntegers(true);
          break;
        case kTokString:
          declarations().DeclareStrings(true);
          break;
        case kTokConstant:
          declarations().DeclareConstants();
          break;
        case kTokRegister:
          declarations().DeclareRegister();
          break;
        // A snippet starting with any other token declares nothing.
        default:
          break;
      }
    });
  }

  // A top-level declaration starting at data offset 0: the fixture's
  // globals are placed by hand, not in the buffer.
  std::string DeclareGlobal(const std::string& source, bool internal = false) {
    Declare(source, CompileContext::kTopLevel, internal);
    return sc.Hex();
  }
  // In procedure context locals get negative frame offsets, and their initialisers become store
  // instructions instead of data.
  std::string DeclareLocal(const std::string& source, bool internal = false) {
    Declare(source, CompileContext::kProcedure, internal);
    return sc.Hex();
  }
};

// --- Integers ---

TEST_F(DeclarationTest, GlobalIntegersWriteTheirValues) {
  // Each integer takes 4 bytes from offset 0, so q is at 4. p has no initialiser but still gets
  // flags 0x1c, the same as q.
  EXPECT_EQ(DeclareGlobal("integer p, q = 5"), "00 00 00 00 05 00 00 00");
  EXPECT_EQ(Find("p")->offset, 0);
  EXPECT_EQ(Find("q")->offset, 4);
  EXPECT_TRUE(Find("p")->is_global);
  EXPECT_EQ(Find("p")->flags, 0x1cu);
  EXPECT_EQ(Find("q")->flags, 0x1cu);
  EXPECT_EQ(Find("q")->type, 0x12u);
}

TEST_F(DeclarationTest, GlobalIntegerInitialiserIsLittleEndian) {
  // -2 is 0xfffffffe, written low byte first as fe ff ff ff.
  EXPECT_EQ(DeclareGlobal("integer big = -2"), "fe ff ff ff");
}

TEST_F(DeclarationTest, LocalIntegersStoreTheirInitialiser) {
  // Locals are placed below -64: p at -68 and q at -72, giving a frame of 72. Only q's initialiser
  // emits code, a6 05 then b4 b8, where 0xb8 is -72 as one byte. p keeps flags 0, which is what
  // makes later reads warn.
  EXPECT_EQ(DeclareLocal("integer p, q = 5"), "a6 05 b4 b8");
  EXPECT_EQ(Find("p")->offset, -68);
  EXPECT_EQ(Find("q")->offset, -72);
  EXPECT_EQ(sc.temporaries().local_size, 72);
  EXPECT_EQ(Find("p")->flags, 0u);
  EXPECT_EQ(Find("q")->flags, 0x1cu);  // an initialiser is no use
}

// Each read warns on its own, at columns 1 and 5.
TEST_F(DeclarationTest, ReadingAnUninitialisedLocalWarnsEachTime) {
  DeclareLocal("integer p, q = 5");
  sc.Open("p + p");
  sc.Expression();
  EXPECT_TRUE(Reported(1101, 1, 1, "Variable 'p' possibly used before initialization"));
  EXPECT_TRUE(Reported(1101, 1, 5, "Variable 'p' possibly used before initialization"));
}

// fresh starts with flags 0. The assignment inside the expression gives it 0x1c, and neither it
// nor the constant seven causes a warning.
TEST_F(DeclarationTest, ConstantsAndEmbeddedAssignmentsNeverWarn) {
  sc.Local("fresh", 0x12, -20, 0);
  sc.Open("seven + (fresh = 1)");
  sc.Expression();
  EXPECT_EQ(sc.compilation.diagnostics.message_count(), 0) << sc.AllDiagnostics();
  EXPECT_EQ(sc.compilation.symbols.SymbolFind("fresh")->flags & 0x1c, 0x1cu);
}

// Column 9 is the 5 where a name should stand.
TEST_F(DeclarationTest, IntegerDeclarationNeedsAName) {
  Declare("integer 5", CompileContext::kTopLevel);
  EXPECT_TRUE(Reported(2336, 1, 9, "variable or constant identifier expected"))
      << sc.AllDiagnostics();
}

// Column 13 is g, which is not a constant.
TEST_F(DeclarationTest, GlobalInitialiserMustBeConstant) {
  Declare("integer p = g", CompileContext::kTopLevel);
  EXPECT_TRUE(Reported(2211, 1, 13, "constant expression expected")) << sc.AllDiagnostics();
}

// The procedure hook is replaced to capture the return type: 0x12 after integer, 0x28 after
// string.
TEST_F(DeclarationTest, IntegerProcGoesToTheProcedureCompiler) {
  uint32_t return_type = 0;
  declarations().compile_procedure = [&](uint32_t type) { return_type = type; };
  Declare("integer proc Foo", CompileContext::kTopLevel);
  EXPECT_EQ(return_type, 0x12u);
  Declare("string proc Bar", CompileContext::kTopLevel);
  EXPECT_EQ(return_type, 0x28u);
}

// Inside a block bit 0x02 is added, so 0x1c becomes 0x1e.
TEST_F(DeclarationTest, BlockDeclarationsCountAsUsed) {
  declarations().in_block = true;
  DeclareGlobal("integer p");
  EXPECT_EQ(Find("p")->flags, 0x1eu);
}

// --- Arrays (internal mode) ---

TEST_F(DeclarationTest, OpenArrayKeepsEveryElement) {
  // With no count, the initialiser gives elem_count 3. The type becomes 0xE12 and size stays 4,
  // the size of one element.
  EXPECT_EQ(DeclareGlobal("integer a1[] = [1, 2, 3]", true), "01 00 00 00 02 00 00 00 03 00 00 00");
  Symbol* array = Find("a1");
  EXPECT_EQ(array->type, 0xE12u);
  EXPECT_EQ(array->elem_count, 3);
  EXPECT_EQ(array->size, 4);
}

TEST_F(DeclarationTest, OpenArrayOfLongValuesKeepsEveryElement) {
  // 100000 is 0x000186a0, written a0 86 01 00, and -100000 is 0xfffe7960, written 60 79 fe ff.
  EXPECT_EQ(DeclareGlobal("integer a1[] = [100000, -100000]", true), "a0 86 01 00 60 79 fe ff");
}

TEST_F(DeclarationTest, ExtraElementsAreReportedTwiceAndDropped) {
  // Only two elements are kept. The warning comes twice, at column 24 (the 3) and at column 25
  // (the closing bracket).
  EXPECT_EQ(DeclareGlobal("integer a2[2] = [1, 2, 3]", true), "01 00 00 00 02 00 00 00");
  EXPECT_TRUE(Reported(1107, 1, 24, "Too many elements in array.... additional elements ignored"))
      << sc.AllDiagnostics();
  EXPECT_TRUE(Reported(1107, 1, 25, "Too many elements in array.... additional elements ignored"))
      << sc.AllDiagnostics();
}

TEST_F(DeclarationTest, EmptyPositionsAreZero) {
  // A position left empty between commas is stored as zero.
  EXPECT_EQ(DeclareGlobal("integer a3[3] = [1,,3]", true), "01 00 00 00 00 00 00 00 03 00 00 00");
}

TEST_F(DeclarationTest, ArrayWithoutInitialiserIsZero) {
  // a4 takes 2 x 4 bytes, so n starts at 8. A plain integer has elem_count 0.
  EXPECT_EQ(DeclareGlobal("integer a4[2], n", true), "00 00 00 00 00 00 00 00 00 00 00 00");
  EXPECT_EQ(Find("n")->offset, 8);
  EXPECT_EQ(Find("n")->elem_count, 0);
}

TEST_F(DeclarationTest, ArrayCountMustBePositive) {
  // Column 13 is the bracket after the zero count.
  Declare("integer a5[0]", CompileContext::kTopLevel, true);
  EXPECT_TRUE(Reported(2333, 1, 13, "syntax error")) << sc.AllDiagnostics();
}

// 4 x 1000000000 bytes fit no 32-bit count: the array is too big, not
// empty.
TEST_F(DeclarationTest, HugeGlobalArrayDoesNotFit) {
  // Declare returns 2 here, and the global data reports "Macro too long".
  EXPECT_EQ(Declare("integer big[1000000000]", CompileContext::kTopLevel, true), 2);
  EXPECT_NE(sc.AllDiagnostics().find("Macro too long"), std::string::npos) << sc.AllDiagnostics();
}

TEST_F(DeclarationTest, HugeLocalArrayExceedsTheLocalData) {
  // In a procedure the same array is refused by the frame limit instead.
  EXPECT_EQ(Declare("integer big[1000000000]", CompileContext::kProcedure, true), 2);
  EXPECT_NE(sc.AllDiagnostics().find("Local data exceeds 32767 bytes"), std::string::npos)
      << sc.AllDiagnostics();
}

TEST_F(DeclarationTest, LocalArrayTakesFrameSpace) {
  // Three 4-byte elements below -64 give offset -76 and a frame of 76.
  DeclareLocal("integer a6[3]", true);
  EXPECT_EQ(Find("a6")->offset, -76);
  EXPECT_EQ(sc.temporaries().local_size, 76);
}

TEST_F(DeclarationTest, LocalArrayInitialiserIsRefused) {
  Declare("integer a7[3] = 1", CompileContext::kProcedure, true);
  EXPECT_NE(sc.AllDiagnostics().find("Local arrays cannot be initialised"), std::string::npos)
      << sc.AllDiagnostics();
}

// --- Strings ---

TEST_F(DeclarationTest, GlobalStringWithInitialiser) {
  // A 2-byte little-endian length 3, then "abc", then 7 zero bytes to fill the declared 10, making
  // 12 bytes in all.
  EXPECT_EQ(DeclareGlobal("string s1[10] = \"abc\""), "03 00 61 62 63 00 00 00 00 00 00 00");
  EXPECT_EQ(Find("s1")->size, 10);
  EXPECT_EQ(Find("s1")->flags, 0x1cu);
}

TEST_F(DeclarationTest, GlobalStringTakesItsLengthFromTheInitialiser) {
  // Without a declared length, size is the initialiser's 5 and no padding follows.
  EXPECT_EQ(DeclareGlobal("string s2[] = \"hello\""), "05 00 68 65 6c 6c 6f");
  EXPECT_EQ(Find("s2")->size, 5);
}

TEST_F(DeclarationTest, LongerInitialiserIsTruncated) {
  // The length field becomes 2 and only "ab" is kept. Column 16 is the opening quote.
  EXPECT_EQ(DeclareGlobal("string s3[2] = \"abc\""), "02 00 61 62");
  EXPECT_TRUE(Reported(1105, 1, 16, "String truncated")) << sc.AllDiagnostics();
}

// Without a declared length the initialiser's length is the declared one,
// so a text above 1024 characters is reported but kept whole.
TEST_F(DeclarationTest, InitialiserAbove1024IsReportedButKept) {
  const std::string first(1000, 'a');
  const std::string second(100, 'b');
  Declare("string s8[] = \"" + first + "\" + \"" + second + "\"", CompileContext::kTopLevel);
  EXPECT_TRUE(Reported(1105, 1, 15, "String truncated")) << sc.AllDiagnostics();
  EXPECT_EQ(Find("s8")->size, 1100);
  const auto bytes = sc.compilation.code_buffer.bytes();
  // 1102 is the 2-byte length prefix plus the 1100 characters. The next line reads the prefix
  // little-endian.
  ASSERT_EQ(bytes.size(), 1102u);
  EXPECT_EQ(bytes[0] | bytes[1] << 8, 1100);
  EXPECT_EQ(std::string(bytes.begin() + 2, bytes.end()), first + second);
}

TEST_F(DeclarationTest, GlobalStringWithoutInitialiserIsEmpty) {
  // s4 takes 2 + 4 zero bytes, so s5 starts at 6 with 01 00 7a.
  EXPECT_EQ(DeclareGlobal("string s4[4], s5[1] = \"z\""), "00 00 00 00 00 00 01 00 7a");
  EXPECT_EQ(Find("s5")->offset, 6);
}

TEST_F(DeclarationTest, GlobalStringNeedsALengthOrAnInitialiser) {
  // Column 13 lies past the bracket and the space, at the end of the input.
  Declare("string s6[] ", CompileContext::kTopLevel);
  EXPECT_TRUE(Reported(2211, 1, 13, "constant expression expected")) << sc.AllDiagnostics();
}

TEST_F(DeclarationTest, GlobalStringInitialiserMustBeConstant) {
  sc.KeepGoingAfterFatal();
  Declare("string s7[5] = t", CompileContext::kTopLevel);
  // Column 16 is t, a variable and not a constant.
  EXPECT_TRUE(Reported(1212, 1, 16, "constant string required")) << sc.AllDiagnostics();
}

TEST_F(DeclarationTest, LocalStringIsInitialisedAtRunTime) {
  // 20 characters plus a 2-byte length take 22 bytes below -64, giving offset -86. The code 92 aa
  // ff carries -86 as 0xffaa, low byte first.
  EXPECT_EQ(DeclareLocal("string s8[20]"), "92 aa ff");
  EXPECT_EQ(sc.temporaries().local_size, 86);
  EXPECT_EQ(Find("s8")->offset, -86);
  EXPECT_EQ(Find("s8")->size, 20);
}

TEST_F(DeclarationTest, LocalStringWithInitialiserIsAssigned) {
  // aa b9 ff refers to -71 (64 + 5 + 2), ba 02 00 61 62 is the literal "ab", and bc 05 stores it
  // with the declared length 5.
  EXPECT_EQ(DeclareLocal("string s9[5] = \"ab\""), "aa b9 ff 9d ba 02 00 61 62 bc 05");
}

TEST_F(DeclarationTest, LocalStringNeedsALength) {
  // Column 12 is the empty bracket's close.
  Declare("string s10[]", CompileContext::kProcedure);
  EXPECT_TRUE(Reported(2336, 1, 12, "length required for local strings")) << sc.AllDiagnostics();
}

TEST_F(DeclarationTest, StringLengthAbove255IsRefused) {
  // 256 is one above the largest allowed length; column 12 is where it starts.
  Declare("string s11[256]", CompileContext::kProcedure);
  EXPECT_TRUE(Reported(2329, 1, 12, "invalid string length")) << sc.AllDiagnostics();
}

// Past the fatal report (at the lower level) the length is still far too
// big for the buffer and the frame, and nothing is written out of bounds.
TEST_F(DeclarationTest, HugeStringLengthStaysInBounds) {
  // Each context gets a fresh compiler that keeps going after the fatal report. Afterwards the
  // code buffer may hold no more than 3 bytes.
  for (CompileContext context : {CompileContext::kTopLevel, CompileContext::kProcedure}) {
    testing_support::SnippetCompiler fresh;
    fresh.KeepGoingAfterFatal();
    fresh.Open("string s[2147483647]", context);
    fresh.Run([&] { fresh.compilation.declarations.DeclareStrings(false); });
    EXPECT_NE(fresh.AllDiagnostics().find("invalid string length"), std::string::npos)
        << fresh.AllDiagnostics();
    EXPECT_LE(fresh.compilation.code_buffer.code_size(), 3);
  }
}

TEST_F(DeclarationTest, StringDeclarationNeedsAName) {
  // Column 8 is the bracket where the name should be.
  Declare("string [5]", CompileContext::kTopLevel);
  EXPECT_TRUE(Reported(2336, 1, 8, "variable identifier expected")) << sc.AllDiagnostics();
}

// --- Constants ---

struct ConstantCase {
  const char* name;
  const char* source;
  const char* constant;
  int32_t value;
};

class ConstantTest : public DeclarationTest, public testing::WithParamInterface<ConstantCase> {};

// Constants emit nothing and get flags 0x1f and type 0x12. Numbering starts at 1 and continues
// from a given value (k1 = 10 makes k2 11). A one-character string gives its code, so "A" is 65.
TEST_P(ConstantTest, Numbering) {
  Declare(GetParam().source, CompileContext::kTopLevel);
  Symbol* symbol = Find(GetParam().constant);
  ASSERT_NE(symbol, nullptr);
  EXPECT_EQ(symbol->value, GetParam().value);
  EXPECT_EQ(symbol->flags, 0x1fu);
  EXPECT_EQ(symbol->type, 0x12u);
  EXPECT_EQ(sc.Hex(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Constants, ConstantTest,
    testing::Values(ConstantCase{"First", "constant c1, c2, c3", "c1", 1},
                    ConstantCase{"Third", "constant c1, c2, c3", "c3", 3},
                    ConstantCase{"Given", "constant k1 = 10, k2", "k1", 10},
                    ConstantCase{"AfterGiven", "constant k1 = 10, k2", "k2", 11},
                    ConstantCase{"Character", "constant k3 = \"A\"", "k3", 65},
                    ConstantCase{"Expression", "constant k4 = seven * 2", "k4", 14}),
    ByName());

TEST_F(DeclarationTest, FoldedStringComparisonIsNoConstant) {
  // Column 15 is the first string. A comparison folded from strings does not count as a constant.
  Declare("constant k5 = \"ab\" == \"ab\"", CompileContext::kTopLevel);
  EXPECT_TRUE(Reported(2211, 1, 15, "constant expression expected")) << sc.AllDiagnostics();
}

TEST_F(DeclarationTest, ProcedureConstantsAreLocal) {
  // In procedure context the constant goes to the local scope. In key-assignment context it goes
  // to the global scope.
  Declare("constant k6 = 3", CompileContext::kProcedure);
  EXPECT_NE(sc.compilation.symbols.local_scope().Find("k6"), nullptr);
  Declare("constant k7 = 3", CompileContext::kKeyAssignment);
  EXPECT_NE(sc.compilation.symbols.global_scope().Find("k7"), nullptr);
}

// The pair of a #define: a name and a value, without "=" and without numbering.
TEST_F(DeclarationTest, DefineConstantTakesItsValue) {
  // The expression 40 + 2 gives 42, and the lexer is left on the next word. A quoted character
  // gives its code, 65 for 'A'.
  sc.Open("FLAG 40 + 2 next", CompileContext::kTopLevel);
  declarations().DefineConstant();
  EXPECT_EQ(Find("FLAG")->value, 42);
  EXPECT_EQ(Find("FLAG")->flags, 0x1fu);
  EXPECT_EQ(sc.compilation.lexer.token().text, "next");
  sc.Open("LETTER 'A'", CompileContext::kTopLevel);
  declarations().DefineConstant();
  EXPECT_EQ(Find("LETTER")->value, 65);
}

// --- Registers ---

TEST_F(DeclarationTest, GlobalRegisterHasTenMembers) {
  // The record has type 0x100 and 40 bytes. Its members are 4 bytes each: ax at 4 after flags at
  // 0, and ds at 36 as the tenth. Each member points back to the record through owner and carries
  // flags 0x1e.
  EXPECT_EQ(DeclareGlobal("register r"), Zeros40());
  Symbol* record = Find("r");
  EXPECT_EQ(record->type, 0x100u);
  EXPECT_EQ(record->size, 40);
  EXPECT_EQ(record->offset, 0);
  Symbol* ax = record->members->Find("ax");
  ASSERT_NE(ax, nullptr);
  EXPECT_EQ(ax->offset, 4);
  EXPECT_EQ(ax->owner, record);
  EXPECT_EQ(ax->flags, 0x1eu);
  EXPECT_EQ(record->members->Find("ds")->offset, 36);
  EXPECT_EQ(record->members->symbols().size(), 10u);
}

// The 40 bytes go below the 64, so the record sits at -104 and the frame becomes 104. Member
// offsets are relative to the record's own offset: flags at -104, ax at -100.
TEST_F(DeclarationTest, LocalRegisterLivesBelowTheLocals) {
  DeclareLocal("register r");
  Symbol* record = Find("r");
  EXPECT_EQ(record->offset, -104);
  EXPECT_EQ(record->members->Find("flags")->offset, -104);
  EXPECT_EQ(record->members->Find("ax")->offset, -100);
  EXPECT_EQ(sc.temporaries().local_size, 104);
}

// --- Local declaration section and the frame limit ---

TEST_F(DeclarationTest, LocalDeclarationsStopAtTheFirstStatement) {
  // Declarations of every kind are consumed until x, which starts a statement and is left as the
  // current token.
  sc.Open("integer p string q[5] constant k = 3 register r x = 1");
  sc.Run([&] { declarations().CompileLocalDeclarations(); });
  EXPECT_EQ(sc.token().text, "x");
  EXPECT_NE(Find("p"), nullptr);
  EXPECT_NE(Find("r"), nullptr);
}

// 32763 + 4 is exactly 32767, which is still allowed.
TEST_F(DeclarationTest, LocalsUpTo32767BytesAreAccepted) {
  sc.temporaries().local_size = 32763;
  DeclareLocal("integer p");
  EXPECT_EQ(sc.compilation.diagnostics.message_count(), 0);
  EXPECT_EQ(sc.temporaries().local_size, 32767);
}

// 32764 + 4 is 32768, one byte too many. The report is at column 9, after p.
TEST_F(DeclarationTest, OneMoreLocalByteIsTooMany) {
  sc.temporaries().local_size = 32764;
  DeclareLocal("integer p");
  EXPECT_TRUE(Reported(2347, 1, 9, "Local data exceeds 32767 bytes")) << sc.AllDiagnostics();
}

// Growing to exactly 32767 reports nothing. One more byte reports once, and local_size still
// becomes 32768.
TEST_F(DeclarationTest, GrowLocalsGrowsEvenPastTheLimit) {
  sc.Open("");
  sc.KeepGoingAfterFatal();
  declarations().GrowLocals(32767 - kLocalSize);
  EXPECT_EQ(sc.compilation.diagnostics.message_count(), 0);
  declarations().GrowLocals(1);
  EXPECT_EQ(sc.temporaries().local_size, 32768);
  EXPECT_EQ(sc.compilation.diagnostics.message_count(), 1);
}

}  // namespace
}  // namespace zu32
