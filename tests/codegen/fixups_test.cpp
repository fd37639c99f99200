/*
 * Drives the jump and reference fixup tables through the codegen fixture and checks the exact
 * bytes they leave. Jumps are written as long opcodes with a placeholder word and recorded with
 * the operand offset as origin. A forward target stays a negative pending id until a label
 * resolves it to an offset. ResolveJumps shortens long jumps whose displacement fits a byte, moves
 * the later offsets and the reference table with them, redirects jumps that land on jumps and
 * patches the displacements. ResolveReferences patches references separately with absolute
 * offsets, and an error counted beforehand stops all patching.
 */
#include "codegen/fixups.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "codegen/codegen_fixture.h"

namespace zu32 {
namespace {

// Jump kinds are the long jump opcodes' byte values (0xce, 0xcf, 0xd0), the first bytes seen in
// the expected hex.
constexpr int kJmp = 206;
constexpr int kJt = 207;
constexpr int kJf = 208;

// Joins count copies of hex with single spaces, so Repeat("9d", 3) is "9d 9d 9d" and a count of 0
// gives an empty string.
std::string Repeat(const std::string& hex, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += (text.empty() ? "" : " ") + hex;
  return text;
}

// Adds shorthands over the codegen fixture, which owns code, fixups and compilation; every test
// except the top-level one runs in procedure context, where its jumps land in the jump table.
class FixupsTest : public CodegenTest {
 protected:
  FixupsTest() { compilation.compile_context = CompileContext::kProcedure; }

