// The pages of the two-page onboarding on their own: the instructions page's rows and its
// get-started target, the welcome header's name and icon fallbacks, and the style cards.

#include <gtest/gtest.h>

#include "app/Onboarding/onboarding_view.h"
#include "app/Styles/style_catalogue.h"
#include "app_environment.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/localized_string.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/event_dispatch.h"
#include "platform/ui/window.h"

namespace vendrosk::testing {
namespace {

// Each test starts with an empty main queue on a virtual clock at zero, so timed work moves only
// when a test advances the clock.
class TwoPageOnboardingPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::MainQueue::main().clear();
    foundation::MainQueue::main().useVirtualClock(0);
  }
  void TearDown() override {
    // Drops pending queue work and bundle overrides (images and info values) so that no case leaks
    // into another.
    foundation::MainQueue::main().clear();
    foundation::Bundle::main().resetOverrides();
  }

  // Shows the view full screen in a phone window, laid out.
  void show(const std::shared_ptr<ui::View>& view) {
    // Sizing the view to the window before adding it and then forcing layout lets frames be read
    // as soon as show returns.
    view->setFrame(window->bounds());
    window->addSubview(view);
    window->layoutNow();
  }
  // Converting to a null target gives window coordinates, the same measure the layout numbers
  // below use.
  static ui::Rect inWindow(const ui::View& view) { return view.convertRectTo(view.bounds(), nullptr); }

  AppEnvironment env;
  // A phone window 390 by 844 points, the figures the width and bottom checks below rely on.
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::DisplayEnvironment::phone());
};

TEST_F(TwoPageOnboardingPagesTest, TheFourInstructionsComeInOrderWithTheirSymbolsInOneColumn) {
  // The completion callback does nothing because this test checks only text and layout.
  auto page = std::make_shared<InstructionsPage>([] {});
  show(page);
  EXPECT_EQ(page->titleLabel()->text(), foundation::localizedString("instructions_title"));
  // Only heights are compared: the page symbol must match the size of a 60-point symbol.
  EXPECT_EQ(page->symbolView()->image()->size().height,
            ui::Image::symbol("hand.tap.fill", 60)->size().height);

  struct Expected {
    const char* icon;
    const char* title;
    const char* description;
  };
  const Expected expected[] = {
      {"hand.point.up.left.fill", "instruction_long_press_title", "instruction_long_press_description"},
      {"paintbrush.fill", "instruction_style_title", "instruction_style_description"},
      {"location.fill", "instruction_location_title", "instruction_location_description"},
      {"car.fill", "instruction_carplay_title", "instruction_carplay_description"},
  };
  // Holds the previous row's bottom in window coordinates. The first row's top is not compared
  // with it.
  double previousBottom = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(expected[i].icon);
    const auto& row = *page->rows()[i];
    EXPECT_EQ(row.icon(), expected[i].icon);
    EXPECT_EQ(row.titleLabel()->text(), foundation::localizedString(expected[i].title));
    EXPECT_EQ(row.descriptionLabel()->text(), foundation::localizedString(expected[i].description));
    // Rows span the width inside the 32-point margins, 24 apart, their symbols in one 32-wide column.
    const ui::Rect frame = inWindow(row);
    EXPECT_DOUBLE_EQ(frame.minX(), 32);
    // The 390-point width minus a 32-point margin on each side gives 326.
    EXPECT_DOUBLE_EQ(frame.width(), 390 - 64);
    if (i > 0) {
      EXPECT_DOUBLE_EQ(frame.minY() - previousBottom, 24);
    }
    previousBottom = frame.maxY();
    const ui::Rect icon = inWindow(*row.iconView());
    EXPECT_DOUBLE_EQ(icon.minX(), 32);
    EXPECT_DOUBLE_EQ(icon.width(), 32);
    // The title starts after the 32 margin, the 32-wide icon column and a 16 gap, at 80.
    EXPECT_DOUBLE_EQ(inWindow(*row.titleLabel()).minX(), 32 + 32 + 16);
  }
}

