#pragma once

#include <cstdint>
#include <iosfwd>

#include "runner/options.h"

namespace vendrosk::runner {

// Scripts are read whole; one of a day's worth of commands is far below this.
inline constexpr std::uintmax_t kMaxScriptBytes = std::uintmax_t{8} << 20;

// Plays the options' script with no display on the virtual clock, writing frames to the out
// folder. Messages go to `out` and `err`; returns the process exit code (2 when the script is
// not a regular file of at most kMaxScriptBytes).
int runHeadless(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace vendrosk::runner
