#include "codegen/fixups.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "codegen/instruction_set.h"
#include "driver/compilation.h"
#include "driver/format_message.h"
#include "driver/message_codes.h"
#include "source/token_ids.h"

namespace zu32 {

namespace {

constexpr char kRangeText[] = "Range of loop or goto > 32k, please reduce size";
constexpr int kRangeCode = 347;
constexpr int kUndefinedFixupCode = 225;
constexpr int kFixupErrorCode = 347;
constexpr int kInvalidJumpCode = 348;
constexpr int kJumpTooFarCode = 349;
constexpr int kFixupOverflowCode = 337;
constexpr int kDuplicateLabelCode = 214;
// Label symbols are placed, assigned and given a value when defined.
constexpr uint32_t kPlacedLabelFlags =
    SymbolFlags::kAssigned | SymbolFlags::kDefined | SymbolFlags::kHasValue;

bool IsLive(const Fixup& record) { return record.valid && record.origin != -1; }

bool IsOutOfRange(const Fixup& record) {
  return IsJump(record.kind) && record.target >= 0 &&
         std::abs(record.target - record.origin) > Fixups::kMaxDistance;
}

// Patching moves code between consecutive origins, so they must rise
// strictly, each operand must lie inside the code, and the target be known.
bool IsMisplaced(const Fixup& record, int previous_origin, int lowest_origin, int code_size) {
  return record.origin <= previous_origin || record.origin < lowest_origin ||
         record.origin + 2 > code_size || record.target < 0;
}

void WriteWord(uint8_t* at, int value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

// Once the bytes removed so far, all below its origin, are gone.
int DisplacementAfter(const Fixup& record, const ByteRemoval& removed) {
  // Every byte removed so far lies before a forward target too.
  size_t below_origin = removed.size();
  size_t below_target = record.target > record.origin
                            ? below_origin
                            : removed.CountBelow(record.target, below_origin);
  return record.target - static_cast<int>(below_target) - record.origin +
         static_cast<int>(below_origin);
}

bool FitsShortForm(int displacement) { return displacement >= -128 && displacement <= 127; }

// Writes jumps at their final origins, in rising order, into code emitted
// with long jumps: the code behind each short one moves down by the bytes
// removed before it.
class CodeCompactor {
 public:
  CodeCompactor(uint8_t* code, int body_start) : code_(code), copy_from_(body_start) {}

  int removed() const { return removed_; }
  // Where the operand of the jump now at `origin` was emitted.
  int OldOrigin(int origin) const { return origin + removed_; }
  void WriteLong(int origin, int displacement) {
    WriteWord(code_ + OldOrigin(origin), displacement);
  }
  void WriteShort(int origin, int kind, int displacement) {
    int old_origin = OldOrigin(origin);
    MoveDownTo(old_origin + 1);
    copy_from_ = old_origin + 2;
    code_[origin - 1] = static_cast<uint8_t>(kind);
    code_[origin] = static_cast<uint8_t>(displacement);
    ++removed_;
  }
  // Moves the rest of the code; returns its new end.
  int Finish(int old_end) {
    MoveDownTo(old_end);
    return old_end - removed_;
  }

 private:
  void MoveDownTo(int old_end) {
    std::memmove(code_ + copy_from_ - removed_, code_ + copy_from_,
                 static_cast<size_t>(old_end - copy_from_));
  }

  uint8_t* code_;
  int copy_from_;
  int removed_ = 0;
};

size_t CountBelowIn(std::span<const int> sorted, int value) {
  return static_cast<size_t>(std::lower_bound(sorted.begin(), sorted.end(), value) -
                             sorted.begin());
}

}  // namespace

void FixupTable::Clear() {
  records_.clear();
  next_pending_ = kFirstPending;
  max_target_ = INT_MIN;
  first_holder_.clear();
  first_untracked_ = kNoRecord;
}

void FixupTable::Resolve(int pending_id, int offset) {
  size_t from = IsTracked(pending_id) ? first_holder_[SlotOf(pending_id)] : first_untracked_;
  for (size_t i = from; i < records_.size(); ++i) {
    if (records_[i].valid && records_[i].target == pending_id) SetTarget(i, offset);
  }
}

void FixupTable::SetTarget(size_t index, int target) {
  records_[index].target = target;
  NoteTarget(index, target);
}

bool FixupTable::Targets(int offset) const {
  if (!MayBeTargeted(offset)) return false;
  for (const Fixup& record : records_) {
    if (record.valid && record.target == offset) return true;
  }
  return false;
}

void FixupTable::Shift(int delta, int after) {
  for (size_t i = 0; i < records_.size(); ++i) {
    Fixup& record = records_[i];
    if (!record.valid) continue;
    if (record.origin > after) record.origin += delta;
    if (record.target > after) SetTarget(i, record.target + delta);
  }
}

size_t ByteRemoval::SearchAbove(size_t from, int offset) const {
  return from + CountBelowIn(std::span(offsets_).subspan(from), offset);
}

size_t ByteRemoval::SearchBelow(size_t to, int offset) const {
  return CountBelowIn(std::span(offsets_).first(to), offset);
}

void FixupTable::InvalidateOriginsBetween(int from, int to) {
  for (Fixup& record : records_) {
    if (record.origin > from && record.origin < to) record.valid = false;
  }
}

FixupTable& Fixups::TableInUse() {
  return compilation_.compile_context == CompileContext::kTopLevel ? references_ : jumps_;
}

Fixup Fixups::MakeRecord(int kind, int origin, int target) const {
  const SourcePosition& position = compilation_.lexer.token().position;
  return Fixup{true, kind, origin, target, position.file, position.line, position.column};
}

void Fixups::ReportAtRecord(const Fixup& record, const std::string& text, int code) {
  compilation_.diagnostics.ReportAt(text, record.column, record.line, record.file, code);
}

int Fixups::ReportFixupOverflow() {
  compilation_.diagnostics.ReportHere("Fixup table overflow", kFixupOverflowCode);
  return INT_MIN;
}

// Pending ids and labels belong to the table the jumps go to, so a
// top-level jump's label is resolved where the jump was recorded.
int Fixups::NewPendingTarget() { return NewPendingId(TableInUse()); }

int Fixups::EmitJump(bool allow_not_folding, int target, int kind) {
  CodeBuffer& code = compilation_.code_buffer;
  if (target > 0 && std::abs(target - code.code_size()) > kMaxDistance) {
    compilation_.diagnostics.ReportHere(kRangeText, kRangeCode);
  }
  FixupTable& table = TableInUse();
  if (target == -1) target = NewPendingId(table);
  int emitted = kind;
  bool optimising = !value_needed_;
  if (optimising && allow_not_folding && IsConditionalJump(kind) &&
      code.LastOpcode() == ToByte(Opcode::NOT)) {
    code.DropLastInstruction();
    emitted = InvertJump(kind);
    if (target >= 0 && target >= code.code_size()) --target;
  }
  // The jump starts here once an absorbed NOT is gone; a jump arriving here
  // meets the jump actually emitted, so threading decides by that kind.
  int here = code.code_size();
  if (code.TryEmitWithWord(emitted, kJumpPlaceholder)) {
    table.Add(MakeRecord(emitted, here + 1, target));
  } else {
    code.EmitOpcode(emitted);
    table.Add(MakeRecord(emitted, code.code_size(), target));
    code.EmitWord(kJumpPlaceholder);
  }
  if (optimising) ThreadJumpsArrivingAt(table, here, emitted, target, code.code_size());
  return target;
}

void Fixups::ThreadJumpsArrivingAt(FixupTable& table, int here, int kind, int target,
                                   int after_jump) {
  if (!table.MayBeTargeted(here)) return;
  const std::vector<Fixup>& records = table.records();
  for (size_t i = 0; i + 1 < records.size(); ++i) {
    const Fixup& record = records[i];
    if (!IsLive(record) || !IsJump(record.kind) || record.target != here) continue;
    if (record.kind == kind || kind == ToByte(Opcode::JMP)) {
      table.SetTarget(i, target);
    } else if (record.kind == InvertJump(kind)) {
      table.SetTarget(i, after_jump);
    }
  }
}

void Fixups::Resolve(FixupTable& table, int pending_id, int offset) {
  if (pending_id < 0) table.Resolve(pending_id, offset);
}

void Fixups::ResolveTarget(int pending_id, int offset) {
  Resolve(TableInUse(), pending_id, offset);
  // No peephole may reach back across a jump target.
  compilation_.code_buffer.ClearLastOp();
}

int Fixups::MarkPosition(int kind) {
  CodeBuffer& code = compilation_.code_buffer;
  jumps_.Add(MakeRecord(kind, -1, code.code_size()));
  code.ClearLastOp();
  return code.code_size();
}

bool Fixups::JumpsTo(int offset) const { return jumps_.Targets(offset); }

int Fixups::AddReference(int target) {
  if (target == -1) target = NewPendingId(references_);
  int origin = compilation_.code_buffer.code_size();
  references_.Add(MakeRecord(kReferenceMarker, origin, target));
  return target;
}

void Fixups::ResolveReference(int pending_id, int offset) {
  Resolve(references_, pending_id, offset);
}

void Fixups::ShiftFixups(FixupTableId id, int delta, int after) {
  Table(id).Shift(delta, after);
  if (id == FixupTableId::kJumps && line_shift_hook_) line_shift_hook_(delta, after);
}

void Fixups::RemoveLastFixup() {
  FixupTable& table = TableInUse();
  if (table.records().empty()) {
    compilation_.diagnostics.ReportHere("Fixup error", kFixupErrorCode);
    return;
  }
  table.RemoveLast();
}

void Fixups::InvalidateFixups(int from, int to) { references_.InvalidateOriginsBetween(from, to); }

void Fixups::ClearJumps() { jumps_.Clear(); }

bool Fixups::CheckRecords(const FixupTable& table, int lowest_origin) {
  // One pass decides; the reports, in their order, come only for a fault.
  if (AllRecordsSound(table, lowest_origin)) return true;
  ReportUnsoundRecords(table, lowest_origin);
  return false;
}

bool Fixups::AllRecordsSound(const FixupTable& table, int lowest_origin) const {
  int code_size = compilation_.code_buffer.code_size();
  int previous = INT_MIN;
  for (const Fixup& record : table.records()) {
    if (!IsLive(record)) continue;
    if (IsOutOfRange(record) || IsMisplaced(record, previous, lowest_origin, code_size)) {
      return false;
    }
    previous = record.origin;
  }
  return true;
}

// Reports distances beyond 32k, then records out of order or outside the
// code, and targets never reached.
void Fixups::ReportUnsoundRecords(const FixupTable& table, int lowest_origin) {
  for (const Fixup& record : table.records()) {
    if (IsLive(record) && IsOutOfRange(record)) ReportAtRecord(record, kRangeText, kRangeCode);
  }
  int code_size = compilation_.code_buffer.code_size();
  int previous = INT_MIN;
  for (const Fixup& record : table.records()) {
    if (!IsLive(record)) continue;
    if (IsMisplaced(record, previous, lowest_origin, code_size)) {
      ReportAtRecord(record,
                     FormatMessage("Undefined Fixup  Origin: %d   Destination: %d",
                                   {record.origin, record.target}),
                     kUndefinedFixupCode);
    }
    previous = record.origin;
  }
}

bool Fixups::PlanShortJumps(int lowest_origin) {
  ByteRemoval& planned = removal_;
  planned.Clear();
  int code_size = compilation_.code_buffer.code_size();
  int previous = INT_MIN;
  for (const Fixup& record : jumps_.records()) {
    if (!IsLive(record)) continue;
    if (!IsLongJump(record.kind) || IsOutOfRange(record) ||
        IsMisplaced(record, previous, lowest_origin, code_size)) {
      return false;
    }
    previous = record.origin;
    if (FitsShortForm(DisplacementAfter(record, planned))) planned.Add(record.origin);
  }
  return true;
}

// The records lose the freed bytes in the same pass. No distance grew, so
// none exceeds the range the plan checked.
void Fixups::PatchPlannedJumps(int body_start) {
  CodeBuffer& code_buffer = compilation_.code_buffer;
  CodeCompactor compactor(code_buffer.mutable_data(), body_start);
  jumps_.RemoveBytesAtRisingOrigins(removal_, [&](Fixup& record, bool made_short) {
    int displacement = record.target - record.origin;
    if (made_short) {
      record.kind = ShortJumpOf(record.kind);
      compactor.WriteShort(record.origin, record.kind, displacement);
    } else {
      compactor.WriteLong(record.origin, displacement);
    }
  });
  code_buffer.Rewind(compactor.Finish(code_buffer.code_size()));
}

// The bytes freed by the jumps made short so far are kept in `removal_`;
// the tables lose them in one pass at the end.
void Fixups::ShortenJumps() {
  ByteRemoval& removed = removal_;
  removed.Clear();
  const std::vector<Fixup>& records = jumps_.records();
  for (size_t i = 0; i < records.size(); ++i) {
    const Fixup& record = records[i];
    if (!IsLive(record) || !FitsShortForm(DisplacementAfter(record, removed))) continue;
    if (!IsLongJump(record.kind)) {
      // The report may end the run: the tables first get the shifts made so far.
      jumps_.RemoveBytes(removed);
      CloseRemovedBytesOutsideJumps();
      removed.Clear();
      ReportAtRecord(record, "Invalid jump", kInvalidJumpCode);
      continue;
    }
    removed.Add(record.origin);
    jumps_.SetKind(i, ShortJumpOf(record.kind));
  }
}

void Fixups::CloseRemovedBytesOutsideJumps() {
  references_.RemoveBytes(removal_);
  if (!line_shift_hook_) return;
  // The line table takes them one at a time, each after those before it.
  std::span<const int> removed = removal_.offsets();
  for (size_t k = 0; k < removed.size(); ++k) {
    line_shift_hook_(-1, removed[k] - static_cast<int>(k));
  }
}

// The jump records lose the bytes still in `removal_` as they are patched,
// in the same pass; a jump not long by now is taken as a short one.
void Fixups::PatchAndCompact(int body_start) {
  CodeBuffer& code_buffer = compilation_.code_buffer;
  CodeCompactor compactor(code_buffer.mutable_data(), body_start);
  jumps_.RemoveBytes(removal_, [&](const Fixup& record) {
    if (!IsLive(record)) return;
    int displacement = record.target - record.origin;
    if (!IsLongJump(record.kind)) {
      compactor.WriteShort(record.origin, record.kind, displacement);
      return;
    }
    if (displacement > kMaxDistance) ReportAtRecord(record, "Jump exceeds 32767", kJumpTooFarCode);
    compactor.WriteLong(record.origin, displacement);
  });
  code_buffer.Rewind(compactor.Finish(code_buffer.code_size()));
}

void Fixups::ResolveJumps(int body_start) {
  if (compilation_.diagnostics.error_count() > 0) return;
  // The usual body takes two passes; anything else the general path, which
  // reports its faults in their order.
  if (PlanShortJumps(body_start + 1)) {
    CloseRemovedBytesOutsideJumps();
    PatchPlannedJumps(body_start);
    return;
  }
  if (!CheckRecords(jumps_, body_start + 1)) return;
  ShortenJumps();
  CloseRemovedBytesOutsideJumps();
  PatchAndCompact(body_start);
}

void Fixups::ResolveReferences() {
  if (compilation_.diagnostics.error_count() > 0) return;
  if (!CheckRecords(references_, 0)) return;
  uint8_t* code = compilation_.code_buffer.mutable_data();
  for (const Fixup& record : references_.records()) {
    if (IsLive(record)) WriteWord(code + record.origin, record.target);
  }
}

void Fixups::DefineLabel(std::string_view name, const SourcePosition& position) {
  Symbols& symbols = compilation_.symbols;
  Diagnostics& diagnostics = compilation_.diagnostics;
  int here = compilation_.code_buffer.code_size();
  Symbol* label = symbols.local_scope().Find(name);
  if (label != nullptr && label->kind != SymbolKind::kLabel) {
    diagnostics.ReportAt("type mismatch error", position, kTypeMismatchCode);
    return;
  }
  if (label != nullptr && label->Has(SymbolFlags::kDefined)) {
    diagnostics.ReportAt(FormatMessage("duplicate label '%s'", {name}), position,
                         kDuplicateLabelCode);
    return;
  }
  if (label == nullptr) {
    label = symbols.SymbolCreate(symbols.local_scope(), name, 0, position).symbol;
    label->kind = SymbolKind::kLabel;
    label->type = SymbolType::kNone;
  } else {
    // Jumps made before the label was placed land here now.
    ResolveTarget(label->offset, here);
  }
  label->offset = here;
  label->flags |= kPlacedLabelFlags;
  MarkPosition(ToByte(Opcode::JMP));
}

void Fixups::GotoLabel(int kind) {
  Symbols& symbols = compilation_.symbols;
  const Token& token = compilation_.lexer.token();
  Symbol* label = symbols.local_scope().Find(token.text);
  if (label != nullptr && label->kind != SymbolKind::kLabel) {
    compilation_.diagnostics.ReportHere("type mismatch error", kTypeMismatchCode);
  } else if (label != nullptr) {
    label->flags |= SymbolFlags::kUsed;
    EmitJump(false, label->offset, kind);
  } else {
    label = symbols.DeclareTokenName(symbols.local_scope(), 0).symbol;
    label->kind = SymbolKind::kLabel;
    label->type = SymbolType::kNone;
    label->flags = SymbolFlags::kUsed;
    label->offset = EmitJump(false, -1, kind);
  }
  compilation_.lexer.NextToken();
}

void Fixups::ReferenceSymbol(Symbol& symbol) {
  // The first reference gives an undefined symbol its pending id.
  if (!symbol.Has(SymbolFlags::kDefined)) symbol.offset = AddReference(symbol.offset);
  compilation_.code_buffer.EmitWordInRange(symbol.offset);
}

}  // namespace zu32
