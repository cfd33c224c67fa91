#include "runner/session_inputs.h"

#include <cstdio>
#include <ostream>

#include "kits/geo/region.h"

namespace vendrosk::runner {

namespace {

std::string degrees(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.5f", value);
  return text;
}

// The region's extent as latitude and longitude ranges.
std::string describeBounds(const geo::Region& region) {
  const auto& box = region.bounds();
  // World y grows southwards.
  const auto north = geo::toCoordinate({box.minX, box.minY});
  const auto south = geo::toCoordinate({box.maxX, box.maxY});
  return "latitude " + degrees(south.latitude) + " to " + degrees(north.latitude) + ", longitude " +
         degrees(north.longitude) + " to " + degrees(south.longitude);
}

}  // namespace

std::optional<SessionInputs> loadSessionInputs(const Options& options, std::ostream& err) {
  const auto refuse = [&err](const std::string& problem) {
    err << "vendrosk: " << problem << "\n";
    return std::nullopt;
  };
  SessionInputs inputs;
  if (options.gpx) {
    try {
      inputs.track = location::GpxTrack::load(*options.gpx);
    } catch (const location::GpxError& error) {
      return refuse(error.what());
    }
  }
  // Loaded here rather than beside the launch, so that a missing or damaged file is reported
  // before anything starts.
  if (options.region) {
    auto loaded = geo::Region::load(options.region->string());
    if (!loaded) return refuse(loaded.error);
    geo::Region::setShared(std::move(loaded.region));
  }
  if (auto error = geo::Region::sharedLoadError(); !error.empty()) return refuse(error);

  const auto region = geo::Region::shared();
  if (!options.gpx && !region->bounds().contains(geo::toWorld(options.location)))
    err << "vendrosk: warning: --location " << degrees(options.location.latitude) << ","
        << degrees(options.location.longitude) << " is outside the region " << region->path() << " ("
        << describeBounds(*region) << ")\n";
  return inputs;
}

}  // namespace vendrosk::runner
