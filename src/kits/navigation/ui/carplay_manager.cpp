#include "kits/navigation/ui/carplay_manager.h"

#include <utility>

#include "platform/foundation/main_queue.h"

namespace nav {

void CarPlayNavigationViewController::exitNavigation(bool byCanceling) {
  if (auto manager = manager_.lock()) manager->endNavigation(byCanceling);
}

CarPlayManager::CarPlayManager(std::shared_ptr<NavigationProvider> provider, Styles styles)
    : provider_(std::move(provider)), styles_(std::move(styles)) {}

void CarPlayManager::setStyles(Styles styles) {
  styles_ = std::move(styles);
  requests_.push_back({Request::Kind::setStyles, std::nullopt, std::nullopt, false});
}

void CarPlayManager::previewRoutes(const RouteSet& routes, std::function<void()> completion) {
  requests_.push_back({Request::Kind::previewRoutes, routes, std::nullopt, false});
  // A preview never interrupts guidance on the car screen.
  if (activity_ != CarPlayActivity::navigating) activity_ = CarPlayActivity::previewing;
  if (completion) foundation::MainQueue::main().async(std::move(completion));
}

void CarPlayManager::cancelRoutesPreview(std::function<void()> completion) {
  requests_.push_back({Request::Kind::cancelRoutesPreview, std::nullopt, std::nullopt, false});
  if (activity_ == CarPlayActivity::previewing) activity_ = CarPlayActivity::browsing;
  if (completion) foundation::MainQueue::main().async(std::move(completion));
}

void CarPlayManager::beginNavigationWithCarPlay(location::Coordinate coordinate) {
  requests_.push_back({Request::Kind::beginNavigation, std::nullopt, coordinate, false});
  activity_ = CarPlayActivity::navigating;
  if (!navigationScreen_)
    navigationScreen_ = std::make_shared<CarPlayNavigationViewController>(weak_from_this());
}

void CarPlayManager::endNavigation(bool byCanceling) {
  requests_.push_back({Request::Kind::exitNavigation, std::nullopt, std::nullopt, byCanceling});
  navigationScreen_.reset();
  activity_ = CarPlayActivity::browsing;
}

}  // namespace nav
