/*
 * Checks NotificationCenter, whose observers are registered by name and called synchronously, in
 * registration order, for each post of that name. The posted object is a std::any that may be
 * empty or hold any type. Each addObserver returns an ObserverToken whose remove or destruction
 * stops delivery, and observers bound through a weak_ptr stop being called once their target is
 * gone. Tokens remain usable after their center is destroyed, and a delivery copes with observers
 * removing others or posting again.
 */
#include "platform/foundation/notification_center.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace foundation {
namespace {

// What a screen makes of the untyped object: a Boolean shows it, anything else hides it.
std::string describe(const std::any& object) {
  // any_cast on a pointer yields null instead of throwing when the held type is not bool, so an
  // int or the string "true" falls through to "other".
  if (const bool* flag = std::any_cast<bool>(&object)) return *flag ? "true" : "false";
  return object.has_value() ? "other" : "none";
}

TEST(NotificationCenterTest, DeliversSynchronouslyInRegistrationOrderOnlyToTheName) {
  NotificationCenter center;
  std::vector<std::string> seen;
  // Tokens are kept in named variables because a dropped token removes its observer, as the
  // destroyed-token test shows.
  auto first = center.addObserver("carPlayConnectionChanged",
                                  [&](const Notification& n) { seen.push_back("1:" + describe(n.object)); });
  // Its "x" must not appear: only observers of the posted name are called.
  auto other = center.addObserver("somethingElse", [&](const Notification&) { seen.push_back("x"); });
  auto second = center.addObserver("carPlayConnectionChanged",
                                   [&](const Notification& n) { seen.push_back("2:" + n.name); });
  center.post("carPlayConnectionChanged", true);
  EXPECT_EQ(seen, (std::vector<std::string>{"1:true", "2:carPlayConnectionChanged"}));
}

TEST(NotificationCenterTest, ObjectsAreUntyped) {
  NotificationCenter center;
  std::vector<std::string> seen;
  auto token = center.addObserver("n", [&](const Notification& n) { seen.push_back(describe(n.object)); });
  center.post("n", true);
  center.post("n", false);
  center.post("n");
  // The int 1 and the string "true" are not bool, so both read as "other"; a post with no object
  // gives an empty any, shown as "none".
  center.post("n", 1);
  center.post("n", std::string("true"));
  EXPECT_EQ(seen, (std::vector<std::string>{"true", "false", "none", "other", "other"}));
}

TEST(NotificationCenterTest, RemovedOrDestroyedTokensStopDelivery) {
  NotificationCenter center;
  int calls = 0;
  auto kept = center.addObserver("n", [&](const Notification&) { ++calls; });
  {
    auto scoped = center.addObserver("n", [&](const Notification&) { calls += 100; });
    // Destroying scoped at the end of the block removes its observer, so the count drops from 2 to
    // 1 and the next post adds 1, not 101.
    EXPECT_EQ(center.observerCount("n"), 2u);
  }
  EXPECT_EQ(center.observerCount("n"), 1u);
  center.post("n");
  EXPECT_EQ(calls, 1);
  kept.remove();
  EXPECT_FALSE(kept.isActive());
  kept.remove();  // twice is harmless
  center.post("n");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(center.observerCount("n"), 0u);
}

struct Screen {
  int badgeUpdates = 0;
  void connectionChanged(const Notification&) { ++badgeUpdates; }
};

TEST(NotificationCenterTest, AGoneObserverIsNeverCalled) {
  NotificationCenter center;
  auto screen = std::make_shared<Screen>();
  std::weak_ptr<Screen> watch = screen;
  // The token outlives the screen on purpose: only the weak link protects it.
  ObserverToken token = center.addObserver("n", std::weak_ptr<Screen>(screen), &Screen::connectionChanged);
  center.post("n");
  EXPECT_EQ(screen->badgeUpdates, 1);
  screen.reset();
  EXPECT_TRUE(watch.expired());
  center.post("n");  // must not touch freed memory (checked under the sanitizers)
}

TEST(NotificationCenterTest, ObserversMayRemoveOthersAndPostDuringDelivery) {
  NotificationCenter center;
  std::vector<std::string> seen;
  // Declared before first so that first's lambda can capture it by reference; the real token is
  // assigned after that lambda is registered.
  ObserverToken second;
  auto first = center.addObserver("a", [&](const Notification&) {
    seen.push_back("a1");
    second.remove();  // removed before its turn in this delivery: not called
    center.post("b");
  });
  second = center.addObserver("a", [&](const Notification&) { seen.push_back("a2"); });
  auto nested = center.addObserver("b", [&](const Notification&) { seen.push_back("b"); });
  center.post("a");
  // The nested post of "b" is delivered inside the "a" delivery, and a2 never runs because it was
  // removed before its turn.
  EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b"}));
}

TEST(NotificationCenterTest, ATokenMayOutliveItsCenter) {
  ObserverToken token;
  {
    NotificationCenter center;
    token = center.addObserver("n", [](const Notification&) {});
  }
  // Destroying the center deactivates the token, and calling remove on it afterwards does nothing.
  EXPECT_FALSE(token.isActive());
  token.remove();
}

TEST(NotificationCenterTest, TheDefaultCenterIsOneInstance) {
  // defaultCenter returns a reference to the same object on every call.
  EXPECT_EQ(&NotificationCenter::defaultCenter(), &NotificationCenter::defaultCenter());
}

}  // namespace
}  // namespace foundation
