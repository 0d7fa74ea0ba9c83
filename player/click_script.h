#pragma once

#include <string>
#include <vector>

namespace player {

/// Clicks each of a list of objects once, with the pointer, in the order that they become active.
/// The click lands on the object's middle, so whatever lies in front of it there gets it.
class ClickScript {
 public:
  explicit ClickScript(const std::vector<std::string>& paths);

  /// After a frame. At most one click goes into the next, which sees what the last one did.
  void Step();

 private:
  struct Target {
    std::string path;
    bool was_active = false;
  };

  std::vector<Target> targets_;
};

}  // namespace player
