#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/Onboarding/onb_car_play_page.h"
#include "app/Onboarding/onb_hero_page.h"
#include "app/Onboarding/onb_navigation_page.h"
#include "app/Onboarding/onb_rate_page.h"
#include "app/Onboarding/onb_style_selection_page.h"
#include "onboarding_fixture.h"
#include "platform/ui/declarative/cached_shadow.h"
#include "platform/ui/declarative/identified_content.h"
#include "platform/ui/renderer.h"

namespace vendrosk::testing {
namespace {

using Branch = VendroskApp::Branch;
using ui::ImpactStyle;

analytics::Parameters pageParameter(std::int64_t page) {
  return {{"page", page}};
}

TEST_F(OnboardingTest, AFirstLaunchWalksThroughTheFivePagesToTheMapInTheChosenStyle) {
  auto& flow = firstLaunch();
  EXPECT_EQ(app->branch(), Branch::onboarding);
  EXPECT_FALSE(app->host()->placement().ignoresSafeArea);
  EXPECT_EQ(app->host()->placement().colorScheme, ui::declarative::ColorScheme::dark);
  ASSERT_EQ(env.analytics.names(), (std::vector<std::string>{"onboarding_started"}));
  EXPECT_EQ(env.analytics.events()[0].parameters, (analytics::Parameters{{"flavor", "new"}}));
  EXPECT_EQ(flow.selectedStyle().name, "Western");  // a fresh install preselects entry 0

  // Each page's button: its own medium haptic, the flow's medium haptic, the next page.
  auto hero = page<OnbHeroPage>();
  ASSERT_TRUE(hero);
  advance(1);
  tap(*hero->button());
  auto navigation = page<OnbNavigationPage>();
  ASSERT_TRUE(navigation);
  EXPECT_EQ(hero->superview(), navigation->superview());  // cross-fading for 0.45 s
  EXPECT_NEAR(navigation->presented().alpha, 0, 1e-9);
  // Only the page fades: its contents are in place from the first frame.
  ASSERT_TRUE(navigation->picture());
  EXPECT_FALSE(navigation->picture()->hasRunningAnimations());
  advance(0.45);
  EXPECT_EQ(hero->superview(), nullptr);
  EXPECT_EQ(hero->timers().pendingCount(), 0);  // the carousel stopped with its page
  EXPECT_EQ(haptics->styles(), (std::vector<ImpactStyle>{ImpactStyle::medium, ImpactStyle::medium}));

  advance(1);
  tap(*navigation->button());
  auto carPlay = page<OnbCarPlayPage>();
  ASSERT_TRUE(carPlay);
  advance(1);
  tap(*carPlay->button());
  auto rate = page<OnbRatePage>();
  ASSERT_TRUE(rate);
  advance(1);

  // The rate page asks for a review in the window's scene and goes on half a second later.
  tap(*rate->button());
  ASSERT_EQ(reviews->requests().size(), 1u);
  EXPECT_EQ(reviews->requests()[0].scene, app->windowScene()->identifier());
  EXPECT_EQ(env.analytics.names().back(), "onboarding_rate_tapped");
  advance(0.49);
  EXPECT_EQ(page<OnbRatePage>(), rate);
  advance(0.01);
  auto styles = page<OnbStyleSelectionPage>();
  ASSERT_TRUE(styles);

  // Page events 2 to 5 in turn.
  std::vector<analytics::Parameters> pages;
  for (const auto& event : env.analytics.events())
    if (event.name == "onboarding_page_viewed") pages.push_back(*event.parameters);
  EXPECT_EQ(pages, (std::vector<analytics::Parameters>{pageParameter(2), pageParameter(3), pageParameter(4),
                                                       pageParameter(5)}));

  // The pager opens on Western; a swipe to the left brings San Andreas to the centre.
  advance(1);
  app->window()->layoutNow();
  ASSERT_TRUE(styles->scrollPager());  // the current system's form
  EXPECT_EQ(styles->scrollPositionID.get(), 0);
  haptics = testsupport::ImpactRecorder::attach();
  ui::TouchInjector(*app->window()).drag({300, 420}, {100, 420}, 18, 1.0 / 60);
  advance(0.3);
  EXPECT_EQ(styles->scrollPositionID.get(), 1);
  EXPECT_EQ(haptics->styles(), (std::vector<ImpactStyle>{ImpactStyle::soft}));
  EXPECT_EQ(flow.selectedStyle().name, "San Andreas");

  // Start: the style and the flag are stored, in that order, and the window fades to the splash.
  const auto writesBefore = env.defaultsWrites->keys().size();
  tap(*styles->button());
  EXPECT_EQ(haptics->styles(),
            (std::vector<ImpactStyle>{ImpactStyle::soft, ImpactStyle::medium, ImpactStyle::heavy}));
  const auto writes = env.defaultsWrites->keys();
  ASSERT_EQ(writes.size(), writesBefore + 2);
  EXPECT_EQ(writes[writesBefore], settings_key::kSelectedMapStyle);
  EXPECT_EQ(writes[writesBefore + 1], settings_key::kHasCompletedOnboarding);
  const MapStyle& sanAndreas = allStyles()[1];
  EXPECT_EQ(env.defaults().string(settings_key::kSelectedMapStyle), sanAndreas.url);
  EXPECT_TRUE(env.defaults().boolValue(settings_key::kHasCompletedOnboarding));
  EXPECT_TRUE(app->justFinishedOnboarding.get());
  const auto completed = env.analytics.events().back();
  EXPECT_EQ(completed.name, "onboarding_completed");
  EXPECT_EQ(completed.parameters,
            (analytics::Parameters{{"selected_style", "San Andreas"}, {"flavor", "new"}}));

  ASSERT_EQ(app->branch(), Branch::splash);
  auto splash = app->splashView();
  advance(0.2);
  EXPECT_NEAR(splash->presented().alpha, 0.5, 0.05);
  advance(VendroskApp::kSplashSeconds - 0.2 - 0.01);
  EXPECT_EQ(app->branch(), Branch::splash);
  advance(0.01);
  ASSERT_EQ(app->branch(), Branch::map);
  queue().runUntilIdle();
  EXPECT_EQ(app->mapScreen()->currentStyleURL(), sanAndreas.url);
}

TEST_F(OnboardingTest, CompletingTwiceStoresOnceAndFadesOnce) {
  auto& flow = firstLaunch();
  for (int i = 0; i < 4; ++i) flow.advancePage();
  advance(1);
  // The window lets go of the flow once it has faded, so only a weak link may outlive it.
  const std::weak_ptr<ui::View> shownFlow = flow.weak_from_this();
  auto styles = page<OnbStyleSelectionPage>();
  ASSERT_TRUE(styles);
  const auto writesBefore = env.defaultsWrites->keys().size();
  haptics = testsupport::ImpactRecorder::attach();
  tap(*styles->button());
  // The second tap of a double tap, delivered to the button before the window has switched.
  styles->button()->simulateTap();
  EXPECT_EQ(env.defaultsWrites->keys().size(), writesBefore + 2);
  EXPECT_EQ(std::count(haptics->styles().begin(), haptics->styles().end(), ImpactStyle::heavy), 1);
  const auto names = env.analytics.names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "onboarding_completed"), 1);
  EXPECT_EQ(app->branch(), Branch::splash);
  advance(0.4);
  const auto left = shownFlow.lock();
  EXPECT_TRUE(!left || left->superview() == nullptr);
  EXPECT_DOUBLE_EQ(app->splashView()->presented().alpha, 1);
}

