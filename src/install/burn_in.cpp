#include "install/burn_in.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "config/config_area.h"
#include "driver/compilation.h"
#include "driver/editor_target.h"
#include "driver/format_message.h"
#include "install/install_content.h"
#include "install/separate_files.h"
#include "install/work_file.h"
#include "source/text.h"

namespace zu32 {

namespace {

constexpr int kBurnInFailedCode = 228;
constexpr int kTimeOfDayCode = 300;
constexpr int kAreaNotFoundCode = 320;
constexpr int kVersionMismatchCode = 321;
// Errors while burning in are shown as warnings and end nothing: the
// separate files can still be offered.
constexpr int kBurnInReportLevel = 1;
// One letter and the Enter key.
constexpr int kAnswerBufferSize = 10;
constexpr size_t kReadChunk = 64 * 1024;

bool ReadWholeFile(FileTable& files, int slot, std::vector<uint8_t>& bytes) {
  for (;;) {
    size_t used = bytes.size();
    bytes.resize(used + kReadChunk);
    int64_t got = files.ReadBytes(kReadChunk, bytes.data() + used, slot);
    if (got < 0) return false;
    bytes.resize(used + static_cast<size_t>(got));
    if (got == 0) return true;
  }
}

// The first mark in the file. An area cut off by the end of the file is no
// area, and neither can a later mark's be.
std::optional<size_t> FindArea(std::span<const uint8_t> file) {
  auto found =
      std::search(file.begin(), file.end(), kConfigSignature.begin(), kConfigSignature.end());
  if (found == file.end()) return std::nullopt;
  size_t at = static_cast<size_t>(found - file.begin());
  if (file.size() - at < kConfigAreaSize) return std::nullopt;
  return at;
}

class BurnIn {
 public:
  BurnIn(Compilation& compilation, InstallContent& content)
      : compilation_(compilation), files_(compilation.files), content_(content) {}

  bool Run() {
    if (!files_.CurrentDosDateTime(now_)) {
      Report("Unknown error getting current time-of-day", kTimeOfDayCode);
      return false;
    }
    editor_ = OpenEditorTarget(compilation_, 'u');
    if (editor_ == -1) return false;
    bool burned = ReadWholeFile(files_, editor_, file_) && ChangeArea() && WriteWorkFile() &&
                  ReplaceExecutable();
    if (!burned) Abandon();
    return burned;
  }

 private:
  void Report(const char* text, int code) { compilation_.diagnostics.ReportPlain(text, code); }

  // Records the settings in the executable's area, in memory.
  bool ChangeArea() {
    std::optional<size_t> at = FindArea(file_);
    if (!at) {
      Report("Configuration area not found", kAreaNotFoundCode);
      return false;
    }
    area_at_ = *at;
    ConfigArea area(std::span<const uint8_t>(file_).subspan(area_at_).first<kConfigAreaSize>());
    if (area.version() != kConfigVersion) {
      Report("Version number mismatch", kVersionMismatchCode);
      // Nothing was installed: the run fails, though the report was only
      // shown as a warning.
      compilation_.diagnostics.RaiseSeverity(2);
      files_.CloseAllAndExit();
    }
    if (area.executable_size() == 0) area.set_executable_size(static_cast<uint32_t>(file_.size()));
    // The executable proper ends at the recorded size; one that does not
    // hold its own area, or that is shorter than recorded, is not the file
    // the area describes and must not be cut.
    executable_size_ = area.executable_size();
    if (executable_size_ < area_at_ + kConfigAreaSize || executable_size_ > file_.size()) {
      Report("Configuration area not found", kAreaNotFoundCode);
      return false;
    }
    if (content_.configuration_present) {
      area.set_settings_date_time(now_.date, now_.time);
      area.set_origin(compilation_.options.tilde_flag ? kOriginTildeBurnIn : kOriginFactory);
    }
    if (content_.InterfacePresent()) {
      area.set_interface_date_time(now_.date, now_.time);
      area.set_interface_size(static_cast<uint32_t>(content_.InterfaceSize() + kConfigHeaderSize));
    }
    std::copy(area.bytes().begin(), area.bytes().end(), file_.begin() + area_at_);
    if (content_.configuration_present) {
      std::span<const uint8_t> settings = content_.image.settings();
      std::copy(settings.begin(), settings.end(), file_.begin() + area_at_ + kConfigHeaderSize);
    }
    return content_.configuration_present || content_.InterfacePresent();
  }

