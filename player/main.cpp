#include <dlfcn.h>
#include <fmt/core.h>
#include <fmt/format.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <system_error>

#include "platform/base/files.h"
#include "platform/device/application.h"
#include "platform/world/frame.h"
#include "platform/world/scenes.h"
#include "player/frame_loop.h"
#include "player/options.h"
#include "player/report.h"

namespace player {
namespace {

constexpr int kTimedOut = 1;
constexpr int kUnusable = 2;
// As a shell reports a process that the signal ended, although this one stopped in good order.
constexpr int kSignalled = 128;

// Globally, so that the game's modules share the client's symbols and with them its singletons.
void LoadClient() {
  const auto library =
      std::filesystem::read_symlink("/proc/self/exe").parent_path() / "../lib/libfoyer.so";
  if (!dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL)) throw std::runtime_error(dlerror());
}

// A file that cannot be written at the end is named as the user gave it, not as the one that is
// written aside first.
void WriteOutput(const char* option, const std::string& path, const std::function<void()>& write) {
  if (path.empty()) return;
  try {
    write();
  } catch (const std::system_error& error) {
    throw std::runtime_error(
        fmt::format("{}: cannot write \"{}\": {}", option, path, error.code().message()));
  }
}

int Play(const Options& options) {
  platform::Device::Current() = options.device;
  Painter painter;
  const auto window = options.headless ? nullptr : std::make_unique<Window>(painter);
  platform::CreateFolders(options.device.data_folder);
  LoadClient();
  platform::Scenes::Load(options.scene);

  const Outcome outcome = RunFrames(options, window.get());
  if (outcome.stop == Stop::UnusablePackage) return kUnusable;
  WriteOutput("--report", options.report, [&] { WriteReport(options.report, outcome); });
  WriteOutput("--screenshot", options.screenshot,
              [&] { WriteScreenshot(options.screenshot, painter); });
  if (outcome.signal != 0) return kSignalled + outcome.signal;
  if (outcome.stop != Stop::Timeout) return 0;
  // Had any of them been active, the run would have stopped there.
  std::cerr << fmt::format("foyer-player: timed out after {} s", *options.timeout)
            << (options.until.empty()
                    ? ""
                    : fmt::format("; never active: {}", fmt::join(options.until, ", ")))
            << '\n';
  return kTimedOut;
}

}  // namespace
}  // namespace player

int main(int argc, char** argv) {
  player::CatchSignals();
  int status = 0;
  try {
    if (const auto options = player::ParseOptions(argc, argv)) status = player::Play(*options);
  } catch (const std::exception& error) {
    std::cerr << "foyer-player: " << error.what() << '\n';
    status = player::kUnusable;
  }
  platform::Application::Quit();
  platform::DestroyWorld();
  return status;
}
