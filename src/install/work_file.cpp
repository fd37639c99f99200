#include "install/work_file.h"

#include <cstdio>

#include "driver/compilation.h"
#include "source/file_name_reader.h"

namespace zu32 {

namespace {

constexpr int kCannotCreateWorkFileCode = 339;

}  // namespace

uint32_t WorkFileNamer::NextNumber() {
  state_ = state_ * 214013u + 2531011u;
  return (state_ >> 16) & 0x7FFFu;
}

std::string WorkFileNamer::NextName(Platform& platform) {
  if (!seeded_) {
    state_ = static_cast<uint32_t>(platform.ProcessId());
    seeded_ = true;
  }
  uint32_t first = NextNumber();
  uint32_t product = first * NextNumber();
  char digits[9];
  std::snprintf(digits, sizeof digits, "%x", static_cast<unsigned>(product));
  return digits;
}

std::string TargetDirectory(const Compilation& compilation, const std::string& name) {
  const Platform& platform = compilation.platform;
  std::string directory = DirectoryPart(compilation, name);
  if (!directory.empty() && !platform.IsSeparator(directory.back())) {
    directory.push_back(platform.Separator());
  }
  return directory;
}

int CreateWorkFile(Compilation& compilation, const std::string& directory,
                   std::string_view extension) {
  FileTable& files = compilation.files;
  for (int attempt = 0; attempt < kWorkFileTries; ++attempt) {
    std::string name = directory + compilation.work_file_namer.NextName(compilation.platform);
    name += extension;
    // A name that is taken belongs to someone else: never truncated, the
    // next name is tried; and a failed try gives its slot back.
    int top = files.top_slot();
    int slot = files.OpenSlot('x', name);
    if (slot != -1) {
      files.SetDeleteOnClose(slot, true);
      return slot;
    }
    // A full table has been reported; no other name would fit either.
    if (top >= FileTable::kSlotCount - 1) return -1;
    files.set_top_slot(top);
  }
  compilation.diagnostics.ReportPlain("Cannot create work file", kCannotCreateWorkFileCode);
  return -1;
}

}  // namespace zu32
