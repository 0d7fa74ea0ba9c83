#pragma once

#include <CLI/CLI.hpp>

#include <iostream>
#include <optional>
#include <stdexcept>

namespace sample {

/// Bad usage found after the command line has been read, such as a value that does not fit the
/// files it names.
struct UsageError : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

inline constexpr int kBadUsage = 2;

/// Reads the command line as the player does. The help goes to standard output, and bad usage to
/// standard error as one line that begins with the program's name. Answers the exit status when
/// the program is to end here: 0 after the help, `kBadUsage` after bad usage.
inline std::optional<int> ParseCommandLine(CLI::App& app, int argc, const char* const* argv) {
  try {
    app.parse(argc, argv);
    return std::nullopt;
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::ParseError& error) {
    // A misspelt option is the better explanation of a missing one.
    const auto unknown = app.remaining();
    std::cerr << app.get_name() << ": "
              << (unknown.empty() ? error.what() : "unknown argument " + unknown.front()) << '\n';
    return kBadUsage;
  }
}

}  // namespace sample
