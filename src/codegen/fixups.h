// Jumps and absolute code references whose targets are not known when they
// are emitted: recorded here, threaded and shortened per code body (jumps)
// or patched once at the end (references).
#pragma once

#include <cstdint>
#include <functional>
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

class FixupTable {
 public:
  static constexpr int kFirstPending = -3;  // the first id handed out is -4

  std::vector<Fixup>& records() { return records_; }
  const std::vector<Fixup>& records() const { return records_; }
  int next_pending() const { return next_pending_; }
  void set_next_pending(int next) { next_pending_ = next; }
  void Clear() {
    records_.clear();
    next_pending_ = kFirstPending;
  }

 private:
  std::vector<Fixup> records_;
  int next_pending_ = kFirstPending;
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
  bool CheckRecords(const FixupTable& table, int body_start);
  void ShortenJumps();
  int PatchAndCompact(int body_start);
  void ReportAtRecord(const Fixup& record, const std::string& text, int code);

  Compilation& compilation_;
  FixupTable jumps_;
  FixupTable references_;
  bool value_needed_ = false;
  std::function<void(int, int)> line_shift_hook_;
};

}  // namespace zu32
