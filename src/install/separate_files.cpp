/*
 * Writes the interface block and the settings image that the editor loads, either into a separate
 * file beside the editor or, for the interface block, into the burn-in's work file. Both writers
 * record into the shared image before writing: WriteInterfaceBlock stores the recorded source name
 * and WriteSettingsImage the separate-file origin, so a file written later carries these changes.
 * WriteSeparateFile picks the name in the editor's directory, announces it, and closes the file as
 * finished only when every write succeeded.
 */
#include "install/separate_files.h"

#include <span>

#include "config/config_area.h"
#include "driver/compilation.h"
#include "driver/format_message.h"
#include "install/install_content.h"
#include "install/source_name.h"
#include "install/work_file.h"

namespace zu32 {

namespace {

void RecordSourceName(Compilation& compilation, InstallContent& content) {
  const CompilerOptions& options = compilation.options;
  Platform& platform = compilation.platform;
  // The digit-directory rule applies only when quiet and no-prompt are both set.
  content.image.set_source_name(RecordedSourceName(platform, compilation.names.source_name,
                                                   platform.HomeFolder(),
                                                   options.quiet && options.no_prompt));
}

}  // namespace

size_t WriteInterfaceBlock(Compilation& compilation, InstallContent& content, int slot) {
  RecordSourceName(compilation, content);
  const std::span<const uint8_t> parts[] = {content.image.header(), content.key_tables,
                                            content.publics, content.code};
  for (std::span<const uint8_t> part : parts) {
    if (!compilation.files.WriteBytes(part.size(), part.data(), slot)) return 0;
  }
  // A header followed by 10, 4 and 100 bytes of key tables, publics and code gives
  // kConfigHeaderSize + 114, the same sum the burn-in records as the interface size.
  return kConfigHeaderSize + content.InterfaceSize();
}

bool WriteSettingsImage(Compilation& compilation, InstallContent& content, int slot) {
  content.image.set_origin(kOriginSeparateFile);
  std::span<const uint8_t> bytes = content.image.bytes();
  return compilation.files.WriteBytes(bytes.size(), bytes.data(), slot) != 0;
}

bool WriteSeparateFile(Compilation& compilation, InstallContent& content, SeparateFile kind) {
  const bool interface = kind == SeparateFile::kInterface;
  std::string directory = TargetDirectory(compilation, compilation.names.editor_name);
  std::string name = directory + (interface ? kInterfaceFileName : kSettingsFileName);
  compilation.console.ShowProgressLine(
      FormatMessage(interface ? "Creating separate user-interface file '%s'"
                              : "Creating separate settings files '%s'",
                    {name}));
  // Written beside its name and put in its place once complete: a failure
  // leaves no half-written file and an existing one untouched.
  FileTable& files = compilation.files;
  int slot = files.CreateOutputFile('w', name);
  if (slot == -1) return false;
  bool written = interface ? WriteInterfaceBlock(compilation, content, slot) != 0
                           : WriteSettingsImage(compilation, content, slot);
  if (!written) {
    // A failed write closes the slot without finishing it.
    files.CloseFile(slot);
    return false;
  }
  return files.CloseFinishedFile(slot) != 0;
}

}  // namespace zu32
