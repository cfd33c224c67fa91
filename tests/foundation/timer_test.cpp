/*
 * Checks Timer on the shared main queue. A one-shot timer fires once at its interval and then
 * reports invalid, and a repeating one fires at each multiple until invalidated. Destroying or
 * reassigning the handle stops a timer. The fixture switches the main queue to a virtual clock
 * before each test and clears it afterwards, and record stores the queue time of each firing.
 */
#include "platform/foundation/timer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/foundation/main_queue.h"

namespace foundation {
namespace {

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override { MainQueue::main().useVirtualClock(); }
  void TearDown() override { MainQueue::main().clear(); }
  std::vector<double> fired;
  void record() { fired.push_back(MainQueue::main().now()); }
};

TEST_F(TimerTest, AOneShotTimerFiresOnceAtItsInterval) {
  // Advancing 2.4 stops short of the 2.5 due time. The next advance passes it, and the one-shot
  // timer fires only once however far the clock goes.
  Timer timer = Timer::scheduled(2.5, false, [this] { record(); });
  EXPECT_TRUE(timer.isValid());
  MainQueue::main().advance(2.4);
  EXPECT_TRUE(fired.empty());
  MainQueue::main().advance(10);
  EXPECT_EQ(fired, (std::vector<double>{2.5}));
  EXPECT_FALSE(timer.isValid());
}

TEST_F(TimerTest, ARepeatingTimerFiresAtEveryMultipleUntilInvalidated) {
  Timer timer = Timer::scheduled(4.5, true, [this] { record(); });
  MainQueue::main().advance(14);
  // The multiples of 4.5 up to 14 are 4.5, 9.0 and 13.5; the next one, 18, lies beyond.
  EXPECT_EQ(fired, (std::vector<double>{4.5, 9.0, 13.5}));
  timer.invalidate();
  EXPECT_FALSE(timer.isValid());
  MainQueue::main().advance(20);
  EXPECT_EQ(fired.size(), 3u);
}

TEST_F(TimerTest, DroppingOrReplacingTheHandleStopsTheTimer) {
  {
    Timer timer = Timer::scheduled(1, true, [this] { record(); });
  }
  // Assigning over this handle stops its repeating timer, so -1 never appears. The block-scoped
  // timer above stopped when it was destroyed, which leaves only the one-shot firing at 1.
  Timer replaced = Timer::scheduled(1, true, [this] { fired.push_back(-1); });
  replaced = Timer::scheduled(1, false, [this] { record(); });
  MainQueue::main().advance(5);
  EXPECT_EQ(fired, (std::vector<double>{1}));
}

TEST_F(TimerTest, ATimerMayInvalidateItselfFromItsBlock) {
  Timer timer;
  int calls = 0;
  timer = Timer::scheduled(1, true, [&] {
    // Invalidating from inside its own block stops the repeat after the second call.
    if (++calls == 2) timer.invalidate();
  });
  MainQueue::main().advance(10);
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace foundation
