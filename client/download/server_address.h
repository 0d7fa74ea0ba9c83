#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace QVLib {

enum class EServerAddressUrlType { Bundles, Packages, Configs };

/// `left`, one "/" and `right`. No slash is added to either or removed from it.
std::string JoinUrl(std::string_view left, std::string_view right);

/// One content mirror.
class ServerAddress {
 public:
  static constexpr std::string_view SERVER_BUNDLES_DIRECTORY = "Bundles";
  static constexpr std::string_view SERVER_PACKAGE_DIRECTORY = "PackageFiles";

  /// With an empty version the configuration files lie in the root itself.
  ServerAddress(std::string_view rootUrl, std::string_view version, int32_t priority);

  /// Empty for a value outside the enumeration.
  std::string GetServerUrl(EServerAddressUrlType urlType) const;

  std::string RootServerUrl;
  std::string ServerBundlesUrl;
  std::string ServerPackagesUrl;
  std::string ServerConfigsUrl;

  /// Larger is tried first.
  int32_t Priority;
};

}  // namespace QVLib
