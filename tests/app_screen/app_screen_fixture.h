#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/App/app_delegate.h"
#include "app/App/settings_keys.h"
#include "app/App/vendrosk_app.h"
#include "app/MapScreen/advanced_view_controller.h"
#include "app/MapScreen/advanced_view_controller_test_api.h"
#include "app/Styles/style_catalogue.h"
#include "app/app_environment.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/application.h"
#include "platform/ui/event_dispatch.h"
#include "support/carplay_request_recorder.h"
#include "support/review_request_recorder.h"
#include "support/route_request_recorder.h"

namespace vendrosk::testing {

// A point west of the Monaco harbour, where the test fixes are.
inline constexpr location::Coordinate kHarbour{43.7347, 7.4206};

// A launched app on the virtual clock, with its own home, defaults, analytics and logs, and
// recorders of its car screen, route and review requests.
class AppScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    queue().clear();
    queue().useVirtualClock(0);
    ui::Application::shared().setConnectedScenes({});
  }
  void TearDown() override {
    app.reset();
    queue().clear();
    foundation::Bundle::main().resetOverrides();
  }

  static foundation::MainQueue& queue() { return foundation::MainQueue::main(); }
  static void advance(double seconds) { queue().advance(seconds); }

  // Launches the app as a user would find it: onboarding done or not, a style chosen or not.
  VendroskApp& launch(bool onboardingDone = true) {
    if (onboardingDone) env.defaults().set(settings_key::kHasCompletedOnboarding, true);
    app = std::make_unique<VendroskApp>();
    app->launch();
    // Attached before anything can be asked, so they see every request of this app.
    carPlayRequests = testsupport::CarPlayRequestRecorder::attachTo(*app->delegate()->carPlayManager());
    routeRequests =
        testsupport::RouteRequestRecorder::attachTo(AppDelegate::navigationProvider()->routingProvider());
    queue().runUntilIdle();
    return *app;
  }

  // Launches, waits out the splash and returns the map screen, laid out.
  AdvancedViewController& launchToMap(const std::string& styleURL = {}) {
    if (!styleURL.empty()) env.defaults().set(settings_key::kSelectedMapStyle, styleURL);
    launch(true);
    advance(VendroskApp::kSplashSeconds);
    queue().runUntilIdle();
    auto screen = app->mapScreen();
    EXPECT_TRUE(screen) << "the map screen is not shown";
    app->window()->layoutNow();
    return *screen;
  }

  // A fix through the navigation provider, delivered as the app receives fixes.
  static void deliver(const location::Location& fix) {
    AppDelegate::navigationProvider()->pushLocation(fix);
    queue().runUntilIdle();
  }
  static location::Location fixAt(location::Coordinate c, double speed = -1, double course = -1,
                                  double accuracy = 5) {
    location::Location fix(c);
    fix.speed = speed;
    fix.course = course;
    fix.horizontalAccuracy = accuracy;
    fix.timestamp = queue().now();
    return fix;
  }

  // The frame of a view in window coordinates.
  static ui::Rect windowFrame(const ui::View& view) { return view.convertRectTo(view.bounds(), nullptr); }

  AppEnvironment env;
  // Every rating prompt requested since the test began.
  std::shared_ptr<testsupport::ReviewRequestRecorder> reviews = testsupport::ReviewRequestRecorder::attach();
  std::unique_ptr<VendroskApp> app;
  // What the app launched last asked of the car screen and of routing.
  std::shared_ptr<testsupport::CarPlayRequestRecorder> carPlayRequests;
  std::shared_ptr<testsupport::RouteRequestRecorder> routeRequests;
};

}  // namespace vendrosk::testing
