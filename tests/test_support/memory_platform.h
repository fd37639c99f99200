// An in-memory host for tests: files live in a map, directories are implied
// by the paths, and every call is deterministic.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace zu32::testing_support {

class MemoryPlatform : public Platform {
 public:
  MemoryPlatform();

  // Test helpers.
  void AddFile(const std::string& path, std::string contents, DosDateTime written = {});
  bool HasFile(const std::string& path) const;
  std::string FileContents(const std::string& path) const;
  void AddDirectory(const std::string& path);
  // A name that is no regular file (a pipe, a device): it exists, and every
  // open of it fails.
  void AddSpecialFile(const std::string& path);
  // The absolute path of every file, in byte order.
  std::vector<std::string> FilePaths() const;
  void set_current_directory(std::string directory) { cwd_ = std::move(directory); }
  void set_terminal(bool terminal) { terminal_ = terminal; }
  // Child runs recorded by RunChild; `child_error` makes them fail to start.
  // The n-th child exits with `child_exit_codes[n]`, 0 past its end.
  std::vector<std::vector<std::string>> children;
  std::vector<std::string> child_programs;
  int child_error = 0;
  std::vector<int> child_exit_codes;
  // Called as each child would start.
  std::function<void()> on_child_start;
  // Wildcards match without regard to letter case, as on a Windows volume.
  bool fold_case_in_searches = false;
  // A read-only volume: nothing can be created, changed or removed, and a
  // removal fails as such even where the name does not exist.
  bool read_only = false;
  // What FoldsPathCase answers: true plays a Windows volume.
  bool fold_path_case = false;
  // One file that can be read but not opened for writing.
  void SetReadOnly(const std::string& path) { read_only_files_.push_back(AbsolutePath(path)); }

  Handle Open(const std::string& path, OpenMode mode) override;
  int64_t Read(Handle handle, void* buffer, size_t count) override;
  int64_t Write(Handle handle, const void* data, size_t count) override;
  int64_t Seek(Handle handle, int64_t offset, SeekOrigin origin) override;
  bool Close(Handle handle) override;
  bool Remove(const std::string& path) override;
  bool Rename(const std::string& from, const std::string& to) override;
  bool Replace(const std::string& from, const std::string& to) override;
  std::optional<FileId> Identify(const std::string& path) override;
  std::optional<FileId> Identify(Handle handle) override;
  int LastError() override { return last_error_; }
  bool IsMissingFileError(int error) override { return error == kMissing; }
  char Separator() const override { return '/'; }
  bool IsSeparator(char c) const override { return c == '/'; }
  std::string AbsolutePath(const std::string& path) override;
  bool IsDirectory(const std::string& path) override;
  bool IsWriteProtected(const std::string& path) override;
  std::vector<FoundFile> FindFiles(const std::string& pattern) override;
  std::optional<DosDateTime> CurrentDosDateTimeUtc() override { return DosDateTime{0x1234, 0x5678}; }
  void YieldProcessor() override {}
  bool FoldsPathCase() const override { return fold_path_case; }
  std::optional<std::string> GetEnvironment(const std::string& name) override;
  // The variable HOME, as on POSIX.
  std::string HomeFolder() override { return GetEnvironment("HOME").value_or(""); }
  int ProcessId() override { return 4242; }
  std::optional<int> RunChild(const std::string& program,
                              const std::vector<std::string>& args) override;
  bool StdoutIsTerminal() override { return terminal_; }

  std::map<std::string, std::string> environment;

 private:
  static constexpr int kMissing = 2;
  static constexpr int kExists = 17;
  static constexpr int kReadOnly = 30;
  static constexpr int kNotAFile = 21;
  struct File {
    std::string contents;
    DosDateTime written;
    uint64_t number = 0;  // the file's identity, kept across renames
    bool special = false;
  };

  File& NewFile(const std::string& full_path);
  struct OpenFile {
    std::string path;
    size_t position = 0;
    bool writable = false;
  };

  std::map<std::string, File> files_;
  std::vector<std::string> directories_;
  std::vector<std::string> read_only_files_;
  std::map<Handle, OpenFile> open_;
  Handle next_handle_ = 3;
  uint64_t next_number_ = 1;
  int last_error_ = 0;
  std::string cwd_ = "/work";
  bool terminal_ = false;
};

}  // namespace zu32::testing_support
