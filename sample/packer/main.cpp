/*
 * Packs a source folder into an application tree and a mirror tree. After the command line is
 * parsed, Pack reads the recipe, builds one release for each version, lays out both trees in
 * memory and writes them last. Problems with the content travel up as exceptions, gaining the name
 * of the file or folder concerned on the way, and main turns them into an exit status.
 */
#include <CLI/CLI.hpp>
#include <fmt/core.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "client/core/json_helper.h"
#include "client/update/update_manager.h"
#include "platform/base/files.h"
#include "platform/base/json.h"
#include "platform/base/text.h"
#include "player/command_line.h"
#include "sample/packer/layout.h"

namespace sample {
namespace {

// Numbers joined by dots, as the client and the server compare them.
bool IsVersion(const std::string& text) {
  const auto pieces = platform::Split(text, '.');
  // The digit test keeps out signs and spaces, and the parse adds the range: "1.99999999999" is
  // all digits but does not fit an int. An empty piece, as in "1..2", fails as well.
  return std::ranges::all_of(pieces, [](std::string_view piece) {
    return !piece.empty() &&
           std::ranges::all_of(piece, [](char c) { return c >= '0' && c <= '9'; }) &&
           platform::ParseInteger<int>(piece).has_value();
  });
}

// Refuses a version that a client or the server would not take, or that would make an update go
// back. The pieces after the shorter version's count for nothing, so all have as many.
void CheckVersions(const std::string& file, const Recipe& recipe) {
  // An empty AppVersion is let through unchecked.
  if (!recipe.AppVersion.empty() && !IsVersion(recipe.AppVersion)) {
    throw std::invalid_argument(fmt::format("{}: AppVersion: \"{}\" is not numbers joined by dots",
                                            file, recipe.AppVersion));
  }
  if (recipe.ResVersions.empty()) throw std::invalid_argument(file + ": ResVersions is empty");
  const std::string& first = recipe.ResVersions.front();
  for (size_t i = 0; i < recipe.ResVersions.size(); ++i) {
    const std::string& version = recipe.ResVersions[i];
    const std::string place = fmt::format("{}: ResVersions[{}]", file, i);
    if (!IsVersion(version)) {
      throw std::invalid_argument(
          fmt::format("{}: \"{}\" is not numbers joined by dots", place, version));
    }
    // Each version is measured against the first: after "1.0.0", "1.1" is refused for having 2
    // pieces where 3 are wanted.
    const size_t pieces = platform::Split(version, '.').size();
    if (const size_t first_pieces = platform::Split(first, '.').size(); pieces != first_pieces) {
      throw std::invalid_argument(
          fmt::format("{}: \"{}\" has {} pieces where \"{}\", the first, has {}", place, version,
                      pieces, first, first_pieces));
    }
    if (i > 0) {
      const std::string& before = recipe.ResVersions[i - 1];
      // Equal versions are refused too. Comparing neighbours is enough to make the whole list
      // strictly ascending, which LayOutMirror relies on when it makes packages from earlier
      // releases to later ones.
      if (ZR::UpdateManager::CompareVersionNumber(before, version) >= 0) {
        throw std::invalid_argument(
            fmt::format("{}: \"{}\" is not newer than \"{}\" before it", place, version, before));
      }
    }
  }
}

Recipe ReadRecipe(const std::string& file) {
  try {
    const auto recipe = QVLib::JsonHelper::Deserialize<Recipe>(platform::ReadFile(file));
    // Thrown inside the try on purpose, so that the handler below puts the file's name in front.
    if (!recipe) throw std::invalid_argument("it is empty");
    return *recipe;
  } catch (const platform::JsonError& error) {
    throw std::invalid_argument(fmt::format("{}: {}", file, error.what()));
  } catch (const std::invalid_argument& error) {
    throw std::invalid_argument(fmt::format("{}: {}", file, error.what()));
  }
}

FileTree ReadFolder(const std::string& folder, const std::string& place = "") {
  // Checked ahead of ReadTree so that the message can say which entry of the recipe asked for the
  // folder.
  if (!platform::FolderExists(folder)) {
    throw std::invalid_argument(
        fmt::format("{}there is no folder \"{}\"", place.empty() ? "" : place + ": ", folder));
  }
  return ReadTree(folder);
}

std::vector<Release> BuildReleases(const std::string& source) {
  const std::string file = source + "/recipe.json";
  const Recipe recipe = ReadRecipe(file);
  CheckVersions(file, recipe);

  std::vector<Release> releases;
  // This lives outside the loop because versions build on each other. With a.png only in "1.0.0"
  // and b.png only in "1.1.0", the second release holds both. A later folder can replace or add an
  // asset but has no way to remove one.
  FileTree assets;
  for (size_t i = 0; i < recipe.ResVersions.size(); ++i) {
    const std::string& version = recipe.ResVersions[i];
    const std::string folder = source + "/" + version;
    for (auto& [path, content] : ReadFolder(folder, fmt::format("{}: ResVersions[{}]", file, i)))
      assets[path] = std::move(content);
    try {
      // The release packs from the assets without changing them, so the next version can be laid
      // over the same map.
      releases.emplace_back(recipe, version, assets);
    } catch (const std::invalid_argument& error) {
      throw std::invalid_argument(fmt::format("{}: {}", folder, error.what()));
    }
  }
  return releases;
}

// What lies in the source beside the recipe, the application and the versions is not packed.
void TellWhatIsPassedOver(const std::string& source, const std::vector<Release>& releases) {
  // This only informs: a stray name, such as a version folder that the recipe does not list, does
  // not stop the packing.
  for (const std::string& name : platform::ListFolder(source)) {
    const bool packed = name == "recipe.json" || name == "app" ||
                        std::ranges::any_of(releases, [&](const Release& release) {
                          return release.version == name;
                        });
    if (!packed) {
      std::cout << fmt::format(
          "foyer-pack: passed over \"{}\", which is neither recipe.json, app/ nor a version that "
          "it lists\n",
          name);
    }
  }
}

// Everything is read and laid out before anything is written, so that content which cannot be
// packed leaves the output as it was.
void Pack(const std::string& source, const std::string& output) {
  const std::vector<Release> releases = BuildReleases(source);
  FileTree app = ReadFolder(source + "/app");
  // CheckVersions has refused an empty list, so there is a first release. Its files win over those
  // of the same name that app/ brings in its own Contents folder.
  for (const auto& [name, content] : LayOutContents(releases.front())) {
    app["Contents/" + name] = content;
  }
  const FileTree mirror = LayOutMirror(releases);
  TellWhatIsPassedOver(source, releases);
  // Each call clears just its own folder, so other things in the output stay.
  WriteTree(output + "/app", app);
  WriteTree(output + "/mirror", mirror);
}

}  // namespace
}  // namespace sample

