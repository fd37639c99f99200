// Work files: a finished file is written under a fresh name beside its
// target and then takes the target's place, so that the target is never
// half-written.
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
// create work file" - or, when the work file stands in for `new_file`, a
// file that does not exist yet, after "Error creating file" with its name,
// as if that file had been created directly.
int CreateWorkFile(Compilation& compilation, const std::string& directory,
                   std::string_view extension, const std::string& new_file = "");

}  // namespace zu32
