#include "driver/driver.h"

#include <ostream>

#include "driver/compilation.h"
#include "driver/exit_request.h"
#include "driver/multiple.h"
#include "driver/options_parser.h"
#include "driver/single_compile.h"
#include "driver/start_menu.h"
#include "symbols/predefined_constants.h"

namespace zu32 {

namespace {

void StartUp(Compilation& compilation) {
  // The symbol table, the name indexes of the built-in commands and editor
  // variables, the keyword table and the fixup tables are built here, in
  // that order, once they exist.
  if (!compilation.platform.StdoutIsTerminal()) compilation.options.no_prompt = true;
}

// Printed straight to the output: the list is meant for other tools, so it
// carries no banner.
void ListPredefinedSymbols(std::ostream& out) {
  for (const PredefinedConstant& constant : kPredefinedConstants) {
    out << constant.name << ' ' << constant.value << '\n';
  }
}

void EndWithUsage(Compilation& compilation) {
  compilation.console.PrintUsage();
  // A usage error fails the run even when nothing was reported.
  Diagnostics& diagnostics = compilation.diagnostics;
  if (diagnostics.max_severity() == 0) diagnostics.RaiseSeverity(2);
}

void Run(Compilation& compilation, const std::vector<std::string>& args, std::ostream& out) {
  StartUp(compilation);
  switch (ParseOptions(compilation, args)) {
    case RunMode::kMenu:
      if (RunStartMenu(compilation)) CompileOneSource(compilation);
      break;
    case RunMode::kCompileOne:
      CompileOneSource(compilation);
      break;
    case RunMode::kCompileMultiple:
      CompileMultiple(compilation, args, args[0]);
      break;
    case RunMode::kShowDefines:
      ListPredefinedSymbols(out);
      break;
    case RunMode::kShowHelp:
      compilation.console.PrintUsage();
      compilation.console.PutText(kExtensionsText);
      break;
    case RunMode::kShowVersion:
      // For scripts: no banner.
      out << VersionText() << '\n';
      break;
    case RunMode::kUsageError:
      EndWithUsage(compilation);
      break;
  }
  // A normal end returns instead of throwing: the first throw in a process
  // costs more than a small compile.
  compilation.files.CloseAll();
}

}  // namespace

int RunCompiler(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                Platform& platform) {
  Compilation compilation(platform, out, in);
  try {
    Run(compilation, args, out);
  } catch (const ExitRequest& exit) {
    return exit.exit_code;
  }
  return compilation.diagnostics.max_severity();
}

}  // namespace zu32
