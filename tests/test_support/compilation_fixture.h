// A Compilation over an in-memory host with captured console output.
#pragma once

#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "driver/compilation.h"
#include "driver/exit_request.h"
#include "test_support/memory_platform.h"

namespace zu32::testing_support {

class CompilationFixture {
 public:
  explicit CompilationFixture(std::string input = "") : in(std::move(input)), compilation(platform, out, in) {
    compilation.options.quiet = true;
  }

  // Runs `step`; returns the exit code when it ended the run.
  std::optional<int> RunUntilExit(const std::function<void()>& step) {
    try {
      step();
    } catch (const ExitRequest& exit) {
      return exit.exit_code;
    }
    return std::nullopt;
  }

  std::string Output() const { return out.str(); }

  MemoryPlatform platform;
  std::ostringstream out;
  std::istringstream in;
  Compilation compilation;
};

}  // namespace zu32::testing_support
