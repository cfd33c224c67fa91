#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "kits/navigation/publisher.h"

namespace nav {

// Something that happened during a trip: session starts, departure, re-routes, arrival.
struct NavigationEvent {
  std::string name;
  nlohmann::json attributes = nlohmann::json::object();
  double timestamp = 0;  // main queue time
};

// Announces the trip events of the provider to its listeners (history recording, tests) and keeps
// none of them: a long trip must not cost memory per event.
class NavigationEventsManager {
 public:
  void record(std::string name, nlohmann::json attributes = nlohmann::json::object());

  Publisher<NavigationEvent> publisher() const { return subject_.publisher(); }

 private:
  Subject<NavigationEvent> subject_;
};

}  // namespace nav
