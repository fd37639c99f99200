// Prints a compiled macro file's header, sections, publics and a listing
// of its code; for a file that begins with the configuration image, every
// setting it carries. Built-in commands are named and offsets given in
// hexadecimal; --raw keeps the plain listing that earlier versions printed,
// so listings can still be compared with diff.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string_view>
#include <vector>

#include "output/mac_file_check.h"
#include "output/mac_file_listing.h"

int main(int argc, char** argv) {
  bool raw = argc == 3 && std::string_view(argv[1]) == "--raw";
  if (argc != 2 + (raw ? 1 : 0)) {
    std::cerr << "usage: zu32dis [--raw] <file.mac>\n";
    return 2;
  }
  const char* path = argv[argc - 1];
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "zu32dis: cannot open " << path << "\n";
    return 2;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  // A listing of anything else would be garbage that looks like a file.
  std::string fault = zu32::MacFileFault(bytes);
  if (!fault.empty()) {
    std::cerr << "zu32dis: " << path << ": not a compiled macro file: " << fault << "\n";
    return 2;
  }
  std::cout << zu32::DescribeMacFile(
      bytes, raw ? zu32::ListingStyle::kRaw : zu32::ListingStyle::kReadable);
  return 0;
}
