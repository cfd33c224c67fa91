/*
 * Checks the map screen's controls after launch, run for a rounded style (entry 0) and a square
 * style (entry 3). It compares frames in window coordinates against the phone's safe area, along
 * with the corner radii and cursor size each style brings. Other tests check the theme's colours
 * and font and the system-font fallback, the press feedback of the row buttons and the style pill,
 * and the cursor falling back to an accent-tinted symbol when the style's image is missing.
 */
#include <gtest/gtest.h>

#include "app_screen_fixture.h"
#include "platform/foundation/localized_string.h"
#include "platform/render/image.h"

namespace vendrosk::testing {
namespace {

// The phone's safe area: 47 points at the top, 34 at the bottom of 390 x 844.
constexpr double kSafeTop = 47, kSafeBottom = 844 - 34, kWidth = 390;

// Expectations for one style: the corner radius of the row buttons, action buttons and search bar,
// and the cursor's side length.
struct StyleCase {
  std::size_t entry;
  double rowRadius, actionRadius, searchRadius, cursorSize;
};
// Entry 0 is rounded with the small cursor; entry 3 is square.
const StyleCase kRounded{0, 14, 25, 14, 200};
const StyleCase kSquare{3, 2, 4, 2, 336};

// Combines the app-screen fixture with a parameter so each TEST_P runs once per StyleCase.
class ControlsTest : public AppScreenTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(ControlsTest, ControlsSitWhereTheLayoutPutsThemWithTheStylesCorners) {
  const StyleCase c = GetParam();
  auto& screen = launchToMap(allStyles()[c.entry].url);
  AdvancedViewControllerTestApi inside(screen);
  // The row stays hidden outside a route preview, so it is unhidden and laid out before its frame
  // can be measured.
  inside.buttonStackView()->setHidden(false);  // shown during a route preview
  app->window()->layoutNow();

  const ui::Rect row = windowFrame(*inside.buttonStackView());
  // Bottom at 810 - 24 = 786, top at 786 - 56 = 730, inset 20 from each side for a width of 350.
  EXPECT_EQ(row, ui::Rect::make(20, kSafeBottom - 24 - 56, kWidth - 40, 56));
  const ui::Rect start = windowFrame(*inside.startButton()), cancel = windowFrame(*inside.cancelButton());
  EXPECT_DOUBLE_EQ(start.width(), cancel.width());  // fill equally
  EXPECT_DOUBLE_EQ(cancel.minX() - start.maxX(), 16);

  const ui::Rect pill = windowFrame(*inside.stylePillView());
  EXPECT_DOUBLE_EQ(pill.minY(), kSafeTop + 20);
  EXPECT_DOUBLE_EQ(pill.maxX(), kWidth - 20);
  EXPECT_DOUBLE_EQ(pill.height(), 40);
  EXPECT_LE(pill.width(), 200);
  // The pill sits 20 below the safe top, at y = 67, and 20 from the trailing edge, with a width
  // between 100 and 200.
  EXPECT_GT(pill.width(), 100);  // thumbnail, name and chevron

  const ui::Rect column = windowFrame(*inside.actionButtonsStack());
  EXPECT_DOUBLE_EQ(column.maxX(), kWidth - 20);
  // The column ends 100 above the safe bottom, at 710.
  EXPECT_DOUBLE_EQ(column.maxY(), kSafeBottom - 100);
  const auto& arranged = inside.actionButtonsStack()->arrangedSubviews();
  ASSERT_EQ(arranged.size(), 4u);
  EXPECT_EQ(arranged[0], inside.shareButton());
  EXPECT_EQ(arranged[1], inside.questsButton());
  EXPECT_EQ(arranged[2], inside.waypointButton());
  EXPECT_EQ(arranged[3], inside.locationButton());
  for (std::size_t i = 0; i < arranged.size(); ++i) {
    const ui::Rect f = windowFrame(*arranged[i]);
    EXPECT_EQ(f.size, (ui::Size{50, 50}));
    // A 50-point button plus 16 spacing gives a step of 66. The location button (i = 3) ends at
    // 710 and the share button (i = 0) at 710 - 198 = 512.
    EXPECT_DOUBLE_EQ(f.maxY(), kSafeBottom - 100 - (3 - i) * 66.0);
  }

  EXPECT_EQ(windowFrame(*inside.searchBarContainer()),
            ui::Rect::make(16, kSafeBottom - 20 - 56, kWidth - 32, 56));
  EXPECT_EQ(windowFrame(*inside.searchBar()), windowFrame(*inside.searchBarContainer()));
  EXPECT_EQ(windowFrame(*inside.centerCursorView()),
            ui::Rect::make(195 - c.cursorSize / 2, 422 - c.cursorSize / 2, c.cursorSize, c.cursorSize));

  const ui::Rect hud = windowFrame(*inside.hudView());
  EXPECT_DOUBLE_EQ(hud.minY(), kSafeTop + 20);
  EXPECT_DOUBLE_EQ(hud.minX(), 16);
  EXPECT_GE(hud.width(), 140);
  EXPECT_GT(hud.height(), 40);  // three lines and the padding

