// Prints a compiled macro file's header, sections, publics and a listing
// of its code; for a file that begins with the configuration image, every
// setting it carries. Built-in commands are named, procedure entries
// labelled and offsets given in hexadecimal; --raw keeps the plain listing
// that earlier versions printed, so listings can still be compared with
// diff. A second file is debugger information written on its own (bind
// mode writes it so), whose procedures label the code too.
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "output/debug_info_listing.h"
#include "output/mac_file_check.h"
#include "output/mac_file_listing.h"

namespace {

std::optional<std::vector<uint8_t>> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "zu32dis: cannot open " << path << "\n";
    return std::nullopt;
  }
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
  bool raw = argc > 1 && std::string_view(argv[1]) == "--raw";
  int first_file = raw ? 2 : 1;
  int files = argc - first_file;
  bool options_in_files = false;
  for (int i = first_file; i < argc; ++i) options_in_files |= argv[i][0] == '-';
  if (files < 1 || files > 2 || options_in_files) {
    std::cerr << "usage: zu32dis [--raw] <file.mac> [<debugger file>]\n";
    return 2;
  }
  const char* path = argv[first_file];
  std::optional<std::vector<uint8_t>> bytes = ReadFile(path);
  if (!bytes) return 2;
  // A listing of anything else would be garbage that looks like a file.
  std::string fault = zu32::MacFileFault(*bytes);
  if (!fault.empty()) {
    std::cerr << "zu32dis: " << path << ": not a compiled macro file: " << fault << "\n";
    return 2;
  }
  std::vector<uint8_t> debug_file;
  if (files == 2) {
    const char* debug_path = argv[first_file + 1];
    std::optional<std::vector<uint8_t>> debug_bytes = ReadFile(debug_path);
    if (!debug_bytes) return 2;
    if (!zu32::IsDebugInfo(*debug_bytes)) {
      std::cerr << "zu32dis: " << debug_path << ": not debugger information\n";
      return 2;
    }
    debug_file = std::move(*debug_bytes);
  }
  std::cout << zu32::DescribeMacFile(
      *bytes, raw ? zu32::ListingStyle::kRaw : zu32::ListingStyle::kReadable, debug_file);
  return 0;
}
