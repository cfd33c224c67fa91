// The head-up display and the CarPlay badge on the map screen.
#include <any>

#include "app/MapScreen/advanced_view_controller.h"

namespace vendrosk {

// The HUD sits top-left under the safe area and is at least 140 wide. hudView is assigned before
// the listener starts, so the first location update already reaches it. Each call starts another
// listener.
void AdvancedViewController::setupHUD() {
  auto hud = std::make_shared<GameHUDView>();
  hud->setDebugName("hudView");
  auto& root = view();
  root->addSubview(hud);
  ui::LayoutConstraint::activate({
      hud->topAnchor().equalTo(root->safeAreaLayoutGuide().topAnchor(), 20),
      hud->leadingAnchor().equalTo(root->leadingAnchor(), 16),
      hud->widthAnchor().greaterThanOrEqualToConstant(140),
  });
  hudView = hud;
  startLocationListener();
}

// Anchors to hudView's bottom, so setupHUD must run first. The observer token is kept in
// carPlayObserver_.
void AdvancedViewController::installCarPlayIndicator() {
  carPlayIndicatorView = std::make_shared<CarPlayIndicatorView>();
  carPlayIndicatorView->setDebugName("carPlayIndicatorView");
  auto& root = view();
  root->addSubview(carPlayIndicatorView);
  // Just under the head-up display, so the two panels read as one group.
  ui::LayoutConstraint::activate({
      carPlayIndicatorView->topAnchor().equalTo(hudView->bottomAnchor(), 8),
      carPlayIndicatorView->leadingAnchor().equalTo(root->leadingAnchor(), 16),
  });
  carPlayObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
      kCarPlayConnectionChanged, weakSelf(), &AdvancedViewController::carPlayConnectionDidChange);
}

void AdvancedViewController::carPlayConnectionDidChange(const foundation::Notification& notification) {
  if (!carPlayIndicatorView) return;
  // The badge shows only when the notification carries a bool that is true. A false value, a
  // missing object or any other type makes any_cast return null and hides the badge.
  const bool* connected = std::any_cast<bool>(&notification.object);
  carPlayIndicatorView->setHidden(!connected || !*connected);
}

}  // namespace vendrosk
