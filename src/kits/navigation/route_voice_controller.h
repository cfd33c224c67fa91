#pragma once

#include <set>
#include <string>
#include <utility>

#include "kits/navigation/publisher.h"
#include "kits/navigation/route_progress.h"

namespace nav {

// Turns guidance into spoken announcements: the first instruction when guidance starts, an early
// notice and a final call before each manoeuvre, and the arrival. Texts only (no audio here):
// each is sent to the publisher's subscribers and not kept.
class RouteVoiceController {
 public:
  // Distances before a manoeuvre at which it is announced, in metres.
  static constexpr double kEarlyNotice = 300;
  static constexpr double kFinalCall = 60;

  // A new route is being followed (start of guidance or a re-route).
  void routeStarted(const RouteProgress& progress);
  void progressed(const RouteProgress& progress);

  bool isMuted() const { return muted_; }
  void setMuted(bool muted) { muted_ = muted; }
  Publisher<std::string> publisher() const { return subject_.publisher(); }

  // "300 meters", "1.2 kilometers": distances as spoken.
  static std::string spokenDistance(double metres);

 private:
  void announce(const std::string& text);

  std::string routeId_;
  std::set<std::pair<std::size_t, std::size_t>> early_, final_;  // (leg, step) already announced
  std::size_t leg_ = 0;
  bool arrivalAnnounced_ = false;
  bool muted_ = false;
  Subject<std::string> subject_;
};

}  // namespace nav
