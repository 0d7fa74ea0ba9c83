#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/base/delegate.h"

namespace platform {

/// A list of delegates, called in the order they subscribed. Any thread may subscribe and
/// unsubscribe. A handler may change the list or destroy the event: one added during a raise waits
/// for the next raise, and one removed is not called any more.
template <class... Args>
class Event {
 public:
  using Handler = Delegate<void(Args...)>;

  void operator+=(Handler handler) {
    if (!handler) return;
    const std::lock_guard lock(mutex_);
    subscriptions_.push_back(std::make_shared<Subscription>(std::move(handler)));
  }

  /// Removes the latest subscription of `handler`, if there is one.
  void operator-=(const Handler& handler) {
    // As in `Clear`, the handler goes after the lock does.
    std::shared_ptr<Subscription> removed;
    const std::lock_guard lock(mutex_);
    for (auto at = subscriptions_.end(); at != subscriptions_.begin();) {
      if ((*--at)->handler == handler) {
        (*at)->active = false;
        removed = std::move(*at);
        subscriptions_.erase(at);
        return;
      }
    }
  }

  void Clear() {
    // The handlers go after the lock does: what they hold may unsubscribe as it is destroyed.
    Subscriptions cleared;
    const std::lock_guard lock(mutex_);
    for (const auto& subscription : subscriptions_) subscription->active = false;
    subscriptions_.swap(cleared);
  }

  /// An exception from a handler reaches the caller, and the handlers after it are not called.
  void operator()(Args... args) const {
    ForEach([&](const Handler& handler) { handler(args...); });
  }

  /// A raise in which `call` makes each handler's call.
  template <class Call>
  void ForEach(Call call) const {
    for (const auto& subscription : Snapshot()) {
      if (subscription->active) call(subscription->handler);
    }
  }

 private:
  struct Subscription {
    explicit Subscription(Handler subscriber) : handler(std::move(subscriber)) {}
    Handler handler;
    std::atomic<bool> active = true;
  };
  using Subscriptions = std::vector<std::shared_ptr<Subscription>>;

  Subscriptions Snapshot() const {
    const std::lock_guard lock(mutex_);
    return subscriptions_;
  }

  mutable std::mutex mutex_;
  Subscriptions subscriptions_;
};

}  // namespace platform
