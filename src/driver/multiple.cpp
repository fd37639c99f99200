#include "driver/multiple.h"

#include <optional>

#include "driver/compilation.h"
#include "driver/compile_jobs.h"
#include "driver/file_names.h"
#include "driver/format_message.h"
#include "driver/options_parser.h"

namespace zu32 {

namespace {

// A response file line is cut after this many characters; the rest is read
// as the next line.
constexpr int kResponseLineBufferSize = 254;
// Each child is told not to show the banner and not to ask.
constexpr size_t kFixedChildArguments = 3;

std::vector<std::string> SplitAtSpaces(const std::string& text) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

void ReadResponseFile(Compilation& compilation, const std::string& name,
                      std::vector<std::string>& entries) {
  SourceReader& reader = compilation.reader;
  if (reader.OpenSource(0, 0, 0, name) == -1) return;
  std::string line;
  while (reader.current() != kEndOfInput) {
    reader.ReadRawLine(kResponseLineBufferSize, line);
    if (!line.empty()) entries.push_back(line);
  }
}

bool FindMatchingFiles(Compilation& compilation, const std::string& pattern,
                       std::vector<std::string>& entries) {
  FileTable& files = compilation.files;
  std::string directory = pattern.substr(0, FileNameStart(compilation.platform, pattern));
  int handle = files.FindFirstMatch(0, pattern);
  if (handle == -1) return false;
  do {
    std::string entry = directory + files.found_name();
    if (entry.find('.') == std::string::npos) entry += ".s";
    entries.push_back(entry);
  } while (files.FindNextMatch(0, handle));
  files.EndFind(handle);
  return true;
}

// Runs each child's compile in a child process or, with -j, in this
// process.
class ChildRunner {
 public:
  ChildRunner(Compilation& compilation, const std::string& program_path)
      : compilation_(compilation), program_path_(program_path) {
    arguments_ = {"\"" + program_path + "\"", "-q", "-!"};
    if (compilation.options.jobs > 0) jobs_.emplace(compilation, compilation.options.jobs);
  }

  void Add(const std::string& argument) { arguments_.push_back(argument); }

  // Runs a child with the arguments gathered since the last one. Returns
  // false when it could not be started.
  bool Run() {
    if (jobs_) {
      jobs_->Add(arguments_);
      arguments_.resize(kFixedChildArguments);
      return true;
    }
    // The children write to the same console; ours must come first.
    compilation_.console.Flush();
    std::optional<int> exit_code = compilation_.platform.RunChild(program_path_, arguments_);
    arguments_.resize(kFixedChildArguments);
    if (exit_code) {
      RaiseToChildExitCode(compilation_, *exit_code);
      return true;
    }
    int error = compilation_.platform.LastError();
    compilation_.console.BeginText(FormatMessage("error %d on %s\n", {error, program_path_}));
    return false;
  }

  bool RunEach(const std::vector<std::string>& entries) {
    arguments_.resize(kFixedChildArguments);
    for (const std::string& entry : entries) {
      for (const std::string& word : SplitAtSpaces(entry)) Add(word);
      if (!Run()) return false;
    }
    return true;
  }

  // Waits for the compiles run so far, before this process reads the file
  // system or writes to the console again, as it would after a child.
  void Finish() {
    if (jobs_) jobs_->Finish();
  }

 private:
  Compilation& compilation_;
  const std::string& program_path_;
  std::vector<std::string> arguments_;
  std::optional<CompileJobs> jobs_;
};

}  // namespace

bool ExpandSourceArgument(Compilation& compilation, const std::string& argument,
                          std::vector<std::string>& entries) {
  entries.clear();
  if (IsResponseFile(argument)) {
    // An empty response file is no failure: it just names no source.
    ReadResponseFile(compilation, argument.substr(1), entries);
    return true;
  }
  return FindMatchingFiles(compilation, argument, entries);
}

namespace {

void RunChildren(Compilation& compilation, const std::vector<std::string>& args,
                 ChildRunner& children) {
  bool burn_in = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& argument = args[i];
    children.Add(argument);
    if (IsSwitch(compilation.platform, argument)) {
      if (argument.size() > 1 && (argument[1] == 'b' || argument[1] == 's')) burn_in = true;
      continue;
    }
    if (IsResponseFile(argument) || HasWildcard(argument)) {
      children.Finish();
      if (burn_in) {
        compilation.console.ShowLine("Can't burnin multiple files\n");
        return;
      }
      std::vector<std::string> entries;
      if (!ExpandSourceArgument(compilation, argument, entries)) {
        compilation.diagnostics.ReportPlain(FormatMessage("No files matching: '%s'", {argument}),
                                            313);
        return;
      }
      if (!children.RunEach(entries)) return;
      continue;
    }
    if (!children.Run()) return;
    burn_in = false;
  }
}

}  // namespace

void CompileMultiple(Compilation& compilation, const std::vector<std::string>& args,
                     const std::string& program_path) {
  compilation.console.ShowProgressLine("Compiling multiple files...");
  ChildRunner children(compilation, program_path);
  RunChildren(compilation, args, children);
  children.Finish();
}

}  // namespace zu32