// The splash fades in over the pages where it will stay: none of its parts grows or slides into
// place during the completion's 0.4 s (its icon only breathes, by scale).
TEST_F(OnboardingTest, TheSplashAppearsInPlaceWhileTheFlowFadesOut) {
  auto& flow = firstLaunch();
  for (int i = 0; i < 4; ++i) flow.advancePage();
  advance(1);
  auto styles = page<OnbStyleSelectionPage>();
  ASSERT_TRUE(styles);
  tap(*styles->button());
  ASSERT_EQ(app->branch(), Branch::splash);
  auto splash = app->splashView();
  ASSERT_TRUE(splash);
  const double tapped = queue().now();
  for (double at : {0.05, 0.1, 0.2, 0.3}) {
    advance(tapped + at - queue().now());
    app->window()->layoutNow();
    SCOPED_TRACE(at);
    EXPECT_LT(splash->presented().alpha, 1);  // still fading in
    std::function<void(const ui::View&)> inPlace = [&](const ui::View& view) {
      EXPECT_EQ(view.presented().frame, view.frame()) << view.debugName();
      for (const auto& child : view.subviews()) inPlace(*child);
    };
    inPlace(*splash);
  }
  // Its icon sits in the middle of the screen from the first frame.
  const ui::Rect icon = splash->iconClip()->convertRectTo(splash->iconClip()->bounds(), nullptr);
  EXPECT_NEAR(icon.midX(), app->window()->bounds().midX(), 0.5);
  EXPECT_NEAR(icon.midY(), app->window()->bounds().midY(), 0.5);
}

// A flag of the wrong kind or a defaults file that cannot be read shows the onboarding again;
// every other stored value stays, and the unreadable file is kept aside.
TEST_F(OnboardingTest, ABadStoredFlagOrDefaultsFileShowsTheOnboardingAgainAndLosesNothingElse) {
  env.defaults().set(settings_key::kHasCompletedOnboarding, "yes");
  env.defaults().set(settings_key::kSavedQuestMarkers, foundation::Data{'[', ']'});
  env.defaults().set(settings_key::kSelectedMapStyle, allStyles()[2].url);
  auto& flow = firstLaunch();
  EXPECT_EQ(app->branch(), Branch::onboarding);
  EXPECT_EQ(flow.selectedStyle().url, allStyles()[2].url);  // the stored style is reselected
  EXPECT_EQ(env.defaults().data(settings_key::kSavedQuestMarkers), (foundation::Data{'[', ']'}));
  app.reset();

  const auto file = env.defaults().file();
  const auto folder = std::filesystem::path(file).parent_path() / "broken";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "defaults.json") << "{\"hasCompletedOnboarding\": true, \"selectedMap";
  foundation::UserDefaults::ScopedStandard broken(folder);
  auto again = std::make_unique<VendroskApp>();
  again->launch();
  queue().runUntilIdle();
  EXPECT_EQ(again->branch(), Branch::onboarding);
  bool keptAside = false;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    keptAside |= entry.path().filename().string().starts_with("defaults.json.corrupt-");
  EXPECT_TRUE(keptAside);
}

