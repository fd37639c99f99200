// Work files: the changed editor executable is written under a fresh name
// beside it and then takes its place, so that it is never half-written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zu32 {

class Compilation;
class Platform;

inline constexpr int kWorkFileTries = 16;

// Names of eight or fewer lower-case hexadecimal digits, the product of two
// pseudo-random numbers; the generator is seeded with the process id at
// the first name of a run.
class WorkFileNamer {
 public:
  std::string NextName(Platform& platform);

 private:
  // The next number from 0 to 0x7FFF.
  uint32_t NextNumber();

  bool seeded_ = false;
  uint32_t state_ = 0;
};

// The directory an installation writes into, given the editor's name or
// the -s path: up to its last separator, with a separator added to a drive
// alone; empty for a bare file name (the current directory).
std::string TargetDirectory(const Compilation& compilation, const std::string& name);

// Creates a new file in `directory` (from TargetDirectory) with `extension`,
// trying up to kWorkFileTries names that are not taken. Returns its slot,
// marked to be deleted should the run end early, or -1 after "Cannot
// create work file".
int CreateWorkFile(Compilation& compilation, const std::string& directory,
                   std::string_view extension);

}  // namespace zu32
