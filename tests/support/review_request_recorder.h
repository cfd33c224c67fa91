#pragma once

#include <memory>
#include <vector>

#include "platform/storekit/review_controller.h"

namespace testsupport {

// Every request for the rating prompt made while the recorder lives, oldest first.
class ReviewRequestRecorder final : public storekit::StoreReviewController::Observer {
 public:
  static std::shared_ptr<ReviewRequestRecorder> attach() {
    auto recorder = std::make_shared<ReviewRequestRecorder>();
    storekit::StoreReviewController::addObserver(recorder);
    return recorder;
  }

  void reviewRequested(const storekit::ReviewRequest& request) override { requests_.push_back(request); }

  const std::vector<storekit::ReviewRequest>& requests() const { return requests_; }

 private:
  std::vector<storekit::ReviewRequest> requests_;
};

}  // namespace testsupport
