// The one block that receives all code and inline data of a compilation;
// a byte's offset in it is its code offset everywhere else.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string_view>

#include "codegen/instruction_set.h"

namespace zu32 {

class Compilation;

// What the load and store emitters need of a variable's Symbol.
struct VariableSlot {
  int32_t offset = 0;  // data offset of a global, frame offset of a local
  bool is_global = false;
  uint32_t type = 0;  // the Symbol's whole type word
};

class CodeBuffer {
 public:
  static constexpr int kMaxCapacity = 0xFFE0;
  static constexpr int kMacroTooLongCode = 332;
  static constexpr int kOutOfMemoryCode = 304;

  explicit CodeBuffer(Compilation& compilation) : compilation_(compilation) {}

  // "Macro too long": the code, or bytes meant for it, do not fit.
  void ReportTooLong();

  // Takes the largest block of at most kMaxCapacity bytes that can be had.
  void Allocate();

  int capacity() const { return capacity_; }
  int code_size() const { return code_size_; }
  int last_op() const { return last_op_; }
  std::span<const uint8_t> bytes() const { return {code_.get(), static_cast<size_t>(code_size_)}; }
  // For patching emitted code in place; writes stay below code_size().
  uint8_t* mutable_data() { return code_.get(); }

  // Primitive emitters; each reports "Macro too long" and writes nothing
  // when the bytes do not fit. They return whether they wrote.
  bool EmitByte(int byte) {
    uint8_t* at = Claim(1);
    if (at == nullptr) return false;
    at[0] = static_cast<uint8_t>(byte);
    return true;
  }
  bool EmitWord(int word) {
    uint8_t* at = Claim(2);
    if (at == nullptr) return false;
    at[0] = static_cast<uint8_t>(word);
    at[1] = static_cast<uint8_t>(word >> 8);
    return true;
  }
  // Values above 65535 are reported; negative ones pass as 16-bit forms.
  bool EmitWordInRange(int32_t value);
  bool EmitLong(int32_t value);
  bool EmitBytes(std::string_view bytes);
  bool EmitOpcode(Opcode opcode) { return EmitOpcode(ToByte(opcode)); }
  bool EmitOpcode(int opcode) {
    return ClaimInstruction(opcode, 1) != nullptr || EmitOpcodeSlowly(opcode);
  }

  // An opcode and its word operand when both fit, else nothing: the caller
  // then takes the byte-wise emitters, whose reports come in their order.
  bool TryEmitWithWord(int opcode, int word) {
    uint8_t* at = ClaimInstruction(opcode, 3);
    if (at == nullptr) return false;
    at[0] = static_cast<uint8_t>(word);
    at[1] = static_cast<uint8_t>(word >> 8);
    return true;
  }

  int LastOpcode() const { return last_op_ == -1 ? -1 : code_[static_cast<size_t>(last_op_)]; }
  void DropLastInstruction();
  void Rewind(int offset);
  // No peephole may look back past this point (a label, a body start).
  void ClearLastOp() { last_op_ = -1; }

  // Composite emitters.
  void EmitCommand(int number);
  void EmitLoadInteger(int32_t value);
  void EmitPush();
  void EmitLoadVariable(int32_t offset, bool is_global);
  void EmitStoreVariable(int32_t offset, bool is_global);
  void EmitLoadSymbol(const VariableSlot& slot);
  void EmitStoreSymbol(const VariableSlot& slot);
  // The hidden maximum-length slot of a `var` string parameter.
  void EmitLoadSymbolLength(const VariableSlot& slot);
  void EmitLoadSymbolValue(const VariableSlot& slot);
  // A `var` parameter is stored through its pointer, which must be pushed
  // before the value is computed: call PrepareStoreSymbolValue before the
  // value's code and EmitStoreSymbolValue after it.
  void PrepareStoreSymbolValue(const VariableSlot& slot);
  void EmitStoreSymbolValue(const VariableSlot& slot);
  void EmitLoadAddress(const VariableSlot& slot);
  // LDLITSTR in executable contexts, the bare length and bytes elsewhere.
  void EmitStringLiteral(std::string_view text);
  // Replaces an operand's code from `code_start` by its constant: a string
  // (type class 0x28) as a literal, anything else as an integer load. The
  // caller releases the operand's text.
  void EmitConstantOperand(int code_start, uint32_t type, int32_t value, std::string_view text);

  // STCHR for a character source, else STSTR.
  void EmitStoreString(int capacity, uint32_t source_type = 0x28);
  void EmitStoreStringN(uint32_t source_type);
  void EmitAppend(uint32_t source_type);
  void EmitSliceStore(int capacity);
  void EmitSliceStoreN();
  void EmitSubstring(int capacity);

 private:
  // The next `count` bytes, or null once "Macro too long" is reported. The
  // emitters are inline and write through the returned pointer, since they
  // run for every byte of code.
  uint8_t* Claim(int count) {
    if (code_size_ + count > capacity_) return ClaimBeyondCapacity();
    uint8_t* at = code_.get() + code_size_;
    code_size_ += count;
    return at;
  }
  // An instruction of `size` bytes in one step when it fits: writes the
  // opcode and returns where the operand goes. Null leaves it to the
  // byte-wise emitters, so that a full buffer reports as it always did.
  uint8_t* ClaimInstruction(int opcode, int size) {
    if (code_size_ + size > capacity_) return nullptr;
    uint8_t* at = code_.get() + code_size_;
    at[0] = static_cast<uint8_t>(opcode);
    last_op_ = code_size_;
    code_size_ += size;
    return at + 1;
  }
  // Reports "Macro too long"; out of the inline path, so that the emitters
  // stay small.
  [[gnu::cold, gnu::noinline]] uint8_t* ClaimBeyondCapacity();
  // Every claimed byte is written by its emitter, so only bytes a rewind
  // forward exposes beyond all code ever emitted need zeroing; the buffer
  // itself is never cleared as a whole.
  void NoteShrinking() { initialised_ = std::max(initialised_, code_size_); }
  void EmitOperandByte(Opcode opcode, int operand) {
    if (uint8_t* at = ClaimInstruction(ToByte(opcode), 2)) {
      at[0] = static_cast<uint8_t>(operand);
      return;
    }
    EmitOperandByteSlowly(opcode, operand);
  }
  void EmitOperandWord(Opcode opcode, int32_t operand) {
    uint8_t* at = operand <= 0xFFFF ? ClaimInstruction(ToByte(opcode), 3) : nullptr;
    if (at == nullptr) return EmitOperandWordSlowly(opcode, operand);
    at[0] = static_cast<uint8_t>(operand);
    at[1] = static_cast<uint8_t>(operand >> 8);
  }
  // Apart, so that the fast paths above need no saved registers.
  [[gnu::noinline]] bool EmitOpcodeSlowly(int opcode);
  [[gnu::noinline]] void EmitOperandByteSlowly(Opcode opcode, int operand);
  [[gnu::noinline]] void EmitOperandWordSlowly(Opcode opcode, int32_t operand);

  Compilation& compilation_;
  struct FreeBytes {
    void operator()(uint8_t* bytes) const { std::free(bytes); }
  };
  std::unique_ptr<uint8_t[], FreeBytes> code_;
  int capacity_ = 0;
  // Bytes [0, max(initialised_, code_size_)) are written; kept up to date
  // only when the code shrinks, so that emitting costs nothing for it.
  int initialised_ = 0;
  int code_size_ = 0;
  int last_op_ = -1;
};

}  // namespace zu32
