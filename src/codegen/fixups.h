// Jumps and absolute code references whose targets are not known when they
// are emitted: recorded here, threaded and shortened per code body (jumps)
// or patched once at the end (references).
#pragma once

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
// the removed bytes below it. A table over the span of the removed bytes
// makes that one look-up per offset.
class ByteRemoval {
 public:
  // `offsets` rise strictly and are not negative.
  void Set(std::span<const int> offsets);
  bool empty() const { return count_ == 0; }
  int Moved(int offset) const {
    if (offset <= lowest_) return offset;
    if (offset > highest_) return offset - count_;
    return offset - below_[static_cast<size_t>(offset - lowest_)];
  }

 private:
  int lowest_ = 0;
  int highest_ = 0;
  int count_ = 0;
  std::vector<int> below_;  // removed bytes below lowest_ + index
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
  int NewPending();
  void Add(const Fixup& record);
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
  // the offsets taken before any of them went.
  void RemoveBytes(const ByteRemoval& removal);
  void InvalidateOriginsBetween(int from, int to);

 private:
  static constexpr uint32_t kNoRecord = UINT32_MAX;

  void NoteTarget(size_t index, int target);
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
  int NewPendingId(FixupTable& table);
  Fixup MakeRecord(int kind, int origin, int target) const;
  void Resolve(FixupTable& table, int pending_id, int offset);
  void ThreadJumpsArrivingAt(FixupTable& table, int here, int kind, int target, int after_jump);
  // Whether the table can be patched; reports what prevents it.
  bool CheckRecords(const FixupTable& table, int lowest_origin);
  bool AllRecordsSound(const FixupTable& table, int lowest_origin) const;
  void ReportUnsoundRecords(const FixupTable& table, int lowest_origin);
  void ShortenJumps();
  void CloseRemovedBytes(std::span<const int> removed);
  int PatchAndCompact(int body_start);
  void ReportAtRecord(const Fixup& record, const std::string& text, int code);

  Compilation& compilation_;
  FixupTable jumps_;
  FixupTable references_;
  bool value_needed_ = false;
  std::function<void(int, int)> line_shift_hook_;
  // Kept to spare allocations per body.
  std::vector<int> removed_bytes_;
  ByteRemoval removal_;
};

}  // namespace zu32
