// Symbols given on the command line with -d. They are kept here until the
// global symbol table is built, which enters them as integer constants.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zu32 {

class Compilation;

struct DefinedSymbol {
  std::string name;
  int32_t value = 1;
};

// The name of a -d symbol keeps at most this many characters.
constexpr size_t kMaxDefinedNameLength = 65;

// `text` is everything after "-d": Sym or Sym=Val.
void DefineOption(Compilation& compilation, std::string_view text);

}  // namespace zu32
