// A command without a parameter list runs once, or as often as the count
// in its parentheses says: a LOOPBACK loop, or the command written out when
// that is shorter.
#include <cstdint>

#include "codegen/call_compiler.h"
#include "driver/compilation.h"

namespace zu32 {

namespace {

// A LOOPBACK displacement is one byte; beyond it the loop always stays.
constexpr int32_t kAlwaysLoopCount = 256;

}  // namespace

void CallCompiler::CompileRepeatCount(const BuiltinCommand& command) {
  CodeBuffer& code = compilation_.code_buffer;
  if (At(kTokRightParen)) {
    code.EmitCommand(command.number);
    return;
  }
  // Anything else in the parentheses of a plain command is left for the
  // ")" expected next to report.
  if (!command.IsRepeatable()) return;

  int start = code.code_size();
  Operand count;
  compilation_.expressions.CompileNumericExpression(count);
  int skip_operand = -1;
  if (!count.is_const) {
    code.EmitOpcode(Opcode::JFS);
    skip_operand = code.code_size();
    code.EmitByte(0);
  }
  code.EmitPush();
  int command_start = code.code_size();
  code.EmitCommand(command.number);
  int command_length = code.code_size() - command_start;
  code.EmitOpcode(Opcode::LOOPBACK);
  code.EmitByte(-(command_length + 1));

  if (skip_operand >= 0) {
    // A zero count skips the loop: to the first byte after the LOOPBACK.
    code.mutable_data()[skip_operand] = static_cast<uint8_t>(code.code_size() - skip_operand);
    return;
  }
  int32_t repeats = count.value;
  int loop_length = code.code_size() - start;
  // Wide enough that no count overflows when weighed against the loop.
  int64_t unrolled_length = int64_t{repeats} * command_length;
  if (repeats >= kAlwaysLoopCount || unrolled_length >= loop_length) return;
  code.Rewind(start);
  for (int32_t i = 0; i < repeats; ++i) code.EmitCommand(command.number);
}

}  // namespace zu32