  // One-byte PUSH instructions ("9d").
  void Filler(int count) {
    for (int i = 0; i < count; ++i) code.EmitOpcode(Opcode::PUSH);
  }
  void Return() { code.EmitOpcode(Opcode::RETURN); }
  // Resolves a pending target to the current end of the code, so the label sits at the next byte
  // emitted.
  void PlaceLabel(int pending_id) { fixups.ResolveTarget(pending_id, code.code_size()); }
  // True when step ended the run, since RunUntilExit yields a value only then.
  bool Exits(const std::function<void()>& step) { return fixture.RunUntilExit(step).has_value(); }
  bool OutputHas(const std::string& text) const {
    return fixture.Output().find(text) != std::string::npos;
  }
};

// Each unknown target (-1) gets the next pending id, starting at -4; a known target is returned as
// is, and every jump is written long with the placeholder word 2.
TEST_F(FixupsTest, EmitsThePlaceholderAndHandsOutPendingIdsFromMinusFour) {
  EXPECT_EQ(fixups.EmitJump(true, -1, kJmp), -4);
  EXPECT_EQ(fixups.EmitJump(true, -1, kJf), -5);
  EXPECT_EQ(fixups.EmitJump(true, 3, kJt), 3);
  EXPECT_EQ(EmittedHex(), "ce 02 00 d0 02 00 cf 02 00");
  ASSERT_EQ(fixups.jumps().records().size(), 3u);
  // Origin is the operand's offset, one past the opcode: the second jump starts at 3, so its
  // origin is 4.
  EXPECT_EQ(fixups.jumps().records()[1].origin, 4);
  EXPECT_EQ(fixups.jumps().records()[1].kind, kJf);
}

// Pending targets and references count in separate sequences, both from -4, and clearing the jumps
// restarts only the jump sequence: the second reference still gets -5.
TEST_F(FixupsTest, ClearJumpsRestartsTheIdsAndReferencesCountApart) {
  EXPECT_EQ(fixups.NewPendingTarget(), -4);
  EXPECT_EQ(fixups.NewPendingTarget(), -5);
  EXPECT_EQ(fixups.AddReference(-1), -4);
  fixups.ClearJumps();
  EXPECT_TRUE(fixups.jumps().records().empty());
  EXPECT_EQ(fixups.NewPendingTarget(), -4);
  EXPECT_EQ(fixups.AddReference(-1), -5);
}

// One boundary case: the kind emitted long, the displacement to lay out and the full expected
// listing.
struct ShorteningCase {
  const char* name;
  int kind;
  int displacement;  // target - origin as emitted, before any shortening
  std::string hex;
};

class ShorteningTest : public FixupsTest, public testing::WithParamInterface<ShorteningCase> {};

// Forward: the jump at 0 (operand at 1) over d - 2 fillers to a RETURN.
// Backward: a4 outside the body, the loop start at 1, -d - 1 fillers, then
// the jump back, then RETURN.
TEST_P(ShorteningTest, ShortensExactlyWhenTheDisplacementFitsAByte) {
  const ShorteningCase& c = GetParam();
  // Forward layout: the 3-byte jump and d - 2 fillers leave the label at d + 1, which is d past
  // the operand at 1.
  if (c.displacement > 0) {
    int label = fixups.EmitJump(true, -1, c.kind);
    Filler(c.displacement - 2);
    PlaceLabel(label);
    Return();
    fixups.ResolveJumps(0);
  } else {
    // The LDZERO puts the loop start at 1; -d - 1 fillers then put the jump's operand at -d + 1,
    // so target minus origin is d.
    code.EmitOpcode(Opcode::LDZERO);
    int start = fixups.MarkPosition(kReferenceMarker);
    Filler(-c.displacement - 1);
    fixups.EmitJump(true, start, c.kind);
    Return();
    fixups.ResolveJumps(1);
  }
  EXPECT_EQ(EmittedHex(), c.hex);
  // Shortening reports nothing, even at the boundaries.
  EXPECT_EQ(compilation.diagnostics.error_count(), 0);
}

// A short displacement is a signed byte measured from the operand, so forward 127 fits and 128
// does not, and backward -128 fits while -129 keeps the word ce 7f ff. For Backward128 the 127
// fillers put the jump at 128 and its operand at 129: 1 - 129 = -128, written d1 80.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, ShorteningTest,
    testing::Values(
        // The forward target moves down with the removed byte: 127 becomes 126.
        ShorteningCase{"Forward127", kJmp, 127, "d1 7e " + Repeat("9d", 125) + " 97"},
        ShorteningCase{"Forward128", kJmp, 128, "ce 80 00 " + Repeat("9d", 126) + " 97"},
        ShorteningCase{"Backward128", kJmp, -128, "a4 " + Repeat("9d", 127) + " d1 80 97"},
        ShorteningCase{"Backward129", kJmp, -129, "a4 " + Repeat("9d", 128) + " ce 7f ff 97"},
        ShorteningCase{"ForwardJt", kJt, 5, "d2 04 9d 9d 9d 97"},
        ShorteningCase{"BackwardJf", kJf, -3, "a4 9d 9d d3 fd 97"}),
    ByCaseName());

// The outer jump is examined first, while its span is still 128, and is not revisited after the
// inner one shrinks; the inner ends as d1 02 because its target moves from 7 to 6 and its operand
// sits at 4.
TEST_F(FixupsTest, ARecordExaminedEarlierIsNotShortenedLater) {
  int outer = fixups.EmitJump(true, -1, kJmp);  // operand 1, target 129: 128
  int inner = fixups.EmitJump(true, -1, kJmp);  // operand 4, target 7: short
  Filler(1);
  PlaceLabel(inner);
  Filler(122);
  PlaceLabel(outer);
  Return();
  fixups.ResolveJumps(0);
  // The inner jump's byte is gone, so the outer one now spans 127 but stays long.
  EXPECT_EQ(EmittedHex(), "ce 7f 00 d1 02 9d " + Repeat("9d", 122) + " 97");
}

// Only a long jump can be made short: a short one that fits is reported,
// while the jumps before it are still shortened.
TEST_F(FixupsTest, AShortJumpInTheTableIsAnInvalidJump) {
  // Keeps the run going after the fatal report so the bytes can still be checked.
  KeepGoingAfterFatal();
  int label = fixups.EmitJump(true, -1, kJmp);
  PlaceLabel(label);
  code.EmitOpcode(Opcode::JMPS);
  // A record for a jump that is already short: origin 4, just after the JMPS at 3, and target 7.
  fixups.jumps().Add(Fixup{true, ToByte(Opcode::JMPS), code.code_size(), 7});
  code.EmitWord(0);
  Filler(1);
  Return();
  fixups.ResolveJumps(0);
  EXPECT_TRUE(OutputHas("Invalid jump"));
  // The long jump ahead of it still shrank to d1 01, since its target moved from 3 to 2, one past
  // the operand at 1.
  EXPECT_EQ(EmittedHex().substr(0, 5), "d1 01");
}

// The CALL operand holds the pending reference id -4 (fc ff) until it is patched.
TEST_F(FixupsTest, ShortJumpsMoveTheReferencesBehindThem) {
  int over_call = fixups.EmitJump(true, -1, kJmp);
  code.EmitOpcode(Opcode::CALL);
  int procedure = fixups.AddReference(-1);
  code.EmitWordInRange(procedure);
  PlaceLabel(over_call);
  Return();
  fixups.ResolveJumps(0);
  // Shortening moved the reference record from 4 to 3 along with the code, so the later patch
  // lands on fc ff and not on the byte after it.
  EXPECT_EQ(EmittedHex(), "d1 04 99 fc ff 97");
  // References are patched with absolute offsets: 0x0100 is written little-endian as 00 01.
  fixups.ResolveReference(procedure, 0x0100);
  fixups.ResolveReferences();
  EXPECT_EQ(EmittedHex(), "d1 04 99 00 01 97");
}

// One threading case: the first and second jump kinds, whether a value is needed, and the expected
// bytes.
struct ThreadingCase {
  const char* name;
  int first;
  int second;
  bool value_needed;
  const char* hex;
};

class ThreadingTest : public FixupsTest, public testing::WithParamInterface<ThreadingCase> {};

// The first jump (operand at 1) arrives exactly where the second starts (4);
// the second (operand at 5) goes over one filler to a RETURN.
TEST_P(ThreadingTest, AJumpArrivingAtAJumpIsRedirected) {
  // The flag is set for the emission and cleared before ResolveJumps, so the
  // NotWhileAValueIsNeeded case shows that the state at emission decides whether a jump may be
  // redirected.
  fixups.set_value_needed(GetParam().value_needed);
  int first = fixups.EmitJump(true, -1, GetParam().first);
  Filler(1);
  PlaceLabel(first);
  int second = fixups.EmitJump(true, -1, GetParam().second);
  Filler(1);
  PlaceLabel(second);
  Return();
  fixups.set_value_needed(false);
  fixups.ResolveJumps(0);
  EXPECT_EQ(EmittedHex(), GetParam().hex);
}

// After both jumps shorten, the first jump's operand is at 1, the second jump at 3, the filler at
// 5 and RETURN at 6. So d3 05 reaches 6, d2 04 reaches 5, and d1 02 stays on 3.
INSTANTIATE_TEST_SUITE_P(Kinds, ThreadingTest,
                         testing::Values(
                             // Onto the second jump's target, the RETURN at 6.
                             ThreadingCase{"JfOntoJf", kJf, kJf, false, "d3 05 9d d3 02 9d 97"},
                             ThreadingCase{"JtOntoJt", kJt, kJt, false, "d2 05 9d d2 02 9d 97"},
                             ThreadingCase{"JfOntoJmp", kJf, kJmp, false, "d3 05 9d d1 02 9d 97"},
                             // Past the second jump, to the filler at 5.
                             ThreadingCase{"JtOntoJf", kJt, kJf, false, "d2 04 9d d3 02 9d 97"},
                             // Left on the second jump at 3.
                             ThreadingCase{"JmpOntoJf", kJmp, kJf, false, "d1 02 9d d3 02 9d 97"},
                             ThreadingCase{"NotWhileAValueIsNeeded", kJf, kJf, true,
                                           "d3 02 9d d3 02 9d 97"}),
                         ByCaseName());

// One NOT case: whether EmitJump may absorb, whether a value is needed, whether a label sits
// between the NOT and the jump, the jump kind and the expected bytes.
struct NotCase {
  const char* name;
  bool allow;
  bool value_needed;
  bool label_after_not;
  int kind;
  const char* hex;
};

class NotAbsorptionTest : public FixupsTest, public testing::WithParamInterface<NotCase> {};

// LDLOCAL8 -4, NOT, the jump over one filler to a RETURN.
TEST_P(NotAbsorptionTest, AConditionalJumpSwallowsTheNotBeforeIt) {
  const NotCase& c = GetParam();
  // As in the threading tests, the flag counts at emission and is cleared before resolving.
  fixups.set_value_needed(c.value_needed);
  code.EmitLoadVariable(-4, false);
  code.EmitOpcode(Opcode::NOT);
  // A label placed after the NOT blocks the absorption, as the LabelBetween case expects.
  if (c.label_after_not) PlaceLabel(fixups.NewPendingTarget());
  int label = fixups.EmitJump(c.allow, -1, c.kind);
  Filler(1);
  PlaceLabel(label);
  Return();
  fixups.set_value_needed(false);
  fixups.ResolveJumps(0);
  EXPECT_EQ(EmittedHex(), c.hex);
}

// Absorbing drops the NOT (db) and inverts the conditional kind; every other case keeps db and the
// kind asked for.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotAbsorptionTest,
    testing::Values(NotCase{"JfBecomesJt", true, false, false, kJf, "ab fc d2 02 9d 97"},
                    NotCase{"JtBecomesJf", true, false, false, kJt, "ab fc d3 02 9d 97"},
                    NotCase{"NotAllowed", false, false, false, kJf, "ab fc db d3 02 9d 97"},
                    NotCase{"ValueNeeded", true, true, false, kJf, "ab fc db d3 02 9d 97"},
                    NotCase{"LabelBetween", true, false, true, kJf, "ab fc db d3 02 9d 97"},
                    NotCase{"UnconditionalJump", true, false, false, kJmp, "ab fc db d1 02 9d 97"}),
    ByCaseName());

