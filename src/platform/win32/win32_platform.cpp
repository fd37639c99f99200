// The host layer for Windows. The handles it gives out are indexes into a
// small table of system handles, so the interface keeps its plain int.
#include "platform/platform.h"
#include "platform/windows_command_line.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// The system headers give a processor hint this name; the interface means
// its own member.
#undef YieldProcessor

#include <algorithm>
#include <mutex>

namespace zu32 {

namespace {

constexpr char kSeparator = '\\';
constexpr DWORD kSkippedAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// One system read or write moves at most this much.
constexpr size_t kLargestTransfer = size_t{1} << 30;

std::optional<DosDateTime> DosWordsOf(const FILETIME& when) {
  WORD date = 0;
  WORD time = 0;
  if (!FileTimeToDosDateTime(&when, &date, &time)) return std::nullopt;
  return DosDateTime{time, date};
}

// A time the date word cannot hold gives zero words.
DosDateTime LocalDosTime(const FILETIME& written) {
  FILETIME local;
  if (!FileTimeToLocalFileTime(&written, &local)) return {};
  return DosWordsOf(local).value_or(DosDateTime{});
}

std::string StripEnclosingQuotes(const std::string& text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    return text.substr(1, text.size() - 2);
  }
  return text;
}

std::string CommandLineOf(const std::string& path, const std::vector<std::string>& args) {
  if (args.empty()) return WindowsCommandLine(path, {});
  return WindowsCommandLine(args.front(), std::vector<std::string>(args.begin() + 1, args.end()));
}

// Replacing a hidden or system file fails unless the new one is created
// with the same marks; the replacement keeps them, as a file overwritten on
// POSIX keeps its mode.
DWORD AttributesForReplacing(const std::string& path) {
  DWORD existing = GetFileAttributesA(path.c_str());
  if (existing == INVALID_FILE_ATTRIBUTES) return FILE_ATTRIBUTE_NORMAL;
  DWORD kept = existing & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  return kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL;
}

class Win32Platform final : public Platform {
 public:
  // Sharing deletion lets a finished output replace a file that is still
  // open here (the burn-in reads the executable it replaces).
  Handle Open(const std::string& path, OpenMode mode) override {
    DWORD access = GENERIC_READ;
    DWORD disposition = OPEN_EXISTING;
    if (mode != OpenMode::kRead) access |= GENERIC_WRITE;
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
    if (mode == OpenMode::kWrite) {
      disposition = CREATE_ALWAYS;
      attributes = AttributesForReplacing(path);
    }
    if (mode == OpenMode::kCreateNew) disposition = CREATE_NEW;
    HANDLE file = CreateFileA(path.c_str(), access, kShareAll, nullptr, disposition, attributes,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return Fail(kNoHandle);
    // A pipe or a device (CON, NUL, a named pipe) is no file to compile.
    if (GetFileType(file) != FILE_TYPE_DISK) {
      CloseHandle(file);
      last_error_ = ERROR_INVALID_FUNCTION;
      return kNoHandle;
    }
    return Adopt(file);
  }

  // Reads until `count` bytes or the end, so that a short count always
  // means the end of the file.
  int64_t Read(Handle handle, void* buffer, size_t count) override {
    HANDLE file = Lookup(handle);
    if (file == nullptr) return -1;
    size_t done = 0;
    while (done < count) {
      DWORD chunk = static_cast<DWORD>(std::min(count - done, kLargestTransfer));
      DWORD got = 0;
      if (!ReadFile(file, static_cast<char*>(buffer) + done, chunk, &got, nullptr)) {
        return Fail(int64_t{-1});
      }
      if (got == 0) break;
      done += got;
    }
    return static_cast<int64_t>(done);
  }

  // A short count (the disk filled up) is returned as such; an error before
  // anything was written gives -1.
  int64_t Write(Handle handle, const void* data, size_t count) override {
    HANDLE file = Lookup(handle);
    if (file == nullptr) return -1;
    size_t done = 0;
    while (done < count) {
      DWORD chunk = static_cast<DWORD>(std::min(count - done, kLargestTransfer));
      DWORD put = 0;
      if (!WriteFile(file, static_cast<const char*>(data) + done, chunk, &put, nullptr)) {
        if (done == 0) return Fail(int64_t{-1});
        last_error_ = static_cast<int>(GetLastError());
        break;
      }
      if (put == 0) break;
      done += put;
    }
    return static_cast<int64_t>(done);
  }

  int64_t Seek(Handle handle, int64_t offset, SeekOrigin origin) override {
    HANDLE file = Lookup(handle);
    if (file == nullptr) return -1;
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    LARGE_INTEGER position;
    DWORD method = origin == SeekOrigin::kEnd ? FILE_END : FILE_BEGIN;
    if (!SetFilePointerEx(file, distance, &position, method)) return Fail(int64_t{-1});
    return static_cast<int64_t>(position.QuadPart);
  }

  bool Close(Handle handle) override {
    HANDLE file = Lookup(handle);
    if (file == nullptr) return false;
    {
      std::lock_guard<std::mutex> lock(handles_mutex_);
      handles_[static_cast<size_t>(handle)] = nullptr;
    }
    return CloseHandle(file) != 0 || Fail(false);
  }

  bool Remove(const std::string& path) override {
    return DeleteFileA(path.c_str()) != 0 || Fail(false);
  }

  // MoveFileA refuses an existing target by itself.
  bool Rename(const std::string& from, const std::string& to) override {
    return MoveFileA(from.c_str(), to.c_str()) != 0 || Fail(false);
  }

  // The new file takes the hidden and system marks of the one it replaces.
  bool Replace(const std::string& from, const std::string& to) override {
    DWORD marks = AttributesForReplacing(to);
    DWORD own = GetFileAttributesA(from.c_str());
    if (marks != FILE_ATTRIBUTE_NORMAL && own != INVALID_FILE_ATTRIBUTES) {
      SetFileAttributesA(from.c_str(), (own & ~FILE_ATTRIBUTE_NORMAL) | marks);
    }
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0 || Fail(false);
  }

  // Opening for no access at all reads the identity of any file, a
  // directory included, without disturbing other users of it.
  std::optional<FileId> Identify(const std::string& path) override {
    HANDLE file = CreateFileA(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return Fail(std::optional<FileId>());
    std::optional<FileId> id = IdOf(file);
    CloseHandle(file);
    return id;
  }

  std::optional<FileId> Identify(Handle handle) override {
    HANDLE file = Lookup(handle);
    if (file == nullptr) return std::nullopt;
    return IdOf(file);
  }

  int LastError() override { return last_error_; }

  bool IsMissingFileError(int error) override {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  }

  char Separator() const override { return kSeparator; }
  bool IsSeparator(char c) const override { return c == kSeparator || c == '/'; }

  std::string AbsolutePath(const std::string& path) override {
    if (path.empty()) return {};
    std::string full(MAX_PATH, '\0');
    for (;;) {
      DWORD length =
          GetFullPathNameA(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
      if (length == 0) return Fail(std::string());
      if (length < full.size()) {
        full.resize(length);
        return full;
      }
      full.resize(length);  // the size asked for includes the terminator
    }
  }

  bool IsDirectory(const std::string& path) override {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  }

  bool IsWriteProtected(const std::string& path) override {
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0) {
      return false;
    }
    last_error_ = ERROR_ACCESS_DENIED;
    return true;
  }

  std::vector<FoundFile> FindFiles(const std::string& pattern) override {
    std::vector<FoundFile> found;
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA(pattern.c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return Fail(found);
    do {
      if ((entry.dwFileAttributes & kSkippedAttributes) != 0) continue;
      found.push_back(FoundFile{entry.cFileName, LocalDosTime(entry.ftLastWriteTime)});
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    std::sort(found.begin(), found.end(),
              [](const FoundFile& a, const FoundFile& b) { return a.name < b.name; });
    return found;
  }

  std::optional<DosDateTime> CurrentDosDateTimeUtc() override {
    SYSTEMTIME now;
    GetSystemTime(&now);
    FILETIME as_file_time;
    if (!SystemTimeToFileTime(&now, &as_file_time)) return std::nullopt;
    return DosWordsOf(as_file_time);
  }

  void YieldProcessor() override { Sleep(0); }

  std::optional<std::string> GetEnvironment(const std::string& name) override {
    std::string value;
    for (;;) {
      SetLastError(ERROR_SUCCESS);
      DWORD size = static_cast<DWORD>(value.size());
      DWORD length =
          GetEnvironmentVariableA(name.c_str(), size == 0 ? nullptr : value.data(), size);
      if (length == 0) {
        if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
        return std::string();
      }
      if (length < size) {
        value.resize(length);
        return value;
      }
      value.assign(length, '\0');  // the size asked for includes the terminator
    }
  }

  // USERPROFILE, else HOMEDRIVE followed by HOMEPATH, each where it exists.
  std::string HomeFolder() override {
    if (auto profile = GetEnvironment("USERPROFILE")) return *profile;
    return GetEnvironment("HOMEDRIVE").value_or("") + GetEnvironment("HOMEPATH").value_or("");
  }

  bool FoldsPathCase() const override { return true; }

  int ProcessId() override { return static_cast<int>(GetCurrentProcessId()); }

  std::optional<int> RunChild(const std::string& program,
                              const std::vector<std::string>& args) override {
    std::string path = StripEnclosingQuotes(program);
    std::string found;
    if (!SearchProgram(path, found)) return std::nullopt;
    std::string command_line = CommandLineOf(path, args);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(found.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &process)) {
      Fail(false);
      return std::nullopt;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exit_code = 0;
    GetExitCodeProcess(process.hProcess, &exit_code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(exit_code);
  }

  bool StdoutIsTerminal() override {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    return out != nullptr && out != INVALID_HANDLE_VALUE && GetFileType(out) == FILE_TYPE_CHAR &&
           GetConsoleMode(out, &mode) != 0;
  }

 private:
  // Records the system's error number and hands back the failure value.
  template <typename T>
  T Fail(T failure) {
    last_error_ = static_cast<int>(GetLastError());
    return failure;
  }

  std::optional<FileId> IdOf(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(file, &information)) return Fail(std::optional<FileId>());
    return FileId{information.dwVolumeSerialNumber,
                  (uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
  }

  Handle Adopt(HANDLE file) {
    std::lock_guard<std::mutex> lock(handles_mutex_);
    auto free = std::find(handles_.begin(), handles_.end(), nullptr);
    if (free != handles_.end()) {
      *free = file;
      return static_cast<Handle>(free - handles_.begin());
    }
    handles_.push_back(file);
    return static_cast<Handle>(handles_.size() - 1);
  }

  // The system handle behind `handle`, or null (with the error recorded)
  // when it names no open file.
  HANDLE Lookup(Handle handle) {
    std::lock_guard<std::mutex> lock(handles_mutex_);
    if (handle < 0 || static_cast<size_t>(handle) >= handles_.size() ||
        handles_[static_cast<size_t>(handle)] == nullptr) {
      last_error_ = ERROR_INVALID_HANDLE;
      return nullptr;
    }
    return handles_[static_cast<size_t>(handle)];
  }

  // The program as the system finds it: the current and system directories,
  // then the executable search path, ".exe" added when it has no extension.
  bool SearchProgram(const std::string& path, std::string& found) {
    found.assign(MAX_PATH, '\0');
    for (;;) {
      DWORD length = SearchPathA(nullptr, path.c_str(), ".exe", static_cast<DWORD>(found.size()),
                                 found.data(), nullptr);
      if (length == 0) return Fail(false);
      if (length < found.size()) {
        found.resize(length);
        return true;
      }
      found.assign(length, '\0');
    }
  }

  // Compiles on other threads open and close files at the same time.
  std::mutex handles_mutex_;
  std::vector<HANDLE> handles_;
  // Per thread, like GetLastError(): compiles on several threads share this
  // layer.
  static inline thread_local int last_error_ = 0;
};

}  // namespace

Platform& HostPlatform() {
  static Win32Platform platform;
  return platform;
}

std::string OwnProgramPath(const std::string& invoked_as) {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return invoked_as;
    // A full buffer means the name was cut.
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

// Windows has no signal for a closed pipe: the write fails by itself.
void IgnoreClosedConsole() {}

}  // namespace zu32
