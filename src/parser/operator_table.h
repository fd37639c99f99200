// The operator row of every token that may stand between two operands or
// before one: precedence, binary/unary use, truth result, opcode.
#pragma once

#include <array>
#include <cstdint>

#include "codegen/instruction_set.h"
#include "source/token_ids.h"

namespace zu32 {

struct OperatorRow {
  uint16_t flags;
  uint16_t opcode;  // 0 where the operator has no single instruction
  uint16_t zero;
};

constexpr uint16_t kPrecedenceMask = 0x1f;
constexpr uint16_t kBinaryOperator = 0x20;
constexpr uint16_t kUnaryOperator = 0x40;
constexpr uint16_t kTruthResult = 0x80;

// Indexed by token id; ids from kOperatorRows on end an expression.
constexpr int kOperatorRows = 27;

inline constexpr std::array<OperatorRow, kOperatorRows> kOperatorTable = {{
    {0x00, 0, 0},                       // invalid character
    {0x00, 0, 0},                       // identifier
    {0x01, 0, 0},                       // [
    {0x01, 0, 0},                       // (
    {0x42, ToByte(Opcode::BITNOT), 0},  // ~
    {0xC2, ToByte(Opcode::NOT), 0},     // not
    {0x23, ToByte(Opcode::MOD), 0},     // mod
    {0x23, ToByte(Opcode::DIV), 0},     // /
    {0x23, ToByte(Opcode::MUL), 0},     // *
    {0x65, ToByte(Opcode::SUB), 0},     // -
    {0x65, ToByte(Opcode::ADD), 0},     // +
    {0x26, ToByte(Opcode::SHR), 0},     // shr
    {0x26, ToByte(Opcode::SHL), 0},     // shl
    {0xA7, ToByte(Opcode::GT), 0},      // >
    {0xA7, ToByte(Opcode::GE), 0},      // >=
    {0xA7, ToByte(Opcode::LE), 0},      // <=
    {0xA7, ToByte(Opcode::LT), 0},      // <
    {0xA8, ToByte(Opcode::NE), 0},      // <>
    {0xA8, ToByte(Opcode::EQ), 0},      // ==
    {0x29, ToByte(Opcode::BITAND), 0},  // &
    {0x2A, ToByte(Opcode::BITXOR), 0},  // ^
    {0x2B, ToByte(Opcode::BITOR), 0},   // |
    {0x2C, 0, 0},                       // in
    {0xAD, 0, 0},                       // and
    {0xAE, 0, 0},                       // or
    {0x2F, 0, 0},                       // =
    {0x10, 0, 0},                       // ,
}};

constexpr uint16_t OperatorFlags(int token_id) {
  return token_id >= 0 && token_id < kOperatorRows ? kOperatorTable[token_id].flags : 0;
}
constexpr bool IsBinaryOperator(int token_id) {
  return (OperatorFlags(token_id) & kBinaryOperator) != 0;
}
constexpr int PrecedenceOf(int token_id) { return OperatorFlags(token_id) & kPrecedenceMask; }
constexpr bool YieldsTruth(int token_id) { return (OperatorFlags(token_id) & kTruthResult) != 0; }

}  // namespace zu32
