// Format, Message, Warn, Write and WriteLine: a list of string and number
// pieces, each with an optional width, fill and radix, joined into one
// string.
#include "codegen/call_compiler.h"
#include "driver/compilation.h"

namespace zu32 {

namespace {

constexpr int kJoinCapacity = 255;

}  // namespace

uint32_t CallCompiler::CompilePieceList(const BuiltinCommand& command) {
  CodeBuffer& code = compilation_.code_buffer;
  bool write_line = command.number == command_number::kWriteLine;
  if (!(write_line && At(kTokRightParen))) {
    int pieces = 0;
    bool more = true;
    while (more) {
      if (pieces == 1) {
        // A second piece: the first one moves into a temporary to join.
        code.EmitPush();
        compilation_.expressions.ReserveTemporary(kJoinCapacity);
        code.EmitOpcode(Opcode::SWAP);
        code.EmitStoreString(kJoinCapacity);
      }
      if (pieces >= 1) code.EmitPush();
      bool space = At(kTokSemicolon);
      CompilePiece();
      if (pieces >= 1) code.EmitAppend(kResultString);
      ++pieces;
      if (At(kTokComma)) {
        Advance();
      } else if (space) {
        more = !At(kTokRightParen);
      } else {
        more = At(kTokSemicolon);
      }
    }
    if (write_line) code.EmitCommand(command_number::kWrite);
  }
  // Format (number 0) leaves the joined string as its result.
  if (command.number != 0) code.EmitCommand(command.number);
  return command.result_type;
}

void CallCompiler::CompilePiece() {
  if (At(kTokSemicolon)) {
    compilation_.code_buffer.EmitStringLiteral(" ");
    Advance();
    return;
  }
  Operand piece;
  compilation_.expressions.CompileStringOrNumeric(piece);
  CodeBuffer& code = compilation_.code_buffer;
  if (piece.IsIntegerClass()) {
    if (At(kTokColon)) {
      CompilePieceFormat(true);
    } else {
      code.EmitOpcode(Opcode::PUSHLONG);
      code.EmitOpcode(Opcode::LDZERO);
      code.EmitCommand(command_number::kIntegerPiece);
    }
  } else if (piece.IsStringClass() && At(kTokColon)) {
    CompilePieceFormat(false);
  }
}

// format = ":" width [ fill ]
void CallCompiler::CompilePieceFormat(bool integer_piece) {
  CodeBuffer& code = compilation_.code_buffer;
  code.EmitOpcode(integer_piece ? Opcode::PUSHLONG : Opcode::PUSHSTR);
  Advance();
  Operand width;
  compilation_.expressions.CompileNumericExpression(width);
  if (At(kTokColon)) CompilePieceFill(integer_piece);
  code.EmitCommand(integer_piece ? command_number::kIntegerPiece
                                 : command_number::kStringPieceWithWidth);
}

// fill = ":" character [ ":" radix ]; only numbers take a radix.
void CallCompiler::CompilePieceFill(bool radix_allowed) {
  CodeBuffer& code = compilation_.code_buffer;
  ExpressionCompiler& expressions = compilation_.expressions;
  Advance();
  code.EmitPush();
  Operand fill;
  expressions.CompileCharExpression(fill);
  if (radix_allowed && At(kTokColon)) {
    Advance();
    code.EmitPush();
    Operand radix;
    expressions.CompileNumericExpression(radix);
    code.EmitCommand(command_number::kPieceRadix);
    code.EmitOpcode(Opcode::DROP);
  }
  code.EmitCommand(command_number::kPieceFill);
  code.EmitOpcode(Opcode::DROP);
}

}  // namespace zu32
