// Message codes that many parsers report; each is defined once here.
#pragma once

namespace zu32 {

constexpr int kTypeMismatchCode = 302;  // "type mismatch error"
constexpr int kSyntaxErrorCode = 333;   // "syntax error" and other unexpected tokens
constexpr int kExpectedCode = 336;      // "%s expected" and its relatives

}  // namespace zu32
