/*
 * Runs one compile in this process as a fixed sequence: option-dependent setup, opening the main
 * source and naming the output and map files, compiling, then the passes over publics, key tables,
 * global scope, fixups, menu key texts and the image header, and finally the outputs. Each helper
 * takes the shared Compilation and acts through its members, so their order in CompileOneSource is
 * the order the data needs. FillConfigHeader reads sizes that the earlier passes produced, and the
 * burn-in in WriteOutput uses the configuration area it filled.
 */
#include "driver/single_compile.h"

#include "driver/compilation.h"
#include "driver/file_names.h"
#include "driver/output_file.h"
#include "install/burn_in.h"
#include "install/install_content.h"
#include "keys/menu_key_lookup.h"
#include "output/bind_source.h"
#include "output/mac_file.h"

namespace zu32 {

namespace {

// The later stages of a compile hook in below. Each does nothing until its
// subsystem exists; their order here is the order of a compile.

void SetUiMacroSymbol(Compilation& compilation) {
  Symbols& symbols = compilation.symbols;
  // The symbol is set only if it already exists in the global scope; nothing is created when it is
  // absent.
  if (Symbol* ui_macro = symbols.FindInScope(symbols.global_scope(), "_UI_MACRO_")) {
    ui_macro->value = 1;
  }
}

void CreateCodeBuffer(Compilation& compilation) { compilation.code_buffer.Allocate(); }

void CompileSource(Compilation& compilation) { compilation.procedures.CompileSourceFile(); }

void BuildPublics(Compilation& compilation) {
  compilation.symbols.PublicsBuild(compilation.procedures.code_body_opened());
  compilation.map.Publics(static_cast<int32_t>(compilation.symbols.publics_block().size()));
}

void ResolveKeyDefinitionReferences(Compilation& compilation) {
  compilation.keys.BuildKeyTables();
}

void CloseGlobalScope(Compilation& compilation) {
  compilation.symbols.ScopeClose(ScopeId::kGlobal);
  compilation.debug_info.EndVariables();
}

void ResolveAbsoluteReferences(Compilation& compilation) { compilation.fixups.ResolveReferences(); }

void AddMenuKeyHints(Compilation& compilation) {
  compilation.menus.AddKeyTexts(KeyTableLookup(compilation.keys));
  compilation.map.MenuTexts(compilation.menus.key_text_bytes());
}

// The image's header describes the compiled interface for the burn-in and
// the separate interface file.
void FillConfigHeader(Compilation& compilation) {
  InterfaceLayout layout;
  layout.entry_points = compilation.symbols.EntryPoints();
  // The key-table size is measured over the section cut from the key area's bytes, the same cut
  // GatherInstallContent makes, so the header and the installed sections agree.
  layout.key_tables_size =
      static_cast<uint16_t>(KeyTableSection(compilation.keys.area().bytes()).size());
  layout.prompt_keys_offset = compilation.keys.prompt_keys_offset();
  layout.publics_size = static_cast<uint16_t>(compilation.symbols.publics_block().size());
  layout.code_size = static_cast<uint16_t>(compilation.code_buffer.code_size());
  layout.key_assignments_offset = compilation.help.key_assignments_text();
  compilation.config_area.SetInterfaceLayout(layout);
}

void WriteDebugInfo(Compilation& compilation, int slot) { compilation.debug_info.Write(slot); }

void WriteMapSummary(Compilation& compilation) { compilation.map.WriteSummary(); }

void WriteOutput(Compilation& compilation) {
  // Any reported error suppresses all output from this step, the burn-in and the macro file alike.
  if (compilation.diagnostics.error_count() > 0) return;
  // With -b/-s the burn-in, with its fall-back to separate interface files,
  // takes the place of the macro file.
  if (compilation.options.burn_in) {
    InstallContent content = GatherInstallContent(compilation);
    Install(compilation, content);
    return;
  }
  if (compilation.options.debug_info) {
    // The debugger records go into the macro file through the callback, which receives the macro
    // file's slot.
    WriteMacFile(compilation, [&](int slot) { WriteDebugInfo(compilation, slot); });
  } else {
    WriteMacFile(compilation);
  }
}

void OpenMainSource(Compilation& compilation) {
  FileNames& names = compilation.names;
  // Internal mode is forced by the option or follows from the source's own extension, which is
  // checked before any default extension is added.
  compilation.internal_mode =
      compilation.options.force_internal || HasInternalExtension(names.source_name);
  // With burn-in, "iface" becomes "iface.ui"; otherwise internal mode gives ".si" and plain mode
  // ".s". The next line appends only when the name has no extension yet.
  const char* extension = compilation.options.burn_in ? ".ui"
                          : compilation.internal_mode ? ".si"
                                                      : ".s";
  if (!HasExtension(compilation.platform, names.source_name)) names.source_name += extension;
  DefaultFileName(compilation, false, extension, names.source_name, names.source_name);
  compilation.files.set_source_slot(compilation.reader.OpenSource(0, 0, 0, names.source_name));
  if (!compilation.console.ForTools()) compilation.console.ShowLine("");
  compilation.console.ShowFileLine(0);
}

void CreateMapFile(Compilation& compilation) {
  FileNames& names = compilation.names;
  DefaultFileName(compilation, false, ".map", names.source_name, names.map_name);
  // The map name is computed even when no map is wanted.
  if (compilation.options.map_wanted) compilation.files.CreateMapFile(names.map_name);
}

void WriteBindOutputs(Compilation& compilation) {
  WriteBindSource(compilation);
  // Only internal-mode compiles with debug info get this second output.
  if (!compilation.internal_mode || !compilation.options.debug_info) return;
  // The debugger information still goes to a macro file of its own.
  compilation.options.bind_mode = false;
  // OpenOutputFile recomputes the names, so with bind_mode cleared the output takes ".mac" rather
  // than ".c". The flag is set back afterwards so that the later checks in CompileOneSource still
  // see bind mode.
  int slot = OpenOutputFile(compilation);
  if (slot != -1) {
    WriteDebugInfo(compilation, slot);
    compilation.files.CloseFinishedFile(slot);
  }
  compilation.options.bind_mode = true;
}

}  // namespace

void CompileOneSource(Compilation& compilation) {
  const CompilerOptions& options = compilation.options;
  // The symbol is set before any source is compiled, so the source sees it from its first line.
  if (options.burn_in || options.write_to_disk) SetUiMacroSymbol(compilation);
  CreateCodeBuffer(compilation);
  if (options.debug_info) {
    // Code that moves takes its line records along.
    compilation.fixups.set_line_shift_hook(
        [&compilation](int delta, int after) { compilation.debug_info.ShiftLines(delta, after); });
  }
  OpenMainSource(compilation);
  // The output names come after OpenMainSource because they derive from the source name as it
  // completed it.
  ComputeOutputNames(compilation);
  CreateMapFile(compilation);

  CompileSource(compilation);

  BuildPublics(compilation);
  ResolveKeyDefinitionReferences(compilation);
  CloseGlobalScope(compilation);
  ResolveAbsoluteReferences(compilation);
  AddMenuKeyHints(compilation);
  FillConfigHeader(compilation);
  // The map survives the end of the run, errors or not, once its summary
  // has made it whole.

  if (options.bind_mode) WriteBindOutputs(compilation);
  if (options.map_wanted) WriteMapSummary(compilation);
  if (!options.bind_mode) WriteOutput(compilation);
  compilation.files.CloseAll();
}

}  // namespace zu32