TEST_F(OnboardingTest, ShowingTheFlowAgainStartsItAgainWithTheStoredStyle) {
  env.defaults().set(settings_key::kSelectedMapStyle, allStyles()[7].url);
  auto& flow = firstLaunch();
  EXPECT_EQ(flow.selectedStyle().url, allStyles()[7].url);  // not offered, still selected at first
  auto shown = app->onboardingView();
  shown->removeFromSuperview();
  env.defaults().set(settings_key::kSelectedMapStyle, "mapbox://styles/nobody/unknown");
  app->host()->view()->addSubview(shown);
  const auto names = env.analytics.names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "onboarding_started"), 2);
  EXPECT_EQ(flow.selectedStyle().name, "Western");  // an unknown URL: the first style offered
}

// The style page opens on its first card when the selected style is not offered, so completing
// without touching the pager stores Western.
TEST_F(OnboardingTest, AStoredStyleThatIsNotOfferedGivesWayToTheFirstCard) {
  env.defaults().set(settings_key::kSelectedMapStyle, allStyles()[7].url);
  auto& flow = firstLaunch();
  for (int i = 0; i < 4; ++i) flow.advancePage();
  advance(1);
  // The window lets go of the flow once it has faded, so only a weak link may outlive it.
  const std::weak_ptr<ui::View> shownFlow = flow.weak_from_this();
  auto styles = page<OnbStyleSelectionPage>();
  ASSERT_TRUE(styles);
  EXPECT_EQ(styles->scrollPositionID.get(), 0);
  EXPECT_EQ(flow.selectedStyle().name, "Western");
  tap(*styles->button());
  EXPECT_EQ(env.defaults().string(settings_key::kSelectedMapStyle), allStyles()[0].url);
}

// Every shadow picture under `view` is painted.
bool shadowsPainted(const ui::View& view) {
  if (auto* shadow = dynamic_cast<const ui::declarative::CachedShadowView*>(&view);
      shadow && !shadow->shadowPicture()->image())
    return false;
  for (const auto& subview : view.subviews())
    if (!shadowsPainted(*subview)) return false;
  return true;
}

TEST_F(OnboardingTest, TheNextPageIsBuiltAheadAndLooksAsOneBuiltWhenAskedFor) {
  auto& flow = firstLaunch();
  const double settle = NewOnboardingView::kPreparationDelay + 10 * NewOnboardingView::kPreparationStep;
  for (int from = 0; from < NewOnboardingView::kPageCount - 1; ++from) {
    SCOPED_TRACE(from);
    // Built ahead while the page is shown: the change brings that very page.
    flow.pageIndex.set(from);
    advance(settle);
    const auto prepared = flow.preparedPage();
    ASSERT_TRUE(prepared);
    EXPECT_FALSE(prepared->window());
    EXPECT_TRUE(shadowsPainted(*prepared));
    flow.advancePage();
    EXPECT_EQ(flow.page(), prepared);
    // The leaving page is veiled on the flow's black ground, not faded through a layer.
    auto* group = dynamic_cast<ui::declarative::IdentifiedContent*>(prepared->superview());
    ASSERT_TRUE(group);
    EXPECT_EQ(group->veils().size(), 1u);
    advance(2);
    EXPECT_TRUE(group->veils().empty());
    const auto ahead = ui::renderToPixels(*app->window(), 2);

    // The same change before anything was built ahead, seen as long after it.
    flow.pageIndex.set(from);
    advance(NewOnboardingView::kPreparationDelay / 2);
    EXPECT_FALSE(flow.preparedPage());
    flow.advancePage();
    advance(2);
    const auto fresh = ui::renderToPixels(*app->window(), 2);
    ASSERT_EQ(ahead.width(), fresh.width());
    ASSERT_EQ(ahead.height(), fresh.height());
    int worst = 0;
    for (int y = 0; y < ahead.height(); ++y)
      for (int x = 0; x < ahead.width() * 4; ++x)
        worst = std::max(
            worst, std::abs(ahead.data()[y * ahead.stride() + x] - fresh.data()[y * fresh.stride() + x]));
    // A picture already resampled for its size is copied, else resampled while drawn: a step at most.
    EXPECT_LE(worst, 1);
  }
  // The last page has no next one.
  EXPECT_FALSE(flow.preparedPage());
}

}  // namespace
}  // namespace vendrosk::testing
