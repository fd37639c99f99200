// The temporary string area of the procedure frame: below the declared
// locals, per statement, with held slots for loop and case bodies.
#include <algorithm>

#include "driver/compilation.h"
#include "parser/expression_compiler.h"

namespace zu32 {

namespace {

// A temporary holds a 16-bit length word before its characters.
constexpr int kLengthWordBytes = 2;
constexpr int kHeldSlotCapacity = 2;

}  // namespace

void ExpressionCompiler::ReserveTemporary(int capacity) {
  saved_temps_ = temps_;
  temps_.temp_top += capacity + kLengthWordBytes;
  temps_.temp_peak = std::max(temps_.temp_peak, temps_.temp_top);
  temps_.temp_offset = -(temps_.local_size + temps_.temp_top);
  compilation_.code_buffer.EmitLoadAddress(VariableSlot{temps_.temp_offset, false, kTypeString});
  temps_.temp_reserved = true;
}

void ExpressionCompiler::UndoTemporary() { temps_ = saved_temps_; }

HeldTemporary ExpressionCompiler::HoldTemporary() {
  const int32_t previous_base = temps_.temp_base;
  // A held slot holds no string, so a concatenation may not take it.
  const bool saved_reserved = temps_.temp_reserved;
  ReserveTemporary(kHeldSlotCapacity);
  temps_.temp_reserved = saved_reserved;
  temps_.temp_base = temps_.temp_top;
  compilation_.code_buffer.DropLastInstruction();
  return HeldTemporary{temps_.temp_offset, previous_base};
}

void ExpressionCompiler::ReleaseHeld(const HeldTemporary& held) {
  temps_.temp_base = held.previous_base;
}

void ExpressionCompiler::StartProcedureTemporaries() {
  temps_.temp_base = 0;
  temps_.temp_peak = 0;
  StartStatement();
}

}  // namespace zu32
