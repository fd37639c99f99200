/*
 * Files sit in a map keyed by absolute path and open handles in a second map of path and position,
 * so every operation first normalizes its path through AbsolutePath. Errors are stored in
 * last_error_ as POSIX-like numbers that LastError returns, and only kMissing counts as a missing
 * file. Directories are a list seeded with /work, the starting current directory, plus the root,
 * which IsDirectory always accepts.
 */
#include "test_support/memory_platform.h"

#include <algorithm>
#include <cstring>

#include "source/text.h"

namespace zu32::testing_support {

namespace {

bool SameChar(char a, char b, bool fold_case) {
  return fold_case ? LowerChar(a) == LowerChar(b) : a == b;
}

// Recursive glob match: '*' either matches nothing or swallows one more name character, and '?'
// matches any one character. E.g. "*.c" against "a.c": the star first tries ".c" against "a.c",
// which fails at 'a', then consumes 'a' and matches ".c".
bool WildcardMatch(const char* pattern, const char* name, bool fold_case) {
  if (*pattern == '\0') return *name == '\0';
  if (*pattern == '*') {
    return WildcardMatch(pattern + 1, name, fold_case) ||
           (*name && WildcardMatch(pattern, name + 1, fold_case));
  }
  if (*name == '\0') return false;
  return (*pattern == '?' || SameChar(*pattern, *name, fold_case)) &&
         WildcardMatch(pattern + 1, name + 1, fold_case);
}

}  // namespace

MemoryPlatform::MemoryPlatform() { directories_.push_back("/work"); }

// Resets any existing entry at the path, so re-adding a file drops its old contents and flags and
// gives it a fresh identity number.
MemoryPlatform::File& MemoryPlatform::NewFile(const std::string& full_path) {
  File& file = files_[full_path];
  file = File{};
  file.number = next_number_++;
  return file;
}

void MemoryPlatform::AddFile(const std::string& path, std::string contents, DosDateTime written) {
  File& file = NewFile(AbsolutePath(path));
  file.contents = std::move(contents);
  file.written = written;
}

void MemoryPlatform::AddSpecialFile(const std::string& path) {
  NewFile(AbsolutePath(path)).special = true;
}

bool MemoryPlatform::HasFile(const std::string& path) const {
  // AbsolutePath reads only cwd_ and writes no state, which lets this const query call it through
  // a cast.
  return files_.count(const_cast<MemoryPlatform*>(this)->AbsolutePath(path)) != 0;
}

std::vector<std::string> MemoryPlatform::FilePaths() const {
  std::vector<std::string> paths;
  for (const auto& entry : files_) paths.push_back(entry.first);
  return paths;
}

std::string MemoryPlatform::FileContents(const std::string& path) const {
  auto it = files_.find(const_cast<MemoryPlatform*>(this)->AbsolutePath(path));
  return it == files_.end() ? std::string() : it->second.contents;
}

void MemoryPlatform::AddDirectory(const std::string& path) { directories_.push_back(AbsolutePath(path)); }

Platform::Handle MemoryPlatform::Open(const std::string& path, OpenMode mode) {
  std::string full = AbsolutePath(path);
  auto it = files_.find(full);
  bool creates = mode == OpenMode::kWrite || mode == OpenMode::kCreateNew;
  // Checks run in a fixed order, so a directory or special file reports kNotAFile even on a
  // read-only volume or in a creating mode.
  if (IsDirectory(full) || (it != files_.end() && it->second.special)) {
    last_error_ = kNotAFile;
    return kNoHandle;
  }
  bool read_only_file = std::find(read_only_files_.begin(), read_only_files_.end(), full) !=
                        read_only_files_.end();
  // Any non-read mode on a read-only volume or on a file marked by SetReadOnly fails before the
  // existence checks, so creating a new name there reports kReadOnly.
  if ((read_only || read_only_file) && mode != OpenMode::kRead) {
    last_error_ = kReadOnly;
    return kNoHandle;
  }
  if (mode == OpenMode::kCreateNew && it != files_.end()) {
    last_error_ = kExists;
    return kNoHandle;
  }
  if (!creates && it == files_.end()) {
    last_error_ = kMissing;
    return kNoHandle;
  }
  // A missing name reaches here only in a creating mode and is made empty; kWrite also truncates
  // an existing file, while kCreateNew never gets here with one.
  if (it == files_.end()) {
    NewFile(full);
  } else if (mode == OpenMode::kWrite) {
    it->second.contents.clear();
  }
  // Handles start at 3 and only grow, so a closed handle's number is never handed out again.
  Handle handle = next_handle_++;
  open_[handle] = OpenFile{full, 0, mode != OpenMode::kRead};
  return handle;
}

int64_t MemoryPlatform::Read(Handle handle, void* buffer, size_t count) {
  auto it = open_.find(handle);
  if (it == open_.end()) return -1;
  const std::string& contents = files_[it->second.path].contents;
  // The position may lie past the end after a seek; then nothing is available and the read returns
  // 0.
  size_t available = it->second.position < contents.size() ? contents.size() - it->second.position : 0;
  size_t n = std::min(count, available);
  if (n) std::memcpy(buffer, contents.data() + it->second.position, n);
  it->second.position += n;
  return static_cast<int64_t>(n);
}

int64_t MemoryPlatform::Write(Handle handle, const void* data, size_t count) {
  auto it = open_.find(handle);
  if (it == open_.end() || !it->second.writable) return -1;
  std::string& contents = files_[it->second.path].contents;
  // Writing past the end grows the string, filling any gap left by a seek with zero bytes.
  if (contents.size() < it->second.position + count) contents.resize(it->second.position + count);
  std::memcpy(contents.data() + it->second.position, data, count);
  it->second.position += count;
  return static_cast<int64_t>(count);
}

int64_t MemoryPlatform::Seek(Handle handle, int64_t offset, SeekOrigin origin) {
  auto it = open_.find(handle);
  if (it == open_.end()) return -1;
  // Only kEnd uses the file size as its base; every other origin counts from 0, and the current
  // position is never added.
  int64_t base = origin == SeekOrigin::kEnd
                     ? static_cast<int64_t>(files_[it->second.path].contents.size())
                     : 0;
  // E.g. Seek(h, -3, kEnd) on a 10-byte file lands at 7, while -11 returns -1 and leaves the
  // position unchanged.
  if (base + offset < 0) return -1;
  it->second.position = static_cast<size_t>(base + offset);
  return base + offset;
}

bool MemoryPlatform::Close(Handle handle) { return open_.erase(handle) == 1; }

bool MemoryPlatform::Remove(const std::string& path) {
  if (read_only) {
    last_error_ = kReadOnly;
    return false;
  }
  if (files_.erase(AbsolutePath(path)) == 1) return true;
  last_error_ = kMissing;
  return false;
}

bool MemoryPlatform::Rename(const std::string& from, const std::string& to) {
  std::string source = AbsolutePath(from);
  std::string target = AbsolutePath(to);
  // Rename refuses an existing target, reporting kMissing, and otherwise reuses Replace, which
  // would overwrite.
  if (files_.count(source) == 0 || files_.count(target) != 0) {
    last_error_ = kMissing;
    return false;
  }
  return Replace(from, to);
}

bool MemoryPlatform::Replace(const std::string& from, const std::string& to) {
  std::string source = AbsolutePath(from);
  std::string target = AbsolutePath(to);
  if (read_only || files_.count(source) == 0 || IsDirectory(target)) {
    last_error_ = read_only ? kReadOnly : kMissing;
    return false;
  }
  // Copying the whole File keeps its number, so Identify gives the same id after the move.
  files_[target] = files_[source];
  files_.erase(source);
  return true;
}

std::optional<FileId> MemoryPlatform::Identify(const std::string& path) {
  auto it = files_.find(AbsolutePath(path));
  if (it == files_.end()) {
    last_error_ = kMissing;
    return std::nullopt;
  }
  // The first field is always 1, so two ids differ only by the number NewFile assigned.
  return FileId{1, it->second.number};
}

std::optional<FileId> MemoryPlatform::Identify(Handle handle) {
  auto it = open_.find(handle);
  if (it == open_.end()) return std::nullopt;
  return Identify(it->second.path);
}

// Joins a relative path to cwd_, then rebuilds it from its parts, dropping empty and "." parts and
// letting ".." pop one, never above the root. A trailing slash survives: with cwd /work,
// "src/../out/" becomes "/work/out/".
std::string MemoryPlatform::AbsolutePath(const std::string& path) {
  std::string joined;
  if (path.empty() || path[0] != '/') {
    joined.append(cwd_);
    joined.push_back('/');
  }
  joined.append(path);
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= joined.size()) {
    size_t slash = joined.find('/', start);
    if (slash == std::string::npos) slash = joined.size();
    std::string part = joined.substr(start, slash - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = slash + 1;
  }
  std::string result;
  for (const std::string& part : parts) {
    result.push_back('/');
    result.append(part);
  }
  if (result.empty()) result = "/";
  if (!joined.empty() && joined.back() == '/' && result != "/") result.push_back('/');
  return result;
}

bool MemoryPlatform::IsWriteProtected(const std::string& path) {
  std::string full = AbsolutePath(path);
  // A missing file is never protected, even on a read-only volume; an existing file is when the
  // volume is read-only or SetReadOnly marked it, and that also sets kReadOnly.
  if (files_.count(full) == 0) return false;
  if (!read_only && std::find(read_only_files_.begin(), read_only_files_.end(), full) ==
                        read_only_files_.end()) {
    return false;
  }
  last_error_ = kReadOnly;
  return true;
}

bool MemoryPlatform::IsDirectory(const std::string& path) {
  std::string full = AbsolutePath(path);
  // Drops one trailing slash so "/work/" matches the listed "/work".
  if (full.size() > 1 && full.back() == '/') full.pop_back();
  if (full == "/") return true;
  return std::find(directories_.begin(), directories_.end(), full) != directories_.end();
}

std::vector<FoundFile> MemoryPlatform::FindFiles(const std::string& pattern) {
  std::string full = AbsolutePath(pattern);
  // Splits at the last slash into a directory and a name pattern; only files directly in that
  // directory are matched, and names starting with '.' are skipped.
  size_t slash = full.rfind('/');
  std::string directory = full.substr(0, slash);
  std::string name_pattern = full.substr(slash + 1);
  std::vector<FoundFile> found;
  for (const auto& [path, file] : files_) {
    size_t cut = path.rfind('/');
    std::string name = path.substr(cut + 1);
    if (path.substr(0, cut) != directory || name.empty() || name[0] == '.') continue;
    if (WildcardMatch(name_pattern.c_str(), name.c_str(), fold_case_in_searches)) found.push_back({name, file.written});
  }
  return found;  // the map keeps them in byte order
}

std::optional<std::string> MemoryPlatform::GetEnvironment(const std::string& name) {
  auto it = environment.find(name);
  if (it == environment.end()) return std::nullopt;
  return it->second;
}

std::optional<int> MemoryPlatform::RunChild(const std::string& program,
                                            const std::vector<std::string>& args) {
  // The hook runs before the failure check, so it fires even for a child that fails to start.
  if (on_child_start) on_child_start();
  if (child_error != 0) {
    last_error_ = child_error;
    return std::nullopt;
  }
  size_t index = children.size();
  child_programs.push_back(program);
  children.push_back(args);
  // Exit codes are indexed by how many children were recorded, so failed starts use up no entry.
  return index < child_exit_codes.size() ? child_exit_codes[index] : 0;
}

}  // namespace zu32::testing_support
