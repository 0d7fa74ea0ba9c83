/*
 * Runs a child whose output and errors go to two files in a temporary folder, readable while it
 * runs and after it ends. Reap collects the exit status once, and the stored value then tells the
 * other methods that the child is gone.
 */
#include "tests/support/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <system_error>

#include "platform/base/files.h"

namespace support {

Process::Process(const std::vector<std::string>& command) {
  std::vector<char*> arguments;
  for (const std::string& word : command) arguments.push_back(const_cast<char*>(word.c_str()));
  arguments.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, (folder_ / "out").c_str(), O_WRONLY | O_CREAT,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, (folder_ / "err").c_str(), O_WRONLY | O_CREAT,
                                   0600);
  // The error number is the return value here, not errno. A throw leaves the destructor unrun, so
  // no signal goes to id 0, which would mean the caller's own process group.
  const int error = posix_spawnp(&id_, arguments[0], &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error) throw std::system_error(error, std::generic_category(), "cannot start " + command[0]);
}

Process::~Process() {
  Signal(SIGKILL);
  Wait();
}

void Process::Signal(int signal) const {
  // After the child is reaped, its id may pass to another process.
  if (!status_) kill(id_, signal);
}

bool Process::IsRunning() {
  Reap(WNOHANG);
  return !status_;
}

int Process::Wait() {
  while (!status_) Reap(0);
  return *status_;
}

std::string Process::Output() const { return platform::ReadFile(folder_ / "out"); }

std::string Process::ErrorOutput() const { return platform::ReadFile(folder_ / "err"); }

void Process::Reap(int flags) {
  int status = 0;
  // Under WNOHANG a running child gives 0, which leaves status_ empty.
  if (status_ || waitpid(id_, &status, flags) != id_) return;
  // SIGKILL is signal 9, so a killed child gives 137.
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace support
