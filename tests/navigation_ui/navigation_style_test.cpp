/*
 * Checks the kit's day and night styles: their type, status bar and map style URLs, that both map
 * designs load, how apply writes the kit's appearance for every idiom, and how KitAppearance
 * resolves a value from the store, then its containers, then the kit's defaults. AccentNightStyle
 * shows the pattern an app follows: it calls the base apply first, so its own settings overwrite
 * the kit's.
 */
#include "kits/navigation/ui/navigation_style.h"

#include <gtest/gtest.h>

#include "kits/map/map.h"
#include "kits/map/style_url.h"
#include "kits/navigation/ui/kit_appearance.h"
#include "navigation_ui_fixture.h"
#include "support/appearance_recorder.h"

namespace {

using ui::AppearanceStore;
using ui::UserInterfaceIdiom;
namespace role = nav::appearance_role;
namespace slot = nav::appearance_slot;

// A style that dresses the views after the kit's base look, as an app's style does.
class AccentNightStyle : public nav::NightStyle {
 public:
  void apply() override {
    // Base apply runs first; the banner setting after it then replaces the kit's background, for
    // the phone only.
    nav::NightStyle::apply();
    setTintColor(ui::Color::rgba(1, 0.92, 0.1));
    AppearanceStore::shared().set(role::kTopInstructionBanner, UserInterfaceIdiom::phone, std::nullopt,
                                  slot::kBackgroundColor, ui::Color::rgba(0.2, 0.13, 0.07));
  }
};

class NavigationStyleTest : public navuitest::NavigationUiTest {};

TEST_F(NavigationStyleTest, BaseStylesCarryTheKitsMapsAndLook) {
  const nav::DayStyle day;
  const nav::NightStyle night;
  EXPECT_EQ(day.styleType(), nav::StyleType::day);
  EXPECT_EQ(night.styleType(), nav::StyleType::night);
  EXPECT_EQ(day.statusBarStyle(), nav::StatusBarStyle::darkContent);
  EXPECT_EQ(night.statusBarStyle(), nav::StatusBarStyle::lightContent);
  EXPECT_FALSE(day.fontFamily().has_value());
  EXPECT_TRUE(day.tintColor().has_value());
  for (const nav::NavigationStyle* style :
       {static_cast<const nav::NavigationStyle*>(&day), static_cast<const nav::NavigationStyle*>(&night)}) {
    // Preview and live maps share one URL, and each URL must resolve to a style URI.
    EXPECT_EQ(style->previewMapStyleURL(), style->mapStyleURL());
    std::string error;
    EXPECT_TRUE(mapkit::resolveStyleURI(style->mapStyleURL(), error).has_value()) << error;
  }
  EXPECT_NE(day.mapStyleURL(), night.mapStyleURL());

  // Both designs load as map styles.
  for (const std::string url : {nav::kDefaultDayMapStyleURL, nav::kDefaultNightMapStyleURL}) {
    // Each design loads into a fresh map. The outer optional shows that the callback ran, and an
    // empty inner optional means no error.
    mapkit::Map map(geo::Region::shared(), {390, 844});
    std::optional<std::optional<std::string>> result;
    map.loadStyle(url, [&](std::optional<std::string> error) { result = error; });
    queue().runUntilIdle();
    ASSERT_TRUE(result.has_value()) << url;
    EXPECT_FALSE(result->has_value()) << **result;
  }
}

TEST_F(NavigationStyleTest, ApplyWritesTheKitsLookForEveryIdiomAndSubclassesWin) {
  auto& store = AppearanceStore::shared();
  // The recorder counts store writes while it is alive, including writes made after store.reset.
  const testsupport::ScopedAppearanceRecorder recorder;
  nav::DayStyle().apply();
  const auto perIdiom = nav::kitAppearanceSettings().size();
  // One write for each kit setting for each of the three idioms: phone, pad and CarPlay.
  EXPECT_EQ(recorder.writeCount(), 3 * perIdiom);
  for (const auto idiom : {UserInterfaceIdiom::phone, UserInterfaceIdiom::pad, UserInterfaceIdiom::carPlay}) {
    EXPECT_TRUE(
        store.get<ui::Color>(role::kTopInstructionBanner, idiom, std::nullopt, slot::kBackgroundColor));
  }

  // The night look is the day look; a subclass's settings made after it win.
  store.reset();
  // Writes made so far are subtracted, since the recorder keeps counting across the reset.
  const auto dayWrites = recorder.writeCount();
  AccentNightStyle style;
  style.apply();
  // The night style makes the same writes as day, plus the subclass's one extra write.
  EXPECT_EQ(recorder.writeCount() - dayWrites, 3 * perIdiom + 1);
  EXPECT_EQ(style.tintColor(), ui::Color::rgba(1, 0.92, 0.1));
  EXPECT_EQ(store.get<ui::Color>(role::kTopInstructionBanner, UserInterfaceIdiom::phone, std::nullopt,
                                 slot::kBackgroundColor),
            ui::Color::rgba(0.2, 0.13, 0.07));
  // The subclass's override is for the phone only, so pad keeps the kit's value.
  EXPECT_NE(store.get<ui::Color>(role::kTopInstructionBanner, UserInterfaceIdiom::pad, std::nullopt,
                                 slot::kBackgroundColor),
            ui::Color::rgba(0.2, 0.13, 0.07));
}

TEST_F(NavigationStyleTest, ViewsTakeTheStoreFirstThenTheirContainersThenTheKit) {
  auto& store = AppearanceStore::shared();
  // The same text role resolved inside two containers; the third argument lists the containers.
  const nav::KitAppearance inBanner(role::kPrimaryInstructionText, UserInterfaceIdiom::phone,
                                    {std::string(role::kTopInstructionBanner)});
  const nav::KitAppearance inList(role::kPrimaryInstructionText, UserInterfaceIdiom::phone,
                                  {std::string(role::kStepList)});
  // Nothing set: the kit's own values, the banner's own differing from the generic one.
  EXPECT_EQ(inBanner.font(slot::kFont)->size, 28);
  EXPECT_EQ(inList.font(slot::kFont)->size, 18);

  store.set(role::kPrimaryInstructionText, UserInterfaceIdiom::phone, role::kTopInstructionBanner,
            slot::kFont, ui::Font::system(30, ui::FontWeight::medium));
  store.set(role::kPrimaryInstructionText, UserInterfaceIdiom::phone, role::kStepList, slot::kTextColor,
            ui::Color::rgba(0, 1, 0));
  // The container-specific font wins for the banner only, and the step list's colour does not
  // reach the banner.
  EXPECT_EQ(inBanner.font(slot::kFont)->size, 30);
  EXPECT_EQ(inList.font(slot::kFont)->size, 18);
  EXPECT_EQ(inList.color(slot::kTextColor), ui::Color::rgba(0, 1, 0));
  EXPECT_NE(inBanner.color(slot::kTextColor), ui::Color::rgba(0, 1, 0));
  // Another idiom keeps the kit's values.
  EXPECT_EQ(nav::KitAppearance(role::kPrimaryInstructionText, UserInterfaceIdiom::carPlay,
                               {std::string(role::kTopInstructionBanner)})
                .font(slot::kFont)
                ->size,
            28);
}

}  // namespace
