#include "player/options.h"

#include <CLI/CLI.hpp>
#include <fmt/core.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>

#include "platform/base/text.h"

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

// A number from `low` to `high`, whole when `whole` is set. The message names the text as given
// and the bounds as a person writes them.
CLI::Validator Between(long long low, long long high, bool whole) {
  const std::string range = fmt::format("from {} to {}", low, high);
  return CLI::Validator(
      [=](const std::string& text) -> std::string {
        double value = 0;
        const char* end = text.data() + text.size();
        const auto [last, error] = std::from_chars(text.data(), end, value);
        if (error != std::errc() || last != end || !std::isfinite(value)) {
          return fmt::format("\"{}\" is not a number", text);
        }
        if (whole && value != std::trunc(value)) {
          return fmt::format("\"{}\" is not a whole number", text);
        }
        if (value < static_cast<double>(low) || value > static_cast<double>(high))
          return fmt::format("{} is not {}", text, range);
        return {};
      },
      range);
}

platform::Vector2Int ParseScreen(const std::string& text) {
  const auto sides = platform::Split(text, 'x');
  const int width = platform::ParseInteger<int>(sides.front()).value_or(0);
  const int height = platform::ParseInteger<int>(sides.back()).value_or(0);
  if (sides.size() != 2 || std::min(width, height) < 1 || std::max(width, height) > 8192) {
    throw std::invalid_argument("--screen: " + text + " is not WxH, each from 1 to 8192");
  }
  return {width, height};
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
      ->check(CLI::ExistingDirectory);
  app.add_option("--data", options.device.data_folder,
                 "The writable data folder, made when missing")
      ->required();
  app.add_flag("--headless", options.headless, "No window");
  app.add_option("--fps", options.fps, "Frames a second; 0 runs them back to back")
      ->check(Between(0, 100'000, /*whole=*/true))
      ->capture_default_str();
  app.add_option("--scene", options.scene, "The first scene")->capture_default_str();
  app.add_option("--platform", system)->check(CLI::IsMember(systems))->capture_default_str();
  app.add_option("--network", network)->check(CLI::IsMember(networks))->capture_default_str();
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

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return std::nullopt;
  } catch (const CLI::ParseError& error) {
    // A misspelt option is the better explanation of a missing one.
    const auto unknown = app.remaining();
    throw std::invalid_argument(unknown.empty() ? error.what()
                                                : "unknown argument " + unknown.front());
  }

  options.device.system = systems.at(system);
  options.device.reachability = networks.at(network);
  options.device.language = ParseLanguage(language);
  options.device.screen_size = ParseScreen(screen);
  return options;
}

}  // namespace player