// The absorbed NOT leaves the jump at 0, so its record has origin 1 and holds JT, the kind
// written, not the JF requested.
TEST_F(FixupsTest, TheRecordHoldsTheKindEmittedAfterAbsorbingANot) {
  code.EmitOpcode(Opcode::NOT);
  fixups.EmitJump(true, -1, kJf);
  EXPECT_EQ(EmittedHex(), "cf 02 00");
  EXPECT_EQ(fixups.jumps().records().back().kind, kJt);
  EXPECT_EQ(fixups.jumps().records().back().origin, 1);
}

// A JF arrives at a NOT that the next JF absorbs: it meets a JT, so it must
// go past it, not on to the JT's target.
TEST_F(FixupsTest, ThreadingDecidesByTheKindEmitted) {
  // The first JF's label at 3 is placed before the NOT is emitted, so it does not block the
  // absorption.
  int first = fixups.EmitJump(true, -1, kJf);
  PlaceLabel(first);
  code.EmitOpcode(Opcode::NOT);
  int second = fixups.EmitJump(true, -1, kJf);
  Filler(1);
  PlaceLabel(second);
  Return();
  fixups.ResolveJumps(0);
  // After shortening, the first jump sits at 0, the JT at 2 and the filler at 4; d3 03 reaches 4,
  // past the JT, not the RETURN at 5 that the JT targets.
  EXPECT_EQ(EmittedHex(), "d3 03 d2 02 9d 97");
}

