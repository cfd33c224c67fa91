#pragma once

#include <string>
#include <utility>
#include <vector>

#include "kits/navigation/route.h"

namespace nav {

inline constexpr const char* kProfileDrivingTraffic = "mapbox/driving-traffic";
inline constexpr const char* kProfileDriving = "mapbox/driving";

// What to route: the stops in order and how to travel between them.
struct RouteOptions {
  std::vector<Waypoint> waypoints;
  std::string profileIdentifier = kProfileDrivingTraffic;
  std::vector<std::pair<std::string, std::string>> queryItems;
  bool includesAlternativeRoutes = true;

  RouteOptions() = default;
  explicit RouteOptions(std::vector<Waypoint> stops, std::string profile = kProfileDrivingTraffic)
      : waypoints(std::move(stops)), profileIdentifier(std::move(profile)) {}
};

// Why a request gave no route.
struct RoutingError {
  enum class Code {
    tooFewWaypoints,
    unsupportedProfile,
    noRoadNearOrigin,
    noRoadNearDestination,
    sameOriginAndDestination,
    noRoute,
  };
  Code code = Code::noRoute;

  std::string localizedDescription() const;
};

}  // namespace nav
