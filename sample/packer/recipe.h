#pragma once

#include <string>
#include <vector>

#include "platform/base/json_mapping.h"

namespace sample {

/// Says which assets make up a bundle.
struct BundleRule {
  std::string Name;
  /// It takes the assets below this folder that no earlier rule has taken.
  std::string Folder;
  /// The names of the rules whose assets these refer to.
  std::vector<std::string> Dependencies;
  /// One bundle for each asset, so that an update fetches only those that have changed.
  bool Split = false;
  /// Neither shipped nor updated: the client fetches it when the game first asks for it.
  bool OnDemand = false;

  PLATFORM_JSON_FIELDS(Name, Folder, Dependencies, Split, OnDemand)
};

/// "recipe.json": what the packer makes of a content folder.
struct Recipe {
  std::string AppVersion;
  /// Oldest first. Each names a folder, whose assets are laid over those of the one before. The
  /// first ships with the application.
  std::vector<std::string> ResVersions;
  std::vector<BundleRule> Bundles;

  PLATFORM_JSON_FIELDS(AppVersion, ResVersions, Bundles)
};

}  // namespace sample
