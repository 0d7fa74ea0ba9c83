#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/download/server_address.h"

namespace QVLib {

/// A list of mirrors, highest priority first, and a fetch's way through it. A fetch takes first the
/// mirrors that have not failed every try of a fetch by their own fault in this run, then the
/// others, each part by priority; where all have failed, the list's order again. So a mirror that
/// is down costs its tries once a run, not once a file. Main thread only.
class ServerAddressGroup {
 public:
  ServerAddressGroup() = default;

  /// A copy shares the list, starts at the first mirror to try and fails over on its own. It
  /// reaches only as many mirrors as the list holds now.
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

  /// Back to the first mirror to try, as this run knows them now.
  void ResetAddressCounter();

  /// Empty when there is no current mirror.
  std::string GetServerUrl(EServerAddressUrlType urlType) const;

  /// What every group of the process learns of the current mirror, known by its root: every try
  /// of a fetch there failed by its own fault, or it has served one. Nothing without a current
  /// mirror.
  void OnCurrentAddressFailed() const;
  void OnCurrentAddressServed() const;

  static int SortAddresslByPriorityDescending(const ServerAddress& lhs, const ServerAddress& rhs);

 private:
  using List = std::vector<ServerAddress>;

  std::shared_ptr<List> m_ServerAddresses = std::make_shared<List>();
  // Positions in the list, in the order in which this fetch tries them.
  std::vector<int32_t> m_TryOrder;
  int32_t m_nMaxIndex = -1;
  int32_t m_nCurrentIndex = 0;
};

}  // namespace QVLib