  for (const auto& button : {inside.startButton(), inside.cancelButton()}) {
    EXPECT_DOUBLE_EQ(button->layer().cornerRadius(), c.rowRadius);
    EXPECT_TRUE(button->clipsToBounds());
  }
  for (const auto& button :
       {inside.shareButton(), inside.questsButton(), inside.waypointButton(), inside.locationButton()}) {
    EXPECT_DOUBLE_EQ(button->layer().cornerRadius(), c.actionRadius);
    EXPECT_TRUE(button->clipsToBounds());
  }
  EXPECT_DOUBLE_EQ(inside.searchBarContainer()->layer().cornerRadius(), c.searchRadius);
  // The search container is rounded but does not clip, while the buttons above do.
  EXPECT_FALSE(inside.searchBarContainer()->clipsToBounds());
}

// The map's first frame already wears the corners: no square buttons while waiting for a fix.
TEST_P(ControlsTest, ActionButtonsWearTheStylesCornersFromTheFirstFrame) {
  // Reads the buttons with no layout beyond the one launchToMap performs.
  const StyleCase c = GetParam();
  auto& screen = launchToMap(allStyles()[c.entry].url);
  AdvancedViewControllerTestApi inside(screen);
  for (const auto& button :
       {inside.shareButton(), inside.questsButton(), inside.waypointButton(), inside.locationButton()}) {
    SCOPED_TRACE(button->debugName());
    EXPECT_DOUBLE_EQ(button->layer().cornerRadius(), c.actionRadius);
    EXPECT_TRUE(button->clipsToBounds());
  }
}

// Names the two instantiations Rounded and Square after their entry.
INSTANTIATE_TEST_SUITE_P(RoundedAndSquare, ControlsTest, ::testing::Values(kRounded, kSquare),
                         [](const auto& info) { return info.param.entry == 0 ? "Rounded" : "Square"; });

TEST_F(AppScreenTest, ControlsWearTheThemesColoursAndFont) {
  auto& screen = launchToMap(allStyles()[1].url);  // "San Andreas": Impact, rounded, white text
  AdvancedViewControllerTestApi inside(screen);
  const StyleTheme& theme = allStyles()[1].theme;
  EXPECT_EQ(inside.startButton()->backgroundColor(), theme.uiAccentColor);
  EXPECT_EQ(inside.startButton()->titleColor(), theme.uiOnAccentColor);
  EXPECT_EQ(inside.startButton()->layer().shadowColor(), theme.uiAccentColor);
  EXPECT_EQ(inside.startButton()->titleLabel()->font().name, "Impact");
  EXPECT_EQ(inside.cancelButton()->backgroundColor(), theme.uiBackgroundColor);
  EXPECT_EQ(inside.cancelButton()->titleColor(), theme.uiTextColor);
  EXPECT_EQ(inside.cancelButton()->layer().shadowColor(), theme.uiBorderColor);
  EXPECT_EQ(inside.startButton()->title(), foundation::localizedString("navigation_start"));
  for (const auto& button :
       {inside.shareButton(), inside.questsButton(), inside.waypointButton(), inside.locationButton()}) {
    EXPECT_EQ(button->backgroundColor(), theme.uiBackgroundColor);
    EXPECT_EQ(button->tintColor(), theme.uiAccentColor);
    EXPECT_EQ(button->layer().borderColor(), theme.uiBorderColor);
    EXPECT_DOUBLE_EQ(button->layer().borderWidth(), 1.5);
    EXPECT_DOUBLE_EQ(button->layer().shadowOpacity(), 0.35);
    EXPECT_DOUBLE_EQ(button->layer().shadowRadius(), 6);
    EXPECT_EQ(button->layer().shadowOffset(), (ui::Size{0, 2}));
  }
  const auto& field = *inside.searchBar()->searchTextField();
  EXPECT_EQ(field.textColor(), theme.uiTextColor);
  // The placeholder uses the text colour at 70% alpha.
  EXPECT_EQ(field.placeholderColor(), theme.uiTextColor.withAlpha(0.7));
  EXPECT_EQ(field.font().name, "Impact");
  EXPECT_DOUBLE_EQ(field.font().size, 15);
  EXPECT_EQ(inside.searchBarContainer()->backgroundColor(), theme.uiBackgroundColor);
  EXPECT_EQ(inside.stylePillView()->nameLabel->text(), "San Andreas");
  EXPECT_EQ(inside.stylePillView()->nameLabel->textColor(), theme.uiTextColor);
  EXPECT_EQ(inside.hudView()->speedLabel->textColor(), theme.uiAccentColor);
  EXPECT_EQ(inside.carPlayIndicatorView()->label->textColor(), theme.uiAccentColor);
  EXPECT_EQ(inside.centerCursorView()->layer().shadowColor(), theme.uiBackgroundColor);

  // A missing theme font falls back to the system font at the same size and the given weight.
  app.reset();
  // Clears the first app's pending work before relaunching with Impact reported missing.
  queue().clear();
  ui::Font::setMissingForTesting("Impact", true);
  AdvancedViewControllerTestApi fallback(launchToMap(allStyles()[1].url));
  // The fallback keeps each control's size but its own weight: bold 17 for start, semibold 17 for
  // cancel, medium 15 for search.
  EXPECT_EQ(fallback.startButton()->titleLabel()->font(), ui::Font::system(17, ui::FontWeight::bold));
  EXPECT_EQ(fallback.cancelButton()->titleLabel()->font(), ui::Font::system(17, ui::FontWeight::semibold));
  EXPECT_EQ(fallback.searchBar()->searchTextField()->font(), ui::Font::system(15, ui::FontWeight::medium));
  // Reset by hand because the fixture's TearDown does not touch fonts.
  ui::Font::setMissingForTesting("Impact", false);
}

TEST_F(AppScreenTest, PressingARowButtonShrinksItAndLettingGoRestoresIt) {
  auto& screen = launchToMap();
  AdvancedViewControllerTestApi row(screen);
  // A route preview shows the row in place of the search bar.
  row.buttonStackView()->setHidden(false);
  row.searchBarContainer()->setHidden(true);
  app->window()->layoutNow();
  auto& start = *row.startButton();
  ui::TouchInjector finger(*app->window());
  const ui::Point inside = windowFrame(start).center();
  // A touch down sets scale 0.95 and alpha 0.8 on the model at once. The presented alpha gets
  // there over 0.1 s and is near 0.9 halfway through.
  finger.down(inside);
  EXPECT_EQ(start.transform(), ui::AffineTransform::scale(0.95, 0.95));
  EXPECT_DOUBLE_EQ(start.alpha(), 0.8);
  advance(0.05);
  EXPECT_NEAR(start.presented().alpha, 0.9, 0.06);
  advance(0.05);
  EXPECT_DOUBLE_EQ(start.presented().alpha, 0.8);
  // Sliding far off and lifting there restores it (touch up outside).
  finger.move({inside.x, inside.y - 300});
  // Lifting 300 points above the button restores the model values at once, and the presented alpha
  // is back at 1 after 0.1 s.
  finger.up({inside.x, inside.y - 300});
  EXPECT_EQ(start.transform(), ui::AffineTransform::identity());
  EXPECT_DOUBLE_EQ(start.alpha(), 1.0);
  advance(0.1);
  EXPECT_DOUBLE_EQ(start.presented().alpha, 1.0);
}

TEST_F(AppScreenTest, PressingTheStylePillShrinksItLessThanAButton) {
  auto& pill = *AdvancedViewControllerTestApi(launchToMap()).stylePillView();
  ui::TouchInjector finger(*app->window());
  const ui::Point centre = windowFrame(pill).center();
  finger.down(centre);
  // The pill goes to 0.96 and 0.85, a smaller dip than the row button's 0.95 and 0.8.
  EXPECT_EQ(pill.transform(), ui::AffineTransform::scale(0.96, 0.96));
  EXPECT_DOUBLE_EQ(pill.alpha(), 0.85);
  finger.up(centre);
  EXPECT_EQ(pill.transform(), ui::AffineTransform::identity());
  EXPECT_DOUBLE_EQ(pill.alpha(), 1.0);
}

TEST_F(AppScreenTest, TheCursorFollowsTheStylesImageAndSizeAndFallsBackToATintedScope) {
  struct Case {
    std::size_t entry;
    double size;
    bool missing;
  };
  // Entry 0 at 200 and entry 2 at 336, then entry 0 with its cursor image absent, where the size
  // stays 200.
  for (const Case& c : {Case{0, 200, false}, Case{2, 336, false}, Case{0, 200, true}}) {
    SCOPED_TRACE(c.entry);
    const StyleTheme& theme = allStyles()[c.entry].theme;
    if (c.missing) foundation::Bundle::main().markImageAbsent(theme.cursorImageName);
    auto& screen = launchToMap(allStyles()[c.entry].url);
    AdvancedViewControllerTestApi inside(screen);
    EXPECT_DOUBLE_EQ(inside.cursorWidthConstraint()->constant(), c.size);
    EXPECT_DOUBLE_EQ(inside.cursorHeightConstraint()->constant(), c.size);
    EXPECT_EQ(windowFrame(*inside.centerCursorView()).size, (ui::Size{c.size, c.size}));
    const auto& image = inside.centerCursorView()->image();
    ASSERT_TRUE(image);
    // A missing image gives a template symbol tinted with the accent. A present image is drawn
    // with no tint set.
    EXPECT_EQ(image->isSymbol(), c.missing);
    EXPECT_EQ(image->rendersAsTemplate(), c.missing);
    if (c.missing)
      EXPECT_EQ(inside.centerCursorView()->tintColor(), theme.uiAccentColor);
    else
      EXPECT_FALSE(inside.centerCursorView()->tintColor().has_value());
    // The cursor does not take touches, so taps at the screen centre are not caught by it.
    EXPECT_FALSE(inside.centerCursorView()->isUserInteractionEnabled());
    // Each case cleans up after itself, because TearDown runs only once, after the loop.
    app.reset();
    queue().clear();
    foundation::Bundle::main().resetOverrides();
  }
}

}  // namespace
}  // namespace vendrosk::testing
