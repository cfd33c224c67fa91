/*
 * Runs the phone's map screen. viewDidLoad registers it with the app delegate so the car side can
 * find it, builds a navigation map view fed by the provider's matched locations and route
 * progress, starts loading the stored style, and then builds the controls and theme. Style loads
 * are asynchronous: each completion checks that the screen still exists and that its style is
 * still the current one. A failed load walks the catalogue forward until some design loads. Map
 * views are swapped through setNavigationMapView, which removes the old view and pins the new one
 * under the controls.
 */
#include "app/MapScreen/advanced_view_controller.h"

#include "app/App/app_delegate.h"
#include "app/App/settings_keys.h"
#include "app/Styles/style_catalogue.h"
#include "kits/analytics/analytics.h"
#include "kits/navigation/localization.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/log.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/user_defaults.h"
#include "platform/storekit/review_controller.h"
#include "platform/ui/application.h"
#include "platform/ui/declarative/window_scene.h"
#include "platform/ui/window.h"

namespace vendrosk {

namespace {

// Room a route preview leaves inside the safe area: the HUD and style pill along the top, the
// route row along the bottom, the action buttons down the right.
constexpr ui::EdgeInsets kRouteShowcaseInsets{.top = 100, .left = 20, .bottom = 100, .right = 80};

}  // namespace

// The stored selection may name a style the catalogue no longer has; viewDidLoad repairs that
// case.
AdvancedViewController::AdvancedViewController() : currentStyleURL_(selectedStyleURL()) {}

AdvancedViewController::~AdvancedViewController() = default;

const MapStyle& AdvancedViewController::currentStyle() const {
  // A URL that matches no catalogue entry falls back to the first entry.
  if (const MapStyle* style = styleWithURL(currentStyleURL_)) return *style;
  return allStyles().front();
}

void AdvancedViewController::setNavigationMapView(std::shared_ptr<nav::NavigationMapView> mapView) {
  // The exchange sets the field before install, while keeping the old view so it can be removed.
  auto previous = std::exchange(navigationMapView_, std::move(mapView));
  installNavigationMapView(previous);
}

void AdvancedViewController::installNavigationMapView(
    const std::shared_ptr<nav::NavigationMapView>& previous) {
  // Assigning null removes the old view and installs none.
  if (previous) previous->removeFromSuperview();
  if (!navigationMapView_) return;
  auto& root = view();
  navigationMapView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  // Index 0 puts the map under every control added later.
  root->insertSubview(navigationMapView_, 0);
  ui::LayoutConstraint::activate({
      navigationMapView_->leadingAnchor().equalTo(root->leadingAnchor()),
      navigationMapView_->trailingAnchor().equalTo(root->trailingAnchor()),
      navigationMapView_->topAnchor().equalTo(root->topAnchor()),
      navigationMapView_->bottomAnchor().equalTo(root->bottomAnchor()),
  });
  auto& mapView = *navigationMapView_->mapView();
  mapView.ornaments().hideCompass();
  // This makes gestureBegan run for this map's gestures.
  mapView.gestures().setDelegate(weakAs<mapkit::GestureManagerDelegate>());
}

void AdvancedViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();

  // The car screen finds the phone's map through the delegate; without one it cannot.
  if (auto delegate = AppDelegate::shared()) delegate->setCurrentRootVC(weakSelf());

  // A stored style the catalogue no longer has is repaired to the default one.
  if (!styleWithURL(currentStyleURL_) && !allStyles().empty()) {
    currentStyleURL_ = allStyles().front().url;
    // The repaired choice is stored so that the next launch and the car side read the same style.
    foundation::UserDefaults::standard().set(settings_key::kSelectedMapStyle, currentStyleURL_);
  }

  analytics::Analytics::logEvent("app_opened", analytics::Parameters{{"map_style", currentStyleURL_}});
  nav::setLocalizationBundle(&foundation::Bundle::main());

  const auto& provider = AppDelegate::navigationProvider();
  // The map view takes the provider's streams mapped down to the plain location and the route
  // progress.
  auto locations = provider->navigation().locationMatching().map(
      [](const nav::MapMatchingState& state) { return state.location; });
  auto progress = provider->navigation().routeProgress().map(
      [](const nav::RouteProgressState& state) { return state.routeProgress; });
  setNavigationMapView(std::make_shared<nav::NavigationMapView>(locations, progress, view()->bounds(),
                                                                displayEnvironment().idiom));

