/*
 * Drives MainQueue on a VirtualClock to check ordering by due time, posting order at equal due
 * times, and cancellation. It also checks that one drain keeps running work posted during it.
 * advance is refused on a queue built without a virtual clock.
 */
#include "platform/foundation/main_queue.h"

#include <gtest/gtest.h>

#include <vector>

namespace foundation {
namespace {

TEST(MainQueueTest, RunsTasksInDueOrderAndSeesTheirOwnDueTime) {
  MainQueue queue(std::make_shared<VirtualClock>());
  std::vector<std::pair<int, double>> ran;
  // Due times are 2.0, 0.5 and 0 (async). The task at 0.5 posts one due at 1.5, so advancing 1.9
  // runs the tasks at 0, 0.5 and 1.5 and leaves 2.0 pending.
  queue.asyncAfter(2.0, [&] { ran.push_back({2, queue.now()}); });
  queue.asyncAfter(0.5, [&] {
    ran.push_back({1, queue.now()});
    queue.asyncAfter(1.0, [&] { ran.push_back({3, queue.now()}); });  // due at 1.5
  });
  queue.async([&] { ran.push_back({0, queue.now()}); });
  queue.advance(1.9);
  ASSERT_EQ(ran.size(), 3u);
  // Each task sees now() equal to its own due time, not the time the advance stops at.
  EXPECT_EQ(ran[0], std::make_pair(0, 0.0));
  EXPECT_EQ(ran[1], std::make_pair(1, 0.5));
  EXPECT_EQ(ran[2], std::make_pair(3, 1.5));
  EXPECT_DOUBLE_EQ(queue.now(), 1.9);
  queue.advance(0.1);
  ASSERT_EQ(ran.size(), 4u);
  EXPECT_EQ(ran[3].first, 2);
}

TEST(MainQueueTest, SameDueTimeRunsInPostingOrderAndCancelledTasksNeverRun) {
  MainQueue queue(std::make_shared<VirtualClock>());
  std::vector<int> ran;
  queue.async([&] { ran.push_back(1); });
  TaskId dropped = queue.async([&] { ran.push_back(2); });
  queue.async([&] { ran.push_back(3); });
  queue.cancel(dropped);
  queue.cancel(9999);  // unknown ids are ignored
  queue.runUntilIdle();
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
  EXPECT_FALSE(queue.hasPendingTasks());
}

TEST(MainQueueTest, ImmediateWorkPostedByATaskRunsInTheSameDrain) {
  MainQueue queue(std::make_shared<VirtualClock>());
  int depth = 0;
  // chain reposts itself until depth reaches 5, so all five runs happen inside one runUntilIdle
  // call.
  std::function<void()> chain = [&] {
    if (++depth < 5) queue.async(chain);
  };
  queue.async(chain);
  queue.runUntilIdle();
  EXPECT_EQ(depth, 5);
}

TEST(MainQueueTest, VirtualDrivingOnARealClockIsRefused) {
  // A queue constructed without a clock refuses advance with std::logic_error.
  MainQueue queue;
  EXPECT_THROW(queue.advance(1), std::logic_error);
}

}  // namespace
}  // namespace foundation
