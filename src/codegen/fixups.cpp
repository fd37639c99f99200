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

size_t CountBelow(std::span<const int> sorted, int value) {
  return static_cast<size_t>(std::lower_bound(sorted.begin(), sorted.end(), value) -
                             sorted.begin());
}

}  // namespace

int FixupTable::NewPending() {
  // A record may already hold the id if its target was set to it by hand.
  first_holder_.push_back(first_untracked_);
  return --next_pending_;
}

void FixupTable::Add(const Fixup& record) {
  records_.push_back(record);
  NoteTarget(records_.size() - 1, record.target);
}

void FixupTable::Clear() {
  records_.clear();
  next_pending_ = kFirstPending;
  max_target_ = INT_MIN;
  first_holder_.clear();
  first_untracked_ = kNoRecord;
}

void FixupTable::NoteTarget(size_t index, int target) {
  max_target_ = std::max(max_target_, target);
  if (target >= 0) return;
  uint32_t& first = IsTracked(target) ? first_holder_[SlotOf(target)] : first_untracked_;
  first = std::min(first, static_cast<uint32_t>(index));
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

void ByteRemoval::Set(std::span<const int> offsets) {
  count_ = static_cast<int>(offsets.size());
  lowest_ = offsets.empty() ? 0 : offsets.front();
  highest_ = offsets.empty() ? 0 : offsets.back();
  below_.resize(static_cast<size_t>(highest_ - lowest_ + 1));
  auto from = below_.begin();
  for (size_t k = 0; k < offsets.size(); ++k) {
    auto to = below_.begin() + (offsets[k] - lowest_ + 1);
    std::fill(from, to, static_cast<int>(k));
    from = to;
  }
}

// Each single shift keeps the order of offsets, so "beyond a removed byte"
// means the same before and after the shifts made earlier: every offset
// simply moves down by the removed bytes below it.
void FixupTable::RemoveBytes(const ByteRemoval& removal) {
  if (removal.empty()) return;
  for (size_t i = 0; i < records_.size(); ++i) {
    Fixup& record = records_[i];
    if (!record.valid) continue;
    record.origin = removal.Moved(record.origin);
    SetTarget(i, removal.Moved(record.target));
  }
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

int Fixups::NewPendingId(FixupTable& table) {
  if (table.next_pending() == INT_MIN) {
    compilation_.diagnostics.ReportHere("Fixup table overflow", kFixupOverflowCode);
    return INT_MIN;
  }
  return table.NewPending();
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
  code.EmitOpcode(emitted);
  table.Add(MakeRecord(emitted, code.code_size(), target));
  code.EmitWord(kJumpPlaceholder);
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

// The bytes freed by the jumps made short so far are kept in `removed` and
// taken out of both tables in one pass at the end.
void Fixups::ShortenJumps() {
  std::vector<int>& removed = removed_bytes_;
  removed.clear();
  const std::vector<Fixup>& records = jumps_.records();
  for (size_t i = 0; i < records.size(); ++i) {
    const Fixup& record = records[i];
    if (!IsLive(record)) continue;
    // Origins rise strictly, so every byte removed so far lies before this
    // origin, and before a forward target too.
    int removed_below_target = record.target > record.origin
                                   ? static_cast<int>(removed.size())
                                   : static_cast<int>(CountBelow(removed, record.target));
    int displacement =
        record.target - removed_below_target - record.origin + static_cast<int>(removed.size());
    if (displacement < -128 || displacement > 127) continue;
    if (!IsLongJump(record.kind)) {
      // The report may end the run: the tables first get the shifts made so far.
      CloseRemovedBytes(removed);
      removed.clear();
      ReportAtRecord(record, "Invalid jump", kInvalidJumpCode);
      continue;
    }
    removed.push_back(record.origin);
    jumps_.SetKind(i, ShortJumpOf(record.kind));
  }
  CloseRemovedBytes(removed);
}

void Fixups::CloseRemovedBytes(std::span<const int> removed) {
  removal_.Set(removed);
  jumps_.RemoveBytes(removal_);
  references_.RemoveBytes(removal_);
  if (!line_shift_hook_) return;
  // The line table takes them one at a time, each after those before it.
  for (size_t k = 0; k < removed.size(); ++k) {
    line_shift_hook_(-1, removed[k] - static_cast<int>(k));
  }
}

// Origins are already final; the code behind each short jump moves down by
// the bytes removed before it. Returns the bytes removed.
int Fixups::PatchAndCompact(int body_start) {
  CodeBuffer& code_buffer = compilation_.code_buffer;
  uint8_t* code = code_buffer.mutable_data();
  int old_end = code_buffer.code_size();
  int removed = 0;
  int copy_from = body_start;
  for (const Fixup& record : jumps_.records()) {
    if (!IsLive(record)) continue;
    int displacement = record.target - record.origin;
    if (IsLongJump(record.kind)) {
      if (displacement > kMaxDistance)
        ReportAtRecord(record, "Jump exceeds 32767", kJumpTooFarCode);
      WriteWord(code + record.origin + removed, displacement);
      continue;
    }
    int old_origin = record.origin + removed;
    std::memmove(code + copy_from - removed, code + copy_from,
                 static_cast<size_t>(old_origin + 1 - copy_from));
    copy_from = old_origin + 2;
    code[record.origin - 1] = static_cast<uint8_t>(record.kind);
    code[record.origin] = static_cast<uint8_t>(displacement);
    ++removed;
  }
  std::memmove(code + copy_from - removed, code + copy_from,
               static_cast<size_t>(old_end - copy_from));
  code_buffer.Rewind(old_end - removed);
  return removed;
}

void Fixups::ResolveJumps(int body_start) {
  if (compilation_.diagnostics.error_count() > 0) return;
  if (!CheckRecords(jumps_, body_start + 1)) return;
  ShortenJumps();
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
  if (token.id != kTokIdentifier) {
    compilation_.diagnostics.ReportHere(FormatMessage("Reserved keyword '%s'", {token.text}),
                                        kReservedKeywordCode);
  }
  Symbol* label = symbols.local_scope().Find(token.text);
  if (label != nullptr && label->kind != SymbolKind::kLabel) {
    compilation_.diagnostics.ReportHere("type mismatch error", kTypeMismatchCode);
  } else if (label != nullptr) {
    label->flags |= SymbolFlags::kUsed;
    EmitJump(false, label->offset, kind);
  } else {
    label = symbols.SymbolCreate(symbols.local_scope(), token.text, 0, token.position).symbol;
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
