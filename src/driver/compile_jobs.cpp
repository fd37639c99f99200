#include "driver/compile_jobs.h"

#include <algorithm>
#include <sstream>
#include <thread>

#include "driver/compilation.h"
#include "driver/driver.h"
#include "driver/file_names.h"
#include "driver/options_parser.h"
#include "source/text.h"

namespace zu32 {

namespace {

std::string FoldedStem(const Platform& platform, std::string path) {
  size_t dot = path.rfind('.');
  if (dot != std::string::npos && dot >= FileNameStart(platform, path)) path.resize(dot);
  for (char& c : path) c = LowerChar(c);
  return path;
}

// The files a compile of `args` reads as its source or writes, named by
// their path without extension: every output takes the source's or the
// map's directory and base name. Folded, so that two spellings of one file
// on a volume blind to letter case meet. Included files are not looked at.
std::vector<std::string> FileStems(Platform& platform, const std::vector<std::string>& args) {
  size_t next = 1;
  std::string map_value;
  for (; next < args.size() && IsSwitch(platform, args[next]); ++next) {
    const std::string& arg = args[next];
    if (arg.size() > 2 && LowerChar(arg[1]) == 'm') map_value = arg.substr(2);
  }
  if (next >= args.size()) return {};
  std::string source = args[next];
  std::string source_path = platform.AbsolutePath(StripQuotes(source));
  std::vector<std::string> stems = {FoldedStem(platform, source_path)};
  if (!map_value.empty()) {
    std::string map_path = platform.AbsolutePath(StripQuotes(map_value));
    if (platform.IsDirectory(map_path)) {
      if (!map_path.empty() && !platform.IsSeparator(map_path.back())) {
        map_path.push_back(platform.Separator());
      }
      map_path += source_path.substr(FileNameStart(platform, source_path));
    }
    stems.push_back(FoldedStem(platform, map_path));
  }
  return stems;
}

// A burn-in changes a file no name of the source tells, and a command line
// that is itself a multiple request starts children of its own.
bool RunsAlone(const Platform& platform, const std::vector<std::string>& args) {
  for (size_t i = 1; i < args.size() && IsSwitch(platform, args[i]); ++i) {
    char letter = args[i].size() > 1 ? LowerChar(args[i][1]) : '\0';
    if (letter == 'b' || letter == 's') return true;
  }
  return IsMultipleRequest(platform, args);
}

int RunCompile(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               Platform& platform) {
  try {
    return RunCompiler(args, in, out, platform);
  } catch (...) {
    // What would have ended a child (no memory left) fails only this compile.
    return 2;
  }
}

}  // namespace

void RaiseToChildExitCode(Compilation& compilation, int exit_code) {
  // A Windows status code that an int shows negative (a crash) fails the run
  // all the same.
  compilation.diagnostics.RaiseSeverity(exit_code < 0 ? 2 : exit_code);
}

void CompileJobs::Add(std::vector<std::string> args) {
  if (RunsAlone(parent_.platform, args)) {
    Finish();
    RunAlone(args);
    return;
  }
  Job& job = jobs_.emplace_back();
  job.args = std::move(args);
  NoteFiles(job);
}

void CompileJobs::NoteFiles(Job& job) {
  size_t index = jobs_.size() - 1;
  for (std::string& stem : FileStems(parent_.platform, job.args)) {
    auto [found, added] = last_toucher_.try_emplace(std::move(stem), index);
    if (added) continue;
    // Two files of one job may both have been touched by the same earlier one.
    if (std::find(job.after.begin(), job.after.end(), found->second) == job.after.end()) {
      job.after.push_back(found->second);
    }
    found->second = index;
  }
}

void CompileJobs::Finish() {
  size_t workers = std::min(workers_, jobs_.size());
  if (workers <= 1) {
    for (Job& job : jobs_) {
      std::istringstream in;
      std::ostringstream out;
      job.exit_code = RunCompile(job.args, in, out, parent_.platform);
      job.console = std::move(out).str();
      Print(job);
    }
  } else {
    next_ = 0;
    std::vector<std::thread> threads;
    for (size_t i = 0; i < workers; ++i) threads.emplace_back([this] { Work(); });
    // Each compile's text as soon as those before it are printed.
    for (Job& job : jobs_) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&job] { return job.done; });
      }
      Print(job);
    }
    for (std::thread& thread : threads) thread.join();
  }
  jobs_.clear();
  last_toucher_.clear();
}

// Jobs are taken in order, so a job that waits for an earlier one waits for
// one that has started already.
void CompileJobs::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (next_ < jobs_.size()) {
    Job& job = jobs_[next_++];
    changed_.wait(lock, [this, &job] {
      return std::all_of(job.after.begin(), job.after.end(),
                         [this](size_t before) { return jobs_[before].done; });
    });
    lock.unlock();
    std::istringstream in;
    std::ostringstream out;
    int exit_code = RunCompile(job.args, in, out, parent_.platform);
    std::string console = std::move(out).str();
    lock.lock();
    job.exit_code = exit_code;
    job.console = std::move(console);
    job.done = true;
    changed_.notify_all();
  }
}

void CompileJobs::Print(Job& job) {
  if (!job.console.empty()) {
    parent_.console.PutText(job.console);
    parent_.console.Flush();
    job.console = std::string();
  }
  RaiseToChildExitCode(parent_, job.exit_code);
}

void CompileJobs::RunAlone(const std::vector<std::string>& args) {
  Console& console = parent_.console;
  console.Flush();
  RaiseToChildExitCode(parent_, RunCompile(args, console.in(), console.out(), parent_.platform));
}

}  // namespace zu32
