#pragma once

#include <map>
#include <vector>

#include "platform/base/immortal.h"
#include "platform/world/object.h"

namespace platform {

/// The live components of one kind, so that a step of the frame need not search the scene for them.
/// They join in `OnEnable` and leave in `OnDisable`.
template <class T>
class LiveSet {
 public:
  static void Add(T* member) { Members().emplace(member->InstanceId(), Ref<T>(member)); }
  static void Remove(const T* member) { Members().erase(member->InstanceId()); }

  /// Oldest first.
  static std::vector<Ref<T>> Snapshot() {
    std::vector<Ref<T>> members;
    members.reserve(Members().size());
    for (const auto& [id, member] : Members()) members.push_back(member);
    return members;
  }

 private:
  static std::map<int, Ref<T>>& Members() { return Immortal<LiveSet>().members_; }

  std::map<int, Ref<T>> members_;
};

}  // namespace platform
