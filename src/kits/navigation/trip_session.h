#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "kits/navigation/history_recorder.h"
#include "kits/navigation/navigation_events.h"
#include "kits/navigation/navigation_streams.h"
#include "kits/navigation/route_progress.h"
#include "kits/navigation/route_voice_controller.h"
#include "kits/navigation/routing_provider.h"

namespace nav {

enum class SessionState { idle, freeDrive, activeGuidance };

// The trip: free drive (fixes matched to roads) or active guidance along a route set (progress,
// voice, off-route detection and re-routing). Every fix goes through `handleLocation`.
class TripSession {
 public:
  // Fixes within this distance of a road are placed on it.
  static constexpr double kSnapRadius = 20;
  // During guidance a fix this far from the route counts as off route; this many in a row re-route.
  static constexpr double kOffRouteDistance = 50;
  static constexpr int kOffRouteFixes = 3;

  struct Parts {
    std::function<std::shared_ptr<const RoadGraph>()> graph;
    RoutingProvider& routing;
    Navigation& streams;
    HistoryRecorder& history;
    RouteVoiceController& voice;
    NavigationEventsManager& events;
  };
  explicit TripSession(Parts parts);
  ~TripSession();
  TripSession(const TripSession&) = delete;
  TripSession& operator=(const TripSession&) = delete;

  // Free drive; nothing changes when already in free drive.
  void startFreeDrive();
  // Guidance along the main route of `routes`; a new history session begins.
  void startActiveGuidance(RouteSet routes);
  // Back to idle: no matching, no guidance; the history session ends.
  void stop();

  SessionState state() const { return state_; }
  const std::optional<RouteSet>& routes() const { return routes_; }
  const std::optional<RouteProgress>& routeProgress() const { return progress_; }
  bool isRerouting() const { return reroute_ != nullptr; }
  int freeDriveStartCount() const { return freeDriveStarts_; }
  // The latest matched fix.
  const std::optional<location::Location>& latestLocation() const { return latest_; }
  // Runs whenever guidance switches to a new route set (start or re-route).
  Publisher<RouteSet> routesChanged() const { return routesChanged_.publisher(); }

  void handleLocation(const location::Location& fix);

 private:
  MapMatchingState matchToRoads(const location::Location& fix) const;
  void guide(const location::Location& fix, MapMatchingState& matched);
  void reroute(const location::Location& fix);
  void follow(RouteSet routes);

  Parts parts_;
  SessionState state_ = SessionState::idle;
  std::optional<RouteSet> routes_;
  std::optional<RouteProgressTracker> tracker_;
  std::optional<RouteProgress> progress_;
  std::optional<location::Location> latest_;
  std::shared_ptr<RouteFetchTask> reroute_;
  int offRouteFixes_ = 0;
  int freeDriveStarts_ = 0;
  bool departed_ = false;
  bool arrived_ = false;
  Subject<RouteSet> routesChanged_;
  Cancellable eventsToHistory_;
};

}  // namespace nav
