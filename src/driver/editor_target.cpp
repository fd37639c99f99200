/*
 * Picks the editor executable that the configuration is burnt into and opens it. The file table
 * records its slot as the editor slot.
 */
#include "driver/editor_target.h"

#include "driver/compilation.h"
#include "driver/file_names.h"
#include "driver/format_message.h"

namespace zu32 {

int OpenEditorTarget(Compilation& compilation, char mode) {
  FileNames& names = compilation.names;
  bool none_named = names.editor_name.empty();
  DefaultEditorName(compilation);
  // With no name given, the default is tried first, then each base name in order until one exists.
  // If none exists, the name built from the last base name is opened and fails there.
  if (none_named) {
    for (const char* base_name : kEditorBaseNames) {
      if (compilation.files.FileExists(names.editor_name)) break;
      names.editor_base_name = base_name;
      names.editor_name.clear();
      DefaultEditorName(compilation);
    }
  }
  compilation.console.ShowLine("");
  compilation.console.ShowLine(
      FormatMessage("Burning configuration into file '%s'", {names.editor_name}));
  int slot = compilation.files.OpenFile(mode, names.editor_name);
  compilation.files.set_editor_slot(slot);
  return slot;
}

}  // namespace zu32
