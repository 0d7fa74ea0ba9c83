#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/world/scene_object.h"
#include "tests/support/files.h"

namespace support {

using Lines = std::vector<std::string>;

/// The fixture of a test that needs the platform: a device with empty folders of its own, a
/// recorded console (printed when the test fails), and frames. The singletons are never reset, so
/// each test needs a process to itself; CTest gives it one.
class Sandbox : public testing::Test {
 protected:
  Sandbox();
  ~Sandbox() override;

  /// Destroys the scene while the derived fixture's members are still there.
  void TearDown() override;

  /// A path in the application package, and one in the data folder.
  std::string App(const std::string& name) const { return folder_ / ("app/" + name); }
  std::string Data(const std::string& name) const { return folder_ / ("data/" + name); }

  static void Step(int frames = 1, double seconds_each = 1.0 / 64);

  /// Runs frames, in which the clocks stand still, until `done` says so: for waiting on a socket or
  /// a thread. False when that has not happened after a minute.
  [[nodiscard]] static bool StepUntil(const std::function<bool()>& done);

  /// Makes the objects of a template; its assets are built-in resources.
  static platform::Ref<platform::SceneObject> Build(const std::string& template_json);

  /// The console's lines so far. The logger's are information lines, once it is started.
  Lines Infos() const;
  Lines Errors() const;

  /// The console's lines, of both kinds, that contain `text`.
  Lines LinesWith(std::string_view text) const;

  void ClearConsole();

 private:
  struct Line {
    bool is_error;
    std::string text;
  };

  Lines Select(const std::function<bool(const Line&)>& wanted) const;

  TempFolder folder_;
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
};

}  // namespace support
