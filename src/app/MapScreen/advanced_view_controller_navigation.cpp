// Hand-over between the route preview and the kit's full-screen turn-by-turn view, kept in step
// with the car screen.
#include "app/App/app_delegate.h"
#include "app/MapScreen/advanced_view_controller.h"
#include "app/Styles/themed_styles.h"
#include "kits/analytics/analytics.h"

namespace vendrosk {

namespace {

// Length in seconds of the animated banner show and hide, both after the presentation and when the
// session is dismissed.
constexpr double kBannerDuration = 1.0;
// Used with animation off, so the banners are already out of sight when the view first appears.
constexpr double kBannerPrepareDuration = 0.2;

}  // namespace

// Shares the screen's own map view with the new navigation view. reclaimMapViewAfterNavigation or
// restoreMapAfterNavigation take it back when guidance ends.
void AdvancedViewController::tappedStartButton(ui::Control&) {
  analytics::Analytics::logEvent("navigation_started",
                                 analytics::Parameters{{"map_style", currentStyleURL_}});
  // The start event is logged even when there is no route set; only then does the start stop.
  if (!navigationRoutes_) return;

  const auto& provider = AppDelegate::navigationProvider();
  nav::NavigationOptions options;
  options.navigationCore = provider;
  options.voiceController = &provider->routeVoiceController();
  options.eventsManager = &provider->eventsManager();
  options.styles = {std::make_shared<ThemedDayStyle>(), std::make_shared<ThemedNightStyle>()};
  options.navigationMapView = navigationMapView_;
  options.displayEnvironment = displayEnvironment();

  // Set on the shared map view before the navigation view is built from the routes.
  navigationMapView_->setShowsRelativeDurationsOnAlternativeBranches(true);
  auto navigation = std::make_shared<nav::NavigationViewController>(*navigationRoutes_, std::move(options));
  navigation->setUsesNightStyleInDarkMode(true);
  navigation->setDelegate(weakAs<nav::NavigationViewControllerDelegate>());
  navigation->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);

  // The route row stays hidden while guidance covers the screen; reclaimMapViewAfterNavigation
  // shows it again.
  buttonStackView->setHidden(true);

  // The banners and overlays come in after the presentation.
  navigation->bottomBannerContainerView()->hide(false, kBannerPrepareDuration);
  navigation->topBannerContainerView()->hide(false, kBannerPrepareDuration);
  // The way-name, floating stack and speed-limit views start invisible; navigationViewPresented
  // raises them to 1 once the bottom banner has finished showing.
  setNavigationOverlayAlpha(*navigation, 0);

  // The navigation map keeps the style currently chosen on this screen, and reports its map events
  // back to this screen.
  if (const auto& mapView = navigation->navigationMapView()) {
    mapView->mapView()->map().loadStyle(currentStyleURL_);
    mapView->setDelegate(weakAs<nav::NavigationMapViewDelegate>());
    mapView->mapView()->ornaments().hideCompass();
  }

  // The completion holds both the screen and the navigation view.
  auto self = std::static_pointer_cast<AdvancedViewController>(shared_from_this());
  present(navigation, false, [self, navigation] { self->navigationViewPresented(navigation); });
  // Recorded after the present call; restoreMapAfterNavigation clears it.
  activeNavigationViewController_ = navigation;
}

void AdvancedViewController::navigationViewPresented(
    const std::shared_ptr<nav::NavigationViewController>& navigation) {
  // Dismissed before it was in: the banners stay away.
  if (dismissingNavigation_.lock() == navigation) return;
  // Held weakly, so a banner animation does not keep a dismissed navigation view alive.
  std::weak_ptr<nav::NavigationViewController> weakNavigation = navigation;
  navigation->bottomBannerContainerView()->show(true, kBannerDuration, [weakNavigation] {
    if (auto shown = weakNavigation.lock()) setNavigationOverlayAlpha(*shown, 1);
  });
  navigation->topBannerContainerView()->show(true, kBannerDuration);

  // The car starts guidance only if there is a location fix, an app delegate and a car that is not
  // already navigating. It is given the coordinate of the last fix.
  const auto& latest = navigationMapView_ ? navigationMapView_->latestLocation() : std::nullopt;
  if (!latest) return;
  auto delegate = AppDelegate::shared();
  if (!delegate) return;
  const auto& carPlay = delegate->carPlayManager();
  if (carPlay->currentActivity() == nav::CarPlayActivity::navigating) return;
  carPlay->beginNavigationWithCarPlay(latest->coordinate);
}

