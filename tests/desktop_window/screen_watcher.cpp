/*
 * Waits on what an X window shows by grabbing it through XClient every 100 ms until a condition
 * holds or a deadline passes. waitForWindow and waitForNoWindow poll XClient::shows. expectFrame
 * has two modes. In golden-update mode it uses waitForStill and writes the first frame that stays
 * unchanged long enough as the golden PNG. Otherwise it re-grabs until a frame matches the stored
 * golden, then saves the last frame and the difference picture under the failures folder.
 */
#include "desktop_window/screen_watcher.h"

#include <thread>

#include "golden/frame_comparison.h"

namespace desktop {

namespace {

using Clock = std::chrono::steady_clock;
// Every wait re-checks at this pace, so a wait can run past its limit by up to one interval plus
// one grab.
constexpr std::chrono::milliseconds kPollInterval{100};
// Longer than the review note stays over the map (a golden frame shows none), shorter than the
// onboarding hero keeps one picture.
constexpr std::chrono::milliseconds kStillForGolden{3200};

// An empty frame never counts as equal, so a window that vanished or could not be grabbed never
// looks still; the difference picture is thrown away.
bool same(const ui::PixelBuffer& a, const ui::PixelBuffer& b) {
  ui::PixelBuffer diff;
  return !a.empty() && !b.empty() && golden::compareFrames(a, b, diff).empty();
}

}  // namespace

// The check comes before the deadline test, so a window already on screen yields true even with a
// zero limit.
bool ScreenWatcher::waitForWindow(const std::string& title, std::chrono::seconds limit) {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    if (x_.shows(title)) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

bool ScreenWatcher::waitForNoWindow(const std::string& title, std::chrono::seconds limit) {
  const auto deadline = Clock::now() + limit;
  while (x_.shows(title)) {
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
  return true;
}

// `since` restarts whenever a grab differs from the previous one. With quiet 3200 ms and 100 ms
// polls, roughly 32 matching grabs in a row are needed, so a limit shorter than `quiet` always
// ends empty.
ui::PixelBuffer ScreenWatcher::waitForStill(const std::string& title, std::chrono::milliseconds quiet,
                                            std::chrono::seconds limit) {
  const auto deadline = Clock::now() + limit;
  ui::PixelBuffer last = x_.grab(title);
  auto since = Clock::now();
  while (Clock::now() < deadline) {
    std::this_thread::sleep_for(kPollInterval);
    ui::PixelBuffer now = x_.grab(title);
    if (!same(now, last)) {
      last = std::move(now);
      since = Clock::now();
    } else if (Clock::now() - since >= quiet) {
      // `now` equals `last` here, and `last` was never moved from, so returning `now` is the still
      // frame.
      return now;
    }
  }
  return {};
}

std::string ScreenWatcher::expectFrame(const std::string& title, const std::string& name,
                                       std::chrono::seconds limit) {
  const auto goldenPath = goldens_ / (name + ".png");
  // In update mode nothing is compared; whatever still frame appears becomes the golden image.
  if (golden::updatingGoldens()) {
    const ui::PixelBuffer frame = waitForStill(title, kStillForGolden, limit);
    if (frame.empty()) return name + ": the window never kept still";
    std::filesystem::create_directories(goldens_);
    return frame.writePng(goldenPath.string()) ? std::string()
                                               : name + ": cannot write " + goldenPath.string();
  }
  const ui::PixelBuffer golden = ui::PixelBuffer::fromPngFile(goldenPath.string());
  if (golden.empty()) return name + ": no golden image (VENDROSK_UPDATE_GOLDENS=1 writes it)";
  const auto deadline = Clock::now() + limit;
  ui::PixelBuffer frame, diff;
  std::string problem;
  // The do-while grabs at least once even with a zero limit, and keeps retrying because the window
  // may still be drawing or animating toward the golden frame.
  do {
    frame = x_.grab(title);
    problem = frame.empty() ? "the window could not be grabbed" : golden::compareFrames(golden, frame, diff);
    if (problem.empty()) return {};
    std::this_thread::sleep_for(kPollInterval);
  } while (Clock::now() < deadline);
  // The folder may not exist yet; the last grabbed frame is saved as name.png, and name-diff.png
  // is saved only when compareFrames filled `diff`.
  std::filesystem::create_directories(failures_);
  frame.writePng((failures_ / (name + ".png")).string());
  if (!diff.empty()) diff.writePng((failures_ / (name + "-diff.png")).string());
  return name + ": " + problem + "; the window's last frame is in " + failures_.string() +
         " (VENDROSK_UPDATE_GOLDENS=1 rewrites the golden image when the change is meant)";
}

}  // namespace desktop
