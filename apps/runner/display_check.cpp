/*
 * Checks three display variables in turn; the first one set to a non-empty value means a window
 * can open, and only when none is returns the message.
 */
#include "runner/display_check.h"

namespace vendrosk::runner {

std::optional<std::string> missingDisplay(const EnvironmentReader& environment) {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = environment(name);
    // A variable set to an empty string counts as unset.
    if (value && *value) return std::nullopt;
  }
  return "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
         "play a script without one: vendrosk --headless --script FILE --out DIR";
}

}  // namespace vendrosk::runner
