#pragma once
// A program run as a child process, its standard output and error read through one pipe.

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace kestrin::testing {

class ChildProcess {
 public:
  // Starts `program` with `args`; `environment` entries are set on top of this process's
  // own. Throws std::runtime_error when it cannot be started.
  ChildProcess(const std::string& program, const std::vector<std::string>& args,
               const std::map<std::string, std::string>& environment = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Reads until the output holds `text` or the child closed it or `limit` passed; true
  // when it holds the text.
  bool WaitForOutput(const std::string& text, std::chrono::seconds limit = std::chrono::seconds(120));
  void Signal(int number) const;
  // Reads the rest of the output and waits for the end: the exit status, or 128 plus the
  // number of the signal that ended the child.
  int Wait();
  const std::string& Output() const { return output_; }

 private:
  // False at the end of the output or after `limit`.
  bool ReadSome(std::chrono::steady_clock::time_point limit);

  pid_t pid_ = -1;
  int output_fd_ = -1;
  std::string output_;
};

struct ProcessResult {
  int status = -1;
  std::string output;
};

// Runs `program` to its end.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& environment = {});

}  // namespace kestrin::testing
