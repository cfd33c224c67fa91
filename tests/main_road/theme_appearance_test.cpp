/*
 * Checks what applyThemeAppearance writes into the shared AppearanceStore for the selected map
 * style, by reading values back per role, idiom, optional container and slot. The fixture runs the
 * main queue on a virtual clock and empties the store before and after each test, so no value
 * carries from one test into the next. select writes a catalogue entry's url under the
 * selected-style setting in the test environment's defaults. Most settings are written at once,
 * but the map-view colours appear only after the main queue runs. When the theme font is missing,
 * each font row falls back to the medium system font at that row's own size.
 */
#include "app/Styles/theme_appearance.h"

#include <gtest/gtest.h>

#include <string>

#include "app/App/settings_keys.h"
#include "app/Styles/style_catalogue.h"
#include "app/app_environment.h"
#include "kits/navigation/ui/appearance_roles.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/appearance.h"
#include "support/appearance_recorder.h"

namespace vendrosk {
namespace {

namespace role = nav::appearance_role;
namespace slot = nav::appearance_slot;
using ui::Color;
using ui::UserInterfaceIdiom;

// The idioms that the read-back loops walk. The write-order check in the first test separately
// expects the writes to fall into three equal blocks in this same order: phone, pad, carPlay.
constexpr UserInterfaceIdiom kIdioms[] = {UserInterfaceIdiom::phone, UserInterfaceIdiom::pad,
                                          UserInterfaceIdiom::carPlay};

class ThemeAppearanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With a virtual clock, queued blocks run only when a test drives the queue. The map-view
    // colour test depends on this to see the colours before they arrive.
    foundation::MainQueue::main().useVirtualClock();
    // The store is process-wide, so starting empty is what lets a test assert that a value is
    // absent.
    store().reset();
  }
  void TearDown() override {
    // Undoes the switch set by the fallback test. TearDown runs even after a failed expectation,
    // so later tests see the font as present again.
    ui::Font::setMissingForTesting("AmericanTypewriter-Bold", false);
    store().reset();
    // Drops blocks still queued by applyThemeAppearance so they cannot run during a later test.
    foundation::MainQueue::main().clear();
  }
  static ui::AppearanceStore& store() { return ui::AppearanceStore::shared(); }
  // Reads a typed value. If it is absent, this records a failure naming the role and slot, then
  // returns a default-constructed T. The caller's comparison then fails instead of reading an
  // empty optional.
  template <typename T>
  static T value(std::string_view r, UserInterfaceIdiom idiom, std::optional<std::string_view> container,
                 std::string_view s) {
    auto v = store().get<T>(r, idiom, container, s);
    EXPECT_TRUE(v.has_value()) << r << " / " << s;
    return v.value_or(T{});
  }
  // Stores the url of allStyles()[entry] under the selected-style key. There is no bounds check,
  // so entry must index the catalogue.
  void select(int entry) { env.defaults().set(settings_key::kSelectedMapStyle, allStyles()[entry].url); }

  // Supplies the defaults that select writes into.
  testing::AppEnvironment env;
};

