// Turns the character stream into tokens, one at a time, on demand.
#pragma once

#include "source/token.h"

namespace zu32 {

class Compilation;

class Lexer {
 public:
  explicit Lexer(Compilation& compilation) : compilation_(compilation) {}

  Token& token() { return token_; }
  const Token& token() const { return token_; }

 private:
  Compilation& compilation_;
  Token token_;
};

}  // namespace zu32
