/*
 * Checks how the head-up display turns a location fix into its speed, bearing and coordinate
 * lines, and how it rounds its corners with and without a theme. It also checks that the map
 * screen shows a fix received before it opened, and that the car connection badge follows its
 * notification. GameHUDView is driven directly through update and layoutSubviews in the first
 * test. The others launch the app through the fixture and reach the screen's views through
 * AdvancedViewControllerTestApi.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app_screen_fixture.h"
#include "platform/foundation/notification_center.h"

namespace vendrosk::testing {
namespace {

TEST(GameHUDViewTest, LinesForATableOfFixes) {
  // Speed is given in m/s and shown in km/h: 13.9 × 3.6 = 50.04 reads 50 and 30 gives 108. A
  // negative or NaN speed reads 0.
  struct Case {
    double latitude, longitude, speed, course;
    const char* speedLine;
    const char* bearingLine;
    const char* coordLine;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Bearings fall in 45-degree sectors centred on each point: 22.4 is still N, 22.5 becomes NE and
  // 292.5 is NW. Degrees are truncated (359.9 shows 359), and a negative or NaN course shows N and
  // 0. Coordinates are rounded to four places, so 48.858370 gives 48.8584.
  const Case cases[] = {
      {43.7347, 7.4206, 13.9, 0, "50 KM/H", "N \xC2\xB7 0\xC2\xB0", "43.7347, 7.4206"},
      {43.7347, 7.4206, -1, 22.4, "0 KM/H", "N \xC2\xB7 22\xC2\xB0", "43.7347, 7.4206"},
      {43.7347, 7.4206, nan, 22.5, "0 KM/H", "NE \xC2\xB7 22\xC2\xB0", "43.7347, 7.4206"},
      {43.7347, 7.4206, 0, 359.9, "0 KM/H", "N \xC2\xB7 359\xC2\xB0", "43.7347, 7.4206"},
      {43.7347, 7.4206, 0, -1, "0 KM/H", "N \xC2\xB7 0\xC2\xB0", "43.7347, 7.4206"},
      {43.7347, 7.4206, 0, nan, "0 KM/H", "N \xC2\xB7 0\xC2\xB0", "43.7347, 7.4206"},
      {48.858370, 2.294481, 0, 180, "0 KM/H", "S \xC2\xB7 180\xC2\xB0", "48.8584, 2.2945"},
      {-33.8568, 151.2153, 30, 292.5, "108 KM/H", "NW \xC2\xB7 292\xC2\xB0", "-33.8568, 151.2153"},
  };
  // One view is reused for every row, so each update must overwrite all three lines.
  GameHUDView hud;
  for (const Case& c : cases) {
    location::Location fix(c.latitude, c.longitude);
    fix.horizontalAccuracy = 10;
    fix.speed = c.speed;
    fix.course = c.course;
    hud.update(fix);
    SCOPED_TRACE(c.speedLine + std::string(" / ") + c.bearingLine);
    EXPECT_EQ(hud.speedLabel->text(), c.speedLine);
    EXPECT_EQ(hud.bearingLabel->text(), c.bearingLine);
    EXPECT_EQ(hud.coordLabel->text(), c.coordLine);
  }
  // A fix without a valid accuracy (or none at all) puts the placeholders back.
  location::Location bad(1, 2);
  // A negative accuracy makes the fix unusable. The loop then passes an empty optional as well,
  // and both must give the same placeholders, coordinates zeroed.
  bad.horizontalAccuracy = -1;
  for (const auto& fix : {std::optional<location::Location>(bad), std::optional<location::Location>()}) {
    hud.update(fix);
    EXPECT_EQ(hud.speedLabel->text(), "-- KM/H");
    EXPECT_EQ(hud.bearingLabel->text(), "\xE2\x80\x94");
    EXPECT_EQ(hud.coordLabel->text(), "0.0000, 0.0000");
  }
}

TEST_F(AppScreenTest, TheHudShowsPlaceholdersThenEachFixAndTakesTheThemesCorners) {
  auto& screen = launchToMap();
  AdvancedViewControllerTestApi inside(screen);
  auto& hud = *inside.hudView();
  // Before any fix the placeholders show, and the first style's theme is already applied: corners
  // of 12, its font at 17 points and its text colour at 75% alpha on the coordinates.
  EXPECT_EQ(hud.speedLabel->text(), "-- KM/H");
  EXPECT_DOUBLE_EQ(hud.layer().cornerRadius(), 12);  // rounded
  EXPECT_EQ(hud.speedLabel->font().name, "AmericanTypewriter-Bold");
  EXPECT_DOUBLE_EQ(hud.speedLabel->font().size, 17);
  EXPECT_EQ(hud.coordLabel->textColor(), allStyles().front().theme.uiTextColor.withAlpha(0.75));

  // 13.9 m/s again reads 50 KM/H, and a course of 45 lands in the NE sector.
  deliver(fixAt(kHarbour, 13.9, 45));
  EXPECT_EQ(hud.speedLabel->text(), "50 KM/H");
  EXPECT_EQ(hud.bearingLabel->text(), "NE \xC2\xB7 45\xC2\xB0");
  EXPECT_NE(hud.coordLabel->text(), "0.0000, 0.0000");

  // Without a theme the corners are half the height, at most 18.
  GameHUDView bare;
  bare.setFrame(ui::Rect::make(0, 0, 140, 60));
  bare.layoutSubviews();
  // Height 60 would give 30, capped to 18. Height 20 gives 10. The fourth style's theme then sets
  // 2, overriding the half-height rule.
  EXPECT_DOUBLE_EQ(bare.layer().cornerRadius(), 18);
  bare.setFrame(ui::Rect::make(0, 0, 140, 20));
  bare.layoutSubviews();
  EXPECT_DOUBLE_EQ(bare.layer().cornerRadius(), 10);
  bare.apply(allStyles()[3].theme);
  bare.layoutSubviews();
  EXPECT_DOUBLE_EQ(bare.layer().cornerRadius(), 2);
}

// A fix known before the map screen opens (during the splash, the phone standing still) is
// shown as soon as the screen is: in the display, as the map's location, and the camera goes there.
TEST_F(AppScreenTest, TheFirstMapShowsTheLastKnownFixAtOnce) {
  launch(true);
  deliver(fixAt(kHarbour, 13.9, 45));
  // The fix arrives during the splash, so the screen must read it when it opens rather than wait
  // for a later one.
  advance(VendroskApp::kSplashSeconds);
  queue().runUntilIdle();
  auto screen = app->mapScreen();
  ASSERT_TRUE(screen);
  AdvancedViewControllerTestApi inside(*screen);
  EXPECT_EQ(inside.hudView()->speedLabel->text(), "50 KM/H");
  EXPECT_NE(inside.hudView()->coordLabel->text(), "0.0000, 0.0000");
  const auto& latest = screen->navigationMapView()->latestLocation();
  ASSERT_TRUE(latest);
  EXPECT_NEAR(latest->coordinate.latitude, kHarbour.latitude, 1e-3);
  advance(1.0);  // the first fix's camera move
  const auto centre = screen->navigationMapView()->mapView()->map().cameraState().center;
  // A tolerance of 1e-6 degrees means the camera has to centre on the fix itself, not merely near
  // it.
  EXPECT_NEAR(centre.latitude, latest->coordinate.latitude, 1e-6);
  EXPECT_NEAR(centre.longitude, latest->coordinate.longitude, 1e-6);
}

TEST_F(AppScreenTest, TheCarPlayBadgeFollowsTheConnectionNotification) {
  auto& screen = launchToMap();
  AdvancedViewControllerTestApi inside(screen);
  auto& badge = *inside.carPlayIndicatorView();
  EXPECT_TRUE(badge.isHidden());
  EXPECT_EQ(badge.label->text(), "CarPlay");
  auto& center = foundation::NotificationCenter::defaultCenter();
  struct Step {
    std::any object;
    bool hidden;
  };
  // Only a bool true shows the badge. False, an empty value and a string, even one reading yes,
  // all hide it.
  const Step steps[] = {{true, false},      {false, true}, {true, false},
                        {std::any{}, true}, {true, false}, {std::string("yes"), true}};
  for (const Step& step : steps) {
    center.post(kCarPlayConnectionChanged, step.object);
    EXPECT_EQ(badge.isHidden(), step.hidden);
  }
  center.post(kCarPlayConnectionChanged, true);
  app->window()->layoutNow();
  // Once laid out while shown, the badge is 30 high with its corners of 10 clipped. Its icon is 18
  // by 14 and sits 10 in from the badge's left edge.
  EXPECT_DOUBLE_EQ(windowFrame(badge).height(), 30);
  EXPECT_DOUBLE_EQ(badge.layer().cornerRadius(), 10);
  EXPECT_TRUE(badge.clipsToBounds());
  EXPECT_DOUBLE_EQ(windowFrame(*badge.iconView).minX() - windowFrame(badge).minX(), 10);
  EXPECT_EQ(windowFrame(*badge.iconView).size, (ui::Size{18, 14}));

  // Once the screen is gone its registration goes with it.
  app.reset();
  EXPECT_EQ(center.observerCount(kCarPlayConnectionChanged), 0u);
}

}  // namespace
}  // namespace vendrosk::testing
