// The host layer for POSIX systems. File handles are the descriptors
// themselves.
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/dos_date_time.h"
#include "platform/platform.h"

extern char** environ;

namespace zu32 {

namespace {

constexpr char kSeparator = '/';

std::optional<DosDateTime> PackTm(const std::tm& fields) {
  return PackDosDateTime(CalendarTime{fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday,
                                      fields.tm_hour, fields.tm_min, fields.tm_sec});
}

// "*" matches any run of characters, "?" any one character; letter case
// counts, as it does in the file system.
bool MatchesWildcard(const char* name, const char* pattern) {
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name != '\0') {
    if (*pattern == '*') {
      star = pattern++;
      resume = name;
    } else if (*pattern == '?' || *pattern == *name) {
      ++pattern;
      ++name;
    } else if (star != nullptr) {
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}

// The components of `path` after "." and ".." are applied, as a stack.
void ApplyComponents(const std::string& path, std::vector<std::string>& stack) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(kSeparator, start);
    if (end == std::string::npos) end = path.size();
    std::string component = path.substr(start, end - start);
    if (component == "..") {
      if (!stack.empty()) stack.pop_back();
    } else if (!component.empty() && component != ".") {
      stack.push_back(std::move(component));
    }
    start = end + 1;
  }
}

std::string StripEnclosingQuotes(const std::string& text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    return text.substr(1, text.size() - 2);
  }
  return text;
}

class PosixPlatform final : public Platform {
 public:
  Handle Open(const std::string& path, OpenMode mode) override {
    // Without O_NONBLOCK opening a FIFO waits for its writer; the check
    // below refuses it anyway.
    int flags = O_CLOEXEC | O_NONBLOCK;
    switch (mode) {
      case OpenMode::kRead:
        flags |= O_RDONLY;
        break;
      case OpenMode::kUpdate:
        flags |= O_RDWR;
        break;
      case OpenMode::kWrite:
        flags |= O_RDWR | O_CREAT | O_TRUNC;
        break;
      case OpenMode::kCreateNew:
        flags |= O_RDWR | O_CREAT | O_EXCL;
        break;
    }
    int fd;
    do {
      fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return Fail(kNoHandle);
    struct stat status;
    if (::fstat(fd, &status) != 0) {
      Fail(0);
      ::close(fd);
      return kNoHandle;
    }
    if (!S_ISREG(status.st_mode)) {
      ::close(fd);
      last_error_ = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
      return kNoHandle;
    }
    // Local file systems ignore the flag on regular files, not every
    // network or user-space one; none of the other flags it clears is set.
    ::fcntl(fd, F_SETFL, 0);
    return fd;
  }

  // Reads until `count` bytes or the end, so that a short count always
  // means the end of the file.
  int64_t Read(Handle handle, void* buffer, size_t count) override {
    size_t done = 0;
    while (done < count) {
      ssize_t got = ::read(handle, static_cast<char*>(buffer) + done, count - done);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return Fail(int64_t{-1});
      if (got == 0) break;
      done += static_cast<size_t>(got);
    }
    return static_cast<int64_t>(done);
  }

  // A short count (the disk filled up) is returned as such; an error before
  // anything was written gives -1.
  int64_t Write(Handle handle, const void* data, size_t count) override {
    size_t done = 0;
    while (done < count) {
      ssize_t put = ::write(handle, static_cast<const char*>(data) + done, count - done);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0 && done == 0) return Fail(int64_t{-1});
      if (put < 0) last_error_ = errno;
      if (put <= 0) break;
      done += static_cast<size_t>(put);
    }
    return static_cast<int64_t>(done);
  }

  int64_t Seek(Handle handle, int64_t offset, SeekOrigin origin) override {
    off_t position = ::lseek(handle, static_cast<off_t>(offset),
                             origin == SeekOrigin::kEnd ? SEEK_END : SEEK_SET);
    if (position < 0) return Fail(int64_t{-1});
    return static_cast<int64_t>(position);
  }

  bool Close(Handle handle) override { return ::close(handle) == 0 || Fail(false); }

  bool Remove(const std::string& path) override {
    return ::unlink(path.c_str()) == 0 || Fail(false);
  }

  bool Rename(const std::string& from, const std::string& to) override {
#if defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
      return true;
    }
    // Only a file system that cannot refuse the replacement falls through.
    if (errno != EINVAL && errno != ENOSYS) return Fail(false);
#endif
    struct stat target;
    if (::lstat(to.c_str(), &target) == 0) {
      last_error_ = EEXIST;
      return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0 || Fail(false);
  }