TEST_F(TwoPageOnboardingPagesTest, LongInstructionTextsWrapBelowEachOtherFromOneLeadingEdge) {
  const std::string longText =
      "A very long line of instruction that cannot possibly fit on one line of a phone screen at all";
  // Replaces both strings of the second row while the table lives, so that its text has to wrap.
  foundation::ScopedStringTable table(
      {{"instruction_style_title", longText}, {"instruction_style_description", longText}});
  auto page = std::make_shared<InstructionsPage>([] {});
  show(page);
  const auto& row = *page->rows()[1];
  const ui::Rect title = inWindow(*row.titleLabel()), description = inWindow(*row.descriptionLabel());
  // Assumes a title line of at most 16 points (14 for the description), so anything over twice
  // that means at least two lines.
  EXPECT_GT(title.height(), 2 * 16);  // more than one line
  EXPECT_GT(description.height(), 2 * 14);
  EXPECT_DOUBLE_EQ(title.minX(), description.minX());
  // The description begins 4 points below the title's bottom, at the same leading edge.
  EXPECT_DOUBLE_EQ(description.minY(), title.maxY() + 4);
  EXPECT_LE(title.maxX(), inWindow(row).maxX());
  // Even after the row grows, the third row still starts at least 24 below it. The 0.001 absorbs
  // floating-point rounding.
  EXPECT_LE(inWindow(row).maxY(), inWindow(*page->rows()[2]).minY() - 24 + 0.001);
}

TEST_F(TwoPageOnboardingPagesTest, EveryTapOnTheWhiteControlCompletesButTheMarginsDoNot) {
  int completions = 0;
  auto page = std::make_shared<InstructionsPage>([&] { ++completions; });
  show(page);
  const ui::Rect control = inWindow(*page->getStartedControl());
  // 844 - 50 = 794, so the control's bottom is 50 points above the screen bottom. Its height is
  // the label's plus 16 above and 16 below.
  EXPECT_DOUBLE_EQ(control.maxY(), 844 - 50);
  EXPECT_DOUBLE_EQ(control.height(), page->getStartedLabel()->frame().height() + 32);
  EXPECT_EQ(page->getStartedControl()->backgroundColor(), ui::Color::white());
  EXPECT_EQ(page->getStartedControl()->layer().cornerRadius(), 12);
  EXPECT_EQ(page->getStartedLabel()->text(), foundation::localizedString("onboarding_get_started"));

  ui::TouchInjector touches(*window);
  // The taps at x 16 and x 374 fall in the 32-point side margins, and the third lands 10 points
  // below the control. None of them completes.
  touches.tap({16, control.midY()});
  touches.tap({390 - 16, control.midY()});
  touches.tap({control.midX(), control.maxY() + 10});
  EXPECT_EQ(completions, 0);
  // A tap 4 points inside the top-trailing corner still completes, so the whole white control is
  // the target, not only its label.
  touches.tap({control.maxX() - 4, control.minY() + 4});
  EXPECT_EQ(completions, 1);
  touches.tap(control.center());
  EXPECT_EQ(completions, 2);  // no guard against repeats
}

