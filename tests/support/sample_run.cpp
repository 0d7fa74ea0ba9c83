/*
 * Sets up a private copy of the sample, runs its servers and the player as child processes, and
 * judges the outcome from what they leave on disk. Serve waits for the settings file that the
 * servers write into the package, and Play then starts a player on that package. The player's
 * report answers how the start ended, while DifferencesFrom compares the files themselves with the
 * mirror. The data folder is kept between starts, so a later Play continues from what an earlier
 * one left.
 */
#include "tests/support/sample_run.h"

#include <fmt/core.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "client/core/json_helper.h"
#include "client/download/extra_download_manifest.h"
#include "client/settings/game_settings.h"
#include "client/settings/language.h"
#include "client/update/update_files.h"
#include "platform/base/files.h"
#include "platform/base/text.h"

namespace support {
namespace {

using platform::Json;
using platform::ReadFile;
using QVLib::JsonHelper;
using Files = std::map<std::string, platform::Bytes>;

template <class Record>
Record Read(const std::string& path) {
  return JsonHelper::Deserialize<Record>(ReadFile(path)).value();
}

// File contents by name, split by whether a finished update must have them. Files in on_demand may
// be absent, but must be right when present.
struct Version {
  Files required;
  Files on_demand;
};

// The files of a version on a mirror, by their paths in the download folder.
Version ReadVersion(const std::string& mirror, const std::string& version) {
  const std::string settings = mirror + "/" + version + "/";
  const std::string bundles = mirror + "/Bundles/";
  Version files;
  for (const char* name : {"ResSetting.json", "UpdaterManifest.json"}) {
    files.required[name] = ReadFile(settings + name);
  }
  const auto manifest = Read<ZR::UpdaterManifest>(settings + "UpdaterManifest.json");
  for (const ZR::UpdateFileEntity& file : manifest.Files.value()) {
    if (file.FileType == ZR::EUpdateFileType::Config) {
      files.required[file.FileName] = ReadFile(settings + file.FileName);
    } else {
      // The mirror names a bundle by its hash, the download folder by its file name. The key
      // follows the folder and the read follows the mirror, so the two sides can be compared by
      // name.
      files.required["Bundles/" + file.FileName] = ReadFile(bundles + file.FileHash.value());
    }
  }
  const auto extras = Read<QVLib::ExtraDownloadManifest>(settings + "ExtraDownloadManifest.json");
  for (const QVLib::ResourceFile& file : extras.ResourceFiles) {
    files.on_demand["Bundles/" + file.FileName] = ReadFile(bundles + file.MD5);
  }
  return files;
}

// The client writes two of the files itself, with a layout and an order of its own.
std::string Normalized(const std::string& name, const platform::Bytes& content) {
  try {
    // Parsing and printing again removes differences of layout, so only the values count.
    if (name == "ResSetting.json") return Json::Parse(content).Text();
    if (name != "UpdaterManifest.json") return content;
    ZR::UpdaterManifest manifest;
    platform::FromJson(Json::Parse(content), manifest);
    if (!manifest.Files) return content;
    // Sorting by file name makes two manifests with the same entries in another order serialize
    // alike.
    std::sort(manifest.Files->begin(), manifest.Files->end(),
              [](const auto& a, const auto& b) { return a.FileName < b.FileName; });
    return JsonHelper::Serialize(manifest);
  } catch (const platform::JsonError&) {
    // Broken JSON is compared as it stands, so a damaged file shows up as a difference instead of
    // ending the comparison with an exception.
    return content;
  }
}

}  // namespace

SampleRun::SampleRun(std::string sample) : sample_(std::move(sample)) {
  // Serve and PointAt change the settings inside the package, so they work on a copy and the built
  // sample stays as it was.
  std::filesystem::copy(sample_ + "/app", AppFolder(), std::filesystem::copy_options::recursive);
  WriteFile(DataFolder() + "/Preferences.json",
            fmt::format(R"({{"GameLanguage": {}}})", static_cast<int>(Language::English)));
}

void SampleRun::Serve(const std::string& scenario, int kib_per_second, const Words& options) {
  // The file's return is the sign that the servers are up. Left in place, an old one would end the
  // loop below at once.
  platform::RemoveFile(SettingsFile());
  Words command{
      BuildPath("bin/foyer-sample-server"), scenario,       "--sample",    sample_, "--pace",
      std::to_string(kib_per_second),       "--free-ports", SettingsFile()};
  command.insert(command.end(), options.begin(), options.end());
  // The new servers start before the assignment destroys the earlier Process, which kills the old
  // ones.
  servers_ = std::make_unique<Process>(command);
  while (!platform::FileExists(SettingsFile())) {
    // Servers that end before writing the file would otherwise keep this loop waiting forever.
    if (!servers_->IsRunning()) throw std::runtime_error(servers_->ErrorOutput());
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void SampleRun::PointAt(const std::string& mirror_url, int login_port) const {
  auto settings = Read<ZR::GameSettings>(SettingsFile());
  // Only the two addresses change; the other settings are carried over from the file, which must
  // therefore exist already.
  settings.URL_Resource = mirror_url;
  settings.URL_LoginServer_Port = login_port;
  WriteFile(SettingsFile(), JsonHelper::Serialize(settings));
}

SampleRun::Words SampleRun::Requests() const {
  const std::string log = servers_ ? servers_->Output() : "";
  Words paths;
  for (const auto& line : platform::Split(log, '\n')) {
    // A log line "GET /a/b" gives "/a/b"; other output of the servers is passed over.
    if (line.starts_with("GET ")) paths.emplace_back(line.substr(4));
  }
  return paths;
}

SampleRun::Words SampleRun::Command(const Words& options) const {
  Words command{BuildPath("bin/foyer-player"), "--headless"};
  const auto add = [&](const char* option, const std::string& value) {
    command.insert(command.end(), {option, value});
  };
  add("--app", AppFolder());
  add("--data", DataFolder());
  add("--report", folder_ / "report.json");
  for (const char* end : {kGameReady, kErrorPage, kOutdatedDialog}) add("--until", end);
  // Quick frames for what takes one a file, without spinning through the waits.
  for (const auto& [option, value] : {std::pair{"--fps", "500"}, {"--timeout", "120"}}) {
    // A default is added only when the caller has not named that option, so "--fps" and
    // "--timeout" are each passed once unless the caller repeats them.
    if (std::count(options.begin(), options.end(), option) == 0) add(option, value);
  }
  command.insert(command.end(), options.begin(), options.end());
  return command;
}

std::unique_ptr<Process> SampleRun::Play(const Words& options) const {
  // Without this, a player that dies before writing its report would seem to have ended as the
  // start before it did.
  platform::RemoveFile(folder_ / "report.json");
  return std::make_unique<Process>(Command(options));
}

Json SampleRun::Report() const { return Json::Parse(ReadFile(folder_ / "report.json")); }

std::string SampleRun::End() const {
  const Json report = Report();
  // A null "until" means that no awaited path was reached, and "stopped" then holds the reason.
  return report.At(report.At("until").IsNull() ? "stopped" : "until").AsString();
}

std::string SampleRun::TextAt(const std::string& path) const {
  return Report().At("texts").At(path).AsString();
}

SampleRun::Words SampleRun::DifferencesFrom(const std::string& version) const {
  Version wanted = ReadVersion(sample_ + "/mirror", version);
  Files present = platform::FolderExists(DownloadFolder()) ? FilesIn(DownloadFolder()) : Files();
  for (const auto& [name, content] : FilesIn(AppFolder() + "/Contents")) {
    // A downloaded file wins over the package's file of the same name, as try_emplace keeps the
    // entry that is there. Package files that the version does not require are ignored, or they
    // would count as left over.
    if (wanted.required.contains(name)) present.try_emplace(name, content);
  }

  Words differences;
  for (const auto& [name, content] : wanted.required) {
    if (!present.contains(name)) differences.push_back(name + " is missing");
  }
  // This must follow the search for missing files: from here on the on-demand bundles are allowed
  // as well, but none of them was demanded.
  wanted.required.merge(wanted.on_demand);
  for (const auto& [name, content] : present) {
    if (!wanted.required.contains(name)) {
      differences.push_back(name + " is left over");
    } else if (Normalized(name, content) != Normalized(name, wanted.required[name])) {
      differences.push_back(name + " differs");
    }
  }
  return differences;
}

}  // namespace support
