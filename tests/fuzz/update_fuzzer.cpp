#include <chrono>
#include <filesystem>
#include <thread>

#include "client/core/json_helper.h"
#include "client/resource/resource_manager.h"
#include "client/update/download_folder.h"
#include "platform/base/digest.h"
#include "platform/base/files.h"
#include "platform/world/frame.h"
#include "tests/fuzz/harness.h"
#include "tests/support/files.h"
#include "tests/support/mirror.h"
#include "tests/support/update_manager_test_peer.h"

// The input is a mirror: a JSON object of paths and their files, where a text is served as it is
// and any other value as JSON. "PackageFiles/p.zip" is always there; "$MD5" and "$SIZE" are its
// digest and its size. A client of version 1.0 updates from it.

namespace {

using fuzz::Require;
using platform::Json;
using ZR::UpdateManager;
using ZR::UpdateStatus;

const platform::Bytes& Package() {
  static const auto package = support::MakeZip({{"Bundles/", ""}, {"Bundles/a.ab", "bundle"}});
  return package;
}

Json::Object ReadFiles(std::string text) {
  text = fuzz::Substitute(text, "$MD5", platform::ToUpper(platform::Md5::Of(Package())));
  text = fuzz::Substitute(text, "\"$SIZE\"", std::to_string(Package().size()));
  try {
    return Json::Parse(text).AsObject();
  } catch (const platform::JsonError&) {
    return {};
  }
}

void InstallApplication() {
  const std::string contents = ResourceManager::AppContentPath();
  support::WriteFile(contents + "/AppSetting.json", R"({"AppVersion": "1.0"})");
  support::WriteFile(contents + "/ResSetting.json", R"({"ResVersion": "1.0"})");
  support::WriteFile(contents + "/UpdaterManifest.json",
                     R"({"Files": [{"FileName": "old.ab", "FileSize": 3, "FileHash": "old"}]})");
}

UpdateStatus Update(const std::string& mirror_url) {
  using enum UpdateStatus;
  auto& manager = UpdateManager::Instance();
  manager.Initialize();
  manager.RefreshServerUrl({mirror_url});
  ZR::UpdateManagerTestPeer::EnterPhase(UpdateManager::EPhaseType::AppVersion);
  manager.EventArgs() = {};

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (std::chrono::steady_clock::now() < deadline) {
    manager.OnUpdate();
    manager.StartUpdating();
    platform::RunFrame(0);
    const UpdateStatus status = manager.EventArgs().Status;
    if (status == NO_UPDATE || status == UPDATE_FINISH || status == PROGRAM_VERSION_UNMATCH ||
        status == ERROR_OCCUR) {
      manager.Terminate();
      return status;
    }
    std::this_thread::yield();
  }
  Require(false, "the pipeline ends");
  return ERROR_OCCUR;
}

void CheckSavedVersion(UpdateStatus end) {
  const std::string path = ZR::DownloadFolder::PathOf(UpdateManager::RESSETTING_FILENAME);
  if (!std::filesystem::exists(path)) {
    return Require(end != UpdateStatus::UPDATE_FINISH, "a finished update saves its version");
  }
  Require(end == UpdateStatus::UPDATE_FINISH || end == UpdateStatus::NO_UPDATE,
          "a failed update saves no version");
  // These throw for what the next start could not read or compare.
  const std::string saved =
      QVLib::JsonHelper::Deserialize<ZR::ResSetting>(platform::ReadFile(path)).value().ResVersion;
  UpdateManager::CompareVersionNumber(saved, saved);
  Require(UpdateManager::CompareVersionNumber(saved, "1.0") > 0, "the version only goes up");
}

void CheckNothingOutside() {
  const std::string inside = ResourceManager::DownloadPath() + "/";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(fuzz::Scratch())) {
    const std::string path = entry.path();
    Require(path.starts_with(inside) || inside.starts_with(path + "/"),
            "nothing is written outside the download folder");
  }
}

}  // namespace

void fuzz::Run(platform::ByteView input) {
  const Json::Object files = ReadFiles(std::string(input));
  if (files.empty()) return;

  // A mirror remembers its requests, so none is kept for long. One for each input would use up the
  // ports.
  static std::optional<support::Mirror> mirror;
  static unsigned runs = 0;
  if (runs++ % 256 == 0) mirror.emplace();
  for (const auto& [path, file] : files) {
    mirror->Serve(path, file.IsString() ? file.AsString() : file.Text());
  }
  mirror->Serve("PackageFiles/p.zip", Package());
  InstallApplication();
  const auto installed = support::FilesIn(Scratch() + "/app");

  CheckSavedVersion(Update(mirror->Url()));
  Require(support::FilesIn(Scratch() + "/app") == installed, "the application is never written");
  std::filesystem::remove_all(Scratch() + "/app");
  CheckNothingOutside();
  for (const auto& file : files) mirror->Remove(file.first);
  // The client keeps its connections, but none may still be served once the input ends: the leak
  // check that can follow passes over the stacks of some threads, and takes what they hold for
  // leaks.
  mirror->EndSessions();
  Require(mirror->OpenConnections() == 0, "no session of the mirror outlives its input");
}