TEST_F(ThemeAppearanceTest, WesternDressesEveryIdiomAlike) {
  const testsupport::ScopedAppearanceRecorder recorder;
  applyThemeAppearance();  // nothing stored: entry 0
  // Entry 0's panel, accent, text and border colours. Every other expected colour below is derived
  // from these through withAlpha.
  const Color panel = Color::rgba(0.20, 0.13, 0.07, 1);
  const Color accent = Color::rgba(0.98, 0.85, 0.45, 1);
  const Color text = Color::rgba(0.98, 0.92, 0.78, 1);
  const Color border = Color::rgba(0.78, 0.62, 0.30, 0.95);
  for (auto idiom : kIdioms) {
    // Tags each failure with the idiom's integer value.
    SCOPED_TRACE(static_cast<int>(idiom));
    EXPECT_EQ(value<Color>(role::kTopInstructionBanner, idiom, std::nullopt, slot::kBackgroundColor), panel);
    // Name and size are checked apart, so this passes only while the font counts as present.
    // TearDown resets the font switch to keep that true.
    auto primary =
        value<ui::Font>(role::kPrimaryInstructionText, idiom, role::kTopInstructionBanner, slot::kFont);
    EXPECT_EQ(primary.name, "AmericanTypewriter-Bold");
    EXPECT_EQ(primary.size, 30);
    EXPECT_EQ(
        value<Color>(role::kSecondaryInstructionText, idiom, role::kTopInstructionBanner, slot::kTextColor),
        text.withAlpha(0.65));
    EXPECT_EQ(value<Color>(role::kLaneArrow, idiom, std::nullopt, slot::kSecondaryColor),
              text.withAlpha(0.4));
    EXPECT_EQ(value<Color>(role::kDistanceToManeuverLabel, idiom, role::kTopInstructionBanner,
                           slot::kUnitTextColor),
              accent.withAlpha(0.75));
    EXPECT_EQ(value<double>(role::kRoadNameBadge, idiom, std::nullopt, slot::kBorderWidth), 1.5);
    EXPECT_EQ(value<Color>(role::kTableView, idiom, role::kStepList, slot::kBackgroundColor), panel);
    // A symmetric three-stop gradient: translucent border, accent, translucent border.
    EXPECT_EQ(
        value<std::vector<Color>>(role::kStepListPullHandle, idiom, std::nullopt, slot::kGradientColors),
        (std::vector<Color>{border.withAlpha(0.45), accent.withAlpha(0.85), border.withAlpha(0.45)}));
    EXPECT_EQ(value<Color>(role::kSeparatorLine, idiom, std::nullopt, slot::kBackgroundColor),
              border.withAlpha(0.4));
    // The status banner is set twice; the translucent setting is the one that stays.
    EXPECT_EQ(value<Color>(role::kStatusBanner, idiom, std::nullopt, slot::kBackgroundColor),
              panel.withAlpha(0.85));
  }
  // Every idiom gets the same sequence of settings, phone first.
  const auto& writes = recorder.writes();
  // The writes split into equal per-idiom blocks only if their count divides by three. Otherwise
  // the block indexing below would pair unrelated writes.
  ASSERT_EQ(writes.size() % 3, 0u);
  const std::size_t perIdiom = writes.size() / 3;
  // Position i of each block is compared, so every idiom must receive its settings in the same
  // order. The first block must be phone, the second pad and the third carPlay.
  for (std::size_t i = 0; i < perIdiom; ++i) {
    EXPECT_EQ(writes[i].key.idiom, UserInterfaceIdiom::phone);
    EXPECT_EQ(writes[i + perIdiom].key.idiom, UserInterfaceIdiom::pad);
    EXPECT_EQ(writes[i + 2 * perIdiom].key.idiom, UserInterfaceIdiom::carPlay);
    EXPECT_EQ(writes[i].slot, writes[i + 2 * perIdiom].slot);
    EXPECT_EQ(writes[i].key.role, writes[i + perIdiom].key.role);
    EXPECT_TRUE(writes[i].value == writes[i + perIdiom].value);
  }
  // Row 31 comes before row 49 for the status banner.
  std::vector<Color> statusWrites;
  // Only the phone block is scanned; the loop above ties the other blocks to it.
  for (std::size_t i = 0; i < perIdiom; ++i) {
    // std::get throws bad_variant_access if a status-banner write holds anything other than a
    // Color.
    if (writes[i].key.role == role::kStatusBanner) statusWrites.push_back(std::get<Color>(writes[i].value));
  }
  // There are exactly two writes, opaque first and 0.85 alpha second. That is why the read-back
  // above sees the translucent value.
  EXPECT_EQ(statusWrites, (std::vector<Color>{panel, panel.withAlpha(0.85)}));
}

