#include "platform/storekit/review_controller.h"

#include "platform/foundation/main_queue.h"

namespace storekit {

namespace {

struct Registry {
  std::vector<ReviewRequest> requests;
  StoreReviewController::Presenter presenter;
  ScopedReviewLog* scoped = nullptr;
};

Registry& registry() {
  static Registry instance;
  return instance;
}

}  // namespace

void StoreReviewController::requestReview(std::string_view windowScene) {
  auto& r = registry();
  ReviewRequest request{std::string(windowScene), foundation::MainQueue::main().now()};
  if (r.scoped) {
    r.scoped->requests_.push_back(request);
    return;
  }
  r.requests.push_back(request);
  if (r.presenter) r.presenter(request);
}

std::vector<ReviewRequest> StoreReviewController::requests() {
  auto& r = registry();
  return r.scoped ? r.scoped->requests_ : r.requests;
}

void StoreReviewController::setPresenter(Presenter presenter) {
  registry().presenter = std::move(presenter);
}

ScopedReviewLog::ScopedReviewLog() : previous_(registry().scoped) {
  registry().scoped = this;
}

ScopedReviewLog::~ScopedReviewLog() {
  registry().scoped = previous_;
}

}  // namespace storekit
