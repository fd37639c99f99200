// The command line: switches up to the first source argument, then the
// decision between the menu, one compile here and several in children.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zu32 {

class Compilation;
class Platform;

enum class RunMode {
  kMenu = 0,
  kCompileOne = 1,
  kCompileMultiple = 2,
  kShowDefines = 3,
  // The long options --help and --version.
  kShowHelp = 4,
  kShowVersion = 5,
  kUsageError = 201,
};

// `args[0]` is the program path.
RunMode ParseOptions(Compilation& compilation, const std::vector<std::string>& args);

// True for an "@" response file or a source with several sources after it
// or with "*" or "?" in it.
bool IsMultipleRequest(const Platform& platform, const std::vector<std::string>& args);

// An argument that begins with "-", or with "/" where "/" does not start an
// absolute path; "/?" asks for the usage text everywhere.
bool IsSwitch(const Platform& platform, std::string_view arg);
bool HasWildcard(std::string_view arg);
bool IsResponseFile(std::string_view arg);

}  // namespace zu32
