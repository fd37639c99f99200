#include "driver/single_compile.h"

#include "driver/compilation.h"
#include "driver/file_names.h"
#include "driver/output_file.h"
#include "keys/menu_key_lookup.h"
#include "output/mac_file.h"

namespace zu32 {

namespace {

// The later stages of a compile hook in below. Each does nothing until its
// subsystem exists; their order here is the order of a compile.

void SetUiMacroSymbol(Compilation& compilation) {
  Symbols& symbols = compilation.symbols;
  if (Symbol* ui_macro = symbols.FindInScope(symbols.global_scope(), "_UI_MACRO_")) {
    ui_macro->value = 1;
  }
}

void CreateCodeBuffer(Compilation& compilation) { compilation.code_buffer.Allocate(); }

void CompileSource(Compilation& compilation) { compilation.procedures.CompileSourceFile(); }

void BuildPublics(Compilation& compilation) {
  compilation.symbols.PublicsBuild(compilation.procedures.code_body_opened());
}

void ResolveKeyDefinitionReferences(Compilation& /*compilation*/) {
  // The symbol table with the key definitions: references to key tables.
}

void CloseGlobalScope(Compilation& compilation) {
  compilation.symbols.ScopeClose(ScopeId::kGlobal);
}

void ResolveAbsoluteReferences(Compilation& compilation) {
  compilation.fixups.ResolveReferences();
}

void AddMenuKeyHints(Compilation& compilation) {
  compilation.menus.AddKeyTexts(NoKeyTables());
}

void WriteBindSource(Compilation& /*compilation*/) {
  // Bind mode: the C source and header.
}

void WriteDebugInfo(Compilation& /*compilation*/, int /*slot*/) {
  // The debugger information, appended to the macro file.
}

void WriteMapSummary(Compilation& /*compilation*/) {
  // The map file: the size totals.
}

void WriteOutput(Compilation& compilation) {
  if (compilation.diagnostics.error_count() > 0) return;
  // With -b/-s the burn-in, with its fall-back to separate interface files,
  // takes the place of the macro file.
  if (compilation.options.burn_in) return;
  if (compilation.options.debug_info) {
    WriteMacFile(compilation, [&](int slot) { WriteDebugInfo(compilation, slot); });
  } else {
    WriteMacFile(compilation);
  }
}

void OpenMainSource(Compilation& compilation) {
  FileNames& names = compilation.names;
  compilation.internal_mode =
      compilation.options.force_internal || HasInternalExtension(names.source_name);
  const char* extension = compilation.options.burn_in ? ".ui"
                          : compilation.internal_mode ? ".si"
                                                      : ".s";
  if (!HasExtension(compilation.platform, names.source_name)) names.source_name += extension;
  DefaultFileName(compilation, false, extension, names.source_name, names.source_name);
  compilation.files.set_source_slot(compilation.reader.OpenSource(0, 0, 0, names.source_name));
  compilation.console.ShowLine("");
  compilation.console.ShowFileLine(0);
}

void CreateMapFile(Compilation& compilation) {
  FileNames& names = compilation.names;
  DefaultFileName(compilation, false, ".map", names.source_name, names.map_name);
  if (compilation.options.map_wanted) compilation.files.CreateMapFile(names.map_name);
}

// From here on the map survives the end of the run, errors or not.
void KeepMapFile(Compilation& compilation) {
  FileTable& files = compilation.files;
  if (files.IsOpen(files.map_slot())) files.SetDeleteOnClose(files.map_slot(), false);
}

void WriteBindOutputs(Compilation& compilation) {
  WriteBindSource(compilation);
  if (!compilation.internal_mode || !compilation.options.debug_info) return;
  // The debugger information still goes to a macro file of its own.
  compilation.options.bind_mode = false;
  int slot = OpenOutputFile(compilation);
  WriteDebugInfo(compilation, slot);
  if (slot != -1) compilation.files.SetDeleteOnClose(slot, false);
  compilation.options.bind_mode = true;
}

}  // namespace

void CompileOneSource(Compilation& compilation) {
  const CompilerOptions& options = compilation.options;
  if (options.burn_in || options.write_to_disk) SetUiMacroSymbol(compilation);
  CreateCodeBuffer(compilation);
  OpenMainSource(compilation);
  ComputeOutputNames(compilation);
  CreateMapFile(compilation);

  CompileSource(compilation);

  BuildPublics(compilation);
  ResolveKeyDefinitionReferences(compilation);
  CloseGlobalScope(compilation);
  ResolveAbsoluteReferences(compilation);
  AddMenuKeyHints(compilation);
  KeepMapFile(compilation);

  if (options.bind_mode) WriteBindOutputs(compilation);
  if (options.map_wanted) WriteMapSummary(compilation);
  if (!options.bind_mode) WriteOutput(compilation);
  compilation.files.CloseAll();
}

}  // namespace zu32
