// The conversion of one key literal with its reports: the key assignments,
// menus and expressions all read their keys through it.
#pragma once

#include <optional>
#include <string_view>

#include "keys/key_names.h"
#include "source/token.h"

namespace zu32 {

class Compilation;

// Key texts longer than this name no key.
inline constexpr size_t kKeyTextLimit = 255;

// The code of the key text read by the lexer; `at` is the literal's "<",
// where its reports go. A text that names no key but a declared integer
// constant takes the constant's low 16 bits. None when the text names
// nothing (reported unless it holds no word at all).
std::optional<KeyCode> CompileKeyLiteral(Compilation& compilation, std::string_view text,
                                         const SourcePosition& at);

}  // namespace zu32
