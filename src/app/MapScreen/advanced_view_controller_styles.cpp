// The style pill's picker and the style change: the phone map, its controls and the car screen
// all switch to the chosen style.
#include "app/App/app_delegate.h"
#include "app/App/settings_keys.h"
#include "app/MapScreen/advanced_view_controller.h"
#include "app/MapScreen/fullscreen_style_picker_view.h"
#include "app/Styles/style_catalogue.h"
#include "app/Styles/themed_styles.h"
#include "kits/analytics/analytics.h"
#include "platform/foundation/log.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/declarative/hosting_controller.h"

namespace vendrosk {

void AdvancedViewController::tappedStyleButton() {
  presentStylePicker();
}

void AdvancedViewController::presentStylePicker() {
  analytics::Analytics::logEvent(
      "style_picker_opened",
      analytics::Parameters{{"current_style", currentStyleURL_}, {"presentation", "fullscreen"}});

  auto weak = weakSelf();
  auto picker = std::make_shared<FullscreenStylePickerView>(
      currentStyleURL_, currentTheme(),
      [weak](const std::string& url) {
        if (auto self = weak.lock()) self->applyStyle(url);
        if (auto self = weak.lock()) self->dismiss(true);
      },
      [weak] {
        if (auto self = weak.lock()) self->dismiss(true);
      });

  // The map stays visible behind the picker's own dimming.
  auto host = std::make_shared<ui::declarative::HostingController>();
  host->setRootView(picker, {.ignoresSafeArea = true, .colorScheme = ui::declarative::ColorScheme::dark});
  host->setModalPresentationStyle(ui::ModalPresentationStyle::overFullScreen);
  host->setModalTransitionStyle(ui::ModalTransitionStyle::crossDissolve);
  host->view()->setBackgroundColor(ui::Color::clear());
  present(host, true);
}

void AdvancedViewController::applyStyle(const std::string& url) {
  const std::string previousURL = std::exchange(currentStyleURL_, url);
  foundation::UserDefaults::standard().set(settings_key::kSelectedMapStyle, url);
  if (const MapStyle* style = styleWithURL(url); style && stylePillView)
    stylePillView->updateStylePill(*style);
  analytics::Analytics::logEvent("map_style_changed",
                                 analytics::Parameters{{"previous_style", previousURL}, {"new_style", url}});

  const std::uint64_t change = ++styleChangeCount_;
  if (navigationMapView_) {
    auto weak = weakSelf();
    navigationMapView_->mapView()->map().loadStyle(
        url, [weak, change, previousURL](std::optional<std::string> error) {
          auto self = weak.lock();
          if (!self) return;
          // A load overtaken by a later change reports an error too; only the latest one counts.
          if (error && change == self->styleChangeCount_) self->keepStyleAfterFailedLoad(previousURL, *error);
          self->handleStyleReloaded();
        });
    configurePuck(*navigationMapView_);
  }
  applyTheme();
  view()->setNeedsLayout();

  if (!AppDelegate::shared()) return;
  restyleCarPlay();
}

void AdvancedViewController::keepStyleAfterFailedLoad(const std::string& previousURL,
                                                      const std::string& error) {
  // The map still shows the previous design; the stored choice, the pill, the controls and the
  // car screen go back to it, so that nothing claims a style the map does not show.
  foundation::log("Map style could not be loaded (" + error + "); keeping " + previousURL);
  showStyleEverywhere(previousURL);
}

void AdvancedViewController::showStyleEverywhere(const std::string& url) {
  currentStyleURL_ = url;
  foundation::UserDefaults::standard().set(settings_key::kSelectedMapStyle, url);
  if (const MapStyle* style = styleWithURL(url); style && stylePillView)
    stylePillView->updateStylePill(*style);
  if (navigationMapView_) configurePuck(*navigationMapView_);
  applyTheme();
  view()->setNeedsLayout();
  if (AppDelegate::shared()) restyleCarPlay();
}

void AdvancedViewController::restyleCarPlay() {
  auto appDelegate = AppDelegate::shared();
  // Reading the manager makes it when no car has connected yet; it keeps the looks for later.
  const auto& manager = appDelegate->carPlayManager();
  auto restyle = [&](nav::NavigationMapView& carMap) {
    carMap.mapView()->map().loadStyle(currentStyleURL_);
    configurePuck(carMap);
    carMap.setDelegate(appDelegate->weakAs<nav::NavigationMapViewDelegate>());
  };
  if (auto mapScreen = manager->carPlayMapViewController(); mapScreen && mapScreen->navigationMapView())
    restyle(*mapScreen->navigationMapView());
  if (auto navigation = manager->carPlayNavigationViewController();
      navigation && navigation->navigationMapView())
    restyle(*navigation->navigationMapView());
  manager->setStyles({std::make_shared<ThemedDayStyle>(), std::make_shared<ThemedNightStyle>()});
}

}  // namespace vendrosk
