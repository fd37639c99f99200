#include "install/source_name.h"

#include "driver/file_names.h"
#include "config/config_area.h"
#include "platform/platform.h"
#include "source/text.h"

namespace zu32 {

namespace {

// Unattended builds compile from numbered work directories; the editor is
// to find the source where it is kept, in "ui" beside them.
void ReplaceDigitDirectory(const Platform& platform, std::string& name) {
  size_t file_start = FileNameStart(platform, name);
  if (file_start == 0 || !platform.IsSeparator(name[file_start - 1])) return;
  size_t directory_end = file_start - 1;
  size_t directory_start = directory_end;
  while (directory_start > 0 && !platform.IsSeparator(name[directory_start - 1])) --directory_start;
  if (directory_start == directory_end) return;
  char first = name[directory_start];
  if (first < '0' || first > '9') return;
  name.replace(directory_start, directory_end - directory_start, "ui");
}

bool SameText(const Platform& platform, std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    bool same = platform.FoldsPathCase() ? LowerChar(a[i]) == LowerChar(b[i]) : a[i] == b[i];
    if (!same) return false;
  }
  return true;
}

// Only a whole folder counts: the home /home/me is no prefix of /home/meg.
void ReplaceHomeFolder(const Platform& platform, std::string& name, std::string home) {
  while (!home.empty() && platform.IsSeparator(home.back())) home.pop_back();
  if (home.empty() || name.size() < home.size()) return;
  if (!SameText(platform, std::string_view(name).substr(0, home.size()), home)) return;
  if (name.size() > home.size() && !platform.IsSeparator(name[home.size()])) return;
  name.replace(0, home.size(), "~");
}

}  // namespace

std::string RecordedSourceName(const Platform& platform, const std::string& source,
                               const std::string& home, bool digit_rule) {
  std::string name = source;
  if (digit_rule) ReplaceDigitDirectory(platform, name);
  ReplaceHomeFolder(platform, name, home);
  if (name.size() >= kConfigSourceNameSize) name.resize(kConfigSourceNameSize - 1);
  return name;
}

}  // namespace zu32