TEST_F(FixupsTest, MarkPositionReturnsTheOffsetAndEndsThePeepholes) {
  code.EmitOpcode(Opcode::NOT);
  int start = fixups.MarkPosition(kReferenceMarker);
  EXPECT_EQ(start, 1);
  // With the last opcode cleared, the JF that follows cannot absorb the NOT; the backward jump
  // from operand 2 to 1 becomes d3 ff.
  EXPECT_EQ(code.LastOpcode(), -1);
  fixups.EmitJump(true, start, kJf);
  fixups.ResolveJumps(0);
  EXPECT_EQ(EmittedHex(), "db d3 ff");
}

// The label lands just past the RETURN, at 4. Shifting the jump table by -1 after offset 3 moves
// it onto the RETURN, and after shortening d1 01 reaches that RETURN at 2.
TEST_F(FixupsTest, JumpsToAndTheShiftOntoAFinalReturn) {
  int end = fixups.EmitJump(true, -1, kJmp);
  Return();
  int return_offset = code.code_size() - 1;
  PlaceLabel(end);
  EXPECT_TRUE(fixups.JumpsTo(4));
  fixups.ShiftFixups(FixupTableId::kJumps, -1, return_offset);
  EXPECT_FALSE(fixups.JumpsTo(4));
  EXPECT_TRUE(fixups.JumpsTo(3));
  fixups.ResolveJumps(0);
  EXPECT_EQ(EmittedHex(), "d1 01 97");
}

