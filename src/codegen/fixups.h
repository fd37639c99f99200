// Jumps and absolute code references whose targets are not known when they
// are emitted: recorded here, threaded and shortened per code body (jumps)
// or patched once at the end (references).
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "source/token.h"

namespace zu32 {

class Compilation;
struct Symbol;

struct Fixup {
  bool valid = true;
  int kind = 0;    // the jump opcode emitted, or kReferenceMarker
  int origin = 0;  // offset of the operand; -1 for a position mark
  int target = 0;  // code offset, or a pending id (negative) until reached
  int file = 0;
  int line = 0;
  int column = 0;
};

// Where an offset lands once some bytes of the code are taken out: down by
// the removed bytes below it.
class ByteRemoval {
 public:
  void Clear() { offsets_.clear(); }
  // Offsets are added rising strictly and are not negative.
  void Add(int offset) { offsets_.push_back(offset); }
  void Set(std::span<const int> offsets) { offsets_.assign(offsets.begin(), offsets.end()); }
  bool empty() const { return offsets_.empty(); }
  size_t size() const { return offsets_.size(); }
  std::span<const int> offsets() const { return offsets_; }
  // Offsets at or below it stay where they are.
  int lowest() const { return offsets_.empty() ? INT_MAX : offsets_.front(); }
  int Moved(int offset) const { return offset - static_cast<int>(CountBelow(offset, 0)); }
  // The removed bytes below `offset`, searched from `near`, the count below
  // an offset close by: then it takes a step or two. Inline, as it runs for
  // every record of every body.
  size_t CountBelow(int offset, size_t near) const {
    const int* offsets = offsets_.data();
    const size_t count = offsets_.size();
    size_t k = near < count ? near : count;
    if (k < count && offsets[k] < offset) {
      for (int step = 0; step < kNearSteps; ++step) {
        ++k;
        if (k == count || offsets[k] >= offset) return k;
      }
      return SearchAbove(k, offset);
    }
    for (int step = 0; step < kNearSteps; ++step) {
      if (k == 0 || offsets[k - 1] < offset) return k;
      --k;
    }
    return SearchBelow(k, offset);
  }

 private:
  // Beyond these steps the offset is far from `near`: a binary search then.
  static constexpr int kNearSteps = 4;
  // The count below `offset`, known to lie above `from` / not above `to`.
  size_t SearchAbove(size_t from, int offset) const;
  size_t SearchBelow(size_t to, int offset) const;

  std::vector<int> offsets_;
};

// The records of one table, with two hints that spare the jump emitter and
// the label resolver a scan of every record: an upper bound of all targets
// (nothing can arrive at an offset above it) and, per pending id handed
// out, the lowest index of a record that may hold it. Records change only
// through the members below so that the hints stay true.
class FixupTable {
 public:
  static constexpr int kFirstPending = -3;  // the first id handed out is -4

  const std::vector<Fixup>& records() const { return records_; }
  int next_pending() const { return next_pending_; }
  // The caller checks for overflow first.
  int NewPending() {
    // A record may already hold the id if its target was set to it by hand.
    first_holder_.push_back(first_untracked_);
    return --next_pending_;
  }
  // Inline with NoteTarget: every jump emitted adds a record.
  void Add(const Fixup& record) {
    records_.push_back(record);
    NoteTarget(records_.size() - 1, record.target);
  }
  void RemoveLast() { records_.pop_back(); }
  void Clear();

  // Every valid record whose target is `pending_id` gets `offset`.
  void Resolve(int pending_id, int offset);
  void SetTarget(size_t index, int target);
  void SetKind(size_t index, int kind) { records_[index].kind = kind; }
  // Whether a record may target `offset`; false means none does.
  bool MayBeTargeted(int offset) const { return offset <= max_target_; }
  bool Targets(int offset) const;
  // Every valid origin and target greater than `after` moves by `delta`.
  void Shift(int delta, int after);
  // The same as one Shift(-1, ...) per removed byte, in rising order, with
  // the offsets taken before any of them went. `visit` then sees each valid
  // record moved, so that a caller walks the table once; it may change the
  // record's kind, nothing else.
  template <typename Visit>
  void RemoveBytes(const ByteRemoval& removal, Visit visit);
  void RemoveBytes(const ByteRemoval& removal) {
    if (!removal.empty()) RemoveBytes(removal, [](Fixup&) {});
  }
  // RemoveBytes for a table whose live origins rise strictly and lose
  // bytes only at live origins: the removals below an origin are then
  // those passed, without a search. `visit(record, removed_at_origin)` sees
  // each live record moved, under the same terms as above.
  template <typename Visit>
  void RemoveBytesAtRisingOrigins(const ByteRemoval& removal, Visit visit);
  void InvalidateOriginsBetween(int from, int to);

 private:
  static constexpr uint32_t kNoRecord = UINT32_MAX;

  void NoteTarget(size_t index, int target) {
    max_target_ = std::max(max_target_, target);
    if (target >= 0) return;
    uint32_t& first = IsTracked(target) ? first_holder_[SlotOf(target)] : first_untracked_;
    first = std::min(first, static_cast<uint32_t>(index));
  }
  bool IsTracked(int pending_id) const {
    return pending_id <= kFirstPending - 1 && pending_id >= next_pending_;
  }
  size_t SlotOf(int pending_id) const {
    return static_cast<size_t>(kFirstPending - 1 - pending_id);
  }

