#pragma once

#include <SDL.h>

#include <optional>

#include "runner/options.h"
#include "runner/session_inputs.h"

namespace vendrosk {

// Loads the session's inputs (the region, prepared first when it has to be) on a thread of their
// own while the window shows the launch splash with the preparation's progress under the icon;
// the window keeps drawing, and closing it ends the program. Nullopt when loading failed (the
// message is on stderr).
std::optional<runner::SessionInputs> loadShowingProgress(const runner::Options& options,
                                                         SDL_Renderer* renderer, SDL_Texture* texture,
                                                         double scale);

}  // namespace vendrosk