TEST_F(FixupsTest, ShiftMovesOnlyOffsetsBeyondThePointAndPendingIdsNever) {
  for (const Fixup& record :
       {Fixup{true, kJmp, 5, 5}, Fixup{true, kJmp, 6, 2}, Fixup{true, kJmp, 7, -4},
        Fixup{false, kJmp, 8, 9}, Fixup{true, kReferenceMarker, -1, 6}}) {
    fixups.jumps().Add(record);
  }
  // Only offsets strictly beyond 5 move down, so origin 5 and target 5 stay. Negative pending ids
  // like -4 never move, and the record whose first field is false keeps 8 and 9, though both are
  // beyond 5.
  fixups.ShiftFixups(FixupTableId::kJumps, -1, 5);
  std::vector<std::pair<int, int>> moved;
  for (const Fixup& f : fixups.jumps().records()) moved.emplace_back(f.origin, f.target);
  EXPECT_EQ(moved, (std::vector<std::pair<int, int>>{{5, 5}, {5, 2}, {6, -4}, {8, 9}, {-1, 5}}));
}

// The hook records each jump-table shift as (delta, after): shortening the jump whose operand is
// at 1 reports (-1, 1), while the reference-table shift of -3 reports nothing.
TEST_F(FixupsTest, TheLineTableFollowsJumpTableShiftsOnly) {
  std::vector<std::pair<int, int>> shifts;
  fixups.set_line_shift_hook([&](int delta, int after) { shifts.emplace_back(delta, after); });
  int label = fixups.EmitJump(true, -1, kJmp);
  PlaceLabel(label);
  Return();
  fixups.ResolveJumps(0);
  fixups.ShiftFixups(FixupTableId::kReferences, -3, 0);
  EXPECT_EQ(shifts, (std::vector<std::pair<int, int>>{{-1, 1}}));
}

// One range case: the code size to fill to, the known target, and whether the range error is
// expected.
struct RangeCase {
  int code_size;
  int target;
  bool reported;
};

class EmitJumpRangeTest : public FixupsTest, public testing::WithParamInterface<RangeCase> {};

TEST_P(EmitJumpRangeTest, AKnownTargetMoreThan32kAwayIsReported) {
  KeepGoingAfterFatal();
  FillTo(GetParam().code_size);
  fixups.EmitJump(true, GetParam().target, kJmp);
  EXPECT_EQ(compilation.diagnostics.error_count(), GetParam().reported ? 1 : 0);
  EXPECT_EQ(OutputHas("Range of loop or goto > 32k, please reduce size"), GetParam().reported);
}

// The limit is 32767 bytes between the code size at emission and the target, either way: 32768 to
// 1 and 10 to 32777 pass, and one byte more fails. A target of 0 is not reported even from 40000.
INSTANTIATE_TEST_SUITE_P(Distances, EmitJumpRangeTest,
                         testing::Values(RangeCase{32768, 1, false}, RangeCase{32769, 1, true},
                                         RangeCase{10, 32777, false}, RangeCase{10, 32778, true},
                                         RangeCase{40000, 0, false}));

