#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/MapScreen/fullscreen_style_picker_view.h"
#include "app_screen/app_screen_fixture.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/declarative/hosting_controller.h"
#include "platform/ui/event_dispatch.h"

namespace vendrosk::testing {

// Places of Monaco a few metres from a street, and a point in the sea.
inline const std::map<std::string, location::Coordinate> kPlaces = {
    {"stadium", {43.72775, 7.41556}}, {"larvotto", {43.74460, 7.43420}}, {"casino", {43.73936, 7.42765}},
    {"port", {43.73493, 7.42094}},    {"palace", {43.73130, 7.42010}},
};
inline constexpr location::Coordinate kSea{43.7200, 7.4400};

// The map screen with the user standing at a place, driven by touches on its window.
class MainRoadTest : public AppScreenTest {
 protected:
  AdvancedViewController& mapWithFixAt(const std::string& place, const std::string& styleURL = {}) {
    auto& screen = launchToMap(styleURL);
    deliver(fixAt(kPlaces.at(place)));
    advance(2);  // the first fix's camera move
    return screen;
  }

  ui::Window& window() { return *app->window(); }
  AdvancedViewController& screen() { return *app->mapScreen(); }
  mapkit::Map& map() { return screen().navigationMapView()->mapView()->map(); }
  nav::CarPlayManager& carPlay() { return *AppDelegate::shared()->carPlayManager(); }

  // A long press on the map where `destination` is: the camera is put over it first.
  void longPressOn(location::Coordinate destination) {
    map().setCamera(mapkit::CameraOptions{.center = destination, .zoom = 16});
    window().layoutNow();
    ui::TouchInjector(window()).longPress(map().point(destination), 0.8);
    queue().runUntilIdle();
  }
  // The routes computed for a destination, applied once the main queue has run.
  void requestAndWait(location::Coordinate destination) {
    AdvancedViewControllerTestApi(screen()).requestRoute(destination.latitude, destination.longitude);
    queue().runUntilIdle();
  }

  std::vector<std::string> eventNames() const { return env.analytics.names(); }
  std::optional<analytics::Parameters> lastEvent(const std::string& name) const {
    std::optional<analytics::Parameters> found;
    for (const auto& event : env.analytics.events()) {
      if (event.name == name) found = event.parameters.value_or(analytics::Parameters{});
    }
    return found;
  }
  std::shared_ptr<ui::AlertController> presentedAlert() {
    return std::dynamic_pointer_cast<ui::AlertController>(screen().presentedViewController());
  }
  std::vector<testsupport::CarPlayRequest::Kind> carPlayKinds() const { return carPlayRequests->kinds(); }

  // Taps the style pill and waits for the picker's cards.
  FullscreenStylePickerView& openPicker() {
    const auto& pill = AdvancedViewControllerTestApi(screen()).stylePillView();
    window().layoutNow();
    ui::TouchInjector(window()).tap(windowFrame(*pill).center());
    auto host =
        std::dynamic_pointer_cast<ui::declarative::HostingController>(screen().presentedViewController());
    EXPECT_TRUE(host);
    picker_ = std::dynamic_pointer_cast<FullscreenStylePickerView>(host->rootView());
    advance(1);
    window().layoutNow();
    return *picker_;
  }
  // Opens the picker and taps the card of catalogue entry `index`, scrolling to it first.
  void choose(std::size_t index) {
    auto& picker = openPicker();
    const auto& card = *picker.cards().at(index);
    const ui::Rect column = windowFrame(*picker.cardColumn());
    if (const double below = windowFrame(card).maxY() - column.maxY(); below > 0) {
      ui::TouchInjector(window()).drag({195, 700}, {195, 700 - below - 40}, 20);
    }
    ui::TouchInjector(window()).tap(windowFrame(card).center());
  }
  // Lets the chosen design's load finish and the picker fade away.
  void settle() {
    advance(0.3);
    queue().runUntilIdle();
    window().layoutNow();
  }

 private:
  std::shared_ptr<FullscreenStylePickerView> picker_;
};

}  // namespace vendrosk::testing
