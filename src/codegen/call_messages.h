// The texts and codes that the call compiler reports.
#pragma once

#include "driver/message_codes.h"

namespace zu32::call_messages {

// Its two %s take the command's name and then its platform note.
inline constexpr const char* kNotSupported = "'%s' not supported in the Win32 version. %s";
using zu32::kNotSupportedCode;
inline constexpr const char* kTypeMismatch = "type mismatch error";
inline constexpr const char* kSyntaxError = "syntax error";
inline constexpr const char* kUnknownCommand = "Unknown command '%s'";
inline constexpr int kUnknownCommandCode = 334;
inline constexpr const char* kUndefinedSymbol = "Undefined symbol '%s' encountered";
using zu32::kUndefinedSymbolCode;
inline constexpr const char* kTypeExpected = "'%s' type expected";
inline constexpr const char* kExpected = "%s expected";
inline constexpr const char* kProcedureNotFound = "Procedure or Menu '%s' not found";
inline constexpr int kProcedureNotFoundCode = 343;
inline constexpr const char* kInvalidConfigType = "Invalid config type";
// Its arguments are the file name, line, column, the kind's range note name and the offset.
inline constexpr const char* kLiteralRange =
    "\n(%s:%d:%d) LDLITINT %s may not work with offset: %d\n";
// Reported right after kLiteralRange when the value is then pushed by PUSHINT; it shares
// kInternalCode.
inline constexpr const char* kFollowedByPushInt = "Followed by PUSHINT\n";
inline constexpr int kInternalCode = 347;
// Its arguments are the action and then the editor variable's name.
inline constexpr const char* kCannot = "Cannot %s '%s'";
inline constexpr int kCannotCode = 301;

}  // namespace zu32::call_messages
