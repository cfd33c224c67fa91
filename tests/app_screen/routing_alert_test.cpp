#include <gtest/gtest.h>

#include "app_screen_fixture.h"
#include "platform/ui/alert_controller.h"

namespace vendrosk::testing {
namespace {

constexpr location::Coordinate kEiffelTower{48.8584, 2.2945};

// Quitting while the "no route" alert is up, fading in or fading out must free the map screen and
// the alert with it: a cycle through the transition's animation would keep both (and every view
// they hold) alive for good.
TEST_F(AppScreenTest, QuittingWithTheRoutingAlertShownFreesTheMapScreenAndTheAlert) {
  struct Case {
    const char* when;
    double shownFor;
    bool answered;  // OK tapped a moment before quitting
  };
  const Case cases[] = {
      {"appearing", 0, false}, {"fading in", 0.1, false}, {"shown", 2, false}, {"fading out", 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    std::weak_ptr<AdvancedViewController> screen;
    std::weak_ptr<ui::ViewController> alert;
    std::weak_ptr<ui::View> alertView;
    {
      auto& map = launchToMap();
      screen = app->mapScreen();
      deliver(fixAt(kEiffelTower));  // far outside the region: no road to start from
      AdvancedViewControllerTestApi(map).requestRoute(kHarbour.latitude, kHarbour.longitude);
      for (int step = 0; step < 100 && !map.presentedViewController(); ++step) advance(0.02);
      advance(c.shownFor);
      auto shown = std::dynamic_pointer_cast<ui::AlertController>(map.presentedViewController());
      ASSERT_TRUE(shown) << "the routing alert is shown";
      if (c.answered) {
        ASSERT_TRUE(shown->simulateTapAction("OK"));
        advance(0.1);
      }
      alert = shown;
      alertView = shown->view();
    }
    app.reset();
    queue().clear();
    EXPECT_TRUE(screen.expired());
    EXPECT_TRUE(alert.expired());
    EXPECT_TRUE(alertView.expired());
  }
}

}  // namespace
}  // namespace vendrosk::testing
