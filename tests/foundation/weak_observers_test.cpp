/*
 * Checks that WeakObservers calls only observers still alive, in the order they were added.
 * Listener records its name in a shared list and then runs an optional hook, so a test can release
 * or add observers in the middle of a notify.
 */
#include "platform/foundation/weak_observers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace foundation {
namespace {

struct Listener {
  std::string name;
  std::vector<std::string>* calls;
  std::function<void()> onCall;
  void called() {
    calls->push_back(name);
    if (onCall) onCall();
  }
};

TEST(WeakObserversTest, LiveObserversAreCalledInOrderAndGoneOnesNeverAgain) {
  std::vector<std::string> calls;
  WeakObservers<Listener> observers;
  auto first = std::make_shared<Listener>(Listener{"first", &calls, {}});
  auto second = std::make_shared<Listener>(Listener{"second", &calls, {}});
  auto third = std::make_shared<Listener>(Listener{"third", &calls, {}});
  for (const auto& listener : {first, second, third}) observers.add(listener);

  observers.notify([](Listener& l) { l.called(); });
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third"}));

  // Gone before the call, or released by an earlier observer during it.
  calls.clear();
  second.reset();
  // The hook drops the only owning pointer to third, so third dies during this notify and must be
  // skipped.
  first->onCall = [&third] { third.reset(); };
  observers.notify([](Listener& l) { l.called(); });
  EXPECT_EQ(calls, std::vector<std::string>{"first"});
}

TEST(WeakObserversTest, AnObserverAddedDuringANotificationIsCalledFromTheNextOne) {
  std::vector<std::string> calls;
  WeakObservers<Listener> observers;
  auto late = std::make_shared<Listener>(Listener{"late", &calls, {}});
  auto early = std::make_shared<Listener>(Listener{"early", &calls, {}});
  bool added = false;
  early->onCall = [&] {
    // exchange adds late only on the first call, so late is registered once.
    if (!std::exchange(added, true)) observers.add(late);
  };
  observers.add(early);

  observers.notify([](Listener& l) { l.called(); });
  EXPECT_EQ(calls, std::vector<std::string>{"early"});
  observers.notify([](Listener& l) { l.called(); });
  // The second notify calls early again without adding anything, then calls late.
  EXPECT_EQ(calls, (std::vector<std::string>{"early", "early", "late"}));
}

}  // namespace
}  // namespace foundation
