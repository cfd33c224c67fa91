#include "kits/navigation/navigation_events.h"

#include "platform/foundation/main_queue.h"

namespace nav {

void NavigationEventsManager::record(std::string name, nlohmann::json attributes) {
  events_.push_back({std::move(name), std::move(attributes), foundation::MainQueue::main().now()});
  subject_.send(events_.back());
}

}  // namespace nav
