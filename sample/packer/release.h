#pragma once

#include <string>
#include <vector>

#include "client/resource/ab_config.h"
#include "sample/packer/file_tree.h"
#include "sample/packer/recipe.h"

namespace sample {

struct PackedBundle {
  std::string name;
  platform::Bytes content;
  /// The content's MD5. It is also the bundle's name on the mirror, where the bundles of all
  /// versions share one folder.
  std::string hash;
  bool on_demand = false;
};

/// One resource version, packed. The same assets always give the same bytes.
struct Release {
  /// Throws `std::invalid_argument` for an asset that no rule takes, two bundles of one name, and a
  /// dependency on a rule that has no assets.
  Release(const Recipe& recipe, std::string res_version, const FileTree& assets);

  std::string app_version;
  std::string version;
  std::vector<PackedBundle> bundles;
  ABConfig config;
};

}  // namespace sample
