/*
 * Checks the launch path when onboarding is done: a splash for 2.5 seconds, then the map branch,
 * both ignoring the safe area in the dark scheme. Other tests sample the splash icon's breathing
 * on the virtual clock, render its white glow against black, and check the fallbacks used when the
 * artwork and icon images are missing. Removing the splash early cancels its task, which still
 * ends the splash. A standalone test checks that a SleepingTask runs its continuation once,
 * passing false when it wakes and true when it is cancelled.
 */
#include <gtest/gtest.h>

#include "app_screen_fixture.h"
#include "platform/ui/declarative/sleeping_task.h"
#include "platform/ui/renderer.h"

namespace vendrosk::testing {
namespace {

using Branch = VendroskApp::Branch;

TEST_F(AppScreenTest, LaterLaunchesShowTheSplashForTwoAndAHalfSecondsThenTheMapUnderTheSafeArea) {
  // launch(true) records onboarding as completed, so the app opens on the splash and not on
  // onboarding.
  auto& vendrosk = launch(true);
  ASSERT_EQ(vendrosk.branch(), Branch::splash);
  EXPECT_TRUE(vendrosk.host()->placement().ignoresSafeArea);
  EXPECT_EQ(vendrosk.host()->placement().colorScheme, ui::declarative::ColorScheme::dark);
  EXPECT_EQ(vendrosk.splashView()->task().priority(), ui::declarative::TaskPriority::userInitiated);

  // 2.49 s is just short of the switch and 0.01 more reaches 2.5, which pins the exact boundary.
  advance(2.49);
  EXPECT_EQ(vendrosk.branch(), Branch::splash);
  advance(0.01);
  ASSERT_EQ(vendrosk.branch(), Branch::map);
  EXPECT_TRUE(vendrosk.host()->placement().ignoresSafeArea);
  EXPECT_EQ(vendrosk.host()->placement().colorScheme, ui::declarative::ColorScheme::dark);
  auto screen = vendrosk.mapScreen();
  ASSERT_TRUE(screen);
  // Forces layout so the frames are final before they are compared with the window bounds.
  vendrosk.window()->layoutNow();
  EXPECT_EQ(screen->view()->frame(), vendrosk.window()->bounds());
  EXPECT_EQ(screen->navigationMapView()->frame(), vendrosk.window()->bounds());
}

TEST_F(AppScreenTest, TheSplashIconBreathesForeverBetweenRestAndPulse) {
  auto& vendrosk = launch(true);
  auto splash = vendrosk.splashView();
  ASSERT_TRUE(splash);
  vendrosk.window()->layoutNow();
  EXPECT_TRUE(splash->pulsing.get());
  // (195, 422) is the centre of the 390 by 844 window, and the 160-point shadow frame is centred
  // on it.
  EXPECT_EQ(splash->dropShadow()->frame(), ui::Rect::make(195 - 80, 422 - 80, 160, 160));
  EXPECT_EQ(splash->iconClip()->layer().cornerRadius(), 36);
  EXPECT_TRUE(splash->iconClip()->clipsToBounds());
  EXPECT_EQ(splash->dropShadow()->layer().shadowColor(), ui::Color::black());
  EXPECT_DOUBLE_EQ(splash->dropShadow()->layer().shadowOpacity(), 0.4);
  EXPECT_DOUBLE_EQ(splash->dropShadow()->layer().shadowRadius(), 18);
  EXPECT_EQ(splash->dropShadow()->layer().shadowOffset(), (ui::Size{0, 8}));
  // Model values are the pulse; what is on screen moves there and back every 1.4 s.
  EXPECT_EQ(splash->iconClip()->transform(), ui::AffineTransform::scale(1.06, 1.06));
  EXPECT_DOUBLE_EQ(splash->glow()->layer().shadowOpacity(), 0.45);
  EXPECT_DOUBLE_EQ(splash->glow()->layer().shadowRadius(), 28);
  struct Sample {
    double time, scale, opacity, radius;
  };
  // One cycle out and back: rest at 0, pulse at 1.4, and the midpoints at 0.7 and 2.1. Each
  // midpoint is the average of its ends, for example (0.18 + 0.45) / 2 = 0.315 and (14 + 28) / 2 =
  // 21.
  for (const Sample& s : {Sample{0, 1.0, 0.18, 14}, Sample{0.7, 1.03, 0.315, 21}, Sample{1.4, 1.06, 0.45, 28},
                          Sample{2.1, 1.03, 0.315, 21}}) {
    // The clock is never reset between samples, so it advances by the gap from the current time to
    // the sample time.
    queue().advance(s.time - queue().now());
    SCOPED_TRACE(s.time);
    // transform.a is the horizontal scale of the presented affine transform.
    EXPECT_NEAR(splash->iconClip()->presented().transform.a, s.scale, 1e-6);
    EXPECT_NEAR(splash->glow()->presented().shadowOpacity, s.opacity, 1e-6);
    EXPECT_NEAR(splash->glow()->presented().shadowRadius, s.radius, 1e-6);
  }
}

TEST_F(AppScreenTest, TheSplashIconGlowsWhiteAboveItsDropShadow) {
  foundation::Bundle::main().markImageAbsent("style_3");  // plain black behind the icon
  auto& vendrosk = launch(true);
  auto splash = vendrosk.splashView();
  ASSERT_TRUE(splash);
  advance(MapboxPlaceholderView::kPulseDuration);  // fully breathed in: the widest glow
  const auto pixels = ui::renderToPixels(*vendrosk.window(), 1);
  // The icon's top edge is at 422 - 80 * 1.06; a few points above it the glow lights the black.
  for (const double x : {150.0, 195.0, 240.0}) {
    SCOPED_TRACE(x);
    // Row 330 lies a few points above the icon's scaled top edge at 422 - 84.8 = 337.2, where only
    // the glow can light the black.
    const ui::Color c = pixels.pixel(static_cast<int>(x), 330);
    EXPECT_GT(c.red, 0.06);
    // Red close to blue means uncoloured light.
    EXPECT_NEAR(c.red, c.blue, 0.02);  // white light, not the icon's colours
  }
  // Row 200 is far enough above the icon that no glow reaches it.
  EXPECT_LT(pixels.pixel(195, 200).red, 0.01);  // far above, black
}

TEST_F(AppScreenTest, ArtworkAndIconFallBackWhenTheirAssetsAreMissing) {
  auto& bundle = foundation::Bundle::main();
  {
    auto& vendrosk = launch(true);
    auto splash = vendrosk.splashView();
    ASSERT_TRUE(splash->artworkView());
    EXPECT_EQ(splash->artworkView()->contentMode(), ui::ContentMode::scaleAspectFill);
    ASSERT_TRUE(splash->iconView()->artworkView());  // our "AppIcon-60"
    EXPECT_EQ(splash->iconView()->artworkView()->contentMode(), ui::ContentMode::scaleAspectFill);
    // Ends the first app before the images are marked absent and the app is launched a second
    // time.
    app.reset();
  }
  bundle.markImageAbsent("style_3");
  bundle.markImageAbsent("image3");
  bundle.markImageAbsent("AppIcon-60");
  auto& vendrosk = launch(true);
  auto splash = vendrosk.splashView();
  EXPECT_FALSE(splash->artworkView());
  EXPECT_EQ(splash->backgroundColor(), ui::Color::black());
  const auto& icon = *splash->iconView();
  EXPECT_FALSE(icon.artworkView());
  ASSERT_TRUE(icon.fallbackSymbol());
  EXPECT_EQ(icon.fallbackSymbol()->tintColor(), ui::Color::white());
  auto gradient = std::dynamic_pointer_cast<ui::declarative::LinearGradientView>(icon.fallbackGradient());
  ASSERT_TRUE(gradient);
  // The fallback gradient has three colours running from the top-leading corner to the
  // bottom-trailing corner.
  EXPECT_EQ(gradient->colors().size(), 3u);
  EXPECT_EQ(gradient->startPoint(), ui::declarative::UnitPoint::topLeading());
  EXPECT_EQ(gradient->endPoint(), ui::declarative::UnitPoint::bottomTrailing());
  EXPECT_TRUE(splash->pulsing.get());  // still breathing on black
}

TEST_F(AppScreenTest, LeavingTheSplashEarlyCancelsItsTaskWhichStillEndsTheSplash) {
  auto& vendrosk = launch(true);
  auto splash = vendrosk.splashView();
  ASSERT_TRUE(splash);
  // Takes the splash off screen before its 2.5 s wait is over.
  splash->removeFromSuperview();
  EXPECT_TRUE(splash->task().isCancelled());
  EXPECT_FALSE(splash->iconClip()->hasRunningAnimations());
  // Running the queue delivers the cancelled task's continuation, which still marks the splash
  // complete and switches to the map.
  queue().runUntilIdle();
  EXPECT_TRUE(vendrosk.splashComplete.get());
  EXPECT_EQ(vendrosk.branch(), Branch::map);
}

// Uses no fixture, so it resets the shared main queue and its clock itself.
TEST(SleepingTaskTest, RunsItsContinuationOnceWhetherItWakesOrIsCancelled) {
  auto& queue = foundation::MainQueue::main();
  queue.clear();
  queue.useVirtualClock(0);
  std::vector<bool> runs;
  // Records the cancelled flag of each continuation run, in the order the runs happen.
  auto record = [&](bool cancelled) { runs.push_back(cancelled); };
  {
    auto task = ui::declarative::SleepingTask::start(std::chrono::milliseconds(500),
                                                     ui::declarative::TaskPriority::userInitiated, record);
    // Advancing exactly 0.5 s wakes the first task, whose continuation gets false.
    queue.advance(0.5);
    task.cancel();  // too late: it already woke
  }
  {
    auto task = ui::declarative::SleepingTask::start(std::chrono::seconds(5),
                                                     ui::declarative::TaskPriority::utility, record);
    // Only 1 of the 5 seconds passes before the handle goes out of scope.
    queue.advance(1);
  }  // dropping the handle cancels
  queue.runUntilIdle();
  // Another 10 seconds goes past the second task's original wake time, yet the result still shows
  // one run per task.
  queue.advance(10);
  EXPECT_EQ(runs, (std::vector<bool>{false, true}));
  // Leaves the shared queue empty for the tests that follow.
  queue.clear();
}

}  // namespace
}  // namespace vendrosk::testing

