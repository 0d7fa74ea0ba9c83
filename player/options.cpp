#include "player/options.h"

#include <CLI/CLI.hpp>
#include <fmt/core.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "platform/base/text.h"
#include "player/command_line.h"

namespace player {
namespace {

using platform::OperatingSystem;
using platform::Reachability;
using platform::SystemLanguage;

struct LanguageName {
  std::string_view name;
  std::string_view locale;
  SystemLanguage language;
};

// The more specific locale stands first.
constexpr LanguageName kLanguages[] = {
    {"chinesesimplified", "zh_cn", SystemLanguage::ChineseSimplified},
    {"chinesetraditional", "zh_tw", SystemLanguage::ChineseTraditional},
    {"chinesetraditional", "zh_hk", SystemLanguage::ChineseTraditional},
    {"chinese", "zh", SystemLanguage::Chinese},
    {"english", "en", SystemLanguage::English},
    {"french", "fr", SystemLanguage::French},
    {"german", "de", SystemLanguage::German},
    {"indonesian", "id", SystemLanguage::Indonesian},
    {"portuguese", "pt", SystemLanguage::Portuguese},
    {"russian", "ru", SystemLanguage::Russian},
    {"spanish", "es", SystemLanguage::Spanish},
    {"thai", "th", SystemLanguage::Thai},
    {"vietnamese", "vi", SystemLanguage::Vietnamese},
};

// By its English name ("French") or by a locale ("fr", "fr_CA.UTF-8").
SystemLanguage ParseLanguage(std::string_view text) {
  const std::string lower = platform::ToLower(text.substr(0, text.find_first_of(".@")));
  for (const auto& [name, locale, language] : kLanguages) {
    if (lower == name || lower == locale || lower.starts_with(std::string(locale) + "_")) {
      return language;
    }
  }
  return SystemLanguage::Other;
}

std::string Locale() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* value = std::getenv(variable); value && *value) return value;
  }
  return {};
}

platform::Vector2Int ParseScreen(const std::string& text) {
  const auto sides = platform::Split(text, 'x');
  const int width = platform::ParseInteger<int>(sides.front()).value_or(0);
  const int height = platform::ParseInteger<int>(sides.back()).value_or(0);
  if (sides.size() != 2 || std::min(width, height) < 1 || std::max(width, height) > 8192) {
    throw UsageError("--screen: " + text + " is not WxH, each from 1 to 8192");
  }
  return {width, height};
}

// The outcome of a run is written at its end, so a file that could never be written there is told
// at the start, as the user wrote it. Its folder may be the data folder, which the player makes.
void CheckOutputFile(const char* option, const std::string& path, const std::string& data) {
  if (path.empty()) return;
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path folder = fs::path(path).parent_path();
  if (fs::is_directory(path, error)) {
    throw UsageError(fmt::format("{}: \"{}\" is a folder", option, path));
  }
  if (!folder.empty() && !fs::is_directory(folder, error) &&
      folder.lexically_normal() != fs::path(data).lexically_normal()) {
    throw UsageError(
        fmt::format("{}: there is no folder \"{}\" for \"{}\"", option, folder.string(), path));
  }
}

}  // namespace

std::optional<Options> ParseOptions(int argc, const char* const* argv) {
  const std::map<std::string, OperatingSystem> systems{{"android", OperatingSystem::Android},
                                                       {"ios", OperatingSystem::Ios},
                                                       {"desktop", OperatingSystem::Desktop}};
  const std::map<std::string, Reachability> networks{
      {"lan", Reachability::Lan}, {"carrier", Reachability::Carrier}, {"none", Reachability::None}};
  Options options;
  std::string system = "android";
  std::string network = "lan";
  std::string language = Locale();
  std::string screen = "1280x720";

  CLI::App app("Runs the Foyer client on an application package.", "foyer-player");
  app.add_option("--app", options.device.app_folder, "The application package, never written")
      ->required()
      ->check(ExistingFolder());
  app.add_option("--data", options.device.data_folder,
                 "The writable data folder, made when missing")
      ->required();
  app.add_flag("--headless", options.headless, "No window");
  app.add_option("--fps", options.fps, "Frames a second; 0 runs them back to back")
      ->check(Between(0, 100'000, /*whole=*/true))
      ->capture_default_str();
  app.add_option("--scene", options.scene, "The first scene")->capture_default_str();
  app.add_option("--platform", system)
      ->check(OneOf({"android", "ios", "desktop"}))
      ->capture_default_str();
  app.add_option("--network", network)
      ->check(OneOf({"lan", "carrier", "none"}))
      ->capture_default_str();
  app.add_option("--language", language, "The system language, by name or locale");
  app.add_option("--screen", screen, "Width and height in pixels")->capture_default_str();
  app.add_option("--click", options.clicks, "Click this object once, as soon as it is active")
      ->allow_extra_args(false);
  app.add_option("--until", options.until,
                 "Stop after the first frame in which this object is active")
      ->allow_extra_args(false);
  app.add_option("--timeout", options.timeout, "Stop after this many seconds")
      ->check(Between(0, 1'000'000'000, /*whole=*/false));
  app.add_option("--screenshot", options.screenshot, "Write the last frame to this PNG file");
  app.add_option("--report", options.report, "Write how the run ended to this JSON file");
  app.footer(
      "Exit status: 0 when an --until object is active or the game quits, 1 after --timeout,\n"
      "2 for bad usage or an unusable package, 130 after SIGINT and 143 after SIGTERM.\n"
      "Every stop destroys the scene in good order first.");

  if (!ReadCommandLine(app, argc, argv)) return std::nullopt;
  CheckOutputFile("--screenshot", options.screenshot, options.device.data_folder);
  CheckOutputFile("--report", options.report, options.device.data_folder);

  options.device.system = systems.at(system);
  options.device.reachability = networks.at(network);
  options.device.language = ParseLanguage(language);
  options.device.screen_size = ParseScreen(screen);
  return options;
}

}  // namespace player
