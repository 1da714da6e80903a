/*
 * Starts a program with posix_spawn and gathers what it writes to standard output and error in one
 * string. The constructor keeps the read end of a pipe; WaitForOutput and Wait pull from it
 * through ReadSome, which appends to output_ and closes the descriptor at end of file. A closed
 * descriptor is how Wait tells finished output from a time-out. pid_ stays set until Wait reaps
 * the child, and the destructor kills and reaps one that is left.
 */
#include "tests/support/child_process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace kestrin::testing {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::map<std::string, std::string>& environment) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeFds[1]);

  std::vector<std::string> argStrings{program};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers refer into argStrings, so they are taken only once that vector is complete: a
  // later insertion could reallocate and leave them dangling. envStrings below follows the same
  // order.
  for (std::string& arg : argStrings) argv.push_back(arg.data());
  argv.push_back(nullptr);

  std::map<std::string, std::string> merged;
  for (char** entry = environ; *entry; ++entry) {
    std::string text = *entry;
    // Splitting at the first '=' turns "A=b=c" into key A with value "b=c". Keying by name lets an
    // override replace the inherited entry instead of adding a second one.
    size_t equals = text.find('=');
    if (equals != std::string::npos) merged[text.substr(0, equals)] = text.substr(equals + 1);
  }
  for (const auto& [key, value] : environment) merged[key] = value;
  std::vector<std::string> envStrings;
  for (const auto& [key, value] : merged) envStrings.push_back(key + "=" + value);
  std::vector<char*> envp;
  for (std::string& entry : envStrings) envp.push_back(entry.data());
  envp.push_back(nullptr);

  int failed = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write end: while that is open, read never reports end of file.
  close(pipeFds[1]);
  // posix_spawn returns its error code. The destructor does not run after a throwing constructor,
  // so the read end is closed here.
  if (failed) {
    close(pipeFds[0]);
    throw std::runtime_error(program + ": " + std::strerror(failed));
  }
  output_fd_ = pipeFds[0];
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (output_fd_ >= 0) close(output_fd_);
}

bool ChildProcess::ReadSome(std::chrono::steady_clock::time_point limit) {
  if (output_fd_ < 0) return false;
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now());
  if (left.count() <= 0) return false;
  pollfd fd{output_fd_, POLLIN, 0};
  int ready = poll(&fd, 1, static_cast<int>(left.count()));
  // An interrupted call counts as progress, so the caller's loop tries again with the same
  // deadline.
  if (ready < 0 && errno == EINTR) return true;
  if (ready <= 0) return false;
  char buffer[4096];
  ssize_t got = read(output_fd_, buffer, sizeof buffer);
  if (got < 0 && errno == EINTR) return true;
  if (got <= 0) {
    close(output_fd_);
    output_fd_ = -1;
    return false;
  }
  output_.append(buffer, static_cast<size_t>(got));
  return true;
}

bool ChildProcess::WaitForOutput(const std::string& text, std::chrono::seconds limit) {
  auto until = std::chrono::steady_clock::now() + limit;
  while (output_.find(text) == std::string::npos)
    if (!ReadSome(until)) return output_.find(text) != std::string::npos;
  return true;
}

void ChildProcess::Signal(int number) const {
  if (pid_ > 0) kill(pid_, number);
}

int ChildProcess::Wait() {
  // Bounded: a child that hangs is killed by the destructor and the test fails on its status.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(300);
  while (ReadSome(until)) {
  }
  // Still open means the limit passed; pid_ is kept so that the destructor can kill the child.
  if (output_fd_ >= 0) return -1;
  int status = 0;
  if (waitpid(pid_, &status, 0) != pid_) return -1;
  // The system may reuse a reaped id, and Signal or the destructor would then hit another process.
  pid_ = -1;
  // A child that exits with 3 gives 3; one ended by SIGKILL (9) gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& environment) {
  ChildProcess child(program, args, environment);
  int status = child.Wait();
  return {status, child.Output()};
}

}  // namespace kestrin::testing
