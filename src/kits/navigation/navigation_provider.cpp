#include "kits/navigation/navigation_provider.h"

namespace nav {

NavigationProvider::NavigationProvider(CoreConfig config) : config_(std::move(config)) {}

}  // namespace nav
