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
  observers_.notify([this](Observer& observer) { observer.stylesChanged(styles_); });
}

void CarPlayManager::previewRoutes(const RouteSet& routes, std::function<void()> completion) {
  observers_.notify([&routes](Observer& observer) { observer.previewRoutesRequested(routes); });
  // A preview never interrupts guidance on the car screen.
  if (activity_ != CarPlayActivity::navigating) activity_ = CarPlayActivity::previewing;
  if (completion) foundation::MainQueue::main().async(std::move(completion));
}

void CarPlayManager::cancelRoutesPreview(std::function<void()> completion) {
  observers_.notify([](Observer& observer) { observer.cancelRoutesPreviewRequested(); });
  if (activity_ == CarPlayActivity::previewing) activity_ = CarPlayActivity::browsing;
  if (completion) foundation::MainQueue::main().async(std::move(completion));
}

void CarPlayManager::beginNavigationWithCarPlay(location::Coordinate coordinate) {
  observers_.notify([coordinate](Observer& observer) { observer.beginNavigationRequested(coordinate); });
  activity_ = CarPlayActivity::navigating;
  if (!navigationScreen_)
    navigationScreen_ = std::make_shared<CarPlayNavigationViewController>(weak_from_this());
}

void CarPlayManager::endNavigation(bool byCanceling) {
  observers_.notify([byCanceling](Observer& observer) { observer.exitNavigationRequested(byCanceling); });
  navigationScreen_.reset();
  activity_ = CarPlayActivity::browsing;
}

}  // namespace nav