// Map-view colours are deferred. Right after applyThemeAppearance the waypoint slot is empty for
// every idiom, and it fills only when the queue is drained.
TEST_F(ThemeAppearanceTest, MapViewColoursArriveOnTheNextMainQueueTurn) {
  select(3);  // Night City
  applyThemeAppearance();
  for (auto idiom : kIdioms) {
    EXPECT_FALSE(
        store().get(role::kNavigationMapView, idiom, std::nullopt, slot::kWaypointColor).has_value());
  }
  // Runs the blocks that applyThemeAppearance queued.
  foundation::MainQueue::main().runUntilIdle();
  const StyleTheme& theme = allStyles()[3].theme;
  // The theme background forced opaque. It is reused for stroke, annotation and
  // selected-annotation text and caption slots.
  const Color panel = theme.uiBackgroundColor.withAlpha(1);
  struct Expect {
    std::string_view slot;
    Color color;
  };
  // Each slot's expected colour is one of three things: a theme colour as is, the opaque panel, or
  // a theme colour with a given alpha.
  const Expect expected[] = {
      {slot::kManeuverArrowColor, theme.uiAccentColor},
      {slot::kManeuverArrowStrokeColor, panel},
      {slot::kRouteCasingColor, theme.casingColor},
      {slot::kAlternativeRouteColor, theme.uiTextColor.withAlpha(0.35)},
      {slot::kAlternativeRouteCasingColor, theme.casingColor.withAlpha(0.45)},
      {slot::kRouteAnnotationColor, panel},
      {slot::kSelectedRouteAnnotationColor, theme.uiAccentColor},
      {slot::kRouteAnnotationTextColor, theme.uiTextColor},
      {slot::kSelectedRouteAnnotationTextColor, panel},
      {slot::kRouteAnnotationCaptionColor, theme.uiTextColor.withAlpha(0.65)},
      {slot::kSelectedRouteAnnotationCaptionColor, panel},
      {slot::kWaypointColor, theme.uiAccentColor},
      {slot::kWaypointStrokeColor, theme.casingColor},
  };
  // All thirteen slots must match for each of the three idioms.
  for (auto idiom : kIdioms) {
    for (const auto& e : expected) {
      EXPECT_EQ(value<Color>(role::kNavigationMapView, idiom, std::nullopt, e.slot), e.color) << e.slot;
    }
  }
  // The casing alpha 0.85 of Night City is replaced, not multiplied, for the alternative casing.
  EXPECT_EQ(value<Color>(role::kNavigationMapView, UserInterfaceIdiom::pad, std::nullopt,
                         slot::kAlternativeRouteCasingColor)
                .alpha,
            0.45);
}

TEST_F(ThemeAppearanceTest, MissingFontFallsBackToMediumSystemFontAtEachRowSize) {
  // Marks the theme font as missing so every row below takes the fallback. TearDown clears this
  // again.
  ui::Font::setMissingForTesting("AmericanTypewriter-Bold", true);
  applyThemeAppearance();
  // One font setting: its role, its optional container, its slot, and the point size the fallback
  // must keep.
  struct FontRow {
    std::string_view role;
    std::optional<std::string_view> container;
    std::string_view slot;
    double size;
  };
  const FontRow rows[] = {
      {role::kPrimaryInstructionText, role::kTopInstructionBanner, slot::kFont, 30},
      {role::kSecondaryInstructionText, role::kTopInstructionBanner, slot::kFont, 26},
      {role::kNextInstructionText, std::nullopt, slot::kFont, 20},
      {role::kNextInstructionText, role::kNextManeuverBanner, slot::kFont, 14},
      {role::kDistanceToManeuverLabel, role::kTopInstructionBanner, slot::kValueFont, 22},
      {role::kDistanceToManeuverLabel, role::kTopInstructionBanner, slot::kUnitFont, 14},
      {role::kRemainingDistanceLabel, std::nullopt, slot::kFont, 18},
      {role::kRemainingTimeLabel, std::nullopt, slot::kFont, 28},
      {role::kArrivalTimeLabel, std::nullopt, slot::kFont, 18},
      {role::kDestinationLabel, std::nullopt, slot::kFont, 25},
      {role::kRoadNameLabel, std::nullopt, slot::kFont, 20},
  };
  // Each row expects the medium system font at the row's own size. For example, primary text in
  // the top banner stays at 30.
  for (auto idiom : kIdioms) {
    for (const auto& row : rows) {
      EXPECT_EQ(value<ui::Font>(row.role, idiom, row.container, row.slot),
                ui::Font::system(row.size, ui::FontWeight::medium))
          << row.role << " " << row.slot;
    }
  }
}

}  // namespace
}  // namespace vendrosk
