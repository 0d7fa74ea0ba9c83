#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/download/server_address.h"

namespace QVLib {

/// A list of mirrors, highest priority first, and a position in it. Main thread only.
class ServerAddressGroup {
 public:
  ServerAddressGroup() = default;

  /// A copy shares the list, starts at the first mirror and fails over on its own. It reaches only
  /// as many mirrors as the list holds now.
  ServerAddressGroup(const ServerAddressGroup& other) { Clone(other); }
  ServerAddressGroup& operator=(const ServerAddressGroup&) = delete;

  /// Makes this group such a copy of `other`.
  void Clone(const ServerAddressGroup& other);

  /// Sorts the list anew, for the copies too. The position stays.
  void Add(ServerAddress address);

  /// Null when there is none. Valid until the list changes.
  const ServerAddress* CurrentAddress() const;
  bool IsValid() const { return CurrentAddress() != nullptr; }

  /// False at the last mirror, which stays the current one.
  bool ChangeToNextAddress();
  void ResetAddressCounter() { m_nCurrentIndex = 0; }

  /// Empty when there is no current mirror.
  std::string GetServerUrl(EServerAddressUrlType urlType) const;

  static int SortAddresslByPriorityDescending(const ServerAddress& lhs, const ServerAddress& rhs);

 private:
  using List = std::vector<ServerAddress>;

  std::shared_ptr<List> m_ServerAddresses = std::make_shared<List>();
  int32_t m_nMaxIndex = -1;
  int32_t m_nCurrentIndex = 0;
};

}  // namespace QVLib