void AdvancedViewController::tappedCancelButton(ui::Control&) {
  analytics::Analytics::logEvent("navigation_cancelled",
                                 analytics::Parameters{{"map_style", currentStyleURL_}});
  // Clearing the routes runs routesDidChange: the phone preview and the pending destination are
  // cleared, and the car preview is cancelled on a later main-queue turn.
  setNavigationRoutes(std::nullopt);
  buttonStackView->setHidden(true);
  AppDelegate::navigationProvider()->tripSession().startFreeDrive();
  if (auto delegate = AppDelegate::shared()) {
    if (auto carPlayNavigation = delegate->carPlayManager()->carPlayNavigationViewController()) {
      carPlayNavigation->exitNavigation(true);
    }
  }
}

// The controller is turned back into a shared pointer, so it can be compared with
// dismissingNavigation_ and kept alive through the hide animations.
void AdvancedViewController::navigationViewControllerDidDismiss(nav::NavigationViewController& controller,
                                                                bool) {
  handleNavigationDismissal(
      std::static_pointer_cast<nav::NavigationViewController>(controller.shared_from_this()));
}

void AdvancedViewController::handleNavigationDismissal(
    const std::shared_ptr<nav::NavigationViewController>& navigation) {
  // Every session is dismissed once, whether its banners are in, still coming or leaving: a
  // second report of the same session belongs to that dismissal and the map view is taken back once.
  if (dismissingNavigation_.lock() == navigation) return;
  // Recorded before any animation starts, so a report arriving mid-hide stops at the guard above,
  // and navigationViewPresented leaves the banners away.
  dismissingNavigation_ = navigation;
  navigation->topBannerContainerView()->hide(true, kBannerDuration);
  std::weak_ptr<nav::NavigationViewController> weakNavigation = navigation;
  auto weak = weakSelf();
  // The first callback fades the overlays to 0. The second then dismisses the view; it holds the
  // navigation view strongly until then and the screen only weakly.
  navigation->bottomBannerContainerView()->hide(
      true, kBannerDuration,
      [weakNavigation] {
        if (auto hidden = weakNavigation.lock()) setNavigationOverlayAlpha(*hidden, 0);
      },
      [navigation, weak](bool) { dismissNavigationView(navigation, weak); });
}

void AdvancedViewController::dismissNavigationView(
    const std::shared_ptr<nav::NavigationViewController>& navigation,
    const std::weak_ptr<AdvancedViewController>& weak) {
  // Dismissed without animation because the banners have already left; the map view is taken back
  // only after the dismissal completes.
  navigation->dismiss(false, [navigation, weak] { reclaimMapViewAfterNavigation(navigation, weak); });
}

void AdvancedViewController::reclaimMapViewAfterNavigation(
    const std::shared_ptr<nav::NavigationViewController>& navigation,
    const std::weak_ptr<AdvancedViewController>& weak) {
  // If the screen is gone by then, no map view is taken back.
  auto self = weak.lock();
  if (!self) return;
  self->buttonStackView->setHidden(false);
  self->takeBackMapView(navigation->navigationMapView());
  // The preview is back, and the car, whose guidance ended with this one, shows it too.
  self->routesDidChange();
}

// Unlike reclaimMapViewAfterNavigation, this clears activeNavigationViewController_ and only
// refreshes the phone preview, with no car-screen update.
void AdvancedViewController::restoreMapAfterNavigation(
    const std::shared_ptr<nav::NavigationMapView>& mapView) {
  activeNavigationViewController_.reset();
  takeBackMapView(mapView);
  buttonStackView->setHidden(false);
  updateRoutePreview();
}

// Makes the map view this screen's again and points its delegate back here, since the navigation
// view had it. The trip session then returns to free drive.
void AdvancedViewController::takeBackMapView(const std::shared_ptr<nav::NavigationMapView>& mapView) {
  setNavigationMapView(mapView);
  navigationMapView_->setDelegate(weakAs<nav::NavigationMapViewDelegate>());
  AppDelegate::navigationProvider()->tripSession().startFreeDrive();
}

// Only these three overlays; the banners are moved by their own containers.
void AdvancedViewController::setNavigationOverlayAlpha(nav::NavigationViewController& navigation,
                                                       double alpha) {
  navigation.wayNameView()->setAlpha(alpha);
  navigation.floatingStackView()->setAlpha(alpha);
  navigation.speedLimitView()->setAlpha(alpha);
}

}  // namespace vendrosk
