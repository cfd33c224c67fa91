#pragma once

#include <string>

#include "platform/render/pixel_buffer.h"

namespace golden {

// Empty when `frame` matches `golden` as a person would judge it: antialiasing may move a channel
// by a step or two between library builds and a few stray pixels are forgiven, a visible change
// is not. Otherwise says why not, with the differing pixels painted red over a faded copy of the
// frame in `diff` (left empty when the sizes differ).
std::string compareFrames(const ui::PixelBuffer& golden, const ui::PixelBuffer& frame, ui::PixelBuffer& diff);

// VENDROSK_UPDATE_GOLDENS=1: frames replace the golden images instead of being checked.
bool updatingGoldens();

}  // namespace golden
