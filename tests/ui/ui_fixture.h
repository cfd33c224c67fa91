#pragma once

#include <gtest/gtest.h>

#include "platform/foundation/main_queue.h"

namespace uitest {

// Every view test runs on the virtual clock from time 0 with an empty main queue.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::MainQueue::main().clear();
    foundation::MainQueue::main().useVirtualClock(0);
  }
  void TearDown() override { foundation::MainQueue::main().clear(); }
  static void advance(double seconds) { foundation::MainQueue::main().advance(seconds); }
  static void runUntilIdle() { foundation::MainQueue::main().runUntilIdle(); }
};

}  // namespace uitest
