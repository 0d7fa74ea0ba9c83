#pragma once

#include <CLI/CLI.hpp>
#include <fmt/core.h>
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// How the player and the sample's tools read their command lines, so that all of them tell bad
// usage alike: one line that names the program, the option, and what was wrong with its value.
// Nothing of the command-line library's own wording reaches the user.

namespace player {

/// Bad usage, as one line without the program's name. Also for a value that does not fit the files
/// it names, found after the command line has been read.
struct UsageError : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

inline constexpr int kBadUsage = 2;

/// A number from `low` to `high`, whole when `whole` is set. The message names the text as given
/// and the bounds as a person writes them.
inline CLI::Validator Between(long long low, long long high, bool whole) {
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

/// One of `names`, which the message lists in this order.
inline CLI::Validator OneOf(std::vector<std::string> names) {
  const std::string list = fmt::format("{}", fmt::join(names, ", "));
  return CLI::Validator(
      [=](const std::string& text) -> std::string {
        if (std::find(names.begin(), names.end(), text) != names.end()) return {};
        return fmt::format("\"{}\" is none of {}", text, list);
      },
      list);
}

/// A folder that exists.
inline CLI::Validator ExistingFolder() {
  return CLI::Validator(
      [](const std::string& text) -> std::string {
        std::error_code error;
        if (std::filesystem::is_directory(text, error)) return {};
        return fmt::format("there is no folder \"{}\"", text);
      },
      "DIR");
}

namespace detail {

// The option that a message of the library is about: the one whose name comes first in it.
inline const CLI::Option* OptionIn(const CLI::App& app, std::string_view message) {
  const CLI::Option* found = nullptr;
  size_t found_at = std::string_view::npos;
  for (const CLI::Option* option : app.get_options()) {
    const std::string name = option->get_name();
    for (size_t at = message.find(name); at != std::string_view::npos;
         at = message.find(name, at + 1)) {
      const size_t after = at + name.size();
      const bool whole = after == message.size() || message[after] == ':' || message[after] == ' ';
      if (!whole) continue;
      if (at < found_at || (at == found_at && name.size() > found->get_name().size())) {
        found = option;
        found_at = at;
      }
      break;
    }
  }
  return found;
}

}  // namespace detail

/// The one line that tells what was wrong, for an error of the command-line library.
inline std::string UsageMessage(const CLI::App& app, const CLI::ParseError& error) {
  // A misspelt option is the better explanation of a missing one.
  if (const auto unknown = app.remaining(); !unknown.empty()) {
    const std::string& word = unknown.front();
    if (word.starts_with('-')) return fmt::format("unknown option \"{}\"", word);
    return fmt::format("unexpected argument \"{}\"", word);
  }
  const std::string message = error.what();
  // Our own validators wrote the message after the option's name.
  if (dynamic_cast<const CLI::ValidationError*>(&error)) return message;
  const CLI::Option* option = detail::OptionIn(app, message);
  if (!option) return "the command line cannot be read; see --help";
  const std::string name = option->get_name();
  if (dynamic_cast<const CLI::RequiredError*>(&error)) return name + " is required";
  if (option->get_items_expected_max() == 0) return name + " takes no value";
  if (option->results().empty()) return name + " needs a value";
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) {
    return name + " is given more than once, and takes one value";
  }
  return fmt::format("{}: \"{}\" is not a value that it takes", name,
                     fmt::join(option->results(), " "));
}

/// Reads the command line. The help goes to standard output. Answers false when the help was asked
/// for, and has been printed. Throws `UsageError` for bad usage.
inline bool ReadCommandLine(CLI::App& app, int argc, const char* const* argv) {
  try {
    app.parse(argc, argv);
    return true;
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return false;
  } catch (const CLI::ParseError& error) {
    throw UsageError(UsageMessage(app, error));
  }
}

/// As `ReadCommandLine`, for a program that ends here: bad usage goes to standard error as one line
/// that begins with the program's name. Answers the exit status when the program is to end: 0 after
/// the help, `kBadUsage` after bad usage.
inline std::optional<int> ParseCommandLine(CLI::App& app, int argc, const char* const* argv) {
  try {
    if (ReadCommandLine(app, argc, argv)) return std::nullopt;
    return 0;
  } catch (const UsageError& error) {
    std::cerr << app.get_name() << ": " << error.what() << '\n';
    return kBadUsage;
  }
}

}  // namespace player