TEST_F(TwoPageOnboardingPagesTest, TheWelcomeTitleNamesTheAppFromTheBundleElseTheLocalisedName) {
  struct Case {
    const char* what;
    std::optional<foundation::InfoValue> displayName;
    std::optional<foundation::InfoValue> bundleName;
    std::string shown;
  };
  // A display name counts only when it is text; otherwise the bundle name is used. When neither is
  // text, or both are missing, the localised "app_name" is used.
  const Case cases[] = {
      {"display name", std::string("Vendrosk Beta"), std::string("Vendrosk"), "Vendrosk Beta"},
      {"a display name that is not text", true, std::string("VendroskApp"), "VendroskApp"},
      {"only the bundle name", std::nullopt, std::string("VendroskApp"), "VendroskApp"},
      {"neither is text", std::int64_t{3}, 2.5, foundation::localizedString("app_name")},
      {"neither", std::nullopt, std::nullopt, foundation::localizedString("app_name")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    foundation::Bundle::main().setInfoValue("CFBundleDisplayName", c.displayName);
    foundation::Bundle::main().setInfoValue("CFBundleName", c.bundleName);
    // Each case gets a fresh selection starting at the first catalogue style. The title is read
    // without the page ever being shown.
    auto selected = ui::declarative::State<MapStyle>(allStyles().front());
    StyleSelectionPage page(selected.binding(), StyleSelectionPage::twoFlexibleColumns());
    EXPECT_EQ(page.titleLabel()->text(),
              foundation::formatString(foundation::localizedString("welcome_title"), c.shown));
  }
}

TEST_F(TwoPageOnboardingPagesTest, WithoutIconArtworkTheHeaderShowsTheMapSymbolOnTheGradient) {
  // Both image names are marked absent so the header icon has no artwork and has to use the symbol
  // on the gradient.
  foundation::Bundle::main().markImageAbsent("image3");
  foundation::Bundle::main().markImageAbsent("AppIcon-60");
  auto flow = std::make_shared<OnboardingView>(ui::declarative::State<bool>(false).binding());
  show(flow);
  const auto& icon = *flow->styleSelectionPage()->iconView();
  EXPECT_FALSE(icon.artworkView());
  ASSERT_TRUE(icon.fallbackSymbol());
  EXPECT_TRUE(icon.fallbackGradient());
  // The icon is 140 by 140 in window coordinates, and its clipping container rounds it with a 28
  // radius.
  EXPECT_EQ(inWindow(icon).size, (ui::Size{140, 140}));
  EXPECT_EQ(flow->styleSelectionPage()->iconClip()->layer().cornerRadius(), 28);
}

TEST_F(TwoPageOnboardingPagesTest, AppearingLogsStartedEachTimeAndNeverTheInstructionsView) {
  auto flow = std::make_shared<OnboardingView>(ui::declarative::State<bool>(false).binding());
  EXPECT_TRUE(env.analytics.events().empty());  // built but not yet on screen
  show(flow);
  flow->removeFromSuperview();
  // After removal, showing the flow again logs a second start. The list holds exactly these two
  // names, so nothing else was logged.
  show(flow);
  EXPECT_EQ(env.analytics.names(), (std::vector<std::string>{"onboarding_started", "onboarding_started"}));
}

TEST_F(TwoPageOnboardingPagesTest, ASelectionOutsideTheCatalogueOutlinesNoCard) {
  auto flow = std::make_shared<OnboardingView>(ui::declarative::State<bool>(false).binding());
  show(flow);
  MapStyle stranger = allStyles().front();
  // The copy has the same contents as the first style but a new random id. No card gets an
  // outline, so a card is matched to the selection by id and not by contents.
  stranger.id = foundation::UUID::random();
  flow->selectedStyle.set(stranger);
  // 0.2 s of virtual time lets any outline change finish before the presented values are read.
  foundation::MainQueue::main().advance(0.2);
  const auto& page = *flow->styleSelectionPage();
  for (std::size_t i = 0; i < allStyles().size(); ++i) {
    // card(i) can return null, and only the cards that exist are checked.
    if (auto card = page.card(i)) {
      EXPECT_EQ(card->outline()->presented().borderColor, ui::Color::clear()) << i;
    }
  }
}

TEST_F(TwoPageOnboardingPagesTest, ALongStyleNameWrapsInsideItsCardOnAGrowingLabel) {
  MapStyle style = allStyles().front();
  style.name = "The Extraordinarily Long Name Of A Map Style";
  auto card = std::make_shared<OnboardingStyleCard>(style, false, [] {});
  // A card 167 wide placed at (20, 20). Requiring the label to be at most 167 - 16 leaves at least
  // 8 points on each side.
  card->setFrame(ui::Rect::make(20, 20, 167, 100));
  window->addSubview(card);
  window->layoutNow();
  const ui::Rect label = inWindow(*card->nameLabel()), backdrop = inWindow(*card->nameBackdrop());
  EXPECT_GT(label.height(), 2 * 12);  // more than one line
  EXPECT_LE(label.width(), 167 - 16);
  // The backdrop adds 4 points above and below the label and is centred on the card in both axes.
  EXPECT_DOUBLE_EQ(backdrop.height(), label.height() + 8);
  EXPECT_DOUBLE_EQ(backdrop.midX(), inWindow(*card).midX());
  EXPECT_DOUBLE_EQ(backdrop.midY(), inWindow(*card).midY());
  EXPECT_EQ(card->nameLabel()->textAlignment(), ui::TextAlignment::center);
  EXPECT_EQ(card->nameBackdrop()->layer().cornerRadius(), 6);
  EXPECT_EQ(card->thumbnailClip()->layer().cornerRadius(), 12);
  // The outline is a 3-wide stroke centred on the card's rounded edge.
  EXPECT_EQ(inWindow(*card->outline()), ui::Rect::make(18.5, 18.5, 170, 103));
  // Each figure is the card grown by half the stroke on every side: 20 - 1.5 = 18.5, 167 + 3 =
  // 170, 100 + 3 = 103. The 12 corner radius plus 1.5 gives 13.5.
  EXPECT_DOUBLE_EQ(card->outline()->layer().cornerRadius(), 13.5);
}

}  // namespace
}  // namespace vendrosk::testing
