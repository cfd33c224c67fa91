#include <gtest/gtest.h>

#include "app_screen_fixture.h"
#include "platform/ui/alert_controller.h"

namespace vendrosk::testing {
namespace {

constexpr location::Coordinate kEiffelTower{48.8584, 2.2945};

// Quitting while the "no route" alert is up must free the map screen and the alert with it: a
// cycle between them would keep both (and every view they hold) alive for good.
TEST_F(AppScreenTest, QuittingWithTheRoutingAlertShownFreesTheMapScreenAndTheAlert) {
  std::weak_ptr<AdvancedViewController> screen;
  std::weak_ptr<ui::ViewController> alert;
  std::weak_ptr<ui::View> alertView;
  {
    auto& map = launchToMap();
    screen = app->mapScreen();
    deliver(fixAt(kEiffelTower));  // far outside the region: no road to start from
    AdvancedViewControllerTestApi(map).requestRoute(kHarbour.latitude, kHarbour.longitude);
    advance(2);
    auto shown = std::dynamic_pointer_cast<ui::AlertController>(map.presentedViewController());
    ASSERT_TRUE(shown) << "the routing alert is shown";
    alert = shown;
    alertView = shown->view();
  }
  app.reset();
  queue().clear();
  EXPECT_TRUE(screen.expired());
  EXPECT_TRUE(alert.expired());
  EXPECT_TRUE(alertView.expired());
}

}  // namespace
}  // namespace vendrosk::testing
