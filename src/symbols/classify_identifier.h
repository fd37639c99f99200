// Decides what a word read by the lexer is: a built-in constant written
// between underscores, a keyword, or a plain identifier.
#pragma once

#include "source/token.h"

namespace zu32 {

class Compilation;

// Sets the token's id (and a built-in constant's value) and returns the id.
int ClassifyIdentifier(Compilation& compilation, Token& token);

}  // namespace zu32
