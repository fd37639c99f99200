#include "driver/file_table.h"

#include <algorithm>
#include <optional>

#include "driver/compilation.h"
#include "driver/exit_request.h"
#include "driver/format_message.h"

namespace zu32 {

namespace {

OpenMode ModeOf(char letter) {
  switch (letter) {
    case 'u':
      return OpenMode::kUpdate;
    case 'w':
      return OpenMode::kWrite;
    case 'x':
      return OpenMode::kCreateNew;
    default:
      return OpenMode::kRead;
  }
}

}  // namespace

Platform& FileTable::platform() { return compilation_.platform; }

int FileTable::ReportFileError(const char* format, const std::string& name, int code) {
  return compilation_.diagnostics.ReportPlain(FormatMessage(format, {name}), code);
}

int FileTable::TakeSlot(const SourcePosition* at) {
  if (top_slot_ >= kSlotCount - 1) {
    const char* text = "Too many files open";
    if (at != nullptr) {
      compilation_.diagnostics.ReportAt(text, at->column, at->line, at->file, 317);
    } else {
      compilation_.diagnostics.ReportPlain(text, 317);
    }
    return -1;
  }
  int slot = ++top_slot_;
  slots_[static_cast<size_t>(slot)] = Slot{};
  return slot;
}

int FileTable::OpenSlot(char mode, const std::string& path, const SourcePosition* at) {
  int slot = TakeSlot(at);
  if (slot == -1) return -1;
  Slot& record = slots_[static_cast<size_t>(slot)];
  // A name the slot cannot hold is treated as a file that cannot be opened.
  if (path.size() > kMaxNameLength) return -1;
  record.handle = platform().Open(path, ModeOf(mode));
  if (record.handle == Platform::kNoHandle) return -1;
  record.name = path;
  record.open = true;
  if (mode == 'r') {
    std::optional<FileId> id = platform().Identify(record.handle);
    if (id && std::find(inputs_.begin(), inputs_.end(), *id) == inputs_.end()) {
      inputs_.push_back(*id);
    }
  }
  return slot;
}

int FileTable::OpenFile(char mode, const std::string& path) {
  bool full = top_slot_ >= kSlotCount - 1;
  int slot = OpenSlot(mode, path);
  if (slot == -1 && !full) ReportFileError("Error opening file '%s'", path, 305);
  return slot;
}

int FileTable::OpenFileAt(int column, int line, int file_index, char mode,
                          const std::string& path) {
  SourcePosition at{file_index, line, column};
  bool full = top_slot_ >= kSlotCount - 1;
  int slot = OpenSlot(mode, path, &at);
  if (slot == -1 && !full) {
    compilation_.diagnostics.ReportAt(FormatMessage("Error opening file '%s'", {path}), column,
                                      line, file_index, 305);
  }
  return slot;
}

int FileTable::CreateOutputFile(char /*mode*/, const std::string& path) {
  int slot = TakeSlot(nullptr);
  if (slot == -1) return -1;
  Slot& record = slots_[static_cast<size_t>(slot)];
  // Refused before anything is created: a directory would only fail at the
  // end, an input would be lost, and a write-protected file would be
  // replaced although it cannot be written.
  if (path.size() <= kMaxNameLength && !platform().IsDirectory(path) && !IsInput(path) &&
      !platform().IsWriteProtected(path)) {
    record.handle = CreateTemporary(path, record.temporary);
  }
  if (record.handle == Platform::kNoHandle) {
    record.temporary.clear();
    ReportFileError("Error creating file '%s'", path, 306);
    return -1;
  }
  record.name = path;
  record.open = true;
  record.delete_on_close = true;
  return slot;
}

// The process id keeps runs that write the same output apart; a few more
// names get past what a killed run with a recycled id left behind.
Platform::Handle FileTable::CreateTemporary(const std::string& path, std::string& temporary) {
  constexpr int kNamesTried = 16;
  std::string stem = path + ".zu32-" + std::to_string(platform().ProcessId());
  for (int attempt = 0; attempt < kNamesTried; ++attempt) {
    temporary = stem + (attempt == 0 ? "" : "-" + std::to_string(attempt)) + ".tmp";
    Platform::Handle handle = platform().Open(temporary, OpenMode::kCreateNew);
    if (handle != Platform::kNoHandle || !platform().Identify(temporary)) return handle;
  }
  return Platform::kNoHandle;
}

int FileTable::WriteOutputFile(const std::string& path, std::span<const uint8_t> bytes) {
  int slot = CreateOutputFile('w', path);
  if (slot == -1) return 0;
  if (!WriteBytes(bytes.size(), bytes.data(), slot)) {
    CloseFile(slot);
    return 0;
  }
  return CloseFinishedFile(slot);
}

bool FileTable::IsInput(const std::string& path) {
  if (inputs_.empty()) return false;
  std::optional<FileId> id = platform().Identify(path);
  return id && std::find(inputs_.begin(), inputs_.end(), *id) != inputs_.end();
}

int FileTable::CreateMapFile(const std::string& path) {
  int saved_top = top_slot_;
  top_slot_ = -1;
  int slot = CreateOutputFile('w', path);
  top_slot_ = saved_top;
  if (slot != -1) {
    map_slot_ = slot;
    SetDeleteOnClose(slot, true);
  }
  return slot;
}

int FileTable::CloseFile(int slot) { return CloseSlot(slot, false); }

int FileTable::CloseFinishedFile(int slot) { return CloseSlot(slot, true); }

int FileTable::CloseSlot(int slot, bool keep_when_closed) {
  if (slot == -1) {
    compilation_.diagnostics.ReportInternal("Invalid file handle");
    return 0;
  }
  Slot& record = slots_[static_cast<size_t>(slot)];
  if (!record.open) return 1;
  record.open = false;
  bool closed = platform().Close(record.handle);
  record.handle = Platform::kNoHandle;
  if (keep_when_closed) record.delete_on_close = false;
  if (!closed) {
    // The report may end the run before the slot is looked at again, and a
    // file whose close failed may have lost bytes: unfinished output goes now.
    if (!record.temporary.empty()) {
      platform().Remove(record.temporary);
      record.temporary.clear();
    } else if (record.delete_on_close) {
      platform().Remove(record.name);
    }
    record.delete_on_close = false;
    ReportFileError("Error closing file '%s'", record.name, 307);
    return 0;
  }
  if (!record.temporary.empty()) {
    if (record.delete_on_close) return DiscardTemporary(record);
    return FinishOutput(slot);
  }
  if (record.delete_on_close && !platform().Remove(record.name)) {
    record.delete_on_close = false;
    if (!EraseFile(record.name)) return 0;
  }
  return 1;
}

int FileTable::FinishOutput(int slot) {
  Slot& record = slots_[static_cast<size_t>(slot)];
  if (record.damaged) {
    DiscardTemporary(record);
    return 0;
  }
  // An input may have been read after the output was created (an include
  // named like the map file).
  if (IsInput(record.name)) {
    DiscardTemporary(record);
    ReportFileError("Error creating file '%s'", record.name, 306);
    return 0;
  }
  std::string temporary = std::move(record.temporary);
  record.temporary.clear();
  if (platform().Replace(temporary, record.name)) {
    record.finished = true;
    return 1;
  }
  platform().Remove(temporary);
  compilation_.diagnostics.ReportPlain(
      FormatMessage("Error renaming '%s' to '%s'", {temporary, record.name}), 311);
  return 0;
}

// A removal that fails is tried once more, and reported then.
int FileTable::DiscardTemporary(Slot& record) {
  std::string temporary = std::move(record.temporary);
  record.temporary.clear();
  record.delete_on_close = false;
  if (platform().Remove(temporary)) return 1;
  return EraseFile(temporary);
}

int FileTable::WriteBytes(size_t count, const void* data, int slot) {
  if (slot == -1) {
    compilation_.diagnostics.ReportInternal("Invalid file handle");
    return 0;
  }
  if (count == 0) return 1;
  Slot& record = slots_[static_cast<size_t>(slot)];
  int64_t written = platform().Write(record.handle, data, count);
  if (written < 0) {
    record.damaged = true;
    ReportFileError("Error writing file '%s'", record.name, 308);
    return 0;
  }
  if (static_cast<size_t>(written) < count) {
    record.damaged = true;
    compilation_.diagnostics.ReportPlain("Disk full", 314);
    return 0;
  }
  return 1;
}

int64_t FileTable::ReadBytes(size_t count, void* buffer, int slot) {
  if (slot == -1) {
    compilation_.diagnostics.ReportInternal("Invalid file handle");
    return -1;
  }
  const Slot& record = slots_[static_cast<size_t>(slot)];
  int64_t got = platform().Read(record.handle, buffer, count);
  if (got < 0) {
    ReportFileError("Error reading file '%s'", record.name, 309);
    return -1;
  }
  return got;
}

int64_t FileTable::ReadQuietly(size_t count, void* buffer, int slot) {
  if (slot < 0 || !slots_[static_cast<size_t>(slot)].open) return -1;
  return platform().Read(slots_[static_cast<size_t>(slot)].handle, buffer, count);
}

int64_t FileTable::SeekFile(int origin, int64_t offset, int slot) {
  if (slot == -1) {
    compilation_.diagnostics.ReportInternal("Invalid file handle");
    return 0;
  }
  Slot& record = slots_[static_cast<size_t>(slot)];
  int64_t position =
      platform().Seek(record.handle, offset, origin == 2 ? SeekOrigin::kEnd : SeekOrigin::kStart);
  if (position < 0) {
    record.damaged = true;
    ReportFileError("Seek error in file '%s'", record.name, 310);
    return 0;
  }
  return position;
}

int FileTable::RenameFile(const std::string& new_name, const std::string& old_name) {
  if (platform().Rename(old_name, new_name)) return 1;
  compilation_.diagnostics.ReportPlain(
      FormatMessage("Error renaming '%s' to '%s'", {old_name, new_name}), 311);
  return 0;
}

int FileTable::ReplaceFile(const std::string& target, const std::string& work) {
  if (platform().Replace(work, target)) return 1;
  // Gone before the report, which may end the run: the target is whole.
  platform().Remove(work);
  compilation_.diagnostics.ReportPlain(
      FormatMessage("Error renaming '%s' to '%s'", {work, target}), 311);
  return 0;
}

int FileTable::RenameSlotFile(int target_slot, int source_slot) {
  return RenameFile(SlotName(target_slot), SlotName(source_slot));
}

int FileTable::EraseFile(const std::string& path) {
  if (platform().Remove(path)) return 1;
  ReportFileError("Error erasing file '%s'", path, 312);
  return 0;
}

bool FileTable::AcceptMatch(int handle) {
  if (handle != 0 || next_match_ >= matches_.size()) return false;
  found_ = matches_[next_match_++];
  return true;
}

int FileTable::FindFirstMatch(int /*attribute_mask*/, const std::string& pattern) {
  matches_ = platform().FindFiles(pattern);
  next_match_ = 0;
  if (!AcceptMatch(0)) {
    EndFind(0);
    return -1;
  }
  return 0;
}

bool FileTable::FindNextMatch(int /*attribute_mask*/, int handle) { return AcceptMatch(handle); }

void FileTable::EndFind(int /*handle*/) {
  matches_.clear();
  next_match_ = 0;
}

bool FileTable::FileExists(const std::string& name_or_pattern) {
  int handle = FindFirstMatch(0, name_or_pattern);
  if (handle == -1) return false;
  EndFind(handle);
  return true;
}

bool FileTable::CurrentDosDateTime(DosDateTime& now) {
  auto current = platform().CurrentDosDateTimeUtc();
  if (!current) return false;
  now = *current;
  return true;
}

void FileTable::YieldProcessor() { platform().YieldProcessor(); }

void FileTable::CloseAllAndExit() {
  // A fatal report from a close inside CloseAll lands here: the closing goes on.
  if (exiting_) return;
  CloseAll();
  throw ExitRequest{compilation_.diagnostics.max_severity()};
}

void FileTable::EraseStaleOutput(const std::string& path) {
  // A source named like its own output (x.mac) is no stale output.
  if (IsInput(path)) return;
  // A write-protected file is kept as a system that refuses to delete it
  // would keep it: its owner protected it from this program.
  if (!platform().IsWriteProtected(path) && platform().Remove(path)) return;
  // A read-only volume refuses to remove even a name that is not there:
  // only a file that is there and stays is an error.
  if (platform().IsMissingFileError(platform().LastError()) || !platform().Identify(path)) return;
  ReportFileError("Error erasing file '%s'", path, 312);
}

void FileTable::CloseAll() {
  if (exiting_) return;
  exiting_ = true;
  for (int slot = kSlotCount - 1; slot >= 0; --slot) {
    if (slots_[static_cast<size_t>(slot)].open) CloseFile(slot);
  }
  const bool failed = compilation_.diagnostics.max_severity() == 2;
  // A run that ends before its map is complete leaves no map, not even an
  // earlier run's, which would describe output this run did not make.
  if (map_slot_ != -1 && !slots_[static_cast<size_t>(map_slot_)].finished && failed) {
    EraseStaleOutput(SlotName(map_slot_));
  }
  const std::string& output_name = compilation_.names.output_name;
  // An output that was opened but not finished leaves its old file as
  // stale as one never opened.
  bool output_kept = output_slot_ != -1 && slots_[static_cast<size_t>(output_slot_)].finished;
  if (!output_kept && source_slot_ != -1 && !compilation_.options.burn_in &&
      failed && !output_name.empty()) {
    EraseStaleOutput(output_name);
  }
  compilation_.console.EndPendingLine();
  compilation_.console.Flush();
}

}  // namespace zu32
