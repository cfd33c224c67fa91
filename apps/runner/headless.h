#pragma once

#include <iosfwd>

#include "runner/options.h"

namespace vendrosk::runner {

// Plays the options' script with no display on the virtual clock, writing frames to the out
// folder. Messages go to `out` and `err`; returns the process exit code.
int runHeadless(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace vendrosk::runner
