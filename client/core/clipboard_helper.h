#pragma once

#include <string>

namespace QVLib {

class ClipboardHelper {
 public:
  /// Does nothing off Android or without an activity. An error of the Android side reaches the
  /// caller.
  static void Copy(const std::string& text);
};

}  // namespace QVLib