int main(int argc, char** argv) {
  std::string source;
  std::string output;
  CLI::App app("Packs content into an application package and a mirror.", "foyer-pack");
  app.add_option("source", source, "Holds recipe.json, app/ and a folder for each version")
      ->required()
      ->check(player::ExistingFolder());
  app.add_option("output", output, "Its app/ and mirror/ are replaced")->required();
  app.footer(
      "Exit status: 0 once packed, 1 for content that cannot be packed, 2 for bad usage.\n"
      "Only a pack that succeeds replaces anything in the output.");
  // A status here means that the run ends without packing, so it is passed on as the exit status.
  if (const auto status = player::ParseCommandLine(app, argc, argv)) return *status;

  // An archive holds local times, and no bundle's hash may depend on where it was packed.
  setenv("TZ", "UTC", 1);
  try {
    // The source's app/ is read and the output's app/ is wiped, so the two must differ. Comparing
    // resolved paths also catches a different spelling, such as "content/../content" for
    // "content", and the weak form accepts an output that does not exist yet.
    if (std::filesystem::weakly_canonical(output + "/app") ==
        std::filesystem::weakly_canonical(source + "/app")) {
      throw player::UsageError("the output would replace the source");
    }
    sample::Pack(source, output);
  } catch (const player::UsageError& error) {
    std::cerr << "foyer-pack: " << error.what() << '\n';
    return player::kBadUsage;
  } catch (const std::exception& error) {
    std::cerr << "foyer-pack: " << error.what() << '\n';
    return 1;
  }
}
