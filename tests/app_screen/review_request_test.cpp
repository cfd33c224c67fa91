#include <gtest/gtest.h>

#include "platform/foundation/main_queue.h"
#include "platform/storekit/review_controller.h"

namespace {

TEST(ReviewRequestTest, RequestsAreRecordedWithTheirSceneAndTimeAndShownByThePresenter) {
  auto& queue = foundation::MainQueue::main();
  queue.clear();
  queue.useVirtualClock(12);
  std::vector<storekit::ReviewRequest> shown;
  storekit::StoreReviewController::setPresenter(
      [&](const storekit::ReviewRequest& r) { shown.push_back(r); });
  const auto before = storekit::StoreReviewController::requests().size();
  storekit::StoreReviewController::requestReview("DefaultConfiguration");
  {
    // A scoped log takes the requests made meanwhile, and the presenter does not see them.
    storekit::ScopedReviewLog log;
    storekit::StoreReviewController::requestReview("other");
    ASSERT_EQ(log.requests().size(), 1u);
    EXPECT_EQ(log.requests().front().scene, "other");
    EXPECT_EQ(storekit::StoreReviewController::requests().size(), 1u);
  }
  storekit::StoreReviewController::setPresenter({});
  const auto all = storekit::StoreReviewController::requests();
  ASSERT_EQ(all.size(), before + 1);
  EXPECT_EQ(all.back(), (storekit::ReviewRequest{"DefaultConfiguration", 12}));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown.front(), all.back());
  queue.clear();
}

}  // namespace
