/*
 * Checks the AppDelegate's link to the current root screen: it is set when a map screen loads its
 * view, taken over by a newer one, and held without keeping the screen alive. It is never set when
 * no delegate exists. Also checks that loading the map hands the app's string table to the
 * navigation kit.
 */
#include <gtest/gtest.h>

#include "app_screen_fixture.h"
#include "kits/navigation/localization.h"
#include "kits/navigation/router.h"
#include "platform/foundation/localized_string.h"

namespace vendrosk::testing {
namespace {

TEST_F(AppScreenTest, TheLoadedMapRegistersOnTheDelegateWithoutBeingKeptAlive) {
  launch();
  const auto delegate = AppDelegate::shared();
  ASSERT_TRUE(delegate);
  EXPECT_FALSE(delegate->currentRootVC()) << "nothing is registered before the map loads";

  advance(VendroskApp::kSplashSeconds);
  queue().runUntilIdle();
  EXPECT_EQ(delegate->currentRootVC(), app->mapScreen());

  // A newer screen takes the link over; once it is released the link reads none.
  auto newer = std::make_shared<AdvancedViewController>();
  // Calling view() forces the load, and that load is what registers the screen.
  newer->view();
  queue().runUntilIdle();
  EXPECT_EQ(delegate->currentRootVC(), newer);
  std::weak_ptr<AdvancedViewController> watch = newer;
  newer.reset();
  queue().runUntilIdle();
  EXPECT_TRUE(watch.expired()) << "the delegate keeps the screen alive";
  EXPECT_FALSE(delegate->currentRootVC());
}

TEST_F(AppScreenTest, AScreenLoadedWithoutADelegateRegistersNowhere) {
  ASSERT_FALSE(AppDelegate::shared());
  auto screen = std::make_shared<AdvancedViewController>();
  screen->view();
  queue().runUntilIdle();
  EXPECT_TRUE(screen->navigationMapView()) << "the rest of the load still runs";

  // A delegate created afterwards does not pick up the screen loaded before it existed.
  launch();
  EXPECT_FALSE(AppDelegate::shared()->currentRootVC());
}

TEST_F(AppScreenTest, LoadingTheMapHandsTheAppsStringsToTheNavigationKit) {
  nav::setLocalizationBundle(nullptr);
  foundation::ScopedStringTable table(foundation::StringTable{{"nav_route_error_no_route", "Pas de chemin"}});
  const nav::RoutingError noRoute{nav::RoutingError::Code::noRoute};
  launch();
  // Before the map loads, the kit ignores the scoped table and returns its own text.
  EXPECT_EQ(noRoute.localizedDescription(), "No route found")
      << "the kit keeps its own texts until the map loads";

  advance(VendroskApp::kSplashSeconds);
  queue().runUntilIdle();
  ASSERT_TRUE(app->mapScreen());
  EXPECT_EQ(nav::localizationBundle(), &foundation::Bundle::main());
  EXPECT_EQ(noRoute.localizedDescription(), "Pas de chemin");
}

}  // namespace
}  // namespace vendrosk::testing
