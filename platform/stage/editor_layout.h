#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

/// Lays out an editor's panel, call by call. A running game has none: outside `Record` the calls go
/// nowhere. Main thread only.
class EditorLayout {
 public:
  enum class Direction { Horizontal, Vertical };

  static void BeginGroup(Direction direction);
  static void EndGroup();

  /// A fixed gap along the open group.
  static void Space(float size);

  /// The editor's part: runs `panel` and answers its calls, each as "horizontal", "vertical",
  /// "space SIZE" or "end".
  static std::vector<std::string> Record(const std::function<void()>& panel);
};

}  // namespace platform
