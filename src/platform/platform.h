// The only door to the operating system. Everything the compiler needs from
// the host (files, directories, time, environment, child processes) goes
// through this interface, so the rest of the program never sees an OS type
// and tests can put a fault-injecting layer in between.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zu32 {

// Only regular files open; anything else (a directory, a pipe, a device)
// fails at once instead of blocking.
enum class OpenMode {
  kRead,       // "r": read only
  kUpdate,     // "u": read and write an existing file
  kWrite,      // "w": create or truncate, read and write
  kCreateNew,  // read and write a file created here; fails when the name exists
};

enum class SeekOrigin { kStart = 0, kEnd = 2 };

// What tells two names of one file apart from two files: device and file
// number (volume serial and file index on Windows).
struct FileId {
  uint64_t device = 0;
  uint64_t number = 0;
  friend bool operator==(const FileId&, const FileId&) = default;
};

struct DosDateTime {
  uint16_t time = 0;  // hour * 2048 + minute * 32 + second / 2
  uint16_t date = 0;  // (year - 1980) * 512 + month * 32 + day
};

// One entry of a directory search: the name as the directory lists it and
// its last-write time in local time.
struct FoundFile {
  std::string name;
  DosDateTime written;
};

// Compiles on several threads share one host layer: its calls keep no state
// that one thread could see of another's (the last error is per thread).
class Platform {
 public:
  using Handle = int;  // an opaque file handle; -1 means none
  static constexpr Handle kNoHandle = -1;

  virtual ~Platform() = default;

  // Files; every byte is transferred unchanged.
  virtual Handle Open(const std::string& path, OpenMode mode) = 0;
  // Returns the number of bytes read (0 at the end) or -1 on error.
  virtual int64_t Read(Handle handle, void* buffer, size_t count) = 0;
  // Returns the number of bytes written or -1 on error.
  virtual int64_t Write(Handle handle, const void* data, size_t count) = 0;
  // Returns the new position or -1 on error.
  virtual int64_t Seek(Handle handle, int64_t offset, SeekOrigin origin) = 0;
  virtual bool Close(Handle handle) = 0;
  virtual bool Remove(const std::string& path) = 0;
  // Fails when `to` exists already.
  virtual bool Rename(const std::string& from, const std::string& to) = 0;
  // Puts the file `from` in the place of `to` in one step, so that at every
  // moment `to` names the old file or the new one; the new file takes the
  // access rights of the one it replaces (an executable stays executable).
  // A link named `to` is replaced, not followed.
  virtual bool Replace(const std::string& from, const std::string& to) = 0;
  // The identity of the file behind a name or an open handle; none when it
  // does not exist or cannot be examined.
  virtual std::optional<FileId> Identify(const std::string& path) = 0;
  virtual std::optional<FileId> Identify(Handle handle) = 0;
  // The error number of the last failed call, for messages that show it.
  virtual int LastError() = 0;
  virtual bool IsMissingFileError(int error) = 0;

  // Paths.
  virtual char Separator() const = 0;
  // True for a character that separates directories ('/' and, on Win32, '\\').
  virtual bool IsSeparator(char c) const = 0;
  // The path completed against the current directory, with "." and ".."
  // resolved textually; an empty result means it could not be made.
  virtual std::string AbsolutePath(const std::string& path) = 0;
  virtual bool IsDirectory(const std::string& path) = 0;
  // True when `path` names an existing file this process may not write.
  virtual bool IsWriteProtected(const std::string& path) = 0;
  // Entries of the pattern's directory whose names match its last component
  // ("*" and "?" wildcards), skipping directories and hidden or system
  // files, in ascending byte order of their names.
  virtual std::vector<FoundFile> FindFiles(const std::string& pattern) = 0;

  // Time.
  virtual std::optional<DosDateTime> CurrentDosDateTimeUtc() = 0;
  virtual void YieldProcessor() = 0;  // a zero-length sleep

  // True where the file system takes names without regard to letter case.
  virtual bool FoldsPathCase() const = 0;

  // Process.
  virtual std::optional<std::string> GetEnvironment(const std::string& name) = 0;
  // The user's home folder as the environment names it; empty when unknown.
  virtual std::string HomeFolder() = 0;
  virtual int ProcessId() = 0;
  // Starts `program` (searched along the executable search path) with the
  // argument vector `args` (args[0] is the program's own name) and waits for
  // it. Returns the child's exit code (128 plus the signal's number for a
  // child a signal ended, as shells show it), or none when it could not be
  // started; LastError() then gives the system error number.
  virtual std::optional<int> RunChild(const std::string& program,
                                      const std::vector<std::string>& args) = 0;
  virtual bool StdoutIsTerminal() = 0;
};

// The implementation for the host this program was built on.
Platform& HostPlatform();

// The program to start as this process's child: on Win32 the file the
// process was loaded from (a search for `invoked_as`, its argv[0], would
// look in the current directory first); on POSIX `invoked_as` itself, which
// the search path finds as the shell did.
std::string OwnProgramPath(const std::string& invoked_as);

// A console whose reader has gone (a closed pipe) makes writes fail instead
// of ending the process, so that the run still reaches its normal end.
void IgnoreClosedConsole();

}  // namespace zu32
