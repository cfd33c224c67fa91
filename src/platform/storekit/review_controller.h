#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace storekit {

// One request for the rating prompt: the window scene it was made in and when (seconds on the
// main queue's clock).
struct ReviewRequest {
  std::string scene;
  double time = 0;
  friend bool operator==(const ReviewRequest&, const ReviewRequest&) = default;
};

// The system's rating prompt. Callers ask in a foreground window scene; whether a prompt really
// appears is the system's affair, so every request is only recorded and handed to the shell's
// presenter (the desktop window shows a small note that does not block).
class StoreReviewController {
 public:
  using Presenter = std::function<void(const ReviewRequest&)>;

  // Main thread only.
  static void requestReview(std::string_view windowScene);

  // Every request since launch (or since the innermost live ScopedReviewLog began).
  static std::vector<ReviewRequest> requests();

  // Replaces the presenter (none: requests are only recorded).
  static void setPresenter(Presenter presenter);
};

// While alive, requests are recorded here only (tests); destruction restores the previous log.
class ScopedReviewLog {
 public:
  ScopedReviewLog();
  ~ScopedReviewLog();
  ScopedReviewLog(const ScopedReviewLog&) = delete;
  ScopedReviewLog& operator=(const ScopedReviewLog&) = delete;

  const std::vector<ReviewRequest>& requests() const { return requests_; }

 private:
  friend class StoreReviewController;
  std::vector<ReviewRequest> requests_;
  ScopedReviewLog* previous_;
};

}  // namespace storekit