namespace vendrosk::testing {
namespace {

TEST_F(AppScreenTest, TheFallbackIconIsAWhiteMapOnABluePurplePinkGradient) {
  auto& bundle = foundation::Bundle::main();
  bundle.markImageAbsent("image3");
  bundle.markImageAbsent("AppIcon-60");
  auto icon = std::make_shared<AppIconView>();
  icon->setFrame(ui::Rect::make(0, 0, 160, 160));
  const auto pixels = ui::renderToPixels(*icon, 1);
  // Samples two pixels in from opposite corners of the 160-pixel render, near the two ends of the
  // gradient.
  const ui::Color topLeft = pixels.pixel(2, 2), bottomRight = pixels.pixel(157, 157);
  EXPECT_GT(topLeft.blue, 0.9);  // system blue
  EXPECT_LT(topLeft.red, 0.15);
  EXPECT_GT(bottomRight.red, 0.9);  // system pink
  EXPECT_LT(bottomRight.green, 0.3);
  // The symbol sits in the middle in white.
  int white = 0;
  // Counts near-white pixels in the central 60 by 60 square of 3600 pixels. More than 200 means
  // the symbol is drawn there.
  for (int y = 50; y < 110; ++y)
    for (int x = 50; x < 110; ++x) {
      const ui::Color c = pixels.pixel(x, y);
      if (c.red > 0.95 && c.green > 0.95 && c.blue > 0.95) ++white;
    }
  EXPECT_GT(white, 200);
}

}  // namespace
}  // namespace vendrosk::testing
