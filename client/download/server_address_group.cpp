/*
 * Keeps a shared, sorted list of mirrors, with a try order and position for each group. Failures
 * and successes go into one set of roots for the whole process, which ResetAddressCounter reads
 * when it builds the order. A mark made in the middle of a fetch therefore leaves that group's
 * order alone until its next reset.
 */
#include "client/download/server_address_group.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <unordered_set>

#include "platform/base/immortal.h"

namespace QVLib {
namespace {

/// The roots whose tries of a fetch all failed by their own fault since they last served one. A
/// type of its own, so that no other user of `Immortal` can reach it.
struct FailedMirrors {
  std::unordered_set<std::string> roots;
};

std::unordered_set<std::string>& FailedRoots() { return platform::Immortal<FailedMirrors>().roots; }

}  // namespace

void ServerAddressGroup::Clone(const ServerAddressGroup& other) {
  m_ServerAddresses = other.m_ServerAddresses;
  // The bound is fixed here, before the reset that sizes the try order by it.
  m_nMaxIndex = static_cast<int32_t>(m_ServerAddresses->size()) - 1;
  ResetAddressCounter();
}

void ServerAddressGroup::Add(ServerAddress address) {
  List& list = *m_ServerAddresses;
  list.push_back(std::move(address));
  // The stable sort keeps mirrors of equal priority in the order they were added.
  std::stable_sort(list.begin(), list.end(), [](const auto& lhs, const auto& rhs) {
    return SortAddresslByPriorityDescending(lhs, rhs) < 0;
  });
  m_nMaxIndex = static_cast<int32_t>(list.size()) - 1;
  // Saved because the reset, needed to cover the longer list, returns the position to 0.
  const int32_t position = m_nCurrentIndex;
  ResetAddressCounter();
  m_nCurrentIndex = position;
}

const ServerAddress* ServerAddressGroup::CurrentAddress() const {
  // An empty list has a maximum of -1, so position 0 already yields null.
  if (m_nCurrentIndex > m_nMaxIndex) return nullptr;
  return &(*m_ServerAddresses)[m_TryOrder[m_nCurrentIndex]];
}

bool ServerAddressGroup::ChangeToNextAddress() {
  if (m_nCurrentIndex >= m_nMaxIndex) return false;
  ++m_nCurrentIndex;
  return true;
}

void ServerAddressGroup::ResetAddressCounter() {
  m_TryOrder.resize(m_nMaxIndex + 1);
  std::iota(m_TryOrder.begin(), m_TryOrder.end(), 0);
  const auto& failed = FailedRoots();
  // With mirrors 0, 1, 2 and only 0 marked as failed, the order becomes 1, 2, 0. Being stable, it
  // keeps priority order within both parts.
  std::stable_partition(m_TryOrder.begin(), m_TryOrder.end(), [&](int32_t position) {
    return !failed.contains((*m_ServerAddresses)[position].RootServerUrl);
  });
  m_nCurrentIndex = 0;
}

std::string ServerAddressGroup::GetServerUrl(EServerAddressUrlType urlType) const {
  return IsValid() ? CurrentAddress()->GetServerUrl(urlType) : "";
}

void ServerAddressGroup::OnCurrentAddressFailed() const {
  if (const ServerAddress* address = CurrentAddress()) FailedRoots().insert(address->RootServerUrl);
}

void ServerAddressGroup::OnCurrentAddressServed() const {
  // One served file clears the mark, so later resets put this mirror back among the first.
  if (const ServerAddress* address = CurrentAddress()) FailedRoots().erase(address->RootServerUrl);
}

int ServerAddressGroup::SortAddresslByPriorityDescending(const ServerAddress& lhs,
                                                         const ServerAddress& rhs) {
  if (lhs.Priority == rhs.Priority) return 0;
  return lhs.Priority > rhs.Priority ? -1 : 1;
}

}  // namespace QVLib
