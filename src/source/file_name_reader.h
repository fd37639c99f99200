// The file name of `#include`, `#ifexist`, `#ifnexist` and `binary` blocks:
// a string literal, or `[` string `]` for a name beside the main source.
#pragma once

#include <string>

namespace zu32 {

class Compilation;

// On success `name` holds the file name and the current token is the
// literal, or the `]` of the bracket form. Without a literal a required name
// is a fatal report; an optional one returns false and consumes nothing.
bool ReadFileName(Compilation& compilation, bool required, std::string& name);

// The drive and directory of `path`, with the trailing separator; empty for a
// bare file name.
std::string DirectoryPart(const Compilation& compilation, const std::string& path);

}  // namespace zu32
