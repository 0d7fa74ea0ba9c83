/*
 * Packs the assets of one resource version. Each asset goes to the first rule that matches its
 * path, each group becomes a zip bundle, and the config gets an entry for every asset. Grouping in
 * sorted maps keeps the order of bundles and entries the same from run to run.
 */
#include "sample/packer/release.h"

#include <stdexcept>

#include "platform/base/digest.h"
#include "platform/base/files.h"
#include "platform/base/zip.h"

namespace sample {
namespace {

// The assets of one bundle.
struct Group {
  // Points into the recipe, which must outlive the group. It is null until the first asset
  // arrives.
  const BundleRule* rule = nullptr;
  std::vector<std::string> paths;
};

const BundleRule& RuleFor(const Recipe& recipe, const std::string& path) {
  for (const BundleRule& rule : recipe.Bundles) {
    // The slash keeps a rule for "ui" from taking "ui2/a.png".
    if (path.starts_with(rule.Folder + "/")) return rule;
  }
  throw std::invalid_argument("no bundle takes " + path);
}

std::map<std::string, Group> GroupAssets(const Recipe& recipe, const FileTree& assets) {
  std::map<std::string, Group> groups;
  for (const auto& [path, content] : assets) {
    const BundleRule& rule = RuleFor(recipe, path);
    const std::string stem =
        rule.Split ? rule.Name + "_" + std::string(platform::FileStem(path)) : rule.Name;
    Group& group = groups[stem];
    // A split rule allows one asset per name, so "icons/a.png" and "icons/b/a.png" clash as
    // "icons_a". An unsplit group may grow, but only under the same rule.
    if (group.rule && (group.rule != &rule || rule.Split)) {
      throw std::invalid_argument("two bundles are named " + stem);
    }
    group.rule = &rule;
    group.paths.push_back(path);
  }
  return groups;
}

// A bundle is a zip archive whose entry names are asset paths.
PackedBundle Pack(const std::string& stem, const Group& group, const FileTree& assets) {
  platform::ZipWriter archive;
  for (const std::string& path : group.paths) archive.Add({.name = path}, assets.at(path));
  PackedBundle bundle{.content = archive.Finish(), .on_demand = group.rule->OnDemand};
  bundle.hash = platform::Md5::Of(bundle.content);
  // The client never fetches an on-demand bundle twice, so a changed one needs a new name.
  bundle.name = stem + (bundle.on_demand ? "_" + bundle.hash.substr(0, 8) : "") + ".bundle";
  return bundle;
}

}  // namespace

Release::Release(const Recipe& recipe, std::string res_version, const FileTree& assets)
    : app_version(recipe.AppVersion), version(std::move(res_version)) {
  // All bundles are packed before any dependency is resolved, since an on-demand bundle's name
  // contains its hash and is not known earlier.
  const auto groups = GroupAssets(recipe, assets);
  std::map<std::string, std::vector<std::string>> bundles_by_rule;
  for (const auto& [stem, group] : groups) {
    bundles.push_back(Pack(stem, group, assets));
    bundles_by_rule[group.rule->Name].push_back(bundles.back().name);
  }

  // Moves in step with the map, which is the order in which the bundles were added.
  auto bundle = bundles.begin();
  for (const auto& [stem, group] : groups) {
    std::vector<std::string> dependencies;
    for (const std::string& rule : group.rule->Dependencies) {
      // A rule without assets yields an empty list here, and the next line refuses it. A split
      // rule yields all its bundles.
      const std::vector<std::string>& names = bundles_by_rule[rule];
      if (names.empty()) throw std::invalid_argument(stem + " needs the missing bundle " + rule);
      dependencies.insert(dependencies.end(), names.begin(), names.end());
    }
    for (const std::string& path : group.paths) {
      config.ABConfigList.push_back({path, bundle->name, bundle->hash, bundle->hash, dependencies});
    }
    ++bundle;
  }
}

}  // namespace sample
