// The ten file slots every file of a run goes through. Slot 0 belongs to the
// map file, sources stack upward from slot 1, output files take the next
// free slot. Each operation reports its own failure and returns a plain
// success value.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "source/token.h"

namespace zu32 {

class Compilation;

class FileTable {
 public:
  static constexpr int kSlotCount = 10;
  static constexpr int kMapSlotNumber = 0;
  static constexpr size_t kMaxNameLength = 254;

  explicit FileTable(Compilation& compilation) : compilation_(compilation) {}

  // Mode letters: 'r' read, 'u' update an existing file, 'w' create or
  // truncate. Returns the slot, or -1. A full table is reported at `at`
  // when given, else without position.
  int OpenSlot(char mode, const std::string& path, const SourcePosition* at = nullptr);
  int OpenFile(char mode, const std::string& path);
  int OpenFileAt(int column, int line, int file_index, char mode, const std::string& path);

  // Output files appear under their names complete or not at all, so that
  // a run ending at any moment (a fatal error, a failed write, a kill)
  // leaves the old file or the whole new one:
  //
  //   int slot = files.CreateOutputFile('w', name);  // reports 306 itself
  //   if (slot == -1) return;
  //   files.WriteBytes(size, bytes, slot);           // seeks and patches too
  //   files.CloseFinishedFile(slot);                 // now `name` is the new file
  //
  // CreateOutputFile writes to a temporary file beside `path`, named
  // "<path>.zu32-<process id>.tmp", marked delete-on-close; messages name
  // `path`. CloseFinishedFile moves it over `path` in one step. Closing it
  // otherwise (CloseFile, the exit path) removes it and leaves `path` as it
  // was, unless the mark was cleared first (SetDeleteOnClose(slot, false)):
  // then any close finishes it, as the map is kept after errors. A file with
  // a failed write or seek is never finished. An output naming a file this
  // run has read (the source, an include, a binary file) is refused with
  // "Error creating file" (306), at creation and again when finishing.
  // Replacing a file needs nothing more: no work file, erase or rename. The
  // burn-in reads the executable through an 'u' slot (not counted as an
  // input) and writes its new content with CreateOutputFile on that name.
  // `mode` is 'w'.
  int CreateOutputFile(char mode, const std::string& path);
  // The whole of an output in one call: CreateOutputFile, WriteBytes,
  // CloseFinishedFile. Returns 1 when `path` holds `bytes`.
  int WriteOutputFile(const std::string& path, std::span<const uint8_t> bytes);
  // Creates the map file in slot 0, marked delete-on-close.
  int CreateMapFile(const std::string& path);
  int CloseFile(int slot);
  // Closes a completely written output file and keeps it (returns 1); a
  // close or an earlier write that failed leaves the old file instead.
  int CloseFinishedFile(int slot);
  int WriteBytes(size_t count, const void* data, int slot);
  int WriteText(std::string_view text, int slot) {
    return WriteBytes(text.size(), text.data(), slot);
  }
  long ReadBytes(size_t count, void* buffer, int slot);
  // Reads without reporting a failure (-1); the source reader takes a read
  // error as the end of the file.
  long ReadQuietly(size_t count, void* buffer, int slot);
  // Origin 0 from the start, 2 from the end; the new position or 0.
  int64_t SeekFile(int origin, int64_t offset, int slot);
  int RenameFile(const std::string& new_name, const std::string& old_name);
  int RenameSlotFile(int target_slot, int source_slot);
  int EraseFile(const std::string& path);
  int WriteMapText(std::string_view text) { return WriteText(text, map_slot_); }

  // Directory search; entries that are directories or hidden are skipped.
  int FindFirstMatch(int attribute_mask, const std::string& pattern);
  bool FindNextMatch(int attribute_mask, int handle);
  void EndFind(int handle);
  bool FileExists(const std::string& name_or_pattern);
  const std::string& found_name() const { return found_.name; }
  DosDateTime found_dos_time() const { return found_.written; }

  bool CurrentDosDateTime(DosDateTime& now);
  void YieldProcessor();

  // Closes every slot (deleting unfinished output) and erases a stale output
  // file after a failed compile. Runs once; later calls return at once.
  void CloseAll();
  // CloseAll, then ends the run with the highest severity. Returns at once
  // when the closing is already running.
  void CloseAllAndExit();

  const std::string& SlotName(int slot) const { return slots_[static_cast<size_t>(slot)].name; }
  bool IsOpen(int slot) const { return slot >= 0 && slots_[static_cast<size_t>(slot)].open; }
  void SetDeleteOnClose(int slot, bool on) {
    slots_[static_cast<size_t>(slot)].delete_on_close = on;
  }

  int top_slot() const { return top_slot_; }
  void set_top_slot(int slot) { top_slot_ = slot; }
  int map_slot() const { return map_slot_; }
  int source_slot() const { return source_slot_; }
  void set_source_slot(int slot) { source_slot_ = slot; }
  int output_slot() const { return output_slot_; }
  void set_output_slot(int slot) { output_slot_ = slot; }
  int editor_slot() const { return editor_slot_; }
  void set_editor_slot(int slot) { editor_slot_ = slot; }

 private:
  struct Slot {
    std::string name;
    bool open = false;
    Platform::Handle handle = Platform::kNoHandle;
    bool delete_on_close = false;
    // Output files only: where the bytes go until the file is finished.
    std::string temporary;
    bool damaged = false;   // a write or seek failed
    bool finished = false;  // moved over its name
  };

  Platform& platform();
  // Hands out the slot above TopSlot, cleared; -1 (reported) when the table
  // is full.
  int TakeSlot(const SourcePosition* at);
  Platform::Handle CreateTemporary(const std::string& path, std::string& temporary);
  int CloseSlot(int slot, bool keep_when_closed);
  int FinishOutput(int slot);
  int DiscardTemporary(Slot& record);
  bool IsInput(const std::string& path);
  void EraseStaleOutput(const std::string& path);
  int ReportFileError(const char* format, const std::string& name, int code);
  bool AcceptMatch(int handle);

  Compilation& compilation_;
  std::array<Slot, kSlotCount> slots_;
  int top_slot_ = 0;
  int map_slot_ = -1;
  int source_slot_ = -1;
  int output_slot_ = -1;
  int editor_slot_ = -1;
  bool exiting_ = false;
  // Every file opened for reading in this run; no output may replace one.
  std::vector<FileId> inputs_;

  // The one directory search the compiler keeps at a time.
  std::vector<FoundFile> matches_;
  size_t next_match_ = 0;
  FoundFile found_;
};

}  // namespace zu32
