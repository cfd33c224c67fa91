#pragma once

#include <iosfwd>
#include <optional>

#include "kits/geo/region.h"
#include "platform/location/gpx_track.h"
#include "runner/options.h"

namespace vendrosk::runner {

// The files the command line names, read before anything starts: a bad one stops the program
// with a message rather than an abort or a blank map.
struct SessionInputs {
  std::optional<location::GpxTrack> track;  // from --gpx
};

// Checks --home first: a folder that cannot be made or written to is refused the same way, and a
// temporary folder that cannot be made inside it is a warning line.
// Loads --gpx and the region (--region, made the shared one, or the default), through its
// prepared file (in DIR/Caches with --home DIR). A failure is one line on `err` naming the file,
// "vendrosk: <file>: <reason>" ("<file>:<line>: <reason>" for a damaged track), and nullopt: the
// program exits with 2. A --location outside the region is a warning line; the app still runs.
// A preparation that takes more than a second reports its progress on `err`, and to `progress`
// throughout (on the loading thread).
std::optional<SessionInputs> loadSessionInputs(const Options& options, std::ostream& err,
                                               const geo::RegionProgress& progress = {});

}  // namespace vendrosk::runner
