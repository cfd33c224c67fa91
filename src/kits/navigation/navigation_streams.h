#pragma once

#include <string>

#include "kits/navigation/publisher.h"
#include "kits/navigation/route_progress.h"
#include "platform/location/location.h"

namespace nav {

// A fix matched to the road network: on the nearest road (or on the route during guidance)
// when one is close enough, otherwise the raw fix itself.
struct MapMatchingState {
  location::Location location;
  location::Location rawLocation;
  bool isOnRoad = false;
  std::string roadName;
};

struct RouteProgressState {
  RouteProgress routeProgress;
};

// The provider's live streams. Values are sent on the main queue as fixes are handled; a new
// listener to the matched locations gets the latest one at once.
class Navigation {
 public:
  Publisher<MapMatchingState> locationMatching() const { return locationMatching_.publisher(); }
  Publisher<RouteProgressState> routeProgress() const { return routeProgress_.publisher(); }

  std::size_t locationSubscriberCount() const { return locationMatching_.subscriberCount(); }

 private:
  friend class TripSession;
  Subject<MapMatchingState> locationMatching_{Subject<MapMatchingState>::ReplaysLatest{}};
  Subject<RouteProgressState> routeProgress_;
};

}  // namespace nav
