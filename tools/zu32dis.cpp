// Prints a compiled macro file's header, sections, publics and a listing
// of its code; for a file that begins with the configuration image, every
// setting it carries.
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "output/mac_file_check.h"
#include "output/mac_file_listing.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: zu32dis <file.mac>\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "zu32dis: cannot open " << argv[1] << "\n";
    return 2;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  // A listing of anything else would be garbage that looks like a file.
  std::string fault = zu32::MacFileFault(bytes);
  if (!fault.empty()) {
    std::cerr << "zu32dis: " << argv[1] << ": not a compiled macro file: " << fault << "\n";
    return 2;
  }
  std::cout << zu32::DescribeMacFile(bytes);
  return 0;
}
