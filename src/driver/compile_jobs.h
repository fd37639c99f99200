// The multiple mode's compiles in this process (-j): each in its own
// Compilation, several at a time on worker threads, their console text
// collected and printed whole in the order the children would have run.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace zu32 {

class Compilation;

class CompileJobs {
 public:
  // At most `workers` compiles run at once; 1 runs them one after another on
  // this thread.
  CompileJobs(Compilation& parent, int workers) : parent_(parent), workers_(workers) {}

  // Queues the compile a child with the command line `args` (args[0] the
  // program path) would run. A burn-in, or a command line that is itself a
  // multiple request, runs alone once everything before it has finished.
  void Add(std::vector<std::string> args);
  // Runs what is queued, prints each compile's console text in order and
  // raises the parent's exit code to the highest of theirs.
  void Finish();

 private:
  struct Job {
    std::vector<std::string> args;
    // Earlier jobs that touch one of this job's files: it starts after them.
    std::vector<size_t> after;
    std::string console;
    int exit_code = 0;
    bool done = false;
  };

  void NoteFiles(Job& job);
  void Work();
  void Print(Job& job);
  void RunAlone(const std::vector<std::string>& args);

  Compilation& parent_;
  size_t workers_;
  std::vector<Job> jobs_;
  // The last queued job that touches a file, by the file's name folded.
  std::unordered_map<std::string, size_t> last_toucher_;

  std::mutex mutex_;
  std::condition_variable changed_;
  size_t next_ = 0;
};

// Raises the exit code of `compilation` to a child's `exit_code`.
void RaiseToChildExitCode(Compilation& compilation, int exit_code);

}  // namespace zu32
