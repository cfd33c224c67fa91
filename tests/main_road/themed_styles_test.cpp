/*
 * Tests ThemedDayStyle and ThemedNightStyle, which take their map design from the selected-style
 * setting and their look from the current theme. The fixture runs the main queue on a virtual
 * clock and resets the shared AppearanceStore around each test. topBanner reads back the top
 * instruction banner's CarPlay background as evidence of what apply wrote. The first test checks
 * that a stored value picks the design for both styles alike. The second shows that a style keeps
 * its design while each apply reads the theme afresh.
 */
#include "app/Styles/themed_styles.h"

#include <gtest/gtest.h>

#include "app/App/settings_keys.h"
#include "app/Styles/style_catalogue.h"
#include "app/app_environment.h"
#include "kits/navigation/ui/appearance_roles.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/appearance.h"

namespace vendrosk {
namespace {

namespace role = nav::appearance_role;
namespace slot = nav::appearance_slot;

class ThemedStylesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::MainQueue::main().useVirtualClock();
    ui::AppearanceStore::shared().reset();
  }
  void TearDown() override {
    ui::AppearanceStore::shared().reset();
    foundation::MainQueue::main().clear();
  }
  // Returns an empty optional when nothing was written for that role, idiom and slot.
  static std::optional<ui::Color> topBanner() {
    return ui::AppearanceStore::shared().get<ui::Color>(
        role::kTopInstructionBanner, ui::UserInterfaceIdiom::carPlay, std::nullopt, slot::kBackgroundColor);
  }

  testing::AppEnvironment env;
};

TEST_F(ThemedStylesTest, PairReadsTheChosenDesignAndDiffersOnlyInKind) {
  struct Case {
    std::optional<std::string> stored;
    std::string expectedURL;
  };
  // Three cases. An absent setting yields entry 0's url. A catalogue url yields a fixed design
  // url. A value that is not a URL leaves the kit's own day and night designs.
  const Case cases[] = {
      {std::nullopt, allStyles()[0].url},
      {allStyles()[3].url, "mapbox://styles/morvena/cmoz0wan1000w01sh4q313buc"},
      // Not a URL at all: the kit's own designs stay.
      {"not a url", nav::kDefaultDayMapStyleURL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.value_or("<absent>"));
    // env belongs to the fixture, so a stored value stays for later cases. The absent case
    // therefore has to come first.
    if (c.stored) env.defaults().set(settings_key::kSelectedMapStyle, *c.stored);
    // Both styles are built after the setting is written so that they see it.
    ThemedDayStyle day;
    ThemedNightStyle night;
    EXPECT_EQ(day.styleType(), nav::StyleType::day);
    EXPECT_EQ(night.styleType(), nav::StyleType::night);
    EXPECT_EQ(day.mapStyleURL(), c.expectedURL);
    EXPECT_EQ(day.previewMapStyleURL(), c.expectedURL);
    // For the non-URL value, the night style falls back to the kit's night design, not the day
    // one, and its preview url is not checked.
    if (c.stored != "not a url") {
      EXPECT_EQ(night.mapStyleURL(), c.expectedURL);
      EXPECT_EQ(night.previewMapStyleURL(), c.expectedURL);
    } else {
      EXPECT_EQ(night.mapStyleURL(), nav::kDefaultNightMapStyleURL);
    }
    // Both kinds use light status-bar content whatever the setting holds.
    EXPECT_EQ(day.statusBarStyle(), nav::StatusBarStyle::lightContent);
    EXPECT_EQ(night.statusBarStyle(), nav::StatusBarStyle::lightContent);
  }
}

TEST_F(ThemedStylesTest, ApplyTakesTheThemeOfTheMomentButKeepsTheDesign) {
  env.defaults().set(settings_key::kSelectedMapStyle, allStyles()[3].url);  // Night City
  ThemedNightStyle night;
  night.apply();
  // Night City's tint and font, as taken by apply.
  EXPECT_EQ(night.tintColor(), ui::Color::rgba(1, 0.92, 0.10, 1));
  EXPECT_EQ(night.fontFamily(), "Menlo-Bold");
  // The theme's panel wins over the kit's own look written by the base apply.
  EXPECT_EQ(topBanner(), allStyles()[3].theme.uiBackgroundColor.withAlpha(1));

  env.defaults().set(settings_key::kSelectedMapStyle, allStyles()[0].url);  // Western
  // The same object is applied again under a new setting. Tint, font and banner follow entry 0,
  // while mapStyleURL still returns the Night City design.
  night.apply();
  EXPECT_EQ(night.tintColor(), allStyles()[0].theme.uiAccentColor);
  EXPECT_EQ(night.fontFamily(), "AmericanTypewriter-Bold");
  EXPECT_EQ(topBanner(), ui::Color::rgba(0.20, 0.13, 0.07, 1));
  EXPECT_EQ(night.mapStyleURL(), allStyles()[3].url);
  EXPECT_EQ(night.previewMapStyleURL(), allStyles()[3].url);

  // A value outside the catalogue themes with entry 0 while the design still follows the value.
  env.defaults().set(settings_key::kSelectedMapStyle, "mapbox://styles/morvena/elsewhere");
  // A fresh style takes the unknown value as its design, but theming falls back to catalogue entry
  // 0.
  ThemedDayStyle day;
  day.apply();
  EXPECT_EQ(day.mapStyleURL(), "mapbox://styles/morvena/elsewhere");
  EXPECT_EQ(day.tintColor(), allStyles()[0].theme.uiAccentColor);
}

}  // namespace
}  // namespace vendrosk
