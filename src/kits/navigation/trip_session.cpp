/*
 * Runs one trip through three states (idle, free drive and active guidance) and turns each
 * incoming fix into a map-matched location. handleLocation snaps the fix to the road graph. During
 * guidance, guide() replaces that match with the position on the route, counts off-route fixes and
 * starts reroute(), whose result comes back through follow(). follow() is also how
 * startActiveGuidance installs routes: it resets the tracker and progress and publishes the new
 * set. Events recorded through parts_.events are forwarded to the history recorder by the sink set
 * up in the constructor.
 */
#include "kits/navigation/trip_session.h"

namespace nav {
namespace {

// Attributes shared by the depart, arrive and reroute events.
EventAttributes describe(const Route& route) {
  return {
      {"routeId", route.id}, {"distance", route.distance}, {"expectedTravelTime", route.expectedTravelTime}};
}

}  // namespace

TripSession::TripSession(Parts parts) : parts_(std::move(parts)) {
  // Subscribes before this session records any event, so the history receives the events this
  // session records; the returned handle is kept in eventsToHistory_.
  eventsToHistory_ = parts_.events.publisher().sink(
      [this](const NavigationEvent& event) { parts_.history.recordEvent(event); });
}

TripSession::~TripSession() {
  // The result callback of an outstanding re-route captures this, so cancel() is called on it
  // before the session goes away.
  if (reroute_) reroute_->cancel();
}

void TripSession::startFreeDrive() {
  // Counts every call, including the ones that return early below.
  ++freeDriveStarts_;
  if (state_ == SessionState::freeDrive) return;
  if (reroute_) reroute_->cancel();
  reroute_.reset();
  state_ = SessionState::freeDrive;
  routes_.reset();
  tracker_.reset();
  progress_.reset();
  parts_.history.beginSession("freeDrive");
  parts_.events.record("freeDrive.start");
}

void TripSession::startActiveGuidance(RouteSet routes) {
  if (reroute_) reroute_->cancel();
  reroute_.reset();
  state_ = SessionState::activeGuidance;
  // Arrival is tracked per guidance run, so a later start can record navigation.arrive again.
  departed_ = arrived_ = false;
  parts_.history.beginSession("activeGuidance");
  // mainRoute() is dereferenced here, so the route set passed in must have a main route.
  parts_.events.record("navigation.depart", describe(*routes.mainRoute()));
  follow(std::move(routes));
}

void TripSession::stop() {
  if (state_ == SessionState::idle) return;
  if (reroute_) reroute_->cancel();
  reroute_.reset();
  // Guidance stopped before arrival counts as a cancel; free drive, or guidance after arrival,
  // ends as session.end.
  parts_.events.record(state_ == SessionState::activeGuidance && !arrived_ ? "navigation.cancel"
                                                                           : "session.end");
  state_ = SessionState::idle;
  routes_.reset();
  tracker_.reset();
  progress_.reset();
  parts_.history.endSession();
}

void TripSession::follow(RouteSet routes) {
  routes_ = std::move(routes);
  // A new tracker starts at the beginning of the route, whatever progress the old one had.
  tracker_.emplace(routes_->mainRoute());
  progress_ = tracker_->initial();
  // Off-route fixes counted against the old route must not trigger a re-route on the new one.
  offRouteFixes_ = 0;
  parts_.voice.routeStarted(*progress_);
  routesChanged_.send(*routes_);
  parts_.streams.routeProgress_.send({*progress_});
}

MapMatchingState TripSession::matchToRoads(const location::Location& fix) const {
  // Starts unmatched with the raw fix; an invalid fix, or one with no road within kSnapRadius, is
  // returned that way.
  MapMatchingState state{fix, fix, false, {}};
  if (!fix.isValid()) return state;
  const auto graph = parts_.graph();
  // The course, when the fix has one, is handed to snap together with the position.
  const auto course = fix.hasCourse() ? std::optional<double>(fix.course) : std::nullopt;
  if (auto position = graph->snap(fix.coordinate, kSnapRadius, course)) {
    state.location.coordinate = position->point;
    state.isOnRoad = true;
    state.roadName = graph->roadName(position->arc);
  }
  return state;
}

void TripSession::handleLocation(const location::Location& fix) {
  MapMatchingState matched = matchToRoads(fix);
  // Guidance runs first, so the history and latest_ get the route-snapped location rather than the
  // plain road match.
  if (state_ == SessionState::activeGuidance) guide(fix, matched);
  if (state_ != SessionState::idle) parts_.history.recordLocation(fix, matched.location);
  // Stored in every state, idle included.
  latest_ = matched.location;
  parts_.streams.locationMatching_.send(matched);
  // Progress is published on every fix during guidance, also when guide() left it unchanged for an
  // off-route fix.
  if (state_ == SessionState::activeGuidance && progress_) {
    parts_.streams.routeProgress_.send({*progress_});
    parts_.voice.progressed(*progress_);
  }
}

void TripSession::guide(const location::Location& fix, MapMatchingState& matched) {
  // Try the fix on a copy so that an off-route fix does not move the progress.
  RouteProgressTracker trial = *tracker_;
  // Example with kOffRouteDistance 50 and kOffRouteFixes 3: valid fixes 60, 70 and 80 away leave
  // the progress where it was, and the third starts a re-route unless one is already running; a
  // fix 40 away in between sets the count back to zero.
  RouteProgress progress = trial.update(fix);
  if (progress.distanceFromRoute > kOffRouteDistance && fix.isValid()) {
    if (++offRouteFixes_ >= kOffRouteFixes && !reroute_) reroute(fix);
    return;
  }
  offRouteFixes_ = 0;
  *tracker_ = trial;
  progress_ = progress;
  matched.location.coordinate = progress.snappedCoordinate;
  // The route's course replaces the fix's course only when the fix carries a speed.
  if (fix.hasSpeed()) matched.location.course = progress.routeCourse;
  matched.isOnRoad = true;
  matched.roadName = progress.currentStep().roadName;
  // arrived_ makes the arrive event fire once per guidance run.
  if (progress.arrived && !arrived_) {
    arrived_ = true;
    parts_.events.record("navigation.arrive", describe(*progress.route));
  }
}

void TripSession::reroute(const location::Location& fix) {
  const RouteProgress& progress = *progress_;
  std::vector<Waypoint> stops{
      Waypoint(fix, fix.hasCourse() ? std::optional<double>(fix.course) : std::nullopt, "user")};
  // Example: waypoints A, B, C while on leg 0 (A to B) give the stops user, B, C; on leg 1 only
  // user, C.
  const auto& ahead = progress.route->waypoints;
  for (std::size_t i = progress.legIndex + 1; i < ahead.size(); ++i)
    stops.emplace_back(ahead[i].coordinate, std::nullopt, ahead[i].name);
  parts_.events.record("navigation.offRoute",
                       {{"latitude", fix.coordinate.latitude}, {"longitude", fix.coordinate.longitude}});
  reroute_ = parts_.routing.calculateRoutes(RouteOptions(std::move(stops)));
  reroute_->onResult([this](const RoutingResult& result) {
    // The fetch is forgotten and the count cleared whatever the outcome; a result arriving after
    // guidance ended changes nothing else.
    reroute_.reset();
    offRouteFixes_ = 0;
    if (state_ != SessionState::activeGuidance) return;
    if (const auto* routes = std::get_if<RouteSet>(&result)) {
      parts_.events.record("navigation.reroute", describe(*routes->mainRoute()));
      // A successful re-route goes through follow(), which notifies routesChanged and restarts
      // progress on the new main route.
      follow(*routes);
    } else {
      parts_.events.record("navigation.rerouteFailed",
                           {{"error", std::get<RoutingError>(result).localizedDescription()}});
    }
  });
}

}  // namespace nav
