#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "desktop_window/x_client.h"

namespace desktop {

// Waits on what a window shows, grabbing it from the X server again and again: the program runs
// on the real clock on a machine that may be busy, so every wait is for something to be seen,
// with a generous limit, never a fixed pause.
class ScreenWatcher {
 public:
  // Golden images are read from (or, with VENDROSK_UPDATE_GOLDENS=1, written to) `goldens`;
  // frames that do not match go to `failures` with a picture of the difference.
  ScreenWatcher(XClient& x, std::filesystem::path goldens, std::filesystem::path failures)
      : x_(x), goldens_(std::move(goldens)), failures_(std::move(failures)) {}

  // True once a window with this title is on the screen.
  bool waitForWindow(const std::string& title, std::chrono::seconds limit);
  // True once no window of this title is on the screen.
  bool waitForNoWindow(const std::string& title, std::chrono::seconds limit);

  // Empty once the window shows the golden frame `name`; otherwise why it did not in time.
  // When updating goldens, the frame shown once the window has kept still a few seconds (past
  // any passing note) becomes the golden one.
  std::string expectFrame(const std::string& title, const std::string& name, std::chrono::seconds limit);

 private:
  // The window's frame once it has stayed the same for `quiet`; empty when it did not in time.
  ui::PixelBuffer waitForStill(const std::string& title, std::chrono::milliseconds quiet,
                               std::chrono::seconds limit);

  XClient& x_;
  std::filesystem::path goldens_, failures_;
};

}  // namespace desktop
