/*
 * Exercises the shared appearance store, haptic feedback, the share sheet's placement, alert
 * actions and scene lookup through their public calls under the UiTest fixture. The appearance
 * tests reset the process-wide AppearanceStore at start and end, because settings would otherwise
 * carry into later tests. Recorders attached for a scope capture the store's writes or the impacts
 * fired. The presentation tests build a window with a root controller and call advance so that
 * animated transitions finish before their results are checked.
 */
#include <gtest/gtest.h>

#include "platform/ui/activity_view_controller.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/appearance.h"
#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/haptics.h"
#include "platform/ui/label.h"
#include "platform/ui/window.h"
#include "support/appearance_recorder.h"
#include "support/impact_recorder.h"
#include "ui_fixture.h"

namespace {

using namespace ui;
using uitest::UiTest;
namespace slot = appearance_slot;

// The store knows no roles: whoever owns a view names it.
constexpr std::string_view kBanner = "banner";
constexpr std::string_view kTitle = "title";
constexpr std::string_view kArrow = "arrow";
constexpr std::string_view kBadge = "badge";
constexpr std::string_view kPrimaryColor = "primaryColor";

TEST_F(UiTest, AppearanceStoreKeepsLaterSettingsAndTellsItsObserverOfEveryWrite) {
  auto& store = AppearanceStore::shared();
  // Starting from an empty store keeps settings left by other tests from changing the counts and
  // lookups below.
  store.reset();
  {
    const testsupport::ScopedAppearanceRecorder recorder;
    // Three writes for each of three idioms give the nine writes counted below; the third write
    // for each idiom replaces the first in the same slot.
    for (auto idiom : {UserInterfaceIdiom::phone, UserInterfaceIdiom::pad, UserInterfaceIdiom::carPlay}) {
      store.set(kBanner, idiom, std::nullopt, slot::kBackgroundColor, Color::black());
      store.set(kArrow, idiom, kBanner, kPrimaryColor, Color::white());
      store.set(kBanner, idiom, std::nullopt, slot::kBackgroundColor, Color::rgba(1, 0, 0));
    }
    // Writes are recorded in call order, so index 1 is the arrow write for phone and index 2 is
    // the banner's replacing write for phone.
    ASSERT_EQ(recorder.writeCount(), 9u);
    EXPECT_EQ(recorder.writes()[1].key,
              (AppearanceKey{std::string(kArrow), UserInterfaceIdiom::phone, std::string(kBanner)}));
    EXPECT_EQ(recorder.writes()[2].slot, slot::kBackgroundColor);
    EXPECT_TRUE(recorder.writes()[2].value == AppearanceValue(Color::rgba(1, 0, 0)));

    // A nested recorder sees only its own writes; the outer one sees them too once it is back.
    {
      // While the inner recorder is alive it alone takes the writes: the outer count stays at nine
      // after the border-width write, and rises to ten only for the write made once the inner one
      // is gone.
      const testsupport::ScopedAppearanceRecorder inner;
      store.set(kBadge, UserInterfaceIdiom::phone, std::nullopt, slot::kBorderWidth, 2.0);
      EXPECT_EQ(inner.writeCount(), 1u);
    }
    EXPECT_EQ(recorder.writeCount(), 9u);
    store.set(kBadge, UserInterfaceIdiom::phone, std::nullopt, slot::kBorderWidth, 3.0);
    EXPECT_EQ(recorder.writeCount(), 10u);
  }
  // After the recorders are gone the store still holds the last value written, so the pad entry
  // reads back the colour from the third write, not the first.
  EXPECT_EQ(store.get<Color>(kBanner, UserInterfaceIdiom::pad, std::nullopt, slot::kBackgroundColor),
            Color::rgba(1, 0, 0));
  // Container-specific settings apply only inside that container.
  EXPECT_FALSE(store.get(kArrow, UserInterfaceIdiom::phone, std::nullopt, kPrimaryColor));
  // resolve searches the given list of container names, so the arrow setting made for the banner
  // container is found here, though a plain get without a container finds nothing.
  std::vector<std::string> containers{std::string(kBanner)};
  EXPECT_TRUE(store.resolve(kArrow, UserInterfaceIdiom::phone, containers, kPrimaryColor));
  // Asking for a double from a slot holding a colour yields an empty result rather than a
  // converted value.
  EXPECT_FALSE(store.get<double>(kBanner, UserInterfaceIdiom::phone, std::nullopt, slot::kBackgroundColor));
  // The carPlay banner key holds one property, not two, because the repeated write to the
  // background-colour slot overwrote the earlier one.
  auto props = store.properties({std::string(kBanner), UserInterfaceIdiom::carPlay, std::nullopt});
  ASSERT_EQ(props.size(), 1u);
  // Resetting again leaves the shared store empty for whatever test runs next.
  store.reset();
}

TEST_F(UiTest, ViewsTakeTheSettingsInForceWhenTheyAreCreated) {
  auto& store = AppearanceStore::shared();
  store.reset();
  auto idiom = UserInterfaceIdiom::carPlay;
  // Four carPlay settings: a general text colour, a banner-only text colour and font, and a badge
  // border width.
  store.set(kTitle, idiom, std::nullopt, slot::kTextColor, Color::white());
  store.set(kTitle, idiom, kBanner, slot::kTextColor, Color::rgba(1, 1, 0));
  store.set(kTitle, idiom, kBanner, slot::kFont, Font::system(30, FontWeight::medium));
  store.set(kBadge, idiom, std::nullopt, slot::kBorderWidth, 1.5);

  auto inBanner = std::make_shared<Label>();
  // Passing the banner as container lets the banner-only settings apply, and they take precedence
  // over the general text colour.
  applyAppearance(*inBanner, kTitle, idiom, {std::string(kBanner)});
  EXPECT_EQ(inBanner->textColor(), Color::rgba(1, 1, 0));
  EXPECT_EQ(inBanner->font(), Font::system(30, FontWeight::medium));
  auto elsewhere = std::make_shared<Label>();
  // With no containers only the general settings apply, so the label keeps its default 17-point
  // system font.
  applyAppearance(*elsewhere, kTitle, idiom);
  EXPECT_EQ(elsewhere->textColor(), Color::white());
  EXPECT_EQ(elsewhere->font(), Font::system(17));  // no font set outside the banner
  auto badge = std::make_shared<View>();
  applyAppearance(*badge, kBadge, idiom);
  EXPECT_EQ(badge->layer().borderWidth(), 1.5);
  // The store has nothing for phone, so applying that idiom changes nothing and the carPlay width
  // stays.
  applyAppearance(*badge, kBadge, UserInterfaceIdiom::phone);  // other idiom: untouched
  EXPECT_EQ(badge->layer().borderWidth(), 1.5);

  // A later setting reaches only views created after it.
  store.set(kTitle, idiom, std::nullopt, slot::kTextColor, Color::black());
  // This label was given its appearance before the new setting and nothing applies it again, so
  // its colour is unchanged.
  EXPECT_EQ(elsewhere->textColor(), Color::white());
  store.reset();
}

TEST_F(UiTest, HapticsTellEveryImpactInOrder) {
  // The recorder stays attached for the life of the returned handle and lists impact styles in the
  // order they occurred.
  const auto impacts = testsupport::ImpactRecorder::attach();
  // A temporary generator fires once before it is destroyed; the named soft generator then fires
  // twice, giving three recorded taps.
  ImpactFeedbackGenerator(ImpactStyle::medium).impactOccurred();
  ImpactFeedbackGenerator soft(ImpactStyle::soft);
  soft.impactOccurred();
  soft.impactOccurred();
  ImpactFeedbackGenerator(ImpactStyle::heavy).prepare();  // prepared only: no tap
  EXPECT_EQ(impacts->styles(),
            (std::vector<ImpactStyle>{ImpactStyle::medium, ImpactStyle::soft, ImpactStyle::soft}));
}

TEST_F(UiTest, ShareSheetIsAPopoverAnchoredOnPadAndASheetOnPhone) {
  struct Case {
    const char* name;
    DisplayEnvironment environment;
    Rect expected;
  };
  // The pad's popover hangs below its anchor; the phone shows a sheet at half height instead.
  const Case cases[] = {
      {"pad", DisplayEnvironment::pad(), Rect::make(185, 550, 320, 480)},
      {"phone", DisplayEnvironment::phone(), Rect::make(0, 422, 390, 422)},
  };
  // On the pad the button spans x 320 to 370 and ends at y 550; a 320-wide popover centred on its
  // middle at x 345 starts at 185 and hangs from 550. On the phone the sheet covers the lower half
  // of the 844-point screen: y 422, height 422.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto window = std::make_shared<Window>(c.environment);
    auto shareButton = std::make_shared<Button>();
    shareButton->setFrame(Rect::make(320, 500, 50, 50));
    window->addSubview(shareButton);
    auto root = std::make_shared<ViewController>();
    window->setRootViewController(root);
    auto share = std::make_shared<ActivityViewController>(
        std::vector<ActivityItem>{std::filesystem::path("/tmp/shot.png")});
    auto* popover = share->popoverPresentationController();
    ASSERT_NE(popover, nullptr);  // set up the same way wherever it will be shown
    // The anchor is the button's own bounds in the button's coordinates; on the phone it does not
    // change the sheet frame checked below.
    popover->sourceView = shareButton;
    popover->sourceRect = shareButton->bounds();
    root->present(share, true);
    // 0.3 seconds lets the animated presentation complete before the frame is read.
    advance(0.3);
    EXPECT_EQ(std::get<std::filesystem::path>(share->activityItems()[0]), "/tmp/shot.png");
    EXPECT_EQ(share->view()->frame(), c.expected);
    EXPECT_EQ(share->view()->bounds().width(), c.expected.width());
  }
}

