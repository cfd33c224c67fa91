#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace storekit {

// One request for the rating prompt: the window scene it was made in and when (seconds on the
// main queue's clock).
struct ReviewRequest {
  std::string scene;
  double time = 0;
  friend bool operator==(const ReviewRequest&, const ReviewRequest&) = default;
};

// The system's rating prompt. Callers ask in a foreground window scene; whether a prompt really
// appears is the system's affair, so a request is only told to the observers (the desktop window
// shows a small note that does not block) and not kept.
class StoreReviewController {
 public:
  class Observer {
   public:
    virtual ~Observer() = default;
    // Runs on the main thread inside requestReview.
    virtual void reviewRequested(const ReviewRequest& /*request*/) {}
  };

  // Main thread only.
  static void requestReview(std::string_view windowScene);

  // Held weakly: one that is gone is simply no longer told. Main thread only.
  static void addObserver(std::weak_ptr<Observer> observer);
};

}  // namespace storekit
