// The route preview's row of three equal buttons reads whole in every style: a theme's wide font
// and the save's longer feedback are drawn smaller, within a floor, rather than cut short.
#include <gtest/gtest.h>

#include "app/MapScreen/theme_font.h"
#include "main_road/main_road_fixture.h"
#include "platform/foundation/localized_string.h"
#include "platform/render/text.h"
#include "platform/ui/view_lookup.h"

namespace vendrosk::testing {
namespace {

class RouteRowTitlesTest : public MainRoadTest, public ::testing::WithParamInterface<std::size_t> {
 protected:
  // The button's title as drawn now: its whole text in one line of its bounds, in a font no
  // smaller than the floor.
  void expectWhole(const std::shared_ptr<ui::Button>& button, const std::string& expected) {
    ASSERT_TRUE(button);
    window().layoutNow();
    const ui::Label& title = *button->titleLabel();
    SCOPED_TRACE(expected);
    EXPECT_EQ(title.text(), expected);
    const ui::Font drawn = title.effectiveFont();
    EXPECT_GE(drawn.size, title.font().size * kTitleMinimumScale - 1e-9);
    EXPECT_LE(ui::measureText(title.text(), drawn).width, title.bounds().width() + 1e-6)
        << "drawn at " << drawn.size << " in " << title.bounds().width() << " points";
    // The title stays inside its button, within the content insets.
    const ui::Rect inButton = title.frame();
    EXPECT_GE(inButton.minX(), button->contentEdgeInsets().left - 1e-6);
    EXPECT_LE(inButton.maxX(), button->bounds().width() - button->contentEdgeInsets().right + 1e-6);
  }
};

TEST_P(RouteRowTitlesTest, StartCancelSaveAndTheSavesFeedbackReadWhole) {
  const MapStyle& style = allStyles().at(GetParam());
  SCOPED_TRACE(style.name);
  mapWithFixAt("port", style.url);
  longPressOn(kPlaces.at("casino"));
  AdvancedViewControllerTestApi inside(screen());
  ASSERT_TRUE(inside.saveWaypointButton()) << "no preview";

  expectWhole(inside.startButton(), foundation::localizedString("navigation_start"));
  expectWhole(inside.cancelButton(), foundation::localizedString("navigation_cancel"));
  expectWhole(inside.saveWaypointButton(), foundation::localizedString("quest_save_button"));

  // The feedback after a save, then after saving the same place again.
  ui::TouchInjector(window()).tap(ui::tapPoint(*inside.saveWaypointButton()));
  queue().runUntilIdle();
  expectWhole(inside.saveWaypointButton(), foundation::localizedString("quest_saved_label"));
  advance(1.5);
  expectWhole(inside.saveWaypointButton(), foundation::localizedString("quest_save_button"));
  ui::TouchInjector(window()).tap(ui::tapPoint(*inside.saveWaypointButton()));
  queue().runUntilIdle();
  expectWhole(inside.saveWaypointButton(), foundation::localizedString("quest_already_saved_label"));
}

INSTANTIATE_TEST_SUITE_P(EveryStyle, RouteRowTitlesTest, ::testing::Range<std::size_t>(0, 9),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           return "Style" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace vendrosk::testing