// Without KeepGoingAfterFatal the range report ends the run, and its output carries the number
// 2347.
TEST_F(FixupsTest, TheRangeMessageEndsTheRun) {
  FillTo(40000);
  EXPECT_TRUE(Exits([&] { fixups.EmitJump(true, 100, kJmp); }));
  EXPECT_TRUE(OutputHas("2347 "));
}

TEST_F(FixupsTest, AForwardJumpResolvedBeyond32kIsReportedAtItsPosition) {
  KeepGoingAfterFatal();
  compilation.lexer.token().position = {0, 7, 3};
  int label = fixups.EmitJump(true, -1, kJmp);
  compilation.lexer.token().position = {0, 9, 1};
  FillTo(40000);
  PlaceLabel(label);
  fixups.ResolveJumps(0);
  // The report takes the token position current when the jump was emitted, (7,3), not the later
  // (9,1), and the out-of-range jump keeps its long form and placeholder.
  EXPECT_TRUE(OutputHas("(7,3)"));
  EXPECT_TRUE(OutputHas("Range of loop or goto > 32k, please reduce size"));
  EXPECT_EQ(EmittedHex().substr(0, 8), "ce 02 00");
}

// A pending target never placed is reported with the emission position, the origin and the pending
// id, and the jump keeps its unpatched long form.
TEST_F(FixupsTest, AJumpToAPlaceNeverReachedIsAnUndefinedFixup) {
  compilation.lexer.token().position = {0, 7, 3};
  fixups.EmitJump(true, -1, kJf);
  Return();
  fixups.ResolveJumps(0);
  EXPECT_EQ(compilation.diagnostics.error_count(), 1);
  EXPECT_TRUE(OutputHas("2225  (7,3)"));
  EXPECT_TRUE(OutputHas("Undefined Fixup  Origin: 1   Destination: -4"));
  EXPECT_EQ(EmittedHex(), "d0 02 00 97");
}

// The distance check runs over the whole table before the order check.
TEST_F(FixupsTest, RangeFaultsAreReportedBeforeUndefinedFixups) {
  KeepGoingAfterFatal();
  compilation.lexer.token().position = {0, 7, 3};
  fixups.EmitJump(true, -1, kJf);  // never placed
  compilation.lexer.token().position = {0, 8, 3};
  int far = fixups.EmitJump(true, -1, kJmp);
  FillTo(40000);
  PlaceLabel(far);
  Return();
  fixups.ResolveJumps(0);
  std::string output = fixture.Output();
  size_t range = output.find("Range of loop or goto > 32k, please reduce size");
  size_t undefined = output.find("Undefined Fixup  Origin: 1   Destination: -4");
  ASSERT_NE(range, std::string::npos);
  ASSERT_NE(undefined, std::string::npos);
  EXPECT_LT(range, undefined);
  // Each fault counts once, and neither jump is shortened or patched.
  EXPECT_EQ(compilation.diagnostics.error_count(), 2);
  EXPECT_EQ(EmittedHex().substr(0, 17), "d0 02 00 ce 02 00");
}

// The first jump's record outlives the Rewind that took its bytes. Resolving then reports origin 1
// with destination 3 and leaves the new jump long and unpatched.
TEST_F(FixupsTest, AJumpLeftBehindByARewindIsReportedAndNothingMoves) {
  fixups.EmitJump(true, 0, kJmp);
  code.Rewind(0);
  int label = fixups.EmitJump(true, -1, kJmp);
  PlaceLabel(label);
  Return();
  fixups.ResolveJumps(0);
  EXPECT_TRUE(OutputHas("Undefined Fixup  Origin: 1   Destination: 3"));
  EXPECT_EQ(EmittedHex(), "ce 02 00 97");
}

