/*
 * Drive the two-page onboarding flow through a full runner session: each test builds an AppSession
 * from Options asking for the two-page flow, drains the queue, lays out, and finds the
 * OnboardingView as the root view of the app's host. Taps go by view name through the session's
 * touch injector, and the analytics events and default writes are checked after each step. The
 * flow runs from the style grid, through Next, which stores the style and slides to the
 * instructions, to Get Started, which sets the completion flag and hands over to the splash and
 * then the map. The last test checks that parseOptions accepts only known flow names.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Onboarding/onboarding_view.h"
#include "app_screen_fixture.h"
#include "platform/foundation/localized_string.h"
#include "platform/ui/view_lookup.h"
#include "runner/app_session.h"
#include "runner/options.h"

namespace vendrosk::testing {
namespace {

using Branch = VendroskApp::Branch;

// A first launch of the program started with "--onboarding two-page".
class TwoPageOnboardingTest : public AppScreenTest {
 protected:
  // The session is released before the base fixture's teardown, so its app and window go away
  // first.
  void TearDown() override {
    session.reset();
    AppScreenTest::TearDown();
  }

  OnboardingView& start() {
    runner::Options options;
    options.onboarding = runner::OnboardingFlow::twoPage;
    session = std::make_unique<runner::AppSession>(options);
    // The queue is drained so the work queued by the launch has run before the root view is read;
    // the layout pass then gives the frames the tests measure.
    queue().runUntilIdle();
    session->window().layoutNow();
    // A root view that is not an OnboardingView turns into a failed expectation; the reference is
    // still returned.
    auto view = std::dynamic_pointer_cast<OnboardingView>(session->app().host()->rootView());
    EXPECT_TRUE(view) << "the two-page flow is not shown";
    return *view;
  }

  // Null when no view of that name is found on screen; a fading button is among the views it does
  // not find.
  std::shared_ptr<ui::View> visible(const std::string& name) { return session->findView(name); }
  void tapView(const std::string& name) {
    auto view = visible(name);
    ASSERT_TRUE(view) << name << " is not on screen";
    session->touches().tap(ui::tapPoint(*view));
  }
  void tapAt(ui::Point point) { session->touches().tap(point); }
  // Reads the presented border colour, so mid-animation values are seen, not the model value the
  // animation heads to.
  static double outlineAlpha(const OnboardingStyleCard& card) {
    return card.outline()->presented().borderColor.alpha;
  }

  std::unique_ptr<runner::AppSession> session;
};

TEST_F(TwoPageOnboardingTest, OpensOnTheWelcomePageWithTheFirstStyleOutlined) {
  auto& flow = start();
  EXPECT_EQ(session->app().branch(), Branch::onboarding);
  EXPECT_FALSE(session->app().host()->placement().ignoresSafeArea);
  EXPECT_EQ(session->app().host()->placement().colorScheme, ui::declarative::ColorScheme::dark);
  EXPECT_EQ(flow.currentPage.get(), 0);
  // With no tap yet, the selection is the first catalogue style.
  EXPECT_EQ(flow.selectedStyle.get().id, allStyles().front().id);

  // Started is logged on appearance, without parameters; nothing is stored yet.
  ASSERT_EQ(env.analytics.events().size(), 1u);
  EXPECT_EQ(env.analytics.events()[0].name, "onboarding_started");
  EXPECT_FALSE(env.analytics.events()[0].parameters.has_value());
  EXPECT_TRUE(env.defaultsWrites->keys().empty());

  // The black reaches under the status bar and the home indicator; the pages keep to the safe area.
  EXPECT_EQ(windowFrame(*flow.background()), session->window().bounds());
  EXPECT_EQ(windowFrame(*flow.styleSelectionPage()), windowFrame(flow));

  const auto& page = *flow.styleSelectionPage();
  const ui::Rect icon = windowFrame(*page.iconClip());
  EXPECT_EQ(icon.size, (ui::Size{140, 140}));
  // 195 is the middle of the 390-point window; the icon's top lies 60 below the top of the flow's
  // safe-area frame.
  EXPECT_DOUBLE_EQ(icon.midX(), 195);
  EXPECT_DOUBLE_EQ(icon.minY(), windowFrame(flow).minY() + 60);
  EXPECT_EQ(page.iconClip()->layer().cornerRadius(), 28);
  EXPECT_TRUE(page.iconClip()->clipsToBounds());
  EXPECT_EQ(page.titleLabel()->text(), "Welcome to Vendrosk");
  EXPECT_EQ(page.subtitleLabel()->text(), foundation::localizedString("welcome_subtitle"));

  // Two columns of cards 100 high; the first card alone wears the white outline.
  auto first = page.card(0), second = page.card(1), third = page.card(2);
  ASSERT_TRUE(first && second && third);
  // Two 167-point columns with an 8-point gap take 342 of the 390 points; rows are 16 apart.
  EXPECT_EQ(windowFrame(*first).size, (ui::Size{167, 100}));
  EXPECT_DOUBLE_EQ(windowFrame(*second).minX() - windowFrame(*first).maxX(), 8);
  EXPECT_DOUBLE_EQ(windowFrame(*third).minY() - windowFrame(*first).maxY(), 16);
  EXPECT_EQ(first->outline()->layer().borderColor(), ui::Color::white());
  for (auto card : {second, third}) {
    EXPECT_EQ(card->outline()->layer().borderColor(), ui::Color::clear());
    EXPECT_EQ(card->outline()->layer().borderWidth(), 3);  // a clear outline takes the same room
  }
  EXPECT_EQ(first->nameLabel()->text(), "Western");

  auto next = visible("nextButton");
  ASSERT_TRUE(next);
  const ui::Rect nextFrame = windowFrame(*next);
  // The Next button sits 32 points from the right edge and 50 above the bottom of the flow.
  EXPECT_DOUBLE_EQ(nextFrame.maxX(), 390 - 32);
  EXPECT_DOUBLE_EQ(nextFrame.maxY(), windowFrame(flow).maxY() - 50);
  EXPECT_EQ(flow.nextButton()->currentTitle(), "Next");
}

TEST_F(TwoPageOnboardingTest, TappingACardMovesTheOutlineOverAFifthOfASecondAndStoresNothing) {
  auto& flow = start();
  const auto& page = *flow.styleSelectionPage();
  auto western = page.card(0), nightCity = page.card(3);
  ASSERT_TRUE(nightCity);
  // Clearing the events first means only what the tap logs is counted.
  env.analytics.clear();

  tapView("styleCard-Night City");
  EXPECT_EQ(flow.selectedStyle.get().id, allStyles()[3].id);
  advance(0.1);
  // At 0.1 s, halfway through the 0.2 s change, one outline is fading in from clear and the other
  // fading out from white, so both are near alpha 0.5.
  EXPECT_NEAR(outlineAlpha(*nightCity), 0.5, 0.01);
  EXPECT_NEAR(outlineAlpha(*western), 0.5, 0.01);
  advance(0.1);
  EXPECT_EQ(nightCity->outline()->presented().borderColor, ui::Color::white());
  EXPECT_EQ(western->outline()->presented().borderColor, ui::Color::clear());
  // The outline change leaves card sizes unchanged.
  EXPECT_EQ(nightCity->frame().size, western->frame().size);

  // The selected card again: nothing changes, nothing moves.
  tapView("styleCard-Night City");
  EXPECT_FALSE(nightCity->outline()->hasRunningAnimations());
  EXPECT_EQ(flow.selectedStyle.get().id, allStyles()[3].id);

  // Selecting a card alone logs nothing, writes nothing and stays on the first page.
  EXPECT_TRUE(env.analytics.events().empty());
  EXPECT_TRUE(env.defaultsWrites->keys().empty());
  EXPECT_EQ(flow.currentPage.get(), 0);
}

TEST_F(TwoPageOnboardingTest, CardsBeyondTheVisibleRowsAreBuiltWhenScrolledTo) {
  auto& flow = start();
  const auto& page = *flow.styleSelectionPage();
  // The grid builds cards lazily: the last one, index 8, does not exist until its row is scrolled
  // near.
  EXPECT_FALSE(page.card(8)) << "the last row is far below the visible part";
  EXPECT_FALSE(visible("styleCard-Cyber Terminal"));

  const ui::Rect grid = windowFrame(*page.scrollView());
  // Two full-height drags, from just above the grid's bottom to just below its top, to bring the
  // last row in.
  session->touches().drag({195, grid.maxY() - 10}, {195, grid.minY() + 10}, 30);
  session->touches().drag({195, grid.maxY() - 10}, {195, grid.minY() + 10}, 30);
  // Layout after the drags so the newly reached cards are built before they are looked up.
  session->window().layoutNow();
  ASSERT_TRUE(page.card(8));
  tapView("styleCard-Cyber Terminal");
  EXPECT_EQ(flow.selectedStyle.get().id, allStyles()[8].id);
}

TEST_F(TwoPageOnboardingTest, NextStoresTheSelectedStyleAndSlidesToTheInstructionsForGood) {
  struct Case {
    const char* what;
    const char* tapped;  // card tapped first, or none
    std::size_t style;
  };
  // With no tap, Next stores the first style; with a tap, the tapped card's style.
  const Case cases[] = {{"no card tapped: the first style", nullptr, 0},
                        {"a tapped card", "styleCard-Los Angeles", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto& flow = start();
    const MapStyle& style = allStyles()[c.style];
    if (c.tapped) tapView(c.tapped);
    env.analytics.clear();
    // Writes are counted relative to this point, so the check holds whatever the launch wrote.
    const auto writesBefore = env.defaultsWrites->keys().size();

    tapView("nextButton");
    const auto events = env.analytics.events();
    // Exactly two events, in order: the style choice, then the instructions view, both naming the
    // same style.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "map_style_selected");
    EXPECT_EQ(events[0].parameters,
              (analytics::Parameters{{"style_name", style.name}, {"style_url", style.url}}));
    EXPECT_EQ(events[1].name, "onboarding_instructions_viewed");
    EXPECT_EQ(events[1].parameters, (analytics::Parameters{{"selected_style", style.name}}));
    const auto writes = env.defaultsWrites->keys();
    ASSERT_EQ(writes.size(), writesBefore + 1);
    EXPECT_EQ(writes.back(), settings_key::kSelectedMapStyle);
    EXPECT_EQ(env.defaults().string(settings_key::kSelectedMapStyle), style.url);
    EXPECT_EQ(flow.currentPage.get(), 1);

    // The strip slides one page width in 0.3 s, easing in and out; the button fades with it.
    const double width = flow.bounds().width();
    advance(0.15);
    // Halfway through the 0.3 s slide, the strip's left edge is within half a point of minus half
    // a page width.
    EXPECT_NEAR(flow.pageStrip()->presented().frame.minX(), -width / 2, 0.5);
    EXPECT_FALSE(visible("nextButton")) << "a fading button takes no more taps";
    advance(0.15);
    EXPECT_DOUBLE_EQ(flow.pageStrip()->presented().frame.minX(), -width);
    EXPECT_EQ(windowFrame(*flow.instructionsPage()), windowFrame(flow));
    // Draining the queue lets the faded button be removed, so nextButton() becomes null.
    queue().runUntilIdle();
    EXPECT_FALSE(flow.nextButton());
    EXPECT_TRUE(visible("getStartedControl"));

    // Nothing leads back, and a relayout keeps the second page.
    session->window().layoutNow();
    EXPECT_EQ(flow.pageStrip()->frame().minX(), -width);
    EXPECT_EQ(env.analytics.events().size(), 2u);
    // The session ends and the stored style is removed so the next case starts with empty
    // defaults.
    session.reset();
    env.defaults().remove(settings_key::kSelectedMapStyle);
  }
}

TEST_F(TwoPageOnboardingTest, GetStartedRecordsCompletionAndTheMapOpensInTheChosenStyle) {
  auto& flow = start();
  tapView("styleCard-Night City");
  tapView("nextButton");
  // 0.3 s finishes the slide before the instructions page is measured.
  advance(0.3);
  env.analytics.clear();

  // A tap in the 32-point margin beside the control does nothing.
  const ui::Rect control = windowFrame(*flow.instructionsPage()->getStartedControl());
  // The control spans x 32 to 358; a tap at x 16 falls in the left margin and must do nothing.
  EXPECT_DOUBLE_EQ(control.minX(), 32);
  EXPECT_DOUBLE_EQ(control.width(), 390 - 64);
  tapAt({16, control.midY()});
  EXPECT_TRUE(env.analytics.events().empty());
  EXPECT_EQ(session->app().branch(), Branch::onboarding);

  // The white area away from the text counts.
  tapAt({control.minX() + 6, control.minY() + 6});
  const auto events = env.analytics.events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "onboarding_completed");
  EXPECT_EQ(events[0].parameters, (analytics::Parameters{{"selected_style", "Night City"}}));
  const auto writes = env.defaultsWrites->keys();
  ASSERT_EQ(writes.size(), 2u);  // the style from Next, then the flag; the style is not written again
  EXPECT_EQ(writes[0], settings_key::kSelectedMapStyle);
  EXPECT_EQ(writes[1], settings_key::kHasCompletedOnboarding);
  EXPECT_TRUE(env.defaults().boolValue(settings_key::kHasCompletedOnboarding));

  // The binding is the window's: the splash follows at once, then the map in the chosen style.
  EXPECT_TRUE(session->app().isOnboardingComplete.get());
  // Completion takes effect at once: the flag is set and the app is on the splash branch before
  // any time passes.
  ASSERT_EQ(session->app().branch(), Branch::splash);
  // After the splash time and a drained queue, the map screen opens in Night City, index 3.
  advance(VendroskApp::kSplashSeconds);
  queue().runUntilIdle();
  ASSERT_EQ(session->app().branch(), Branch::map);
  EXPECT_EQ(session->app().mapScreen()->currentStyleURL(), allStyles()[3].url);
}

TEST_F(TwoPageOnboardingTest, WithoutTheOptionOrOnceOnboardedTheWindowKeepsItsOwnFlow) {
  {
    // With default Options the branch is still onboarding, but its root is not the two-page
    // OnboardingView.
    session = std::make_unique<runner::AppSession>(runner::Options{});
    EXPECT_EQ(session->app().branch(), Branch::onboarding);
    EXPECT_FALSE(std::dynamic_pointer_cast<OnboardingView>(session->app().host()->rootView()));
    session.reset();
  }
  env.defaults().set(settings_key::kHasCompletedOnboarding, true);
  // Counted before the second session, so only a new onboarding_started from it would change the
  // total.
  const auto startsBefore = std::ranges::count(env.analytics.names(), "onboarding_started");
  runner::Options options;
  options.onboarding = runner::OnboardingFlow::twoPage;
  session = std::make_unique<runner::AppSession>(options);
  // Once onboarding is recorded as complete, the two-page option is ignored and the app goes
  // straight to the splash.
  EXPECT_EQ(session->app().branch(), Branch::splash);
  EXPECT_EQ(std::ranges::count(env.analytics.names(), "onboarding_started"), startsBefore);
}

TEST(OnboardingOptionTest, NamesTheFlowOrFails) {
  const char* twoPage[] = {"vendrosk", "--onboarding", "two-page"};
  // parseOptions yields Options on success and an error string otherwise.
  const auto parsed = runner::parseOptions(3, twoPage);
  ASSERT_TRUE(std::holds_alternative<runner::Options>(parsed));
  EXPECT_EQ(std::get<runner::Options>(parsed).onboarding, runner::OnboardingFlow::twoPage);
  const char* fivePage[] = {"vendrosk", "--onboarding", "five-page"};
  EXPECT_EQ(std::get<runner::Options>(runner::parseOptions(3, fivePage)).onboarding,
            runner::OnboardingFlow::fivePage);
  const char* none[] = {"vendrosk"};
  // Without the option, the flow defaults to five pages.
  EXPECT_EQ(std::get<runner::Options>(runner::parseOptions(1, none)).onboarding,
            runner::OnboardingFlow::fivePage);
  // An unknown name and an empty value are both rejected with an error string.
  for (const char* bad : {"three-page", ""}) {
    const char* args[] = {"vendrosk", "--onboarding", bad};
    EXPECT_TRUE(std::holds_alternative<std::string>(runner::parseOptions(3, args))) << bad;
  }
  // The option with no value after it is also an error.
  const char* missing[] = {"vendrosk", "--onboarding"};
  EXPECT_TRUE(std::holds_alternative<std::string>(runner::parseOptions(2, missing)));
}

}  // namespace
}  // namespace vendrosk::testing
