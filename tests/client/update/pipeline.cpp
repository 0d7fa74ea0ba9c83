/*
 * Builds an installation in a sandbox with two mirrors and a login server, then drives the one
 * shared update manager frame by frame and records what it raises. A test offers files, calls
 * `Run`, and reads the outcome from the recorded events, the mirrors' request logs and the data
 * folder. `Start` empties the events and the console but not the request logs, so `Asked` counts
 * over all runs of a test.
 */
#include "tests/client/update/pipeline.h"

#include <fmt/core.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include "client/core/qv_logger.h"
#include "platform/base/files.h"

namespace ZR {

using enum UpdateStatus;
using support::WriteFile;

Pipeline::Pipeline() {
  QVLib::QVLogger::Instance().Init();
  WriteFile(
      App("Contents/GameSettings.txt"),
      fmt::format(R"({{"URL_Resource": "{0}", "URL_LoginServer": "{1}", "URL_LoginServer_Port": {2},
                             "URL_ReviewServer": "localhost", "URL_ReviewServer_Port": {2}}})",
                  backup.Url(), login.Host(), login.Port()));
  WriteFile(App("Contents/AppSetting.json"), R"({"AppVersion": "2.0.0"})");
  WriteFile(App("Contents/ResSetting.json"), R"({"ResVersion": "1.0.0"})");
  WriteFile(App("Contents/UpdaterManifest.json"), "");

  login.Play({.reply = support::HandshakeReply({primary.Url(), "1.1.0"})});
  ServeConfig("AppSetting.json", R"({"AppVersion": "2.0.0"})");
  ServeConfig("ResSetting.json", R"({"ResVersion": "1.1.0"})");
  ServeConfig("Redirect_ResSetting.json", "");
  ServeConfig("PackageUpdaterManifest.json", "");
  ServeConfig("UpdaterManifest.json", "");

  // Recording comes first, so a handler in `on_event` can already find its own event through
  // `Last` or `Saw`.
  manager.UpdateEvents += [this](const UpdatingEventArgs& event) {
    events.push_back(event);
    if (on_event) on_event(event);
  };
}

void Pipeline::TearDown() {
  // The manager outlives the fixture, so the handler that captures `this` has to go. `Terminate`
  // may still save progress to the data folder, so it runs before the sandbox is torn down.
  manager.UpdateEvents.Clear();
  manager.Terminate();
  Sandbox::TearDown();
}

void Pipeline::Serve(const std::string& path, const platform::Bytes& content) {
  primary.Serve(path, content);
  backup.Serve(path, content);
}

void Pipeline::ServeConfig(const std::string& name, const platform::Bytes& content) {
  Serve("1.1.0/" + name, content);
}

void Pipeline::Start() {
  events.clear();
  ClearConsole();
  manager.Initialize();
}

bool Pipeline::PumpUntil(const std::function<bool()>& done) {
  return StepUntil([&] {
    if (done()) return true;
    manager.OnUpdate();
    // In every frame, so that each test also shows a repeated go-ahead to be harmless.
    if (go_ahead) manager.StartUpdating();
    return false;
  });
}

Pipeline::Statuses Pipeline::Run() {
  Start();
  return RunOn();
}

Pipeline::Statuses Pipeline::RunOn() {
  EXPECT_TRUE(PumpUntil([&] {
    return Saw(NO_UPDATE) || Saw(UPDATE_FINISH) || Saw(PROGRAM_VERSION_UNMATCH) || Saw(ERROR_OCCUR);
  }));
  // The counter passes 10 at the eleventh call, so ten more frames run and a late event still gets
  // into the result.
  EXPECT_TRUE(PumpUntil([frames = 0]() mutable { return ++frames > 10; }));
  return Seen();
}

Pipeline::Statuses Pipeline::Seen() const {
  Statuses seen;
  for (const UpdatingEventArgs& event : events) {
    // UPDATING, UPDATING, UPDATE_FINISH, UPDATE_FINISH becomes UPDATING, UPDATE_FINISH,
    // UPDATE_FINISH: repeats of other statuses stay visible.
    const bool progress = event.Status == UPDATING || event.Status == UNZIPPING;
    if (!progress || seen.empty() || seen.back() != event.Status) seen.push_back(event.Status);
  }
  return seen;
}

bool Pipeline::Saw(UpdateStatus status) const {
  return std::any_of(events.begin(), events.end(),
                     [&](const UpdatingEventArgs& event) { return event.Status == status; });
}

UpdatingEventArgs Pipeline::Last(UpdateStatus status) const {
  for (auto event = events.rbegin(); event != events.rend(); ++event) {
    if (event->Status == status) return *event;
  }
  throw std::logic_error("no event " + testing::PrintToString(status));
}

Pipeline::Files Pipeline::StoredFiles() const {
  Files files;
  for (auto& [path, content] : support::FilesIn(Data(""))) {
    // "Contents/Bundles/a" becomes "Bundles/a", and a file beside the folder shows as "../escaped"
    // instead of being lost.
    files[std::filesystem::path(path).lexically_relative("Contents")] = std::move(content);
  }
  return files;
}

void Pipeline::ForgetStoredFiles() const { std::filesystem::remove_all(Data("Contents")); }

std::string Pipeline::InstalledVersion() const {
  const std::string saved = Stored("ResSetting.json");
  const std::string path = platform::FileExists(saved) ? saved : App("Contents/ResSetting.json");
  return platform::Json::Parse(platform::ReadFile(path)).At("ResVersion").AsString();
}

support::Lines Pipeline::Asked(const support::Mirror& mirror, const std::string& prefix) {
  support::Lines asked;
  for (const auto& request : mirror.Requests()) {
    if (!request.path.starts_with(prefix)) continue;
    asked.push_back(request.path + (request.range.empty() ? "" : " " + request.range));
  }
  return asked;
}

FileSizeLimit::FileSizeLimit(uint64_t bytes) {
  // By default this signal ends the process. Ignored, it lets the write fail with an error
  // instead.
  std::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit drops. The hard one stays unlimited, so the destructor can raise the soft
  // one again without privileges.
  const rlimit limit{bytes, RLIM_INFINITY};
  EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
}

FileSizeLimit::~FileSizeLimit() {
  const rlimit limit{RLIM_INFINITY, RLIM_INFINITY};
  setrlimit(RLIMIT_FSIZE, &limit);
}

void PrintTo(UpdateStatus status, std::ostream* out) {
  // Indexed by the enum's value, so the names must keep the enum's order, and a new status needs
  // its name here.
  constexpr const char* kNames[] = {"GET_CUR_VERSION", "NO_UPDATE",   "PROGRAM_VERSION_UNMATCH",
                                    "HAVE_UPDATE",     "UPDATING",    "UPDATE_FINISH",
                                    "ERROR_OCCUR",     "START_UNZIP", "CONTINUE_UNZIP",
                                    "UNZIPPING"};
  *out << kNames[static_cast<int>(status)];
}

}  // namespace ZR
