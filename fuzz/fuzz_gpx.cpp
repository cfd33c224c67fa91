// Reading a GPX file: it is a track whose times never go back, or a GpxError.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/location/gpx_track.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto track =
        location::GpxTrack::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.gpx");
    if (track.points.empty()) std::abort();
    for (std::size_t i = 0; i < track.points.size(); ++i) {
      const auto& point = track.points[i];
      if (!std::isfinite(point.timestamp) || (i > 0 && point.timestamp < track.points[i - 1].timestamp))
        std::abort();
    }
  } catch (const location::GpxError&) {
  }
  return 0;
}
