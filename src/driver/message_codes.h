// Message codes that many parsers report; each is defined once here.
#pragma once

namespace zu32 {

constexpr int kStringTruncatedCode = 105;   // "String truncated"
constexpr int kNotUsedCode = 108;           // "'%s' not used in the Win32 version. %s"
constexpr int kUnknownOperandCode = 204;    // "Unknown operand '%s'"
constexpr int kConstantExpectedCode = 211;  // "constant expression expected"
constexpr int kRedeclarationCode = 217;     // "Error in redeclaration of '%s'"
constexpr int kNotSupportedCode = 227;      // "'%s' not supported in the Win32 version. %s"
constexpr int kTypeMismatchCode = 302;      // "type mismatch error"
constexpr int kUnexpectedEndCode = 326;     // "Unexpected end-of-file" and its relatives
constexpr int kInvalidUseCode = 328;        // "Invalid use of identifier '%s'"
constexpr int kSyntaxErrorCode = 333;       // "syntax error" and other unexpected tokens
constexpr int kUndefinedSymbolCode = 335;   // "Undefined symbol '%s' encountered"
constexpr int kExpectedCode = 336;          // "%s expected" and its relatives
constexpr int kReservedKeywordCode = 342;   // "Reserved keyword '%s'"
constexpr int kInvalidCharacterCode = 346;  // "Invalid character '%s' (0x%x)"

}  // namespace zu32
