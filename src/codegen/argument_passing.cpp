// How an argument's value, once in acc, reaches the command or procedure:
// the passing modes.
#include "codegen/call_compiler.h"
#include "codegen/call_messages.h"
#include "driver/compilation.h"

namespace zu32 {

using namespace call_messages;

namespace {

// Passing modes 14 and 15 are handled like kModePush: the value in acc is pushed as it stands.
constexpr uint32_t kModeVarInteger = 14;
constexpr uint32_t kModePushStringParameter = 15;
// Capacity of the frame temporary that receives a C string value; PassInFrameBuffer writes it as
// the byte operand after PUSHCSTR.
constexpr int kCStringCapacity = 255;
// With kModeBuffer set, these low eight bits of the mode give the buffer's capacity; for example,
// a low byte of 0x50 gives an 80-byte buffer.
constexpr uint32_t kBufferCapacityBits = 0xFF;
// The capacity a string parameter's callers may rely on.
constexpr int32_t kStringParameterCapacity = 255;

}  // namespace

// The buffer bit is tested before the switch because its capacity bits vary from one mode to
// another. Any mode that matches no case is reported as a syntax error and emits nothing.
void CallCompiler::PassArgument(uint32_t mode, const PassedArgument& argument) {
  CodeBuffer& code = compilation_.code_buffer;
  if (mode & kModeBuffer) {
    PassInFrameBuffer(Opcode::PUSHBUF, static_cast<int>(mode & kBufferCapacityBits));
    return;
  }
  switch (mode) {
    case kModeInAcc:
      return;
    case kModeByte:
      code.EmitOpcode(Opcode::PUSHBYTE);
      return;
    case kModeWord:
      code.EmitOpcode(Opcode::PUSHINT);
      return;
    case kModeLong:
      code.EmitOpcode(Opcode::PUSHLONG);
      return;
    case kModeStrVal:
      code.EmitOpcode(Opcode::PUSHSTR);
      return;
    case kModeCStrVal:
      PassInFrameBuffer(Opcode::PUSHCSTR, kCStringCapacity);
      return;
    case kModePush:
    case kModePushString:
    case kModeVarInteger:
    case kModePushStringParameter:
      code.EmitPush();
      return;
    case kModeVarDescriptor:
      PassVariableDescriptor(argument);
      return;
    // Two INCs adjust acc before it is pushed as a long; kModeStrPtrRef makes the same adjustment
    // before it passes the reference.
    case kModeStrPtr:
      code.EmitOpcode(Opcode::INC);
      code.EmitOpcode(Opcode::INC);
      code.EmitOpcode(Opcode::PUSHLONG);
      return;
    case kModeStrRef:
      PassStringReference(argument);
      return;
    case kModeStrPtrRef:
      code.EmitOpcode(Opcode::INC);
      code.EmitOpcode(Opcode::INC);
      PassStringReference(argument);
      return;
    case kModePushStrRef:
      code.EmitPush();
      // Left out, no variable gives a length; the empty address goes twice.
      if (!argument.left_out) LoadMaximumLength(argument);
      code.EmitPush();
      return;
    default:
      compilation_.diagnostics.ReportHere(kSyntaxError, kSyntaxErrorCode);
      return;
  }
}

// Builds a descriptor on the stack: the address as a long, then a length as an int, then the type
// code as a long. For an integer the length is zero; for a string it is the maximum length from
// PassStringReference.
void CallCompiler::PassVariableDescriptor(const PassedArgument& argument) {
  CodeBuffer& code = compilation_.code_buffer;
  if (argument.type & SymbolType::kIntegerClass) {
    code.EmitOpcode(Opcode::PUSHLONG);
    code.EmitOpcode(Opcode::LDZERO);
    code.EmitOpcode(Opcode::PUSHINT);
    code.EmitLoadInteger(static_cast<int32_t>(kTypeInt));
  } else {
    PassStringReference(argument);
    code.EmitLoadInteger(static_cast<int32_t>(kTypeString));
  }
  code.EmitOpcode(Opcode::PUSHLONG);
}

// Pushes the string's address as a long and its maximum length as an int. For a left-out argument
// no length is loaded, so PUSHINT pushes acc as it stands.
void CallCompiler::PassStringReference(const PassedArgument& argument) {
  CodeBuffer& code = compilation_.code_buffer;
  code.EmitOpcode(Opcode::PUSHLONG);
  if (!argument.left_out) LoadMaximumLength(argument);
  code.EmitOpcode(Opcode::PUSHINT);
}

// Chooses the length the callee may rely on, in this order. With no variable it is the
// expression's own len. A var parameter's length is read from the capacity slot below its address
// slot. Any other by-address symbol gets 255. A plain variable gets its declared size.
void CallCompiler::LoadMaximumLength(const PassedArgument& argument) {
  CodeBuffer& code = compilation_.code_buffer;
  const Symbol* variable = argument.variable;
  if (variable == nullptr) {
    code.EmitLoadInteger(argument.len);
  } else if (variable->type & SymbolType::kVarParameter) {
    code.EmitLoadSymbolLength(SlotOf(*variable));
  } else if (variable->type & SymbolType::kByAddress) {
    code.EmitLoadInteger(kStringParameterCapacity);
  } else {
    code.EmitLoadInteger(variable->size);
  }
}

void CallCompiler::PassInFrameBuffer(Opcode opcode, int capacity) {
  CodeBuffer& code = compilation_.code_buffer;
  ExpressionCompiler& expressions = compilation_.expressions;
  // The temporary is reserved first; the LDLOCALADDR check below then finds the reservation's own
  // load as the last opcode.
  expressions.ReserveTemporary(capacity);
  // The temporary's LDLOCALADDR becomes the passing instruction itself.
  if (code.LastOpcode() == ToByte(Opcode::LDLOCALADDR)) code.DropLastInstruction();
  code.EmitOpcode(opcode);
  // The temporary's frame offset is written as a word and its capacity as a byte.
  code.EmitWord(expressions.temporaries().temp_offset);
  code.EmitByte(capacity);
}

}  // namespace zu32
