#include <iostream>
#include <string>
#include <vector>

#include "driver/driver.h"

int main(int argc, char** argv) {
  // The streams stay synchronised with C stdio: unsynchronised ones allocate
  // six buffers at start-up, which costs more than the little console text.
  // A reader of the console that stops early (a pager, `head`) must not
  // stop the compile halfway: its outputs and exit path still run.
  zu32::IgnoreClosedConsole();
  std::vector<std::string> args(argv, argv + argc);
  int code = zu32::RunCompiler(args, std::cin, std::cout, zu32::HostPlatform());
  std::cout.flush();
  return code;
}
