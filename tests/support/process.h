#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/files.h"

namespace support {

/// A child process whose output is kept. It is killed when it outlives this object.
class Process {
 public:
  /// The program is looked for on the PATH.
  explicit Process(const std::vector<std::string>& command);
  ~Process();

  pid_t Id() const { return id_; }
  void Signal(int signal) const;
  bool IsRunning();

  /// The exit status, or 128 plus the signal that ended it.
  int Wait();

  /// What it has written so far.
  std::string Output() const;
  std::string ErrorOutput() const;

 private:
  void Reap(int flags);

  TempFolder folder_;
  pid_t id_ = 0;
  std::optional<int> status_;
};

}  // namespace support
