// Several sources on one command line: each is compiled by a child process
// of this program, one after another.
#pragma once

#include <string>
#include <vector>

namespace zu32 {

class Compilation;

// The sources an "@" response file lists (one a line, blank lines skipped),
// or the files a wildcard pattern matches. Returns false when a pattern
// matches nothing.
bool ExpandSourceArgument(Compilation& compilation, const std::string& argument,
                          std::vector<std::string>& entries);

// Runs one child per source of `args` (args[0] is the program path).
void CompileMultiple(Compilation& compilation, const std::vector<std::string>& args,
                     const std::string& program_path);

}  // namespace zu32
