// Compiles each input as a source file, through the same entry point as the
// command line. The first byte picks the switches (bit 0: -m, bit 1: -v);
// the rest is the source. Each run starts in an empty private directory.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

// Made once per process and removed when the fuzzer exits normally; a
// crash leaves it for a look.
class RunDirectory {
 public:
  RunDirectory()
      : path_(fs::temp_directory_path() /
              ("zu32-fuzz-" + std::to_string(zu32::HostPlatform().ProcessId()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~RunDirectory() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

  void Empty() const {
    for (const auto& entry : fs::directory_iterator(path_)) fs::remove_all(entry.path());
  }

 private:
  fs::path path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const RunDirectory directory;
  uint8_t switches = size > 0 ? data[0] : 0;
  const fs::path source = directory.path() / "fuzz.s";
  {
    std::ofstream file(source, std::ios::binary);
    if (size > 1)
      file.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  std::vector<std::string> args = {"zu32", "-q", "-!"};
  if (switches & 1) args.push_back("-m");
  if (switches & 2) args.push_back("-v");
  args.push_back(source.string());

  std::istringstream in;
  std::ostringstream out;
  zu32::RunCompiler(args, in, out, zu32::HostPlatform());
  directory.Empty();
  return 0;
}
