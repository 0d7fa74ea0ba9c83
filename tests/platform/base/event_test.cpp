/*
 * Checks when two delegates count as equal, which is what unsubscribing relies on, and that an
 * event survives handlers that change, clear or destroy it while it is at work.
 */
#include "platform/base/event.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct Counter {
  void Up() { ++count; }
  void Down() { --count; }
  int count = 0;
};

TEST(Delegate, IsEqualByTargetAndMethod) {
  Counter a, b;
  using Action = Delegate<void()>;
  EXPECT_EQ(Action(&a, &Counter::Up), Action(&a, &Counter::Up));
  EXPECT_NE(Action(&a, &Counter::Up), Action(&b, &Counter::Up));
  EXPECT_NE(Action(&a, &Counter::Up), Action(&a, &Counter::Down));

  const auto lambda = [] {};
  const Action made(lambda);
  // A lambda has no target and method to compare, so a copy equals its source but wrapping the
  // same lambda again does not.
  EXPECT_EQ(made, Action(made));
  EXPECT_NE(made, Action(lambda));
  EXPECT_FALSE(Action(std::function<void()>()));
}

TEST(Event, HandlersMayChangeTheListAndDestroyTheEvent) {
  auto event = std::make_unique<Event<>>();
  Counter removed, added, last;
  bool first_raise = true;
  *event += [&] {
    // The second raise destroys the event from inside its first handler, yet the handlers after it
    // must still run.
    if (!std::exchange(first_raise, false)) return event.reset();
    *event -= {&removed, &Counter::Up};
    *event += {&added, &Counter::Up};
  };
  *event += {&removed, &Counter::Up};
  *event += {&last, &Counter::Up};

  (*event)();
  // The removed handler is skipped at once, while the added one waits for the next raise.
  EXPECT_EQ(std::tuple(removed.count, added.count, last.count), std::tuple(0, 0, 1));
  (*event)();
  EXPECT_EQ(std::tuple(removed.count, added.count, last.count), std::tuple(0, 1, 2));
}

TEST(Event, WhatAClearedHandlerHeldMayUnsubscribeAsItGoes) {
  Event<> event;
  bool gone = false;
  // The deleter runs even for a null pointer, so it calls back into the event while the handler is
  // being cleared.
  event += [held = std::shared_ptr<void>(nullptr, [&](void*) {
              event -= [] {};
              gone = true;
            })] {};
  event.Clear();
  EXPECT_TRUE(gone);
}

TEST(Event, WhatAnUnsubscribedHandlerHeldMayUnsubscribeAsItGoes) {
  struct Holder {
    ~Holder() { on_gone(); }
    void Call() const {}
    std::function<void()> on_gone;
  };
  Event<> event;
  bool gone = false;
  auto holder = std::make_shared<Holder>();
  holder->on_gone = [&] {
    event -= [] {};
    gone = true;
  };
  // Taken before the move empties holder. The event is then the only owner, so unsubscribing by
  // this address destroys the Holder, whose destructor unsubscribes again.
  const Holder* const address = holder.get();
  event += {std::move(holder), &Holder::Call};
  event -= {address, &Holder::Call};
  EXPECT_TRUE(gone);
}

}  // namespace
}  // namespace platform
