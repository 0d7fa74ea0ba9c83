#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "client/core/json_helper.h"
#include "platform/base/files.h"
#include "sample/command_line.h"
#include "sample/packer/layout.h"

namespace sample {
namespace {

std::vector<Release> BuildReleases(const std::string& source) {
  const auto recipe =
      QVLib::JsonHelper::Deserialize<Recipe>(platform::ReadFile(source + "/recipe.json"));
  if (!recipe || recipe->ResVersions.empty())
    throw std::invalid_argument("the recipe has no version");

  std::vector<Release> releases;
  FileTree assets;
  for (const std::string& version : recipe->ResVersions) {
    for (auto& [path, content] : ReadTree(source + "/" + version))
      assets[path] = std::move(content);
    releases.emplace_back(*recipe, version, assets);
  }
  return releases;
}

void Pack(const std::string& source, const std::string& output) {
  const std::vector<Release> releases = BuildReleases(source);
  FileTree app = ReadTree(source + "/app");
  for (const auto& [name, content] : LayOutContents(releases.front())) {
    app["Contents/" + name] = content;
  }
  WriteTree(output + "/app", app);
  WriteTree(output + "/mirror", LayOutMirror(releases));
}

}  // namespace
}  // namespace sample

int main(int argc, char** argv) {
  std::string source;
  std::string output;
  CLI::App app("Packs content into an application package and a mirror.", "foyer-pack");
  app.add_option("source", source, "Holds recipe.json, app/ and a folder for each version")
      ->required()
      ->check(CLI::ExistingDirectory);
  app.add_option("output", output, "Its app/ and mirror/ are replaced")->required();
  if (const auto status = sample::ParseCommandLine(app, argc, argv)) return *status;

  // An archive holds local times, and no bundle's hash may depend on where it was packed.
  setenv("TZ", "UTC", 1);
  try {
    if (std::filesystem::weakly_canonical(output + "/app") ==
        std::filesystem::weakly_canonical(source + "/app")) {
      throw sample::UsageError("the output would replace the source");
    }
    sample::Pack(source, output);
  } catch (const sample::UsageError& error) {
    std::cerr << "foyer-pack: " << error.what() << '\n';
    return sample::kBadUsage;
  } catch (const std::exception& error) {
    std::cerr << "foyer-pack: " << error.what() << '\n';
    return 1;
  }
}
