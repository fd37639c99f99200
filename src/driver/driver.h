// The program's entry: options or the start-up menu, one compile in this
// process or several through child processes, and the exit code.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace zu32 {

// Runs the compiler as the command line `args` (args[0] is the program path)
// would, reading answers from `in` and writing the console to `out`. Returns
// the exit code. main() and the tests both call this.
int RunCompiler(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                Platform& platform);

}  // namespace zu32
