/*
 * Emits the compiler's bytecode into one buffer of fixed size, picking the shortest form of each
 * literal, load and store and remembering where the last opcode began so that a peephole step can
 * drop or replace it. Allocate must run before any emitter and shrinks its request when memory is
 * short. ClaimBeyondCapacity reports "Macro too long" and yields null, and the emitters that get
 * null return false. Rewind and DropLastInstruction move the end back and forget the last opcode.
 * A rewind forward past the zeroed mark clears the bytes it skips.
 */
#include "codegen/code_buffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "driver/compilation.h"
#include "parser/operand.h"

namespace zu32 {

namespace {

// Below a `var` string parameter's address slot lies its capacity slot.
constexpr int32_t kLengthSlotBelow = 4;
// Every append is given 255 as its byte operand.
constexpr int kAppendCapacity = 255;
constexpr int kSmallestRequest = 16;

bool IsCharacter(uint32_t type) { return (type & kBaseTypeBits) == kTypeChar; }
bool FitsSigned8(int32_t value) { return value >= -128 && value <= 127; }
bool FitsSigned16(int32_t value) { return value >= -32768 && value <= 32767; }

}  // namespace

// Starts at kMaxCapacity and halves the request after each failed malloc. Once a request falls to
// 16 or below, out of memory is reported and the buffer stays unset. For example, starting from
// 1000 the tries are 1000, 500, 250, 125, 62 and 31, and then 15 stops.
void CodeBuffer::Allocate() {
  int request = kMaxCapacity;
  code_.reset(static_cast<uint8_t*>(std::malloc(static_cast<size_t>(request))));
  while (!code_) {
    request /= 2;
    if (request <= kSmallestRequest) {
      compilation_.diagnostics.ReportPlain("Out of Memory", kOutOfMemoryCode);
      return;
    }
    code_.reset(static_cast<uint8_t*>(std::malloc(static_cast<size_t>(request))));
  }
  capacity_ = request;
  initialised_ = 0;
  code_size_ = 0;
  // -1 means there is no opcode to drop or replace.
  last_op_ = -1;
}

void CodeBuffer::ReportTooLong() {
  compilation_.diagnostics.ReportHere("Macro too long", kMacroTooLongCode);
}

// Values above 0xFFFF are reported but still passed to EmitWord.
bool CodeBuffer::EmitWordInRange(int32_t value) {
  if (value > 0xFFFF) ReportTooLong();
  return EmitWord(value);
}

bool CodeBuffer::EmitLong(int32_t value) {
  uint8_t* at = Claim(4);
  if (at == nullptr) return false;
  auto bits = static_cast<uint32_t>(value);
  // Written in little-endian order: 0x12345678 becomes the bytes 78 56 34 12.
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(bits >> (8 * i));
  return true;
}

bool CodeBuffer::EmitBytes(std::string_view bytes) {
  uint8_t* at = Claim(static_cast<int>(bytes.size()));
  if (at == nullptr) return false;
  if (!bytes.empty()) std::memcpy(at, bytes.data(), bytes.size());
  return true;
}

// Only the last recorded opcode can be dropped, and only once, because last_op_ is cleared
// afterwards.
void CodeBuffer::DropLastInstruction() {
  if (last_op_ == -1) return;
  NoteShrinking();
  code_size_ = last_op_;
  last_op_ = -1;
}

uint8_t* CodeBuffer::ClaimBeyondCapacity() {
  ReportTooLong();
  return nullptr;
}

// Moving the end past initialised_ zeroes the skipped bytes. The peephole target is forgotten
// because it may now lie past the end.
void CodeBuffer::Rewind(int offset) {
  NoteShrinking();
  // Beyond the capacity nothing is zeroed; the emitters report from there.
  if (offset > initialised_ && offset <= capacity_) {
    std::memset(code_.get() + initialised_, 0, static_cast<size_t>(offset - initialised_));
    initialised_ = offset;
  }
  code_size_ = offset;
  last_op_ = -1;
}

bool CodeBuffer::EmitOpcodeSlowly(int opcode) {
  int at = code_size_;
  // Only an opcode actually written may become the peephole's target.
  if (!EmitByte(opcode)) return false;
  last_op_ = at;
  return true;
}

void CodeBuffer::EmitOperandByteSlowly(Opcode opcode, int operand) {
  EmitOpcode(opcode);
  EmitByte(operand);
}

void CodeBuffer::EmitOperandWordSlowly(Opcode opcode, int32_t operand) {
  EmitOpcode(opcode);
  EmitWordInRange(operand);
}

// Numbers below kFirstPrefixCommand are written as one opcode. Larger numbers are written as a
// prefix opcode chosen by number/256, followed by the low byte. For example, 300 gives
// kCommandPrefixBase + 1 and then the byte 44.
void CodeBuffer::EmitCommand(int number) {
  // The command table writes "no number" as 0xFFFF.
  if (number == -1 || number == 0xFFFF) return;
  if (number < 0 || number > kLastCommandNumber) {
    compilation_.diagnostics.ReportInternal("Invalid command number");
    return;
  }
  if (number < kFirstPrefixCommand) {
    EmitOpcode(number);
    return;
  }
  EmitOpcode(kCommandPrefixBase + number / 256);
  EmitByte(number % 256);
}

void CodeBuffer::EmitLoadInteger(int32_t value) {
  if (value == 0) {
    EmitOpcode(Opcode::LDZERO);
  } else if (value == 1) {
    EmitOpcode(Opcode::LDONE);
  } else if (FitsSigned8(value)) {
    EmitOperandByte(Opcode::LDLITBYTE, value);
  } else if (FitsSigned16(value)) {
    EmitOpcode(Opcode::LDLITINT);
    EmitWord(value);
  } else {
    EmitOpcode(Opcode::LDLITLONG);
    EmitLong(value);
  }
}

// An LDZERO or LDONE that is the last opcode is folded into PUSHZERO or PUSHONE; anything else
// gets a plain PUSH.
void CodeBuffer::EmitPush() {
  int last = LastOpcode();
  if (last == ToByte(Opcode::LDZERO) || last == ToByte(Opcode::LDONE)) {
    DropLastInstruction();
    EmitOpcode(last == ToByte(Opcode::LDZERO) ? Opcode::PUSHZERO : Opcode::PUSHONE);
    return;
  }
  EmitOpcode(Opcode::PUSH);
}

// A global takes the byte form when its offset is below 256, and a local when its offset lies in
// -128..127; otherwise the word form is used.
void CodeBuffer::EmitLoadVariable(int32_t offset, bool is_global) {
  if (is_global) {
    if (offset < 256) {
      EmitOperandByte(Opcode::LDGLOBAL8, offset);
    } else {
      EmitOperandWord(Opcode::LDGLOBAL, offset);
    }
  } else if (FitsSigned8(offset)) {
    EmitOperandByte(Opcode::LDLOCAL8, offset);
  } else {
    EmitOperandWord(Opcode::LDLOCAL, offset);
  }
}

void CodeBuffer::EmitStoreVariable(int32_t offset, bool is_global) {
  if (is_global) {
    if (offset < 256) {
      EmitOperandByte(Opcode::STGLOBAL8, offset);
    } else {
      EmitOperandWord(Opcode::STGLOBAL, offset);
    }
  } else if (FitsSigned8(offset)) {
    EmitOperandByte(Opcode::STLOCAL8, offset);
  } else {
    EmitOperandWord(Opcode::STLOCAL, offset);
  }
}

void CodeBuffer::EmitLoadSymbol(const VariableSlot& slot) {
  EmitLoadVariable(slot.offset, slot.is_global);
}

void CodeBuffer::EmitStoreSymbol(const VariableSlot& slot) {
  EmitStoreVariable(slot.offset, slot.is_global);
}

// Reads the capacity slot 4 below the var parameter's address slot; for example, offset 12 reads
// offset 8.
void CodeBuffer::EmitLoadSymbolLength(const VariableSlot& slot) {
  EmitLoadVariable(slot.offset - kLengthSlotBelow, slot.is_global);
}

// A by-address slot holds an address, so LDIND fetches the value through it.
void CodeBuffer::EmitLoadSymbolValue(const VariableSlot& slot) {
  EmitLoadSymbol(slot);
  if (slot.type & SymbolType::kByAddress) EmitOpcode(Opcode::LDIND);
}

// For a var parameter, the slot's address is pushed before the value is computed.
// EmitStoreSymbolValue then stores with STIND instead of storing to the slot.
void CodeBuffer::PrepareStoreSymbolValue(const VariableSlot& slot) {
  if (!(slot.type & SymbolType::kVarParameter)) return;
  EmitLoadSymbol(slot);
  EmitPush();
}

void CodeBuffer::EmitStoreSymbolValue(const VariableSlot& slot) {
  if (slot.type & SymbolType::kVarParameter) {
    EmitOpcode(Opcode::STIND);
  } else {
    EmitStoreSymbol(slot);
  }
}

void CodeBuffer::EmitLoadAddress(const VariableSlot& slot) {
  EmitOperandWord(slot.is_global ? Opcode::LDGLOBALADDR : Opcode::LDLOCALADDR, slot.offset);
}

void CodeBuffer::EmitStringLiteral(std::string_view text) {
  // LDLITSTR is written only in executable contexts; elsewhere only the length word and the bytes
  // are written.
  if (IsExecutableContext(compilation_.compile_context)) EmitOpcode(Opcode::LDLITSTR);
  EmitWord(static_cast<int>(text.size()));
  EmitBytes(text);
}

// Discards everything emitted since code_start and emits the constant instead: a string literal
// for the string type, an integer load for any other type.
void CodeBuffer::EmitConstantOperand(int code_start, uint32_t type, int32_t value,
                                     std::string_view text) {
  Rewind(code_start);
  if ((type & kBaseTypeBits) == kTypeString) {
    EmitStringLiteral(text);
  } else {
    EmitLoadInteger(value);
  }
}

void CodeBuffer::EmitStoreString(int capacity, uint32_t source_type) {
  // A character source takes the CHR form, and any other source the STR form; capacity is the byte
  // operand.
  EmitOperandByte(IsCharacter(source_type) ? Opcode::STCHR : Opcode::STSTR, capacity);
}

void CodeBuffer::EmitStoreStringN(uint32_t source_type) {
  EmitOpcode(IsCharacter(source_type) ? Opcode::STCHRN : Opcode::STSTRN);
}

void CodeBuffer::EmitAppend(uint32_t source_type) {
  EmitOperandByte(IsCharacter(source_type) ? Opcode::APPCHR : Opcode::APPSTR, kAppendCapacity);
}

void CodeBuffer::EmitSliceStore(int capacity) { EmitOperandByte(Opcode::STSLICE, capacity); }

void CodeBuffer::EmitSliceStoreN() { EmitOpcode(Opcode::STSLICEN); }

void CodeBuffer::EmitSubstring(int capacity) { EmitOperandByte(Opcode::SUBSTR, capacity); }

}  // namespace zu32