  // The executable as it is to be: without an interface the whole file;
  // with one, the bytes before any earlier interface and the new one.
  bool WriteWorkFile() {
    work_ = CreateWorkFile(compilation_, TargetDirectory(compilation_, EditorName()),
                           ".exe");
    if (work_ == -1) return false;
    if (!content_.InterfacePresent()) return files_.WriteBytes(file_.size(), file_.data(), work_);
    return files_.WriteBytes(executable_size_, file_.data(), work_) &&
           WriteInterfaceBlock(compilation_, content_, work_) != 0;
  }

  // The executable is never deleted first: it is replaced in one step, so
  // that a failure at any point leaves the old or the new one whole.
  bool ReplaceExecutable() {
    // A close that fails may have lost bytes: the work file goes.
    if (!files_.CloseFinishedFile(work_)) {
      compilation_.platform.Remove(files_.SlotName(work_));
      return false;
    }
    if (!files_.CloseFile(editor_)) {
      compilation_.platform.Remove(files_.SlotName(work_));
      return false;
    }
    if (!files_.ReplaceFile(EditorName(), files_.SlotName(work_))) return false;
    compilation_.console.ShowLine("Installation successful! Interface burned into editor.");
    return true;
  }

  // Closes both files; a work file still open goes by its delete mark.
  void Abandon() {
    if (work_ != -1) files_.CloseFile(work_);
    files_.CloseFile(editor_);
  }

  const std::string& EditorName() const { return compilation_.names.editor_name; }

  Compilation& compilation_;
  FileTable& files_;
  InstallContent& content_;
  DosDateTime now_;
  int editor_ = -1;
  int work_ = -1;
  std::vector<uint8_t> file_;
  size_t area_at_ = 0;
  size_t executable_size_ = 0;
};

bool AskForSeparateFiles(Compilation& compilation) {
  std::string answer;
  compilation.console.AskLine(kAnswerBufferSize, answer,
                              "Create separate automatically-loaded interface file(s) instead? "
                              "[Y/N] ");
  return !answer.empty() && LowerChar(answer[0]) == 'y';
}

bool WriteSeparateFiles(Compilation& compilation, InstallContent& content) {
  if (content.InterfacePresent() &&
      !WriteSeparateFile(compilation, content, SeparateFile::kInterface)) {
    return false;
  }
  if (content.configuration_present &&
      !WriteSeparateFile(compilation, content, SeparateFile::kSettings)) {
    return false;
  }
  compilation.console.ShowLine("Installation successful! Separate interface file(s) created.");
  return true;
}

// After a burn-in that failed or was not tried.
bool OfferSeparateFiles(Compilation& compilation, InstallContent& content) {
  const CompilerOptions& options = compilation.options;
  if (!options.write_to_disk) compilation.console.ShowLine("Unable to burn in interface - continuing...");
  if (!options.write_to_disk && (options.no_prompt || !AskForSeparateFiles(compilation))) {
    return false;
  }
  return WriteSeparateFiles(compilation, content);
}

}  // namespace

bool BurnIntoExecutable(Compilation& compilation, InstallContent& content) {
  return BurnIn(compilation, content).Run();
}

void Install(Compilation& compilation, InstallContent& content) {
  CompilerOptions& options = compilation.options;
  Diagnostics& diagnostics = compilation.diagnostics;
  bool installed = false;
  if (!options.write_to_disk) {
    int level = diagnostics.report_level();
    diagnostics.set_report_level(kBurnInReportLevel);
    installed = BurnIntoExecutable(compilation, content);
    diagnostics.set_report_level(level);
  }
  bool files_asked_for =
      (content.image.integer_slot(kGuiStartupFlagsSlot) & kSeparateFilesFlags) != 0;
  if (files_asked_for) {
    options.write_to_disk = true;
    options.no_prompt = true;
  }
  if (!installed || files_asked_for) installed = OfferSeparateFiles(compilation, content);
  if (!installed) {
    diagnostics.ReportPlain(FormatMessage("Error burning in configuration in '%s'",
                                          {compilation.names.editor_name}),
                            kBurnInFailedCode);
  }
}

}  // namespace zu32
