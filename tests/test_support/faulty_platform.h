// A decorator for any Platform that makes chosen calls fail, so tests can
// walk every error path of the file layer and the driver: the Nth open,
// write, close, seek, rename, replace, delete or child start fails, or the
// Nth write stores fewer bytes than asked, or the process is killed at the
// Nth call of a kind.
// Counts start at 1 and run over the decorator's whole life; everything not
// chosen goes to the wrapped platform unchanged.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace zu32::testing_support {

enum class HostCall { kOpen, kWrite, kClose, kSeek, kRename, kReplace, kRemove, kRunChild };

// Thrown where a chosen call would have run, as if the process had been
// killed there: nothing of the run executes after it, no exit path either.
struct Killed {};

class FaultyPlatform : public Platform {
 public:
  // The error number LastError() gives after an injected failure, and a
  // failed child start returns: not a missing file, so callers treat it as
  // a real failure.
  static constexpr int kInjectedError = 5;

  explicit FaultyPlatform(Platform& inner) : inner_(inner) {}

  void FailNth(HostCall call, int nth) { failing_[Index(call)].push_back(nth); }
  // The Nth write stores only half of its bytes (none of a single byte).
  void ShortWriteNth(int nth) { short_writes_.push_back(nth); }
  // The Nth call of the kind throws Killed instead of running.
  void KillAtNth(HostCall call, int nth) {
    kill_call_ = call;
    kill_at_ = nth;
  }
  int CallCount(HostCall call) const { return calls_[Index(call)]; }
  int injected_count() const { return injected_count_; }

  Handle Open(const std::string& path, OpenMode mode) override;
  int64_t Read(Handle handle, void* buffer, size_t count) override;
  int64_t Write(Handle handle, const void* data, size_t count) override;
  int64_t Seek(Handle handle, int64_t offset, SeekOrigin origin) override;
  bool Close(Handle handle) override;
  bool Remove(const std::string& path) override;
  bool Rename(const std::string& from, const std::string& to) override;
  bool Replace(const std::string& from, const std::string& to) override;
  std::optional<FileId> Identify(const std::string& path) override {
    return inner_.Identify(path);
  }
  std::optional<FileId> Identify(Handle handle) override { return inner_.Identify(handle); }
  int LastError() override { return injected_last_ ? kInjectedError : inner_.LastError(); }
  bool IsMissingFileError(int error) override { return inner_.IsMissingFileError(error); }

  char Separator() const override { return inner_.Separator(); }
  bool IsSeparator(char c) const override { return inner_.IsSeparator(c); }
  std::string AbsolutePath(const std::string& path) override { return inner_.AbsolutePath(path); }
  bool IsDirectory(const std::string& path) override { return inner_.IsDirectory(path); }
  bool IsWriteProtected(const std::string& path) override {
    return inner_.IsWriteProtected(path);
  }
  std::vector<FoundFile> FindFiles(const std::string& pattern) override {
    return inner_.FindFiles(pattern);
  }
  std::optional<DosDateTime> CurrentDosDateTimeUtc() override {
    return inner_.CurrentDosDateTimeUtc();
  }
  void YieldProcessor() override { inner_.YieldProcessor(); }
  bool FoldsPathCase() const override { return inner_.FoldsPathCase(); }
  std::optional<std::string> GetEnvironment(const std::string& name) override {
    return inner_.GetEnvironment(name);
  }
  std::string HomeFolder() override { return inner_.HomeFolder(); }
  int ProcessId() override { return inner_.ProcessId(); }
  std::optional<int> RunChild(const std::string& program,
                              const std::vector<std::string>& args) override;
  bool StdoutIsTerminal() override { return inner_.StdoutIsTerminal(); }

 private:
  static constexpr size_t kCallCount = 8;
  static size_t Index(HostCall call) { return static_cast<size_t>(call); }
  // Counts the call; true when it is one of those chosen to fail.
  bool CountAndCheck(HostCall call);
  bool Inject();

  Platform& inner_;
  std::array<int, kCallCount> calls_{};
  std::array<std::vector<int>, kCallCount> failing_;
  std::vector<int> short_writes_;
  HostCall kill_call_ = HostCall::kOpen;
  int kill_at_ = 0;  // 0: never
  bool injected_last_ = false;
  int injected_count_ = 0;
};

}  // namespace zu32::testing_support
