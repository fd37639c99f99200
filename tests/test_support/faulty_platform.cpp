/*
 * Each counted host call goes through CountAndCheck, which bumps that kind's counter, throws
 * Killed at the armed call and reports whether this count was chosen to fail. Inject then records
 * the failure so LastError answers kInjectedError until the next counted call or read. A chosen
 * call returns its kind's failure value without reaching the wrapped platform, except Close, which
 * closes the inner handle first.
 */
#include "test_support/faulty_platform.h"

#include <algorithm>

namespace zu32::testing_support {

namespace {

bool Contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

bool FaultyPlatform::CountAndCheck(HostCall call) {
  // Cleared on every counted call so a later real failure reports the inner platform's error, not
  // a stale injected one.
  injected_last_ = false;
  int nth = ++calls_[Index(call)];
  // The kill check comes before the fail list, so a call both listed and armed throws instead of
  // failing.
  if (call == kill_call_ && nth == kill_at_) throw Killed{};
  return Contains(failing_[Index(call)], nth);
}

// Returns true every time so it can sit at the end of an && failure test, recording the injection
// as a side effect.
bool FaultyPlatform::Inject() {
  injected_last_ = true;
  ++injected_count_;
  return true;
}

Platform::Handle FaultyPlatform::Open(const std::string& path, OpenMode mode) {
  if (CountAndCheck(HostCall::kOpen) && Inject()) return kNoHandle;
  return inner_.Open(path, mode);
}

int64_t FaultyPlatform::Read(Handle handle, void* buffer, size_t count) {
  // Reads are never counted or failed, but they still clear the flag so LastError describes this
  // read.
  injected_last_ = false;
  return inner_.Read(handle, buffer, count);
}

int64_t FaultyPlatform::Write(Handle handle, const void* data, size_t count) {
  if (CountAndCheck(HostCall::kWrite) && Inject()) return -1;
  // Short writes key on the counter CountAndCheck just bumped, so ShortWriteNth(2) hits the second
  // write; a write listed both to fail and to shrink fails outright.
  if (Contains(short_writes_, calls_[Index(HostCall::kWrite)])) {
    Inject();
    // A full disk takes what fits and refuses the rest.
    return inner_.Write(handle, data, count / 2);
  }
  return inner_.Write(handle, data, count);
}

int64_t FaultyPlatform::Seek(Handle handle, int64_t offset, SeekOrigin origin) {
  if (CountAndCheck(HostCall::kSeek) && Inject()) return -1;
  return inner_.Seek(handle, offset, origin);
}

bool FaultyPlatform::Close(Handle handle) {
  bool fail = CountAndCheck(HostCall::kClose);
  // The handle is gone either way, as after a real close that failed.
  bool closed = inner_.Close(handle);
  if (fail && Inject()) return false;
  return closed;
}

bool FaultyPlatform::Remove(const std::string& path) {
  if (CountAndCheck(HostCall::kRemove) && Inject()) return false;
  return inner_.Remove(path);
}

bool FaultyPlatform::Rename(const std::string& from, const std::string& to) {
  if (CountAndCheck(HostCall::kRename) && Inject()) return false;
  return inner_.Rename(from, to);
}

bool FaultyPlatform::Replace(const std::string& from, const std::string& to) {
  if (CountAndCheck(HostCall::kReplace) && Inject()) return false;
  return inner_.Replace(from, to);
}

std::optional<int> FaultyPlatform::RunChild(const std::string& program,
                                            const std::vector<std::string>& args) {
  if (CountAndCheck(HostCall::kRunChild) && Inject()) return std::nullopt;
  return inner_.RunChild(program, args);
}

}  // namespace zu32::testing_support
