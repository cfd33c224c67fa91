// The launch splash while the region is prepared: a bar under the icon filled as far as the
// preparation has come, drawn in the frame; none when nothing is being prepared.

#include <gtest/gtest.h>

#include "app/App/mapbox_placeholder_view.h"
#include "platform/ui/renderer.h"
#include "platform/ui/window.h"

namespace {

using vendrosk::MapboxPlaceholderView;

TEST(SplashProgressTest, TheBarShowsHowFarThePreparationHasCome) {
  ui::Window window(ui::DisplayEnvironment::phone());
  auto splash = std::make_shared<MapboxPlaceholderView>();
  splash->setFrame(window.bounds());
  window.addSubview(splash);
  ui::Renderer renderer;
  const auto track = splash->progressTrack();
  // Pixel rows through the middle of the bar, just inside its two ends.
  const auto barPixels = [&](double fraction) {
    splash->setPreparationProgress(fraction);
    const ui::PixelBuffer& frame = renderer.render(window, 1);
    const ui::Point origin = track->convertTo({0, 0}, nullptr);
    const int y = static_cast<int>(origin.y + MapboxPlaceholderView::kProgressHeight / 2);
    return std::make_pair(
        frame.pixel(static_cast<int>(origin.x) + 4, y),
        frame.pixel(static_cast<int>(origin.x + MapboxPlaceholderView::kProgressWidth) - 4, y));
  };

  EXPECT_TRUE(track->isHidden()) << "nothing is being prepared";
  const auto [startEarly, endEarly] = barPixels(0.1);
  EXPECT_FALSE(track->isHidden());
  EXPECT_GT(startEarly.red, 0.9) << "filled where it has come";
  EXPECT_LT(endEarly.red, startEarly.red - 0.2) << "the rest is the dim track";
  EXPECT_NEAR(splash->progressFill()->frame().width(), MapboxPlaceholderView::kProgressWidth * 0.1, 0.01);

  const auto [startDone, endDone] = barPixels(1.0);
  EXPECT_GT(endDone.red, 0.9) << "full at the end";
  EXPECT_NEAR(splash->progressFill()->frame().width(), MapboxPlaceholderView::kProgressWidth, 0.01);

  splash->setPreparationProgress(std::nullopt);
  EXPECT_TRUE(track->isHidden());
}

}  // namespace
