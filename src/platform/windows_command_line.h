// The one command line a Windows child receives, built so that the C
// runtime's start-up splits it back into the same argument vector. Plain
// text, so that it is tested on every host.
#pragma once

#include <string>
#include <vector>

namespace zu32 {

// `program` is the child's argv[0]: the runtime takes it up to the next
// quote without escapes, so it is only enclosed (enclosing quotes it already
// has are dropped first). Every further argument is quoted when it is empty
// or holds a blank or a quote: backslashes before a quote, and before the
// closing quote, are doubled and an embedded quote is escaped.
std::string WindowsCommandLine(const std::string& program, const std::vector<std::string>& args);

}  // namespace zu32
