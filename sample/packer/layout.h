#pragma once

#include <vector>

#include "sample/packer/release.h"

namespace sample {

/// The "Contents" folder of an application package that ships this release.
FileTree LayOutContents(const Release& release);

/// A mirror of the releases, oldest first:
///
///     VERSION/        the settings and manifests of each
///     Bundles/        every bundle, under its hash
///     PackageFiles/   a package from each release to each later one
FileTree LayOutMirror(const std::vector<Release>& releases);

}  // namespace sample