  std::vector<Fixup> records_;
  int next_pending_ = kFirstPending;
  int max_target_ = INT_MIN;
  // Per id handed out (-4 first), the lowest index that may hold it.
  std::vector<uint32_t> first_holder_;
  // The lowest index that may hold a negative target never handed out.
  uint32_t first_untracked_ = kNoRecord;
};

// Each single shift keeps the order of offsets, so "beyond a removed byte"
// means the same before and after the shifts made earlier: every offset
// simply moves down by the removed bytes below it. Origins mostly rise
// through a table and targets lie near their origin, so each search starts
// from the count below the last origin. Targets only fall and negative ones
// stay, so the hints stay true.
template <typename Visit>
void FixupTable::RemoveBytes(const ByteRemoval& removal, Visit visit) {
  const int lowest = removal.lowest();
  size_t below_origin = 0;
  for (Fixup& record : records_) {
    if (!record.valid) continue;
    if (record.origin > lowest) {
      below_origin = removal.CountBelow(record.origin, below_origin);
      record.origin -= static_cast<int>(below_origin);
    }
    if (record.target > lowest) {
      record.target -= static_cast<int>(removal.CountBelow(record.target, below_origin));
    }
    visit(record);
  }
}

template <typename Visit>
void FixupTable::RemoveBytesAtRisingOrigins(const ByteRemoval& removal, Visit visit) {
  const int lowest = removal.lowest();
  std::span<const int> removed = removal.offsets();
  size_t passed = 0;
  for (Fixup& record : records_) {
    if (!record.valid) continue;
    if (record.target > lowest) {
      record.target -= static_cast<int>(removal.CountBelow(record.target, passed));
    }
    if (record.origin == -1) continue;
    const bool removed_at_origin = passed < removed.size() && removed[passed] == record.origin;
    record.origin -= static_cast<int>(passed);
    passed += removed_at_origin ? 1 : 0;
    visit(record, removed_at_origin);
  }
}

enum class FixupTableId { kJumps, kReferences };

class Fixups {
 public:
  static constexpr int kJumpPlaceholder = 2;
  static constexpr int kMaxDistance = 32767;

  explicit Fixups(Compilation& compilation) : compilation_(compilation) {}

  // Emits a JMP, JT or JF (kind = its opcode) to a code offset or pending
  // id; -1 asks for a new pending id. Returns the target recorded.
  int EmitJump(bool allow_not_folding, int target, int kind);
  int NewPendingTarget();
  // Places the label `pending_id` at `offset`.
  void ResolveTarget(int pending_id, int offset);
  // Records a loop start and returns the current offset.
  int MarkPosition(int kind);
  bool JumpsTo(int offset) const;
  // Records an absolute reference whose operand starts at the current
  // offset; the caller then emits EmitWordInRange(returned target).
  int AddReference(int target);
  void ResolveReference(int pending_id, int offset);
  void ShiftFixups(FixupTableId table, int delta, int after);
  void RemoveLastFixup();
  // Drops the references whose operands lay strictly between the two.
  void InvalidateFixups(int from, int to);
  void ClearJumps();
  void ResolveJumps(int body_start);
  void ResolveReferences();

  // Named labels of the body being compiled: a label placed here, and a
  // jump of `kind` to the label the current token names (which is skipped).
  void DefineLabel(std::string_view name, const SourcePosition& position);
  void GotoLabel(int kind);
  // The operand of CALL, MENU and MENUSTR: the symbol's offset once it is
  // defined, else a reference patched when it is.
  void ReferenceSymbol(Symbol& symbol);

  // While set (an assignment's right side, a return value, the branches of
  // `iif`), jumps carry a value in acc: no NOT absorption, no threading.
  bool value_needed() const { return value_needed_; }
  void set_value_needed(bool needed) { value_needed_ = needed; }
  // The debugger line table follows every shift of the jump table.
  void set_line_shift_hook(std::function<void(int delta, int after)> hook) {
    line_shift_hook_ = std::move(hook);
  }

  const FixupTable& jumps() const { return jumps_; }
  const FixupTable& references() const { return references_; }
  FixupTable& jumps() { return jumps_; }
  FixupTable& references() { return references_; }

 private:
  FixupTable& Table(FixupTableId id) { return id == FixupTableId::kJumps ? jumps_ : references_; }
  // Top-level code (constant folding of `and`/`or`) has no jump table.
  FixupTable& TableInUse();
  // Inline, as most jumps ask for one.
  int NewPendingId(FixupTable& table) {
    if (table.next_pending() == INT_MIN) return ReportFixupOverflow();
    return table.NewPending();
  }
  [[gnu::cold]] int ReportFixupOverflow();
  Fixup MakeRecord(int kind, int origin, int target) const;
  void Resolve(FixupTable& table, int pending_id, int offset);
  void ThreadJumpsArrivingAt(FixupTable& table, int here, int kind, int target, int after_jump);
  // Whether the table can be patched; reports what prevents it.
  bool CheckRecords(const FixupTable& table, int lowest_origin);
  bool AllRecordsSound(const FixupTable& table, int lowest_origin) const;
  void ReportUnsoundRecords(const FixupTable& table, int lowest_origin);
  // The usual body: every record sound and every live one a long jump.
  // Plans in removal_ which jumps become short, changing nothing; false
  // leaves the body to the general path, which reports what is wrong.
  bool PlanShortJumps(int lowest_origin);
  void PatchPlannedJumps(int body_start);
  void ShortenJumps();
  // Moves the reference records and the line table by the bytes freed.
  void CloseRemovedBytesOutsideJumps();
  void PatchAndCompact(int body_start);
  void ReportAtRecord(const Fixup& record, const std::string& text, int code);

  Compilation& compilation_;
  FixupTable jumps_;
  FixupTable references_;
  bool value_needed_ = false;
  std::function<void(int, int)> line_shift_hook_;
  // The bytes freed by shortened jumps; kept to spare allocations per body.
  ByteRemoval removal_;
};

}  // namespace zu32
