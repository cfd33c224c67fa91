/*
 * Checks which map styles the onboarding offers, and how the style selection page pages through
 * them in both pager forms. StyleSelectionTest builds a new phone window and page in each
 * showPage, binding the page's selection to the selected field and counting its continue calls in
 * started. The test parameter sets a scoped system version for the fixture's lifetime, and
 * scrolls() says which form the page should pick. restingCard reads the centred card back from
 * whichever pager exists, and swipe drags across the pager and waits for it to settle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Onboarding/onb_style_selection_page.h"
#include "onboarding_fixture.h"
#include "platform/ui/declarative/system_version.h"
#include "platform/ui/renderer.h"

namespace vendrosk::testing {
namespace {

using ui::ImpactStyle;

// Names in catalogue order, so mismatches read plainly.
std::vector<std::string> namesOf(const std::vector<MapStyle>& styles) {
  std::vector<std::string> names;
  for (const auto& s : styles) names.push_back(s.name);
  return names;
}

// The rule shown by the cases: the first four styles, with the spider style added at the end when
// it is not among them; fewer than five gives all, and an empty catalogue gives none.
TEST(OnboardingStylesTest, FirstFourAndTheSpiderUnlessItIsAmongThem) {
  const auto& all = allStyles();
  EXPECT_EQ(namesOf(NewOnboardingView::onboardingStyles()),
            (std::vector<std::string>{"Western", "San Andreas", "Los Angeles", "Night City",
                                      "Spider In New York"}));
  const auto spider =
      std::find_if(all.begin(), all.end(), [](const MapStyle& s) { return s.name == "Spider In New York"; });
  ASSERT_NE(spider, all.end());
  struct Case {
    const char* name;
    std::vector<MapStyle> catalogue;
    std::vector<std::string> offered;
  };
  const Case cases[] = {
      {"fewer than five: all of them", {all[0], all[1], all[2]}, {"Western", "San Andreas", "Los Angeles"}},
      {"the spider among the first four",
       {all[0], *spider, all[1], all[2], all[3]},
       {"Western", "Spider In New York", "San Andreas", "Los Angeles"}},
      {"no spider: the first four",
       {all[0], all[1], all[2], all[3], all[6]},
       {"Western", "San Andreas", "Los Angeles", "Night City"}},
      {"empty", {}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(namesOf(NewOnboardingView::onboardingStyles(c.catalogue)), c.offered) << c.name;
}

// Both forms of the pager: the scroll-position pager of current systems and the paged tab view
// of systems before 17.
class StyleSelectionTest : public OnboardingTest, public ::testing::WithParamInterface<int> {
 protected:
  // A positive height keeps the safe area's top and width but shortens the page, which squeezes
  // the pager.
  std::shared_ptr<OnbStyleSelectionPage> showPage(std::vector<MapStyle> styles, double height = 0) {
    window = std::make_shared<ui::Window>(ui::DisplayEnvironment::phone());
    page = std::make_shared<OnbStyleSelectionPage>(
        std::move(styles),
        ui::declarative::Binding<MapStyle>([this] { return selected; },
                                           [this](const MapStyle& s) { selected = s; }),
        [this] { ++started; });
    const ui::Rect safe = window->bounds().inset(window->safeAreaInsets());
    page->setFrame(height > 0 ? ui::Rect::make(0, safe.minY(), safe.width(), height) : safe);
    window->addSubview(page);
    window->layoutNow();
    return page;
  }
  bool scrolls() const { return GetParam() >= OnbStyleSelectionPage::kScrollPositionSystemVersion; }
  // The card resting in the middle of the pager.
  int restingCard() const {
    if (page->scrollPager()) {
      const auto& pager = *page->scrollPager();
      for (std::size_t i = 0; i < page->cards().size(); ++i)
        if (std::abs(pager.offsetCentring(i) - pager.contentOffset().x) < 0.5) return static_cast<int>(i);
      return -1;
    }
    return page->tabPager()->scrollView()->currentPage(ui::LayoutAxis::horizontal);
  }
  // Eighteen steps at 1/60 s make a 0.3 s drag along the pager's middle row, in window
  // coordinates; another 0.3 s lets it settle.
  void swipe(double fromX, double toX) {
    const ui::Rect pager = windowFrame(*page->pagerReader());
    ui::TouchInjector(*window).drag({fromX, pager.midY()}, {toX, pager.midY()}, 18, 1.0 / 60);
    queue().advance(0.3);
  }

  // Declared first, so the version is in force before any page is built and stays for the whole
  // test.
  ui::declarative::ScopedSystemVersion system{GetParam()};
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<OnbStyleSelectionPage> page;
  // Los Angeles, third of the offered styles, so each page opens on card 2.
  MapStyle selected = allStyles()[2];
  int started = 0;
};

TEST_P(StyleSelectionTest, OpensOnTheSelectedCardAndEverySwipeSelectsWithASoftHaptic) {
  showPage(NewOnboardingView::onboardingStyles());
  EXPECT_EQ(scrolls(), page->scrollPager() != nullptr);
  EXPECT_EQ(!scrolls(), page->tabPager() != nullptr);
  EXPECT_EQ(page->scrollPositionID.get(), 2);
  EXPECT_EQ(restingCard(), 2);
  // The change handler runs once on appearance: one haptic, the same style.
  EXPECT_EQ(haptics->styles(), (std::vector<ImpactStyle>{ImpactStyle::soft}));
  EXPECT_EQ(selected.name, "Los Angeles");

  // A 240-point right-to-left swipe moves one card forward; the one that follows, left to right,
  // moves back.
  swipe(320, 80);
  EXPECT_EQ(page->scrollPositionID.get(), 3);
  EXPECT_EQ(restingCard(), 3);
  EXPECT_EQ(selected.name, "Night City");
  swipe(60, 330);
  EXPECT_EQ(page->scrollPositionID.get(), 2);
  EXPECT_EQ(selected.name, "Los Angeles");
  // One from appearing, then one for each swipe.
  EXPECT_EQ(haptics->styles(), (std::vector<ImpactStyle>(3, ImpactStyle::soft)));
  if (page->tabPager()) {
    EXPECT_EQ(page->tabPager()->indexDots()->pageCount(), 5);
    EXPECT_EQ(page->tabPager()->indexDots()->currentPage(), 2);
  }

  // The button calls the continue closure once.
  window->layoutNow();
  ui::TouchInjector(*window).tap(windowFrame(*page->button()).center());
  EXPECT_EQ(started, 1);
}

TEST_P(StyleSelectionTest, AStyleNotOfferedOpensTheFirstCardAndSelectsIt) {
  // A style outside the five offered: the page opens on card 0 and writes Western back through the
  // binding, with one haptic.
  selected = allStyles()[7];
  showPage(NewOnboardingView::onboardingStyles());
  EXPECT_EQ(page->scrollPositionID.get(), 0);
  EXPECT_EQ(restingCard(), 0);
  EXPECT_EQ(selected.name, "Western");
  EXPECT_EQ(haptics->styles().size(), 1u);
}

TEST_P(StyleSelectionTest, AnEmptyListShowsAnEmptyPagerAndKeepsTheSelection) {
  // With no styles the position stays 0, there is no haptic, and the binding is never written.
  showPage({});
  EXPECT_EQ(page->scrollPositionID.get(), 0);
  EXPECT_TRUE(haptics->styles().empty());
  EXPECT_EQ(selected.name, "Los Angeles");
}

TEST_P(StyleSelectionTest, CardsAreSizedFromThePagersSpace) {
  struct Case {
    const char* name;
    double pageHeight;
  };
  for (const Case& c : {Case{"tall", 0}, Case{"short", 420}}) {
    SCOPED_TRACE(c.name);
    haptics = testsupport::ImpactRecorder::attach();
    showPage(NewOnboardingView::onboardingStyles(), c.pageHeight);
    const ui::Size space = page->pagerReader()->bounds().size;
    // Card width is 0.78 of the pager's width; height is the smaller of 0.94 of its height and
    // width + 96. On a tall page width + 96 wins, leaving a square thumbnail; the 420-high page is
    // meant to make 0.94 of the height the smaller.
    const double width = space.width * 0.78;
    const double height = std::min(space.height * 0.94, width + 96);
    const auto& card = *page->cards()[0];
    EXPECT_DOUBLE_EQ(card.frame().width(), width);
    EXPECT_DOUBLE_EQ(card.frame().height(), height);
    // The name panel stays 96 high; the thumbnail is square on a tall screen, lower on a short one.
    EXPECT_DOUBLE_EQ(card.namePanel()->frame().height(), 96);
    EXPECT_DOUBLE_EQ(card.thumbnail()->frame().height(), height - 96);
    if (c.pageHeight == 0) {
      EXPECT_DOUBLE_EQ(card.thumbnail()->frame().height(), width);
    }
    if (page->scrollPager()) {
      // The margin centres one card: (1 − 0.78) / 2 = 0.11 of the pager's width on each side.
      EXPECT_DOUBLE_EQ(page->scrollPager()->contentMargin(), (space.width - width) / 2);
      EXPECT_DOUBLE_EQ(page->scrollPager()->spacing(), 16);
    }
  }
}

TEST_P(StyleSelectionTest, TheCardIsRoundedOutlinedAndShadowedInTheAccentColour) {
  showPage(NewOnboardingView::onboardingStyles());
  const auto& card = *page->cards()[1];
  const ui::Color accent = allStyles()[1].theme.uiAccentColor;
  EXPECT_EQ(card.clip()->layer().cornerRadius(), 28);
  EXPECT_TRUE(card.clip()->clipsToBounds());
  EXPECT_DOUBLE_EQ(card.clip()->layer().borderWidth(), 3);
  EXPECT_EQ(card.clip()->layer().borderColor(), accent.withAlpha(0.85));
  // The accent shadow shows on the black just below the resting card.
  queue().advance(1);
  const auto& resting = *page->cards()[2];
  window->layoutNow();
  // Rendered at scale 1, so pixel coordinates equal points.
  const auto pixels = ui::renderToPixels(*window, 1);
  const ui::Rect frame = windowFrame(resting);
  // Four points below the resting card's bottom edge, at its middle.
  const ui::Color below = pixels.pixel(static_cast<int>(frame.midX()), static_cast<int>(frame.maxY() + 4));
  const ui::Color losAngeles = allStyles()[2].theme.uiAccentColor;
  // Not black, and red's share of the colour is within 0.1 of red's share in the Los Angeles
  // accent, so the shadow has that accent's hue.
  EXPECT_GT(below.red + below.green + below.blue, 0.05);
  EXPECT_NEAR(below.red / (below.red + below.green + below.blue),
              losAngeles.red / (losAngeles.red + losAngeles.green + losAngeles.blue), 0.1);
  EXPECT_EQ(card.cardShadow()->shadowColor(), accent.withAlpha(0.35));
  EXPECT_EQ(card.nameLabel()->text(), "San Andreas");
  EXPECT_EQ(card.nameLabel()->numberOfLines(), 2);
  EXPECT_DOUBLE_EQ(card.nameLabel()->minimumScaleFactor(), 0.7);
}

// Runs every test with the current major version and with 16, which is expected to be below
// kScrollPositionSystemVersion; each run is named by the pager form it should get.
INSTANTIATE_TEST_SUITE_P(SystemVersions, StyleSelectionTest,
                         ::testing::Values(ui::declarative::kCurrentSystemMajorVersion, 16),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param >= OnbStyleSelectionPage::kScrollPositionSystemVersion
                                      ? "scrollPosition"
                                      : "pagedTabView";
                         });

}  // namespace
}  // namespace vendrosk::testing
