// Symbols given on the command line with -d: integer constants of the
// global scope, where the directives find them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zu32 {

class Compilation;

// The name of a -d symbol keeps at most this many characters.
constexpr size_t kMaxDefinedNameLength = 65;

// `text` is everything after "-d": Sym or Sym=Val (the value 1 without "=").
void DefineOption(Compilation& compilation, std::string_view text);

}  // namespace zu32
