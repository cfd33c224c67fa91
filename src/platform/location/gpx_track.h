#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/main_queue.h"
#include "platform/location/location_source.h"

namespace location {

// A malformed track file; the message names the file and the line.
class GpxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The points of a GPX 1.0 or 1.1 file, in file order: its track points (<trk>), or its route
// points (<rte>) when it has no track. Timestamps are in seconds since the Unix epoch; a file
// whose points carry no times is driven at a steady 13.9 m/s (50 km/h) from time 0, and a point
// less than a second earlier than the one before it takes that one's time. Speed and course come
// from the file when it carries them, otherwise from the neighbouring points.
// Errors (GpxError): not GPX, no points, a bad coordinate or number, a malformed or non-finite
// time, some points timed and others not, a point a second or more earlier than the one before.
struct GpxTrack {
  std::vector<Location> points;

  // `sourceName` is used in error messages only.
  static GpxTrack parse(std::string_view text, const std::string& sourceName);
  // Only a regular file up to kMaxFileBytes is read (about six days of points a second).
  static GpxTrack load(const std::filesystem::path& file);
  static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{64} << 20;
};

// Replays a track on the main queue's clock: the first point at once, each later point after
// the same interval as in the file. Delivered fixes carry the queue's time.
class GpxReplaySource final : public LocationSource {
 public:
  explicit GpxReplaySource(GpxTrack track) : track_(std::move(track)) {}
  ~GpxReplaySource() override { stop(); }

  void start(Handler handler) override;
  void stop() override;
  bool isRunning() const override { return pending_ != 0; }

 private:
  void schedule(std::size_t index, double delay);

  GpxTrack track_;
  Handler handler_;
  double startTime_ = 0;
  foundation::TaskId pending_ = 0;
};

}  // namespace location
