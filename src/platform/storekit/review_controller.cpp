/*
 * Passes each rating request, stamped with the main queue's current time, to one static set of
 * weakly held observers. Nothing is stored, so an observer added later never sees earlier
 * requests.
 */
#include "platform/storekit/review_controller.h"

#include "platform/foundation/main_queue.h"
#include "platform/foundation/weak_observers.h"

namespace storekit {

namespace {

foundation::WeakObservers<StoreReviewController::Observer>& observers() {
  static foundation::WeakObservers<StoreReviewController::Observer> instance;
  return instance;
}

}  // namespace

void StoreReviewController::requestReview(std::string_view windowScene) {
  const ReviewRequest request{std::string(windowScene), foundation::MainQueue::main().now()};
  observers().notify([&](Observer& observer) { observer.reviewRequested(request); });
}

void StoreReviewController::addObserver(std::weak_ptr<Observer> observer) {
  observers().add(std::move(observer));
}

}  // namespace storekit