// An error counted before resolving makes both ResolveJumps and ResolveReferences leave the code
// as emitted and add no report.
TEST_F(FixupsTest, NothingIsResolvedOnceAnErrorWasCounted) {
  compilation.diagnostics.ReportHere("earlier error", 201);
  int label = fixups.EmitJump(true, -1, kJmp);
  PlaceLabel(label);
  Return();
  code.EmitOpcode(Opcode::CALL);
  code.EmitWordInRange(fixups.AddReference(-1));
  fixups.ResolveJumps(0);
  fixups.ResolveReferences();
  EXPECT_EQ(compilation.diagnostics.error_count(), 1);
  EXPECT_EQ(EmittedHex(), "ce 02 00 97 99 fc ff");
}

// A pending reference writes its id (fc ff) and is patched later, while a known target, 0x10 for
// the MENU, is written directly.
TEST_F(FixupsTest, ReferencesArePatchedWithAbsoluteOffsets) {
  code.EmitOpcode(Opcode::CALL);
  int later = fixups.AddReference(-1);
  code.EmitWordInRange(later);
  code.EmitOpcode(Opcode::MENU);
  code.EmitWordInRange(fixups.AddReference(0x10));
  EXPECT_EQ(EmittedHex(), "99 fc ff f6 10 00");
  fixups.ResolveReference(later, 0x1234);
  fixups.ResolveReferences();
  EXPECT_EQ(EmittedHex(), "99 34 12 f6 10 00");
  EXPECT_EQ(compilation.diagnostics.error_count(), 0);
}

// An unresolved reference is reported with its origin and pending id, and its bytes stay as
// written.
TEST_F(FixupsTest, AReferenceNeverResolvedIsAnUndefinedFixup) {
  code.EmitOpcode(Opcode::CALL);
  code.EmitWordInRange(fixups.AddReference(-1));
  fixups.ResolveReferences();
  EXPECT_TRUE(OutputHas("Undefined Fixup  Origin: 1   Destination: -4"));
  EXPECT_EQ(EmittedHex(), "99 fc ff");
}

// One invalidation range, and whether the reference at origin 1 should be dropped by it.
struct InvalidateCase {
  int from;
  int to;
  bool dropped;
};

class InvalidateTest : public FixupsTest, public testing::WithParamInterface<InvalidateCase> {};

TEST_P(InvalidateTest, DropsReferencesStrictlyBetween) {
  code.EmitOpcode(Opcode::CALL);
  code.EmitWordInRange(fixups.AddReference(-1));  // origin 1, never resolved
  fixups.InvalidateFixups(GetParam().from, GetParam().to);
  fixups.ResolveReferences();
  EXPECT_EQ(compilation.diagnostics.error_count(), GetParam().dropped ? 0 : 1);
}

// Only references strictly between from and to are dropped: 0 to 2 removes origin 1, while ranges
// that start or end at 1 keep it, and it is then reported as undefined.
INSTANTIATE_TEST_SUITE_P(Bounds, InvalidateTest,
                         testing::Values(InvalidateCase{0, 3, true}, InvalidateCase{0, 2, true},
                                         InvalidateCase{1, 3, false}, InvalidateCase{0, 1, false}));

// At top level, with the first argument false, the jump record goes to the reference table.
// RemoveLastFixup withdraws it, and a second call on the empty table ends the run with "Fixup
// error".
TEST_F(FixupsTest, TopLevelJumpsGoToTheReferenceTableAndCanBeWithdrawn) {
  compilation.compile_context = CompileContext::kTopLevel;
  fixups.EmitJump(false, -1, kJf);
  EXPECT_TRUE(fixups.jumps().records().empty());
  EXPECT_EQ(fixups.references().records().size(), 1u);
  fixups.RemoveLastFixup();
  EXPECT_TRUE(fixups.references().records().empty());
  EXPECT_TRUE(Exits([&] { fixups.RemoveLastFixup(); }));
  EXPECT_TRUE(OutputHas("Fixup error"));
}

}  // namespace
}  // namespace zu32
