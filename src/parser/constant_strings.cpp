// String expressions that must be constant or a character, string lengths,
// and the chrset/tabset set values.
#include "codegen/command_table.h"
#include "driver/compilation.h"
#include "driver/message_codes.h"
#include "parser/expect.h"
#include "parser/expression_compiler.h"
#include "source/literals.h"

namespace zu32 {

namespace {

// Message codes passed with the reports below; kMaxStringLength bounds a declared string length to
// the range 0..255, and kMaxSetText bounds the text a constant set is built from.
constexpr int kConstantStringCode = 212;
constexpr int kStringLengthCode = 329;
constexpr int kInvalidSetCode = 206;
constexpr int kMaxStringLength = 255;
constexpr size_t kMaxSetText = 255;

}  // namespace

// Compiles any string expression, then refuses it unless it folded to a constant. The report
// points at the expression's first token, and the length returned is then 0, so no caller sizes
// anything from a run-time string.
int32_t ExpressionCompiler::CompileConstantString(Operand& operand) {
  const SourcePosition start = token().position;
  const int32_t length = CompileStringExpression(operand);
  if (!operand.is_const) {
    compilation_.diagnostics.ReportAt("constant string required", start, kConstantStringCode);
    return 0;
  }
  return length;
}

// Used only for the constant's text: every byte the expression emitted is dropped by rewinding to
// the mark. A non-constant leaves text empty, and the length is the one CompileConstantString
// returned, 0 after its report.
int32_t ExpressionCompiler::CompileConstantStringInto(std::string& text) {
  const int mark = compilation_.code_buffer.code_size();
  Operand operand;
  const int32_t length = CompileConstantString(operand);
  text = operand.is_const ? operand.text : std::string();
  ReleaseOperandText(operand);
  compilation_.code_buffer.Rewind(mark);
  return length;
}

// A string-class result that is not already a character is converted with StringToChar. A numeric
// operand is reported as a type mismatch, but its type is still returned.
uint32_t ExpressionCompiler::CompileCharExpression(Operand& operand) {
  CompileExpression(operand);
  if (!operand.IsStringClass()) {
    compilation_.diagnostics.ReportHere("type mismatch error", kTypeMismatchCode);
  } else if (!operand.IsChar()) {
    StringToChar(operand, true);
  }
  return operand.type;
}

int32_t ExpressionCompiler::CompileStringLength() {
  const SourcePosition start = token().position;
  const int32_t length = CompileConstantExpression();
  // An out-of-range length is reported but still returned unchanged, so callers must bound it
  // themselves; declarations caps it with CompileCappedLength.
  if (length < 0 || length > kMaxStringLength) {
    compilation_.diagnostics.ReportAt("invalid string length", start, kStringLengthCode);
  }
  return length;
}

// set = ("chrset" | "tabset") "(" string-expression ")"
void ExpressionCompiler::CompileCharSet(bool is_tab_set, Operand& operand) {
  CodeBuffer& code = compilation_.code_buffer;
  Advance();
  ExpectPunctuation(compilation_, kTokLeftParen);
  const SourcePosition start = token().position;
  // The mark lets a constant set discard the code its expression emitted, since the set bytes
  // replace that code as a literal.
  const int mark = code.code_size();
  CompileStringExpression(operand);
  // A chrset text may be a run-time string and is converted when the code runs. A tabset must be
  // constant, but after the report it is compiled the run-time way as well.
  if (!operand.is_const) {
    if (is_tab_set) {
      compilation_.diagnostics.ReportAt("constant string required", start, kConstantStringCode);
    }
    // The editor turns the run-time text into a set. Its 32-byte temporary
    // can take no concatenation, so the level's state stays as it was.
    const bool saved_reserved = temps_.temp_reserved;
    // The string value is pushed and a kSetBytes temporary reserved, then SWAP, PUSHSTR and the
    // chrset command follow in that order. The tabset path uses the same command.
    code.EmitPush();
    ReserveTemporary(kSetBytes);
    code.EmitOpcode(Opcode::SWAP);
    code.EmitOpcode(Opcode::PUSHSTR);
    code.EmitCommand(command_number::kChrSet);
    temps_.temp_reserved = saved_reserved;
    ExpectPunctuation(compilation_, kTokRightParen);
    return;
  }
  // Constant text is cut to its first 255 characters before the set is built.
  const std::string text = operand.text.substr(0, kMaxSetText);
  ReleaseOperandText(operand);
  code.Rewind(mark);
  CharSetBits set{};
  const bool valid = is_tab_set ? BuildTabSet(text, set) : BuildCharSet(text, set);
  if (!valid) {
    compilation_.diagnostics.ReportAt(is_tab_set ? "Invalid Tab Set" : "Invalid Character Set",
                                      start, kInvalidSetCode);
  }
  ExpectPunctuation(compilation_, kTokRightParen);
  // The operand becomes a constant string of kSetBytes bytes holding the set bits, and those bytes
  // are emitted as a string literal in place of the expression.
  operand.type = kTypeString;
  operand.truth_pending = 0;
  operand.is_const = true;
  operand.len = kSetBytes;
  operand.owns_text = true;
  operand.text.assign(set.begin(), set.end());
  operand.value = 0;
  code.EmitStringLiteral(operand.text);
}

}  // namespace zu32
