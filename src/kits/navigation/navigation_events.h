#pragma once

#include <map>
#include <string>
#include <variant>

#include "kits/navigation/publisher.h"

namespace nav {

// Something that happened during a trip: session starts, departure, re-routes, arrival.
// Its attributes are numbers and texts, by name.
using EventValue = std::variant<double, std::string>;
using EventAttributes = std::map<std::string, EventValue>;

struct NavigationEvent {
  std::string name;
  EventAttributes attributes;
  double timestamp = 0;  // main queue time
};

// Announces the trip events of the provider to its listeners (history recording, tests) and keeps
// none of them: a long trip must not cost memory per event.
class NavigationEventsManager {
 public:
  void record(std::string name, EventAttributes attributes = {});

  Publisher<NavigationEvent> publisher() const { return subject_.publisher(); }

 private:
  Subject<NavigationEvent> subject_;
};

}  // namespace nav