  // Fallback starts at catalogue entry 0 when the current design fails.
  loadStyleWithCompletion(0);
  applyInitialCamera();
  navigationMapView_->setDelegate(weakAs<nav::NavigationMapViewDelegate>());
  // A default puck goes on first, and configurePuck then replaces it with the theme's.
  navigationMapView_->setPuckType(mapkit::Puck2DConfiguration::makeDefault());
  configurePuck(*navigationMapView_);
  navigationMapView_->setShowcaseEdgeInsets(kRouteShowcaseInsets);

  buildRouteRow();
  buildStylePill();
  buildActionColumn();
  setupSearchBar();
  setupShareButton();
  setupQuestsButton();
  setupWaypointButton();
  setupLocationButton();
  setupCenterCursor();
  setupHUD();
  installCarPlayIndicator();
  applyTheme();
  acknowledgeConnectedCar();

  view()->setNeedsLayout();
  // Free drive starts only after every control is built.
  provider->tripSession().startFreeDrive();
}

void AdvancedViewController::loadStyleWithCompletion(std::size_t fallbackFrom) {
  if (!navigationMapView_) return;
  auto weak = weakSelf();
  // The URL is captured so the completion can compare it with the style current when the load
  // ends.
  const std::string url = currentStyleURL_;
  navigationMapView_->mapView()->map().loadStyle(
      url, [weak, url, fallbackFrom](std::optional<std::string> error) {
        auto self = weak.lock();
        if (!self) return;
        // A style chosen meanwhile has taken over; its own load answers for it.
        if (error && self->currentStyleURL_ != url) return;
        if (error) {
          self->fallBackFromUnloadableStyle(url, *error, fallbackFrom);
        } else {
          self->handleStyleLoaded();
        }
      });
}

void AdvancedViewController::fallBackFromUnloadableStyle(const std::string& url, const std::string& error,
                                                         std::size_t fallbackFrom) {
  // A blank map is no use: the first catalogue design after those tried that is not this one.
  const auto& styles = allStyles();
  std::size_t next = fallbackFrom;
  while (next < styles.size() && styles[next].url == url) ++next;
  const MapStyle* failed = styleWithURL(url);
  const std::string named =
      "Map style " + (failed ? failed->name : url) + " could not be loaded (" + error + ")";
  if (next == styles.size()) {
    foundation::log(named + "; no other design loads either");
    // Pins are refreshed even when no design loaded.
    handleStyleLoaded();
    return;
  }
  foundation::log(named + "; showing " + styles[next].name + " instead");
  showStyleEverywhere(styles[next].url);
  loadStyleWithCompletion(next + 1);
}

void AdvancedViewController::handleStyleLoaded() {
  // A new style has dropped the runtime images: the pins need theirs again.
  refreshQuestAnnotations();
  const MapStyle* style = styleWithURL(currentStyleURL_);
  // 3D buildings are turned on only for catalogue styles flagged for them.
  if (!style || !style->shows3DBuildings || !navigationMapView_) return;
  // A design without the import refuses; that is fine, the map just stays flat.
  (void)navigationMapView_->mapView()->map().style().setStyleImportConfigProperty("basemap", "show3dObjects",
                                                                                  true);
}

void AdvancedViewController::handleStyleReloaded() {
  handleStyleLoaded();
  if (!navigationRoutes_) return;
  auto weak = weakSelf();
  // The redraw is posted to the main queue with a copy of the routes; a screen freed in the
  // meantime skips it.
  foundation::MainQueue::main().async([weak, routes = *navigationRoutes_] {
    if (auto self = weak.lock()) self->redrawRoutes(routes);
  });
}

void AdvancedViewController::viewDidAppear(bool animated) {
  ui::ViewController::viewDidAppear(animated);
  // A review is requested on each appearance, with trigger "map_loaded".
  requestReviewIfPossible("map_loaded");
}

void AdvancedViewController::requestReviewIfPossible(const std::string& trigger) {
  const auto scene = ui::Application::shared().firstForegroundActiveScene();
  // Without an active foreground window scene, nothing is requested or logged.
  if (!scene || !scene->isWindowScene()) return;
  const auto* windowScene = dynamic_cast<const ui::declarative::WindowScene*>(scene.get());
  // The scene's identifier is passed, or the literal "window scene" when the cast fails.
  storekit::StoreReviewController::requestReview(windowScene ? windowScene->identifier() : "window scene");
  analytics::Analytics::logEvent("review_prompt_shown", analytics::Parameters{{"trigger", trigger}});
}

}  // namespace vendrosk
