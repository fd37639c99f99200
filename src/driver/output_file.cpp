/*
 * Derives the output file names from the source name and opens the output for writing.
 * OpenOutputFile computes the names itself first, so callers need not call ComputeOutputNames
 * before it.
 */
#include "driver/output_file.h"

#include "driver/compilation.h"
#include "driver/file_names.h"
#include "driver/format_message.h"

namespace zu32 {

void ComputeOutputNames(Compilation& compilation) {
  FileNames& names = compilation.names;
  bool bind_mode = compilation.options.bind_mode;
  DefaultFileName(compilation, true, bind_mode ? ".c" : ".mac", names.source_name,
                  names.output_name);
  if (bind_mode) DefaultFileName(compilation, true, ".h", names.source_name, names.header_name);
}

int OpenOutputFile(Compilation& compilation) {
  ComputeOutputNames(compilation);
  FileTable& files = compilation.files;
  const std::string& name = compilation.names.output_name;
  // CreateOutputFile returns -1 on failure, and the slot becomes the output slot only once it
  // exists.
  int slot = files.CreateOutputFile('w', name);
  if (slot == -1) return -1;
  files.set_output_slot(slot);
  compilation.console.ShowProgressLine(FormatMessage("Writing output to file '%s'", {name}));
  return slot;
}

}  // namespace zu32
