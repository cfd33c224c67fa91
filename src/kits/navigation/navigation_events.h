#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "kits/navigation/publisher.h"

namespace nav {

// Something that happened during a trip: session starts, departure, re-routes, arrival.
struct NavigationEvent {
  std::string name;
  nlohmann::json attributes = nlohmann::json::object();
  double timestamp = 0;  // main queue time
};

// Collects the trip events of the provider; others (history recording, tests) listen.
class NavigationEventsManager {
 public:
  void record(std::string name, nlohmann::json attributes = nlohmann::json::object());

  const std::vector<NavigationEvent>& events() const { return events_; }
  Publisher<NavigationEvent> publisher() const { return subject_.publisher(); }

 private:
  std::vector<NavigationEvent> events_;
  Subject<NavigationEvent> subject_;
};

}  // namespace nav
