// Runs the whole compiler in-process over an in-memory host.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "driver/console.h"
#include "driver/driver.h"
#include "test_support/memory_platform.h"

namespace zu32::testing_support {

struct DriverRun {
  // `args` without the program name; the answers typed are `input`.
  int Run(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), "zu32");
    std::istringstream in(input);
    return RunCompiler(args, in, out, platform);
  }
  std::string Output() const { return out.str(); }

  MemoryPlatform platform;
  std::ostringstream out;
};

inline std::string Banner() { return BannerText() + "\n"; }

}  // namespace zu32::testing_support
