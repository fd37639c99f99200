/*
 * Derives a run's paths from a given name and a base name. DefaultFileName fills an empty name
 * from the base and makes it absolute. It appends the base's file name to a directory, sets the
 * extension, and takes the spelling of the first directory match. The helpers split paths at the
 * point FileNameStart finds, after the last separator or drive colon.
 */
#include "driver/file_names.h"

#include <algorithm>

#include "driver/compilation.h"

namespace zu32 {

namespace {

// The position of the extension's ".", or npos.
size_t ExtensionStart(const Platform& platform, std::string_view path) {
  size_t dot = path.rfind('.');
  // A dot before the last component, as in "dir.d/file", is no extension.
  if (dot == std::string_view::npos || dot < FileNameStart(platform, path)) {
    return std::string_view::npos;
  }
  return dot;
}

// Strips the directory and only the last extension: "src/x.y.s" gives "x.y".
std::string BaseNameWithoutExtension(const Platform& platform, const std::string& path) {
  std::string name = path.substr(FileNameStart(platform, path));
  size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

void ReplaceExtension(const Platform& platform, std::string& path, std::string_view extension) {
  size_t dot = ExtensionStart(platform, path);
  if (dot != std::string::npos) path.erase(dot);
  path.append(extension);
}

void AppendBaseNameToDirectory(const Platform& platform, const std::string& base,
                               std::string& path) {
  std::string tail;
  // A separator is added only when the directory path does not already end with one.
  if (path.empty() || !platform.IsSeparator(path.back())) tail.push_back(platform.Separator());
  tail += BaseNameWithoutExtension(platform, base);
  // A combined path longer than kMaxFileNameLength leaves the directory path unchanged.
  if (path.size() + tail.size() <= kMaxFileNameLength) path += tail;
}

// The last component is replaced by the name the directory search found; with no match the path is
// left as it was.
void UseListedSpelling(Compilation& compilation, std::string& path) {
  FileTable& files = compilation.files;
  int handle = files.FindFirstMatch(0, path);
  if (handle == -1) return;
  path.replace(FileNameStart(compilation.platform, path), std::string::npos, files.found_name());
  files.EndFind(handle);
}

}  // namespace

size_t FileNameStart(const Platform& platform, std::string_view path) {
  // Hosts whose separator is not "/" also end a drive prefix with ":".
  bool has_drives = platform.Separator() != '/';
  for (size_t i = path.size(); i > 0; --i) {
    if (platform.IsSeparator(path[i - 1]) || (has_drives && path[i - 1] == ':')) return i;
  }
  return 0;
}

std::string& StripQuotes(std::string& name) {
  name.erase(std::remove(name.begin(), name.end(), '"'), name.end());
  return name;
}

bool HasExtension(const Platform& platform, std::string_view path) {
  return ExtensionStart(platform, path) != std::string_view::npos;
}

std::string& DefaultFileName(Compilation& compilation, bool force, std::string_view extension,
                             std::string base, std::string& name) {
  Platform& platform = compilation.platform;
  bool ends_with_dot = false;
  if (name.empty()) {
    name = base;
    force = true;
  } else {
    ends_with_dot = name.back() == '.';
  }
  // A path longer than a name buffer is kept whole: opening it then fails,
  // where a cut path could name some other file.
  std::string path = platform.AbsolutePath(name);
  // When no absolute path can be made, the name is used as given.
  if (path.empty()) path = name;
  if (platform.IsDirectory(path)) {
    AppendBaseNameToDirectory(platform, base, path);
    force = true;
  }
  // A name without an extension always gets `extension`: "prog" becomes "prog.s" if `extension` is
  // ".s", while "prog.asm" is kept unless `force` is set.
  if (!force && !HasExtension(platform, path) && !ends_with_dot) force = true;
  if (force) ReplaceExtension(platform, path, extension);
  UseListedSpelling(compilation, path);
  name = path;
  return StripQuotes(name);
}

void DefaultEditorName(Compilation& compilation) {
  FileNames& names = compilation.names;
  DefaultFileName(compilation, true, ".exe", names.editor_base_name, names.editor_name);
}

}  // namespace zu32
