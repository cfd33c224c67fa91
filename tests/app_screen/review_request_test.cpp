/*
 * Checks that StoreReviewController stamps each request with its scene and the virtual clock's
 * time. Each request reaches every recorder still alive, but not one already released or attached
 * after it.
 */
#include <gtest/gtest.h>

#include "platform/foundation/main_queue.h"
#include "platform/storekit/review_controller.h"
#include "support/review_request_recorder.h"

namespace {

TEST(ReviewRequestTest, EveryLiveObserverIsToldOfEachRequestWithItsSceneAndTime) {
  auto& queue = foundation::MainQueue::main();
  queue.clear();
  queue.useVirtualClock(12);
  const auto note = testsupport::ReviewRequestRecorder::attach();
  testsupport::ReviewRequestRecorder::attach().reset();  // held weakly: gone at once, never told

  storekit::StoreReviewController::requestReview("DefaultConfiguration");
  // The clock moves from 12 to 15, so the second request is stamped 15, and only it reaches the
  // late recorder.
  queue.advance(3);
  const auto late = testsupport::ReviewRequestRecorder::attach();
  storekit::StoreReviewController::requestReview("other");

  EXPECT_EQ(note->requests(),
            (std::vector<storekit::ReviewRequest>{{"DefaultConfiguration", 12}, {"other", 15}}));
  EXPECT_EQ(late->requests(), (std::vector<storekit::ReviewRequest>{{"other", 15}}));
  queue.clear();
}

}  // namespace