  // Replacing a file by rename makes ext4 start writing the new file's
  // blocks inside the call (its guard for programs that never sync), which
  // costs more than a small compile; exchanging the two names and then
  // removing the old file does not. A run killed between the two leaves the
  // old content under the temporary name.
  bool Replace(const std::string& from, const std::string& to) override {
    struct stat target;
    if (::lstat(to.c_str(), &target) == 0 && S_ISREG(target.st_mode)) {
      ::chmod(from.c_str(), target.st_mode & 07777);
    }
#if defined(RENAME_EXCHANGE)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) {
      ::unlink(from.c_str());
      return true;
    }
    // A missing target, or a file system that cannot exchange, falls through.
    if (errno != ENOENT && errno != EINVAL && errno != ENOSYS) return Fail(false);
#endif
    return std::rename(from.c_str(), to.c_str()) == 0 || Fail(false);
  }

  std::optional<FileId> Identify(const std::string& path) override {
    struct stat status;
    if (::stat(path.c_str(), &status) != 0) return Fail(std::optional<FileId>());
    return IdOf(status);
  }

  std::optional<FileId> Identify(Handle handle) override {
    struct stat status;
    if (::fstat(handle, &status) != 0) return Fail(std::optional<FileId>());
    return IdOf(status);
  }

  int LastError() override { return last_error_; }
  bool IsMissingFileError(int error) override { return error == ENOENT; }

  char Separator() const override { return kSeparator; }
  bool IsSeparator(char c) const override { return c == kSeparator; }

  // A trailing separator stays, as the directory it names is what the
  // caller asked for; an empty path cannot be completed.
  std::string AbsolutePath(const std::string& path) override {
    if (path.empty()) return {};
    std::vector<std::string> stack;
    if (path.front() != kSeparator) {
      std::string current = CurrentDirectory();
      if (current.empty()) return {};
      ApplyComponents(current, stack);
    }
    ApplyComponents(path, stack);
    std::string result;
    for (const std::string& component : stack) {
      result.push_back(kSeparator);
      result += component;
    }
    if (result.empty() || path.back() == kSeparator) result += kSeparator;
    return result;
  }

  bool IsDirectory(const std::string& path) override {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
  }

  bool IsWriteProtected(const std::string& path) override {
    if (::access(path.c_str(), W_OK) == 0) return false;
    return errno == EACCES || errno == EROFS ? Fail(true) : false;
  }

  // An entry that cannot be examined (a dangling link) cannot be opened
  // either, so it is not a match; nor is a directory.
  static void AddIfFile(const std::string& prefix, const std::string& name,
                        std::vector<FoundFile>& found) {
    struct stat status;
    if (::stat((prefix + name).c_str(), &status) != 0 || S_ISDIR(status.st_mode)) return;
    found.push_back(FoundFile{name, LocalDosTime(status.st_mtime)});
  }

  std::vector<FoundFile> FindFiles(const std::string& pattern) override {
    size_t cut = pattern.rfind(kSeparator);
    // The root keeps its separator: "/x" searches "/".
    std::string directory =
        cut == std::string::npos ? std::string(".") : pattern.substr(0, std::max<size_t>(cut, 1));
    std::string name_pattern = cut == std::string::npos ? pattern : pattern.substr(cut + 1);

    std::string prefix = directory;
    prefix.push_back(kSeparator);
    std::vector<FoundFile> found;
    // Matching is case-exact, so a name without wildcards is one stat, not a
    // scan of its directory; hidden names stay unmatched either way.
    if (name_pattern.find_first_of("*?") == std::string::npos) {
      if (!name_pattern.empty() && name_pattern[0] != '.') AddIfFile(prefix, name_pattern, found);
      return found;
    }
    DIR* listing = ::opendir(directory.c_str());
    if (listing == nullptr) return Fail(found);
    while (const dirent* entry = ::readdir(listing)) {
      const char* name = entry->d_name;
      if (name[0] == '.' || !MatchesWildcard(name, name_pattern.c_str())) continue;
      AddIfFile(prefix, name, found);
    }
    ::closedir(listing);
    std::sort(found.begin(), found.end(),
              [](const FoundFile& a, const FoundFile& b) { return a.name < b.name; });
    return found;
  }

  std::optional<DosDateTime> CurrentDosDateTimeUtc() override {
    std::time_t now = std::time(nullptr);
    std::tm fields;
    if (now == static_cast<std::time_t>(-1) || ::gmtime_r(&now, &fields) == nullptr) {
      return std::nullopt;
    }
    return PackTm(fields);
  }

  void YieldProcessor() override { ::sched_yield(); }

  std::optional<std::string> GetEnvironment(const std::string& name) override {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  }

  std::string HomeFolder() override { return GetEnvironment("HOME").value_or(""); }

  bool FoldsPathCase() const override { return false; }

  int ProcessId() override { return static_cast<int>(::getpid()); }

  std::optional<int> RunChild(const std::string& program,
                              const std::vector<std::string>& args) override {
    std::string path = StripEnclosingQuotes(program);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    if (argv.empty()) argv.push_back(path.data());
    argv.push_back(nullptr);

    pid_t child;
    int error = ::posix_spawnp(&child, path.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
      last_error_ = error;
      return std::nullopt;
    }
    int status;
    while (::waitpid(child, &status, 0) < 0) {
      // A status the host discarded (SIGCHLD ignored) is unknown, not a
      // failure of the child.
      if (errno != EINTR) return 0;
    }
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
  }

  bool StdoutIsTerminal() override { return ::isatty(STDOUT_FILENO) == 1; }

 private:
  // Records errno and hands back the failure value.
  template <typename T>
  T Fail(T failure) {
    last_error_ = errno;
    return failure;
  }

  static std::string CurrentDirectory() {
    std::string buffer(256, '\0');
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
      if (errno != ERANGE) return {};
      buffer.resize(buffer.size() * 2);
    }
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
  }

  // A time the date word cannot hold gives zero words.
  static DosDateTime LocalDosTime(std::time_t written) {
    std::tm fields;
    if (::localtime_r(&written, &fields) == nullptr) return {};
    return PackTm(fields).value_or(DosDateTime{});
  }

  static FileId IdOf(const struct stat& status) {
    return FileId{static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
  }

  // Per thread, like errno: compiles on several threads share this layer.
  static inline thread_local int last_error_ = 0;
};

}  // namespace

Platform& HostPlatform() {
  static PosixPlatform platform;
  return platform;
}

std::string OwnProgramPath(const std::string& invoked_as) { return invoked_as; }

void IgnoreClosedConsole() { ::signal(SIGPIPE, SIG_IGN); }

}  // namespace zu32
