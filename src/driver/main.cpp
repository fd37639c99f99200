#include <iostream>
#include <string>
#include <vector>

#include "driver/driver.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv, argv + argc);
  int code = zu32::RunCompiler(args, std::cin, std::cout, zu32::HostPlatform());
  std::cout.flush();
  return code;
}