TEST_F(UiTest, AlertButtonDismissesThenRunsItsHandler) {
  auto window = std::make_shared<Window>(DisplayEnvironment::phone());
  auto root = std::make_shared<ViewController>();
  window->setRootViewController(root);
  auto alert = std::make_shared<AlertController>("route_error_title", "route_error_message");
  int handled = 0;
  // The handler captures handled by reference and only counts, so the test can tell when and how
  // often it runs.
  alert->addAction({"OK", AlertActionStyle::defaultStyle, [&](const AlertAction&) { ++handled; }});
  root->present(alert, true);
  advance(0.3);
  EXPECT_EQ(alert->title(), "route_error_title");
  EXPECT_EQ(alert->message(), "route_error_message");
  ASSERT_EQ(alert->actions().size(), 1u);

  // The first tap is accepted and starts the dismissal; a second tap on the same alert is refused.
  EXPECT_TRUE(alert->simulateTapAction("OK"));
  EXPECT_FALSE(alert->simulateTapAction("OK"));  // one answer only
  // The handler has not run yet: it waits for the dismissal animation, and after 0.3 more seconds
  // it has run once and nothing is presented.
  EXPECT_EQ(handled, 0);
  advance(0.3);
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(UiTest, ApplicationFindsTheFirstForegroundActiveScene) {
  auto& app = Application::shared();
  auto car = std::make_shared<Scene>(SceneActivationState::foregroundActive, false);
  auto phone = std::make_shared<Scene>(SceneActivationState::foregroundActive, true);
  // Scenes are searched in the order given: the background scene is skipped, and the car scene is
  // returned before the phone scene even though it is not a window scene.
  app.setConnectedScenes({std::make_shared<Scene>(SceneActivationState::background, true), car, phone});
  EXPECT_EQ(app.firstForegroundActiveScene(), car);
  EXPECT_FALSE(app.firstForegroundActiveScene()->isWindowScene());
  // With no connected scenes the lookup yields null; this also leaves the shared application with
  // no scenes for later tests.
  app.setConnectedScenes({});
  EXPECT_EQ(app.firstForegroundActiveScene(), nullptr);
}

}  // namespace
