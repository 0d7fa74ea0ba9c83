/*
 * Runs a mirror and a login server for one chosen scenario. Serve reads the package's settings,
 * picks the version to offer, takes the ports and announces them, then answers logins on this side
 * while a second thread serves the mirror. The scenarios differ in the version offered, in a few
 * mirror files replaced in memory, and in whether anything answers at all.
 */
#include <CLI/CLI.hpp>
#include <fmt/core.h>
#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <thread>

#include "client/core/json_helper.h"
#include "client/settings/game_settings.h"
#include "client/update/update_manager.h"
#include "platform/base/files.h"
#include "platform/device/console.h"
#include "player/command_line.h"
#include "sample/server/handshake.h"
#include "sample/server/mirror_server.h"
#include "sample/server/port.h"

namespace sample {
namespace {

using player::UsageError;
using QVLib::JsonHelper;
using ZR::UpdateManager;

struct Options {
  std::string scenario = "package";
  // The link leads to the running program, so the default is found from any working folder.
  std::string sample = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "../sample";
  std::string settings_to_write;
  /// Empty: the newest that the mirror holds.
  std::string version;
  // In KiB a second.
  unsigned pace = 3072;
};

// The versions that the mirror has settings for, oldest first.
std::vector<std::string> VersionsOn(const std::string& mirror) {
  std::vector<std::string> versions;
  // A folder counts as a version only if it holds the settings file, which leaves out the mirror's
  // Bundles and PackageFiles.
  for (const std::string& name : platform::ListFolder(mirror)) {
    if (platform::FileExists(
            fmt::format("{}/{}/{}", mirror, name, UpdateManager::RESSETTING_FILENAME))) {
      versions.push_back(name);
    }
  }
  // Compared as versions and not as text, which would put "1.10.0" before "1.9.0".
  std::ranges::sort(versions, [](const std::string& older, const std::string& newer) {
    return UpdateManager::CompareVersionNumber(older, newer) < 0;
  });
  return versions;
}

// The version that the login server names: the package's own for "current", else the one asked
// for, else the newest. Throws `UsageError` for one that the mirror does not hold.
std::string VersionToOffer(const Options& options) {
  if (options.scenario == "current") {
    if (!options.version.empty()) {
      throw UsageError("--version: \"current\" offers the version that the package ships");
    }
    // Read from the package itself, so the offer matches what is shipped even when the mirror
    // holds newer versions.
    return JsonHelper::Deserialize<ZR::ResSetting>(
               platform::ReadFile(options.sample + "/app/Contents/" +
                                  UpdateManager::RESSETTING_FILENAME))
        .value()
        .ResVersion;
  }
  const std::vector<std::string> versions = VersionsOn(options.sample + "/mirror");
  if (versions.empty()) throw std::runtime_error("the mirror holds no version");
  // The list is sorted oldest first, so the last is the newest.
  if (options.version.empty()) return versions.back();
  if (std::ranges::find(versions, options.version) == versions.end()) {
    throw UsageError(fmt::format("--version: the mirror holds no {}, only {}", options.version,
                                 fmt::join(versions, ", ")));
  }
  return options.version;
}

MirrorServer::Site SiteFor(const Options& options, const std::string& version) {
  MirrorServer::Site site{.folder = options.sample + "/mirror", .kib_per_second = options.pace};
  const auto replace = [&](const char* name, const auto& record) {
    // The key is the file's path on the mirror, such as "1.1.0/" and the name. The files on disk
    // stay as they are, so scenarios can change between runs without packing again.
    site.overrides[fmt::format("{}/{}", version, name)] = JsonHelper::Serialize(record);
  };
  if (options.scenario == "files") {
    ZR::PackageUpdaterManifest no_packages;
    // Makes the list present but empty, so the manifest offers no package.
    no_packages.Files.emplace();
    replace(UpdateManager::PACKAGE_UDAPTER_MANIFEST_FILENAME, no_packages);
  } else if (options.scenario == "outdated") {
    replace(UpdateManager::APPSETTING_FILENAME, ZR::AppSetting{"2.0.0"});
  }
  return site;
}

// The number after the last colon.
int PortOf(const std::string& url) { return std::stoi(url.substr(url.rfind(':') + 1)); }

// The settings come by value because the ports are changed in this copy. Call it once the ports
// are taken, since the numbers must be the real ones.
void Announce(const Options& options, const std::string& version, ZR::GameSettings settings,
              int mirror_port, int login_port) {
  settings.URL_Resource = MirrorServer::RootUrl(mirror_port);
  // Both settings lead to the one login server.
  settings.URL_LoginServer_Port = settings.URL_ReviewServer_Port = login_port;
  platform::Console::Info(fmt::format("Scenario {}: version {}, mirror {}, login server {}:{}",
                                      options.scenario, version.empty() ? "none" : version,
                                      settings.URL_Resource, kLoopback, login_port));
  // Without a file to write, the ports are the package's own, and its settings already lead here.
  if (options.settings_to_write.empty()) return;
  platform::ReplaceFile(options.settings_to_write, JsonHelper::Serialize(settings, true));
}

// There is nothing to save, so any signal may end it.
[[noreturn]] void Serve(const Options& options) {
  const auto settings = JsonHelper::Deserialize<ZR::GameSettings>(
                            platform::ReadFile(options.sample + "/app/Contents/GameSettings.txt"))
                            .value();
  // Bad usage is told before a port is taken, which could fail for reasons of its own.
  const bool offline = options.scenario == "offline";
  const std::string version = offline ? "" : VersionToOffer(options);
  // Asking for a settings file is also what asks for free ports. Port 0 lets the system choose,
  // which is why the announcement uses the numbers that the port objects report and not the ones
  // requested.
  const bool free_ports = !options.settings_to_write.empty();
  const int mirror_port = free_ports ? 0 : PortOf(settings.URL_Resource);
  const Port login(free_ports ? 0 : settings.URL_LoginServer_Port);

  if (offline) {
    // Both ports are taken and held, but this path never listens on or serves them. The sleep
    // keeps them from being released.
    const Port mirror(mirror_port);
    Announce(options, version, settings, mirror.Number(), login.Number());
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
  }

  MirrorServer mirror(SiteFor(options, version), mirror_port);
  // Listening starts before the announcement, so a client launched on seeing the settings file can
  // connect at once.
  login.Listen();
  Announce(options, version, settings, mirror.Port(), login.Number());
  // The mirror needs a thread of its own, as this one stays in the accept loop below.
  const std::jthread serving([&] { mirror.Serve(); });
  const std::string root_url = MirrorServer::RootUrl(mirror.Port());
  // Each connection gets its own thread, so a client that lingers does not hold up the next. The
  // thread keeps its own copies of both strings, and being detached, it is never joined.
  for (;;) std::thread(AnswerHandshake, login.Accept(), root_url, version).detach();
}

}  // namespace
}  // namespace sample

