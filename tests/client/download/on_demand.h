#pragma once

#include <fmt/core.h>

#include "client/core/json_helper.h"
#include "client/download/extra_resource_downloader.h"
#include "client/resource/resource_manager.h"
#include "tests/support/content.h"
#include "tests/support/two_mirrors.h"

/// An application that ships one bundle, "shipped", and lacks "a" to "f", which the primary mirror
/// serves. Bundle "a" holds the one asset "a.txt", and so on.
class OnDemand : public support::TwoMirrors {
 protected:
  using Prority = QVLib::EDownloadPrority;

  OnDemand() {
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) remote[name] = Bundle(name);
  }

  static support::TestBundle Bundle(const std::string& name) {
    return {name, {{name + ".txt", "text of " + name}}};
  }

  static QVLib::ResourceFile Listed(const std::string& name, int64_t size = 10) {
    return {QVLib::EResourceFileType::Bundle, name, size};
  }

  /// Writes and serves the content, and starts the resource system.
  void Install() {
    std::vector<support::TestBundle> bundles = {support::ShaderVariantsBundle(), Bundle("shipped")};
    support::WriteBundles(App("Contents"), bundles);
    std::map<std::string, QVLib::ResourceFile> appFiles;
    for (const auto& bundle : bundles) appFiles[bundle.name] = Listed(bundle.name);
    support::WriteFile(App("Contents/AppResourceConfig.json"),
                       QVLib::JsonHelper::Serialize(appFiles));
    for (const auto& [name, bundle] : remote) {
      primary.Serve("Bundles/" + (bundle.hash.empty() ? name : bundle.hash), bundle.File());
      bundles.push_back(bundle);
    }
    support::WriteBundleConfig(App("Contents"), bundles);
    ResourceManager::Instance().Initialize();
  }

  void Start() {
    Install();
    downloader.Initialize(mirrors);
  }

  void WriteManifest(std::vector<QVLib::ResourceFile> files) {
    const QVLib::ExtraDownloadManifest manifest{.ResourceFiles = std::move(files)};
    support::WriteFile(App("Contents/ExtraDownloadManifest.json"),
                       QVLib::JsonHelper::Serialize(manifest));
  }

  /// A finish callback that notes the group's id in `ends`, then runs `then`.
  QVLib::ResDownloadFinishedCallback NoteEnd(std::function<void()> then = {}) {
    return [this, then](const std::string& groupId, bool bSuccess, const std::any&) {
      EXPECT_TRUE(bSuccess);
      ends.push_back(groupId);
      if (then) then();
    };
  }

  /// Requests a group that is named for its bundles, one letter each: "abc". Null when nothing was
  /// queued.
  std::shared_ptr<QVLib::DownloadGroup> Request(const std::string& id,
                                                Prority prority = Prority::High,
                                                std::function<void()> onEnd = {},
                                                std::function<void()> onProgress = {}) {
    std::vector<std::string> paths;
    for (const char letter : id) paths.push_back(fmt::format("{}.txt", letter));
    const auto progress = [onProgress](const std::string&, int64_t, int64_t) {
      if (onProgress) onProgress();
    };
    downloader.DownloadMutiAsync(id, paths, NoteEnd(onEnd), {}, prority, progress);
    return downloader.PeekInDownloadQueue(id);
  }

  /// Runs frames, with the downloader's step before each. `done` sees what either has left.
  [[nodiscard]] bool RunUntil(const std::function<bool()>& done) {
    return StepUntil([&] {
      if (done()) return true;
      downloader.OnUpdate();
      return done();
    });
  }

  void AwaitEnds(size_t count) {
    ASSERT_TRUE(RunUntil([&] { return ends.size() >= count; }));
  }

  void AwaitStatus(const std::shared_ptr<QVLib::DownloadGroup>& group,
                   QVLib::EDownloadStatus status) {
    ASSERT_TRUE(RunUntil([&] { return group->Status == status; }));
  }

  /// Runs until the file is asked for, whose answer then waits for `primary.Release()`.
  void RunIntoFile(const std::string& name) {
    primary.Misbehave("Bundles/" + name, {.silent = true}, 1);
    ASSERT_TRUE(RunUntil([&] { return Asked(primary).ends_with(name); }));
  }

  /// The names asked for so far, run together.
  static std::string Asked(const support::Mirror& mirror) {
    std::string names;
    for (const std::string& path : mirror.Paths()) names += path.substr(path.find('/') + 1);
    return names;
  }

  std::map<std::string, platform::Bytes> Stored() const {
    return support::FilesIn(Data("Contents/Bundles"));
  }

  QVLib::ExtraResourceDownloader& downloader = QVLib::ExtraResourceDownloader::Instance();
  std::map<std::string, support::TestBundle> remote;
  support::Lines ends;
};
