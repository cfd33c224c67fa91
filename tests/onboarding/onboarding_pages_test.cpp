/*
 * Shows each onboarding page alone in a new phone window and checks its timed animations, its
 * fallbacks when bundle images are marked absent, its layout and its taps.
 * OnboardingPageTest::show builds the window and frames the page, tapIn touches the page's own
 * window, and scaleOf reads the in-flight scale. Every page gets onContinue, which counts calls in
 * continued, so a test sees whether and when a page moved on. Time moves with queue().advance by
 * the difference from queue().now(), so the sample times in each table are absolute and must be
 * listed in rising order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/Onboarding/onb_car_play_page.h"
#include "app/Onboarding/onb_hero_page.h"
#include "app/Onboarding/onb_navigation_page.h"
#include "app/Onboarding/onb_primary_button.h"
#include "app/Onboarding/onb_rate_page.h"
#include "app/Onboarding/onb_screenshot_frame.h"
#include "app/Onboarding/onb_style_selection_page.h"
#include "onboarding_fixture.h"
#include "platform/ui/animation.h"
#include "platform/ui/declarative/window_scene.h"

namespace vendrosk::testing {
namespace {

using ui::ImpactStyle;

// Pages on their own in a phone window, inside its safe area as the flow shows them.
class OnboardingPageTest : public OnboardingTest {
 protected:
  template <typename Page>
  std::shared_ptr<Page> show(std::shared_ptr<Page> page, double width = 0) {
    window = std::make_shared<ui::Window>(ui::DisplayEnvironment::phone());
    const ui::Rect safe = window->bounds().inset(window->safeAreaInsets());
    page->setFrame(width > 0 ? ui::Rect::make(0, safe.minY(), width, safe.height()) : safe);
    window->addSubview(page);
    // Lays out at once, so frames read straight after show are final.
    window->layoutNow();
    return page;
  }
  // Unlike the fixture's tap, which aims at the app's window, this injects into the page's own
  // window; it lays out first so the centre is taken from the current frame.
  void tapIn(const ui::View& view) {
    window->layoutNow();
    ui::TouchInjector(*window).tap(windowFrame(view).center());
  }
  // Reads the a entry of the presented transform, which is the x scale when no rotation is
  // applied; the presented value shows a running animation part way, where the model value would
  // already show its end.
  static double scaleOf(const ui::View& view) { return view.presented().transform.a; }

  std::shared_ptr<ui::Window> window;
  // Counts onContinue calls; a test that shows several pages resets it itself, as the rate test
  // does for each case.
  int continued = 0;
  std::function<void()> onContinue = [this] { ++continued; };
};

// One element's expected entrance: delay in seconds from showing, and the scale it starts from, 1
// for an element that only fades.
struct RevealStep {
  std::string name;
  std::shared_ptr<ui::View> view;
  double delay;
  double hiddenScale;
};

// Every element is invisible on the first frame and fades in over 0.5 s, ease-out, after its
// delay; those that grow in start at their smaller scale.
TEST_F(OnboardingPageTest, EachPageRevealsItsElementsInOrderAtTheirDelays) {
  struct Case {
    std::string page;
    // A builder rather than a built page, so each page is shown only after the queue is reset for
    // its case.
    std::function<std::vector<RevealStep>()> build;
  };
  // Storage read and written through the style page's binding; captured by reference by the styles
  // case.
  MapStyle selected = allStyles().front();
  const Case cases[] = {
      {"hero",
       [&] {
         auto p = show(std::make_shared<OnbHeroPage>(onContinue));
         return std::vector<RevealStep>{{"title", p->titleView(), 0, 0.97},
                                        {"subtitle", p->subtitleLabel(), 0.12, 1},
                                        {"button", p->button(), 0.24, 1}};
       }},
      {"navigation",
       [&] {
         auto p = show(std::make_shared<OnbNavigationPage>(onContinue));
         return std::vector<RevealStep>{{"title", p->titleView(), 0, 0.97},
                                        {"subtitle", p->subtitleLabel(), 0.12, 1},
                                        {"button", p->button(), 0.24, 1}};
       }},
      {"carplay",
       [&] {
         auto p = show(std::make_shared<OnbCarPlayPage>(onContinue));
         return std::vector<RevealStep>{{"screenshot", p->screenshot(), 0, 0.94},
                                        {"title row", p->titleRow(), 0.12, 0.97},
                                        {"subtitle", p->subtitleLabel(), 0.24, 1},
                                        {"button", p->button(), 0.36, 1}};
       }},
      {"rate",
       [&] {
         auto p = show(std::make_shared<OnbRatePage>(onContinue));
         return std::vector<RevealStep>{{"heart", p->heartGroup(), 0, 0.85},
                                        {"title", p->titleLabel(), 0.14, 0.97},
                                        {"subtitle", p->subtitleLabel(), 0.28, 1},
                                        {"button", p->button(), 0.42, 1}};
       }},
      {"styles",
       [&] {
         auto p = show(std::make_shared<OnbStyleSelectionPage>(
             NewOnboardingView::onboardingStyles(),
             ui::declarative::Binding<MapStyle>([&] { return selected; },
                                                [&](const MapStyle& s) { selected = s; }),
             onContinue));
         return std::vector<RevealStep>{{"header", p->header(), 0, 1},
                                        {"pager", p->pagerReader(), 0.14, 1},
                                        {"button", p->button(), 0.14, 1}};
       }},
  };
  // Ease-out progress at the midpoint of a 0.5 s fade; each check at delay + 0.25 expects this
  // alpha, and a scale this fraction of the way from hiddenScale to 1.
  const double half = ui::curveProgress(ui::AnimationCurve::easeOut, 0.5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    // Clearing the queue and starting the virtual clock at 0 before building times each page's
    // reveal from zero, with nothing left over from the page before.
    queue().clear();
    queue().useVirtualClock(0);
    const auto steps = c.build();
    for (const auto& step : steps) {
      SCOPED_TRACE(step.name);
      EXPECT_DOUBLE_EQ(step.view->alpha(), 1);  // the model is the revealed page at once
      EXPECT_NEAR(step.view->presented().alpha, 0, 1e-9);
      // Elements with hiddenScale 1 are expected not to be scaled down at all.
      EXPECT_NEAR(scaleOf(*step.view), step.hiddenScale, 1e-9);
    }
    for (const auto& step : steps) {
      SCOPED_TRACE(step.name);
      // Moves to the absolute time delay + 0.25; steps are listed by delay, so the amount is never
      // negative. For the rate page the heart is sampled at 0.25, then the title at 0.39; the
      // styles pager and button share 0.14, so the second advance is zero.
      queue().advance(step.delay + 0.25 - queue().now());
      EXPECT_NEAR(step.view->presented().alpha, half, 1e-6);
      // For the hero title, 0.97 at the start, this expects 0.97 + 0.03 × half.
      EXPECT_NEAR(scaleOf(*step.view), step.hiddenScale + (1 - step.hiddenScale) * half, 1e-6);
    }
    // Advancing one more second passes the end of every fade; the latest, the rate button at 0.42,
    // ends at 0.92.
    queue().advance(1);
    for (const auto& step : steps) EXPECT_DOUBLE_EQ(step.view->presented().alpha, 1) << step.name;
  }
}

TEST_F(OnboardingPageTest, TheHeroCarouselCyclesTheArtworkItHasInNumberOrder) {
  auto& bundle = foundation::Bundle::main();
  // Marks style_0 to style_21 absent, then a few present; the expected names leave out style_0 and
  // style_21 although they are present, and put style_20 after style_3, so the order is by number,
  // not by text.
  for (int n = 0; n <= 21; ++n) bundle.markImageAbsent("style_" + std::to_string(n));
  for (const char* name : {"style_1", "style_3", "style_20", "style_0", "style_21"})
    bundle.markImagePresent(name);
  EXPECT_EQ(OnbHeroPage::heroImageNames(), (std::vector<std::string>{"style_1", "style_3", "style_20"}));

  auto hero = show(std::make_shared<OnbHeroPage>(onContinue));
  ASSERT_EQ(hero->artworkViews().size(), 3u);
  EXPECT_EQ(hero->artworkViews()[0]->contentMode(), ui::ContentMode::scaleAspectFill);
  struct Step {
    double time;
    int index;
  };
  // The first change is expected at 1.5 s, then every 4.5 s (6.0, 10.5, 15.0), wrapping from the
  // last of the three pictures back to the first.
  for (const Step& s :
       {Step{1.49, 0}, Step{1.5, 1}, Step{5.99, 1}, Step{6.0, 2}, Step{10.5, 0}, Step{15.0, 1}}) {
    queue().advance(s.time - queue().now());
    EXPECT_EQ(hero->currentIndex.get(), s.index) << s.time;
  }
  // Each change is a 0.7 s ease-in-out cross-fade.
  queue().advance(0.35);
  // 0.35 s is half of the 0.7 s fade begun at 15.0, and ease-in-out is at 0.5 there, so the
  // incoming picture 1 and the outgoing picture 0 both sit at 0.5.
  EXPECT_NEAR(hero->artworkViews()[1]->presented().alpha, 0.5, 1e-6);
  EXPECT_NEAR(hero->artworkViews()[0]->presented().alpha, 0.5, 1e-6);
  // Leaving the screen stops the timer.
  hero->removeFromSuperview();
  EXPECT_EQ(hero->timers().pendingCount(), 0);
  // Twenty more seconds would pass several changes if a timer still ran; the index staying at 1
  // shows none does.
  queue().advance(20);
  EXPECT_EQ(hero->currentIndex.get(), 1);
}

TEST_F(OnboardingPageTest, WithoutTwoPicturesTheHeroStandsStill) {
  auto& bundle = foundation::Bundle::main();
  // Clears only style_1 to style_20, the numbers the carousel test shows being used.
  for (int n = 1; n <= 20; ++n) bundle.markImageAbsent("style_" + std::to_string(n));
  auto none = show(std::make_shared<OnbHeroPage>(onContinue));
  EXPECT_TRUE(none->artworkViews().empty());
  auto gradient = std::dynamic_pointer_cast<ui::declarative::LinearGradientView>(none->fallbackGradient());
  ASSERT_TRUE(gradient);
  EXPECT_EQ(gradient->colors(),
            (std::vector<ui::Color>{ui::Color::rgba(0.05, 0.05, 0.05), ui::Color::rgba(0.15, 0.15, 0.15)}));
  EXPECT_EQ(gradient->frame(), window->bounds());  // under the safe area too
  EXPECT_EQ(none->timers().pendingCount(), 0);

  bundle.markImagePresent("style_4");
  auto one = show(std::make_shared<OnbHeroPage>(onContinue));
  ASSERT_EQ(one->artworkViews().size(), 1u);
  EXPECT_FALSE(one->fallbackGradient());
  EXPECT_EQ(one->timers().pendingCount(), 0);
  // With one picture there is no timer, so ten seconds later it is still fully shown with no
  // cross-fade.
  queue().advance(10);
  EXPECT_DOUBLE_EQ(one->artworkViews()[0]->presented().alpha, 1);
}

TEST_F(OnboardingPageTest, TheNavigationBackgroundFallsBackAndZoomsForever) {
  auto& bundle = foundation::Bundle::main();
  // With the route image absent and western present, the page is expected to show western instead.
  bundle.markImageAbsent("onboarding_western_route");
  bundle.markImagePresent("western");
  auto western = show(std::make_shared<OnbNavigationPage>(onContinue));
  ASSERT_TRUE(western->picture());
  EXPECT_EQ(western->picture()->image(), ui::Image::named("western"));

  bundle.markImageAbsent("western");
  auto plain = show(std::make_shared<OnbNavigationPage>(onContinue));
  EXPECT_FALSE(plain->picture());
  ASSERT_EQ(plain->background()->subviews().size(), 1u);
  EXPECT_TRUE(
      std::dynamic_pointer_cast<ui::declarative::LinearGradientView>(plain->background()->subviews()[0]));
  // Under the safe area: from the top of the screen to its bottom.
  EXPECT_DOUBLE_EQ(plain->background()->frame().minY(), -window->safeAreaInsets().top);
  EXPECT_DOUBLE_EQ(plain->background()->frame().height(), window->bounds().height());
  struct Sample {
    double time, scale;
  };
  // The queue is not reset here, so sample times are measured from this start.
  const double start = queue().now();
  // The zoom runs from 1 to 1.12 in 7 s and back in 7 s, repeating: each midpoint (3.5, 10.5) is
  // 1.06, and 21 s is the top of the second cycle.
  for (const Sample& s : {Sample{0, 1}, Sample{3.5, 1.06}, Sample{7, 1.12}, Sample{10.5, 1.06}, Sample{14, 1},
                          Sample{21, 1.12}}) {
    queue().advance(start + s.time - queue().now());
    EXPECT_NEAR(scaleOf(*plain->background()), s.scale, 1e-6) << s.time;
  }
  plain->removeFromSuperview();
  // Removing the page is expected to stop the endless zoom.
  EXPECT_FALSE(plain->background()->hasRunningAnimations());

  // A long title wraps to three lines at most, shrinking down to 0.7 of its size first.
  const auto& title = *plain->titleLabel();
  EXPECT_EQ(title.numberOfLines(), 3);
  EXPECT_DOUBLE_EQ(title.minimumScaleFactor(), 0.7);
  EXPECT_TRUE(title.adjustsFontSizeToFitWidth());
}

TEST_F(OnboardingPageTest, TheCarPlayScreenshotStaysWithin360By240AndFallsBack) {
  auto& bundle = foundation::Bundle::main();
  bundle.markImageAbsent("onboarding_carplay");
  bundle.markImageAbsent("western");
  // A 1000-point-wide page shows that the screenshot width is capped at 360; at 16:9 its height is
  // 202.5, within 240, and it is centred at x 500.
  auto wide = show(std::make_shared<OnbCarPlayPage>(onContinue), 1000);
  const ui::Rect shot = wide->screenshot()->frame();
  EXPECT_DOUBLE_EQ(shot.width(), 360);
  EXPECT_DOUBLE_EQ(shot.height(), 360 / (16.0 / 9.0));
  EXPECT_DOUBLE_EQ(shot.midX(), 500);
  ASSERT_TRUE(wide->screenshot()->placeholderCaption());
  // With no asset found, the placeholder caption shows the first asset name.
  EXPECT_EQ(wide->screenshot()->placeholderCaption()->text(), "onboarding_carplay");
  // The block of picture, title and subtitle sits midway between the top and the button.
  const double above = shot.minY();
  const double below = wide->button()->frame().minY() - wide->subtitleLabel()->frame().maxY();
  // Allows one point of difference for rounding in layout.
  EXPECT_NEAR(above, below, 1);

  // Marking only western present is enough for a screenshot view, so the frame is expected to fall
  // back to that image.
  bundle.markImagePresent("western");
  auto phone = show(std::make_shared<OnbCarPlayPage>(onContinue));
  EXPECT_TRUE(phone->screenshot()->screenshotView());
  EXPECT_DOUBLE_EQ(phone->screenshot()->frame().width(), 360);
}

TEST_F(OnboardingPageTest, TheScreenshotFrameTakesTheFirstExistingAssetAndKeepsItsAspect) {
  auto& bundle = foundation::Bundle::main();
  bundle.markImageAbsent("first_shot");
  bundle.markImagePresent("second_shot");
  // Gives the first name marked present, and nullopt for an empty list.
  EXPECT_EQ(OnbScreenshotFrame::firstExistingAsset({"first_shot", "second_shot"}), "second_shot");
  EXPECT_EQ(OnbScreenshotFrame::firstExistingAsset({}), std::nullopt);

  // Asset names, a corner radius of 18 (checked just below) and an aspect of 16:9.
  OnbScreenshotFrame found({"first_shot", "second_shot"}, 18, 16.0 / 9.0);
  EXPECT_TRUE(found.screenshotView());
  EXPECT_EQ(found.screenshotView()->contentMode(), ui::ContentMode::scaleAspectFill);
  EXPECT_EQ(found.clip()->layer().cornerRadius(), 18);
  EXPECT_DOUBLE_EQ(found.clip()->layer().borderWidth(), 1);
  EXPECT_EQ(found.innerShadow()->shadowColor(), ui::Color::white().withAlpha(0.18));
  EXPECT_EQ(found.outerShadow()->shadowColor(), ui::Color::black().withAlpha(0.7));
  EXPECT_EQ(found.outerShadow()->shadowOffset(), (ui::Size{0, 12}));
  EXPECT_EQ(found.outerShadow()->content(), found.innerShadow());  // cast from the frame and its glow
  struct Fit {
    ui::Size space;
    ui::Rect fitted;
  };
  // 400 × 90 limits the height: 90 × 16/9 = 160 wide, centred at x (400 − 160) / 2 = 120. 160 ×
  // 400 limits the width: 160 / (16/9) = 90 high, at y (400 − 90) / 2 = 155. The outer shadow
  // follows the fitted frame.
  for (const Fit& f :
       {Fit{{400, 90}, ui::Rect::make(120, 0, 160, 90)}, Fit{{160, 400}, ui::Rect::make(0, 155, 160, 90)}}) {
    found.setFrame(ui::Rect{{0, 0}, f.space});
    found.layoutIfNeeded();
    EXPECT_EQ(found.fittedFrame(), f.fitted);
    EXPECT_EQ(found.outerShadow()->frame(), f.fitted);
  }

  // With no asset present there is no image view, and the caption names the asset; an empty list
  // gives an empty caption.
  OnbScreenshotFrame missing({"first_shot"}, 18, 1);
  EXPECT_FALSE(missing.screenshotView());
  EXPECT_EQ(missing.placeholderCaption()->text(), "first_shot");
  OnbScreenshotFrame empty({}, 18, 1);
  EXPECT_EQ(empty.placeholderCaption()->text(), "");
}

TEST_F(OnboardingPageTest, TheButtonSinksWhileTouchedAndATapFiresOneHapticThenTheAction) {
  auto button = show(std::make_shared<OnbPrimaryButton>("Go", onContinue));
  // Replaces the safe-area frame from show with a button-sized one.
  button->setFrame(ui::Rect::make(28, 600, 334, 58));
  window->layoutNow();
  ui::TouchInjector touches(*window);
  const ui::Point centre = windowFrame(*button).center();

  touches.down(centre);
  EXPECT_TRUE(button->pressed.get());
  // Still above 0.97 at 0.06 s and at it by 0.12 s, so the sink takes between 0.06 and 0.12 s.
  queue().advance(0.06);
  EXPECT_GT(scaleOf(*button->pressable()), 0.97);
  queue().advance(0.06);
  EXPECT_NEAR(scaleOf(*button->pressable()), 0.97, 1e-9);
  EXPECT_TRUE(haptics->styles().empty());  // the haptic belongs to the tap, not the touch
  // Lifting inside the button ends the press and gives one medium haptic and one continue at once,
  // before any time passes.
  touches.up(centre);
  EXPECT_FALSE(button->pressed.get());
  EXPECT_EQ(haptics->styles(), (std::vector<ImpactStyle>{ImpactStyle::medium}));
  EXPECT_EQ(continued, 1);
  // The scale is back to 1 within 0.18 s of the lift.
  queue().advance(0.18);
  EXPECT_NEAR(scaleOf(*button->pressable()), 1, 1e-9);

  // A touch that wanders off and lifts far away sinks and restores, but is no tap.
  touches.drag(centre, {centre.x, 100}, 6);
  EXPECT_FALSE(button->pressed.get());
  EXPECT_EQ(haptics->styles().size(), 1u);
  EXPECT_EQ(continued, 1);

  // The title's own height plus 36.
  EXPECT_DOUBLE_EQ(button->intrinsicContentSize().height,
                   button->titleLabel()->intrinsicContentSize().height + 36);
  // Half the 58-point height, so the ends are fully round.
  EXPECT_EQ(button->capsule()->layer().cornerRadius(), 29);
  EXPECT_EQ(button->titleLabel()->textColor(), ui::Color::black());
}

TEST_F(OnboardingPageTest, TheRatePageAsksForAReviewInTheActiveWindowSceneAndGoesOnHalfASecondLater) {
  struct Case {
    const char* name;
    ui::SceneActivationState state;
    std::size_t requests;
  };
  for (const Case& c : {Case{"active", ui::SceneActivationState::foregroundActive, 1},
                        Case{"in the background", ui::SceneActivationState::background, 0}}) {
    SCOPED_TRACE(c.name);
    // Continue count, review recorder and analytics are reset for each case.
    continued = 0;
    reviews = testsupport::ReviewRequestRecorder::attach();
    env.analytics.clear();
    // The scene holds its own window, not the page's; a review request is expected to go to it
    // only when it is foreground active.
    auto phone = std::make_shared<ui::Window>(ui::DisplayEnvironment::phone());
    ui::Application::shared().setConnectedScenes(
        {std::make_shared<ui::declarative::WindowScene>("phone", phone, c.state)});
    auto rate = show(std::make_shared<OnbRatePage>(onContinue));
    // Lets the reveal end (the button's at 0.92 s) before the tap.
    queue().advance(1);
    tapIn(*rate->button());
    // The tap is logged whether or not a review is requested.
    EXPECT_EQ(env.analytics.names(), (std::vector<std::string>{"onboarding_rate_tapped"}));
    ASSERT_EQ(reviews->requests().size(), c.requests);
    if (c.requests) {
      EXPECT_EQ(reviews->requests()[0].scene, "phone");
    }
    // The page moves on exactly 0.5 s after the tap: not at 0.49, but at 0.50.
    queue().advance(0.49);
    EXPECT_EQ(continued, 0);
    queue().advance(0.01);
    EXPECT_EQ(continued, 1);
  }
  // Leaves no connected scenes behind for later tests.
  ui::Application::shared().setConnectedScenes({});
}

TEST_F(OnboardingPageTest, TheHeartAndItsGlowPulseEvery2Point8Seconds) {
  auto rate = show(std::make_shared<OnbRatePage>(onContinue));
  EXPECT_DOUBLE_EQ(rate->glow()->startRadius(), 10);
  EXPECT_DOUBLE_EQ(rate->glow()->endRadius(), 140);
  // 280 is twice the glow's end radius.
  EXPECT_EQ(rate->glow()->frame().size, (ui::Size{280, 280}));
  struct Sample {
    double time, heart, glow, glowOpacity;
  };
  // A 2.8 s cycle: smallest at 0 and 2.8, largest at 1.4 and 4.2; the heart goes 0.95 to 1.05, the
  // glow 0.92 to 1.15 with opacity 0.55 to 0.9.
  for (const Sample& s : {Sample{0, 0.95, 0.92, 0.55}, Sample{1.4, 1.05, 1.15, 0.9},
                          Sample{2.8, 0.95, 0.92, 0.55}, Sample{4.2, 1.05, 1.15, 0.9}}) {
    queue().advance(s.time - queue().now());
    SCOPED_TRACE(s.time);
    EXPECT_NEAR(scaleOf(*rate->heartShadow()), s.heart, 1e-6);
    EXPECT_NEAR(scaleOf(*rate->glow()), s.glow, 1e-6);
    EXPECT_NEAR(rate->glow()->presented().alpha, s.glowOpacity, 1e-6);
  }
  rate->removeFromSuperview();
  // Removing the page is expected to stop the pulse.
  EXPECT_FALSE(rate->glow()->hasRunningAnimations());
}

}  // namespace
}  // namespace vendrosk::testing
