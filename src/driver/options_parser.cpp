/*
 * Reads the command line into the run's options and file names and picks the run mode.
 * ParseOptions applies switches from args[1] up to the first non-switch through ApplySwitch, which
 * sets fields of compilation.options and compilation.names and may end parsing at once with a
 * special mode. The first non-switch argument is then checked for burn-in limits and for a
 * multiple request before it becomes the source name. IsSwitch, HasWildcard and IsResponseFile are
 * shared with the multiple-files driver so both classify arguments alike.
 */
#include "driver/options_parser.h"

#include <algorithm>
#include <thread>

#include "driver/compilation.h"
#include "driver/defines.h"
#include "driver/file_names.h"
#include "driver/format_message.h"
#include "source/text.h"

namespace zu32 {

namespace {

enum class SwitchResult { kGoOn, kShowUsage, kShowDefines, kShowHelp, kShowVersion, kInvalid };

void SetBurnIn(Compilation& compilation, const std::string& value) {
  compilation.options.burn_in = true;
  // An empty value, as in plain "-b", keeps the editor name already set.
  if (!value.empty()) compilation.names.editor_name = value;
}

// -j alone takes every core; a count must be a whole number from 1 up. An
// unreadable count is 0, which makes the switch invalid.
int JobCount(const std::string& value) {
  constexpr int kMostJobs = 1024;
  // hardware_concurrency may report 0 when unknown; max keeps at least one job.
  if (value.empty()) return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // At most four digits keeps stoi from overflowing. "-j0" gives 0, "-j2048" exceeds the limit and
  // gives 0, "-j12345" is too long and gives 0.
  if (value.size() > 4 || value.find_first_not_of("0123456789") != std::string::npos) return 0;
  int count = std::stoi(value);
  return count <= kMostJobs ? count : 0;
}

SwitchResult ReportInvalid(Compilation& compilation, const std::string& arg) {
  compilation.diagnostics.ReportPlain(FormatMessage("Invalid option '%s'\n", {arg}), 201);
  return SwitchResult::kInvalid;
}

// "--" followed by a name. Unknown names are ignored, as they always were,
// so that a command line written for a later version still compiles; only a
// known name with a value it does not take is refused.
SwitchResult ApplyLongOption(Compilation& compilation, const std::string& arg,
                             const std::string& name) {
  if (EqualIgnoringCase(name, "show_defines")) return SwitchResult::kShowDefines;
  if (name == "help") return SwitchResult::kShowHelp;
  if (name == "version") return SwitchResult::kShowVersion;
  constexpr std::string_view kDiagnostics = "diagnostics=";
  if (name.starts_with(kDiagnostics)) {
    // "--diagnostics=xml" is refused and reported with the whole argument.
    std::string_view format = std::string_view(name).substr(kDiagnostics.size());
    DiagnosticFormat& chosen = compilation.options.diagnostic_format;
    if (format == "gnu") {
      chosen = DiagnosticFormat::kGnu;
    } else if (format == "json") {
      chosen = DiagnosticFormat::kJson;
    } else {
      return ReportInvalid(compilation, arg);
    }
  }
  return SwitchResult::kGoOn;
}

SwitchResult ApplySwitch(Compilation& compilation, const std::string& arg) {
  CompilerOptions& options = compilation.options;
  // The letter is lowered, so "-M" acts as "-m"; the value is the rest, so "-mout.map" sets the
  // map name to "out.map". A bare "-" has no letter and is invalid.
  char letter = arg.size() > 1 ? LowerChar(arg[1]) : '\0';
  std::string value = arg.size() > 2 ? arg.substr(2) : std::string();
  switch (letter) {
    case 'b':
      SetBurnIn(compilation, value);
      break;
    case 's':
      options.write_to_disk = true;
      SetBurnIn(compilation, value);
      break;
    case 'm':
      options.map_wanted = true;
      if (!value.empty()) compilation.names.map_name = value;
      break;
    case 'd':
      DefineOption(compilation, value);
      break;
    case 'v':
      options.debug_info = true;
      break;
    case '!':
      options.no_prompt = true;
      break;
    case 'q':
      options.quiet = true;
      break;
    case 'i':
      options.force_internal = true;
      break;
    case '?':
      options.show_usage = true;
      return SwitchResult::kShowUsage;
    case '-':
      // For "--help" the value is already "help", the text after both dashes.
      return ApplyLongOption(compilation, arg, value);
    case 'a':
      options.bind_mode = true;
      break;
    case 'c':
      options.config_flag = true;
      break;
    // Accepted and ignored.
    case 'x':
      break;
    case '~':
      options.tilde_flag = true;
      break;
    case 'j':
      // An invalid count leaves jobs at 0, then falls through to be reported.
      options.jobs = JobCount(value);
      if (options.jobs > 0) break;
      [[fallthrough]];
    default:
      return ReportInvalid(compilation, arg);
  }
  return SwitchResult::kGoOn;
}

// Burn-in changes one editor, so it takes exactly one source.
bool RefuseBurnInOfSeveral(Compilation& compilation, const std::string& source) {
  // Only the first source argument is checked here.
  if (!compilation.options.burn_in) return false;
  if (HasWildcard(source)) {
    compilation.console.ShowLine("Can't burnin multiple files\n");
    return true;
  }
  if (IsResponseFile(source)) {
    compilation.console.ShowLine("Option burnin needs a single source file, @ is invalid here\n");
    return true;
  }
  return false;
}

}  // namespace

bool IsSwitch(const Platform& platform, std::string_view arg) {
  if (arg.empty()) return false;
  // "-" always starts a switch, whatever the platform.
  if (arg[0] == '-' || arg == "/?") return true;
  // Where '/' is the path separator, "/tmp/a.s" is a path, not a switch; only "/?" stays one.
  return arg[0] == '/' && platform.Separator() != '/';
}

bool HasWildcard(std::string_view arg) { return arg.find_first_of("*?") != std::string_view::npos; }

bool IsResponseFile(std::string_view arg) { return !arg.empty() && arg[0] == '@'; }

RunMode ParseOptions(Compilation& compilation, const std::vector<std::string>& args) {
  size_t next = 1;
  // Switches are applied only before the first non-switch; any after it are left in args for the
  // children of a multiple compile.
  for (; next < args.size() && IsSwitch(compilation.platform, args[next]); ++next) {
    // The first switch that ends parsing stops the loop; later switches are not applied.
    switch (ApplySwitch(compilation, args[next])) {
      case SwitchResult::kShowUsage:
      case SwitchResult::kInvalid:
        return RunMode::kUsageError;
      case SwitchResult::kShowDefines:
        return RunMode::kShowDefines;
      case SwitchResult::kShowHelp:
        return RunMode::kShowHelp;
      case SwitchResult::kShowVersion:
        return RunMode::kShowVersion;
      case SwitchResult::kGoOn:
        break;
    }
  }
  if (next >= args.size()) {
    // No arguments at all open the menu; switches without a source are a usage error.
    if (args.size() <= 1) return RunMode::kMenu;
    compilation.console.ShowLine("No source file specified");
    return RunMode::kUsageError;
  }
  const std::string& source = args[next];
  if (RefuseBurnInOfSeveral(compilation, source)) return RunMode::kUsageError;
  // A multiple request returns before the source name is set; each child parses its own.
  if (IsMultipleRequest(compilation.platform, args)) return RunMode::kCompileMultiple;

  FileNames& names = compilation.names;
  names.source_name = source;
  // Quotes are stripped from names set by -m and -b/-s as well as from the source.
  for (std::string* name :
       {&names.source_name, &names.output_name, &names.map_name, &names.editor_name}) {
    StripQuotes(*name);
  }
  return RunMode::kCompileOne;
}

bool IsMultipleRequest(const Platform& platform, const std::vector<std::string>& args) {
  int sources = 0;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (IsSwitch(platform, arg)) continue;
    // Any response file or wildcard makes the request multiple even alone; plain sources do so
    // only from the second one, as switches anywhere are skipped.
    if (IsResponseFile(arg) || HasWildcard(arg) || ++sources == 2) return true;
  }
  return false;
}

}  // namespace zu32