int main(int argc, char** argv) {
  sample::Options options;
  CLI::App app("The sample's mirror and login server, on loopback.", "foyer-sample-server");
  app.add_option("scenario", options.scenario)
      ->check(player::OneOf({"package", "files", "current", "outdated", "offline"}))
      ->capture_default_str();
  app.add_option("--sample", options.sample, "Holds app/ and mirror/; default: the built sample")
      ->check(player::ExistingFolder());
  // Whether the mirror holds this version is checked later, in VersionToOffer, because that
  // depends on the folder given by another option.
  app.add_option("--version", options.version,
                 "The resource version that the login server names, one that the mirror holds; "
                 "default: the newest");
  app.add_option("--pace", options.pace, "KiB a second; 0 is no limit")
      ->check(player::Between(0, 1'000'000, /*whole=*/true))
      ->capture_default_str();
  app.add_option("--free-ports", options.settings_to_write,
                 "Take free ports instead of the package's, and when ready write the game "
                 "settings that lead to them to this file");
  app.footer(
      "Exit status: 2 for bad usage, 1 when it cannot serve, such as when a port is taken.\n"
      "Otherwise it serves until a signal ends it.");
  if (const auto status = player::ParseCommandLine(app, argc, argv)) return *status;

  try {
    // This does not return: it runs until a signal ends the process or an exception leads to one
    // of the handlers below. A version that the mirror does not hold counts as bad usage and a
    // taken port as a failure to serve.
    sample::Serve(options);
  } catch (const player::UsageError& error) {
    std::cerr << "foyer-sample-server: " << error.what() << '\n';
    return player::kBadUsage;
  } catch (const std::exception& error) {
    std::cerr << "foyer-sample-server: " << error.what() << '\n';
    return 1;
  }
}
