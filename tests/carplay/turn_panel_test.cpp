// The car's turn panel at 800 x 480: a long instruction wraps to a second line and then shrinks,
// as the phone's banner does, before anything of it is cut short.
#include <gtest/gtest.h>

#include "carplay/car_fixture.h"
#include "platform/render/text.h"

namespace vendrosk::testing {
namespace {

TEST_F(CarTest, LongInstructionsReadWholeInTheCarsTurnPanel) {
  mapWithFixAt("port");
  connectCar();
  requestAndWait(kPlaces.at("casino"));
  ui::simulateTap(*AdvancedViewControllerTestApi(screen()).startButton());
  queue().runUntilIdle();
  advance(1.2);
  queue().runUntilIdle();
  auto carNavigation = manager().carPlayNavigationViewController();
  ASSERT_NE(carNavigation, nullptr);
  const auto& label = *carNavigation->instructionLabel();

  const char* instructions[] = {
      "Turn slight right onto Avenue John F. Kennedy",
      "Turn slight right onto Avenue John Fitzgerald Kennedy",
      "Turn sharp left onto Boulevard Princesse Charlotte",
  };
  const double floor = label.font().size * 0.6;
  for (const char* instruction : instructions) {
    SCOPED_TRACE(instruction);
    carNavigation->instructionLabel()->setText(instruction);
    window->layoutNow();
    const ui::Font drawn = label.effectiveFont();
    const double width = label.bounds().width();
    EXPECT_LT(drawn.size, label.font().size);
    EXPECT_GE(drawn.size, floor - 1e-9);
    EXPECT_LE(ui::lineCount(instruction, drawn, width), 2) << "at " << drawn.size << " points";
    EXPECT_LE(ui::measureText(instruction, drawn, width, 0).height, label.bounds().height() + 1e-6);
  }
  // Only what does not fit two lines even at the floor is cut short, and only at the floor.
  carNavigation->instructionLabel()->setText(
      "Keep left at the fork to continue on Avenue de la Costa towards Monte-Carlo and Larvotto");
  window->layoutNow();
  EXPECT_NEAR(label.effectiveFont().size, floor, 0.1);
  // A short one keeps the panel's full size.
  carNavigation->instructionLabel()->setText("Turn right");
  window->layoutNow();
  EXPECT_EQ(label.effectiveFont().size, label.font().size);
}

}  // namespace
}  // namespace vendrosk::testing
