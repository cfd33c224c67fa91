#pragma once

#include <iosfwd>
#include <optional>

#include "platform/location/gpx_track.h"
#include "runner/options.h"

namespace vendrosk::runner {

// The files the command line names, read before anything starts: a bad one stops the program
// with a message rather than an abort or a blank map.
struct SessionInputs {
  std::optional<location::GpxTrack> track;  // from --gpx
};

// Loads --gpx and the region (--region, made the shared one, or the default). A failure is one
// line on `err` naming the file, "vendrosk: <file>: <reason>" ("<file>:<line>: <reason>" for a
// damaged track), and nullopt: the program exits with 2. A --location outside the region is a
// warning line; the app still runs.
std::optional<SessionInputs> loadSessionInputs(const Options& options, std::ostream& err);

}  // namespace vendrosk::runner
