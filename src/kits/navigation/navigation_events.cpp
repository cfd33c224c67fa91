/*
 * Stamps each recorded event with the main queue's current time and sends it to listeners.
 */
#include "kits/navigation/navigation_events.h"

#include "platform/foundation/main_queue.h"

namespace nav {

void NavigationEventsManager::record(std::string name, EventAttributes attributes) {
  subject_.send({std::move(name), std::move(attributes), foundation::MainQueue::main().now()});
}

}  // namespace nav
