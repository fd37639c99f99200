// The one exception of the compiler: thrown by the exit path once files are
// closed, caught only by the driver's entry point, which returns its code.
#pragma once

namespace zu32 {

struct ExitRequest {
  int exit_code;
};

}  // namespace zu32
