#include "client/download/server_address_group.h"

#include <algorithm>

namespace QVLib {

void ServerAddressGroup::Clone(const ServerAddressGroup& other) {
  m_ServerAddresses = other.m_ServerAddresses;
  m_nMaxIndex = static_cast<int32_t>(m_ServerAddresses->size()) - 1;
  m_nCurrentIndex = 0;
}

void ServerAddressGroup::Add(ServerAddress address) {
  List& list = *m_ServerAddresses;
  list.push_back(std::move(address));
  std::stable_sort(list.begin(), list.end(), [](const auto& lhs, const auto& rhs) {
    return SortAddresslByPriorityDescending(lhs, rhs) < 0;
  });
  m_nMaxIndex = static_cast<int32_t>(list.size()) - 1;
}

const ServerAddress* ServerAddressGroup::CurrentAddress() const {
  return m_nCurrentIndex <= m_nMaxIndex ? &(*m_ServerAddresses)[m_nCurrentIndex] : nullptr;
}

bool ServerAddressGroup::ChangeToNextAddress() {
  if (m_nCurrentIndex >= m_nMaxIndex) return false;
  ++m_nCurrentIndex;
  return true;
}

std::string ServerAddressGroup::GetServerUrl(EServerAddressUrlType urlType) const {
  return IsValid() ? CurrentAddress()->GetServerUrl(urlType) : "";
}

int ServerAddressGroup::SortAddresslByPriorityDescending(const ServerAddress& lhs,
                                                         const ServerAddress& rhs) {
  if (lhs.Priority == rhs.Priority) return 0;
  return lhs.Priority > rhs.Priority ? -1 : 1;
}

}  // namespace QVLib
