/*
 * Builds a mirror's base URLs once, at construction, so that a lookup only picks one of them.
 */
#include "client/download/server_address.h"

#include <fmt/core.h>

namespace QVLib {

std::string JoinUrl(std::string_view left, std::string_view right) {
  return fmt::format("{0}/{1}", left, right);
}

// Root "r" with version "v" gives "r/Bundles", "r/PackageFiles" and "r/v". RootServerUrl is
// declared first and so is set before ServerConfigsUrl copies it.
ServerAddress::ServerAddress(std::string_view rootUrl, std::string_view version, int32_t priority)
    : RootServerUrl(rootUrl),
      ServerBundlesUrl(JoinUrl(rootUrl, SERVER_BUNDLES_DIRECTORY)),
      ServerPackagesUrl(JoinUrl(rootUrl, SERVER_PACKAGE_DIRECTORY)),
      ServerConfigsUrl(version.empty() ? RootServerUrl : JoinUrl(rootUrl, version)),
      Priority(priority) {}

std::string ServerAddress::GetServerUrl(EServerAddressUrlType urlType) const {
  switch (urlType) {
    case EServerAddressUrlType::Bundles:
      return ServerBundlesUrl;
    case EServerAddressUrlType::Packages:
      return ServerPackagesUrl;
    case EServerAddressUrlType::Configs:
      return ServerConfigsUrl;
  }
  // Reached only by a value cast from outside the enumeration.
  return {};
}

}  // namespace QVLib
