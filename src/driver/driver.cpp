#include "driver/driver.h"

#include <iostream>

#include "driver/compilation.h"
#include "driver/exit_request.h"

namespace zu32 {

int RunCompiler(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                Platform& platform) {
  Compilation compilation(platform, out, in);
  try {
    // Placeholder until the option parser lands.
    (void)args;
    compilation.files.CloseAllAndExit();
  } catch (const ExitRequest& exit) {
    return exit.exit_code;
  }
  return 0;
}

}  // namespace zu32
