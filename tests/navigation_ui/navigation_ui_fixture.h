#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kits/navigation/navigation_provider.h"
#include "kits/navigation/ui/navigation_map_view.h"
#include "navigation/ascii_roads.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/appearance.h"

namespace navuitest {

// A straight street from A to D with a faster-road detour B-E-F-C below it: the route from A to
// D goes straight on and offers the detour as its alternative.
inline const std::vector<std::string> kDetour = {
    "A---B------------------------------C---D",
    "    |                              |    ",
    "    E------------------------------F    ",
};

inline constexpr ui::Rect kPhoneFrame{{0, 0}, {390, 844}};

class NavigationUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    queue().useVirtualClock(1000);
    ui::AppearanceStore::shared().reset();
    useRoads(kDetour, {.classes = {{"EF", geo::RoadClass::secondary}}});
  }
  void TearDown() override {
    queue().clear();
    ui::AppearanceStore::shared().reset();
  }

  // Navigates on these roads from now on.
  void useRoads(const std::vector<std::string>& picture, const navtest::RoadTables& tables) {
    roads_ = navtest::drawRoads(picture, tables);
    provider_ = std::make_shared<nav::NavigationProvider>(nav::CoreConfig{}, roads_.graph);
  }

  static foundation::MainQueue& queue() { return foundation::MainQueue::main(); }

  nav::RouteSet routeBetween(char from, char to) {
    auto task = provider_->routingProvider().calculateRoutes(nav::RouteOptions(
        {nav::Waypoint(roads_.at.at(from), std::nullopt, "user"), nav::Waypoint(roads_.at.at(to))}));
    queue().runUntilIdle();
    return std::get<nav::RouteSet>(*task->result());
  }

  // A navigation map view on the provider's streams, laid out in a phone-sized frame.
  std::shared_ptr<nav::NavigationMapView> makeMapView(
      ui::UserInterfaceIdiom idiom = ui::UserInterfaceIdiom::phone) {
    auto view = std::make_shared<nav::NavigationMapView>(
        provider_->navigation().locationMatching().map(
            [](const nav::MapMatchingState& s) { return s.location; }),
        provider_->navigation().routeProgress().map(
            [](const nav::RouteProgressState& s) { return s.routeProgress; }),
        kPhoneFrame, idiom);
    view->layoutIfNeeded();
    return view;
  }

  navtest::AsciiRoads roads_;
  std::shared_ptr<nav::NavigationProvider> provider_;
};

}  // namespace navuitest
