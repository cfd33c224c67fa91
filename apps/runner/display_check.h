#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vendrosk::runner {

// Reads an environment variable: null when it is not set.
using EnvironmentReader = std::function<const char*(const char*)>;

// Why no window can be opened here, in one line pointing at the headless runner; nothing when a
// display is there (an X11 or Wayland one, or a video driver chosen through SDL_VIDEODRIVER).
// Asked before anything is read or written, so that a run with nowhere to show itself leaves
// the user's folders alone.
std::optional<std::string> missingDisplay(const EnvironmentReader& environment);

}  // namespace vendrosk::runner
