// The full-screen style picker as the user meets it: tapping the pill opens it over the map, it
// comes in on the clock, marks the style in use, scrolls, and closes without choosing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/MapScreen/fullscreen_style_picker_view.h"
#include "app_screen_fixture.h"
#include "platform/render/draw_capture.h"
#include "platform/ui/declarative/hosting_controller.h"
#include "platform/ui/renderer.h"
#include "platform/ui/scroll_view.h"

namespace vendrosk::testing {
namespace {

// Fixture for the style picker tests; openPicker fills host and picker, so call it only after
// launchToMap has produced a map screen, and each later call replaces both with the newest
// presentation.
class StylePickerTest : public AppScreenTest {
 protected:
  // Taps the style pill; the picker is on screen (its entrance just begun).
  FullscreenStylePickerView& openPicker(AdvancedViewController& screen) {
    // The pill is found through the screen's test API and tapped at its centre in window
    // coordinates, the same path a finger takes.
    const auto& pill = AdvancedViewControllerTestApi(screen).stylePillView();
    ui::TouchInjector(*app->window()).tap(windowFrame(*pill).center());
    // The picker is expected to arrive as the presented controller of the map screen, a
    // declarative hosting controller whose root view is the picker itself.
    host = std::dynamic_pointer_cast<ui::declarative::HostingController>(screen.presentedViewController());
    EXPECT_TRUE(host) << "no picker presented";
    picker = std::dynamic_pointer_cast<FullscreenStylePickerView>(host->rootView());
    EXPECT_TRUE(picker);
    // One layout pass so windowFrame reads real frames; no time has been advanced, so every
    // entrance animation is still at its start.
    app->window()->layoutNow();
    return *picker;
  }
  // A fresh injector on the app window for each tap; nothing about the touch is kept between
  // calls.
  void tap(ui::Point at) { ui::TouchInjector(*app->window()).tap(at); }

  // Both fields stay null until openPicker runs and keep the picker alive after the returned
  // reference is handed out.
  std::shared_ptr<ui::declarative::HostingController> host;
  std::shared_ptr<FullscreenStylePickerView> picker;
};

// launchToMap without a URL starts in the first catalogue style, which is why the opening event
// reports allStyles()[0] as current_style.
TEST_F(StylePickerTest, TheFullScreenPickerOpensOverTheMapWithACrossDissolve) {
  auto& screen = launchToMap();
  auto& picker = openPicker(screen);

  const auto events = env.analytics.events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().name, "style_picker_opened");
  EXPECT_EQ(events.back().parameters,
            (analytics::Parameters{{"current_style", allStyles()[0].url}, {"presentation", "fullscreen"}}));

  // Over-full-screen with a clear host background keeps the map screen drawn underneath; the
  // dimming comes from the picker's own backdrop, not the host view.
  EXPECT_EQ(host->modalPresentationStyle(), ui::ModalPresentationStyle::overFullScreen);
  EXPECT_EQ(host->modalTransitionStyle(), ui::ModalTransitionStyle::crossDissolve);
  EXPECT_EQ(host->view()->backgroundColor(), ui::Color::clear());
  EXPECT_TRUE(host->placement().ignoresSafeArea);
  // The whole window, the map still under it.
  EXPECT_EQ(windowFrame(picker), app->window()->bounds());
  EXPECT_EQ(windowFrame(*picker.backdrop()), app->window()->bounds());
  // The presenting screen's view still has a window, so the map was not removed from the hierarchy
  // by the presentation.
  EXPECT_TRUE(screen.view()->window());
  // The presentation dissolves in over 0.3 s.
  const ui::View* container = host->view()->superview();
  ASSERT_TRUE(container);
  // Half of the 0.3 s dissolve; the bounds 0.05 and 0.95 only require the fade to be under way,
  // whatever its curve.
  advance(0.15);
  EXPECT_GT(container->presented().alpha, 0.05);
  EXPECT_LT(container->presented().alpha, 0.95);

  EXPECT_EQ(picker.titleLabel()->text(), "Map Styles");
  EXPECT_EQ(picker.titleLabel()->font(),
            ui::Font::system(30, ui::FontWeight::heavy, ui::FontDesign::rounded));
  EXPECT_EQ(picker.titleLabel()->textColor(), ui::Color::white());
  EXPECT_EQ(picker.closeButton()->tintColor(), ui::Color::white().withAlpha(0.85));
  // Header padding: 60 above the row inside the safe area, 20 at the sides.
  const double safeTop = app->window()->displayEnvironment().safeArea().top;
  EXPECT_DOUBLE_EQ(windowFrame(*picker.header()).minY(), safeTop);
  EXPECT_DOUBLE_EQ(windowFrame(*picker.titleLabel()).minX(), 20);
  EXPECT_DOUBLE_EQ(windowFrame(*picker.closeButton()).maxX(), 390 - 20);
  // Only a lower bound: the title sits at least 60 below the safe-area top, while the header view
  // itself starts exactly at it.
  EXPECT_GE(windowFrame(*picker.titleLabel()).minY(), safeTop + 60);

  // One card per style, in catalogue order, 12 apart, 20 from the sides.
  const auto& cards = picker.cards();
  ASSERT_EQ(cards.size(), allStyles().size());
  // Cards are compared index by index with the catalogue, so any reordering or a missing style
  // fails here; 390 - 40 = 350 points wide leaves 20 on each side.
  for (std::size_t i = 0; i < cards.size(); ++i) {
    EXPECT_EQ(cards[i]->nameLabel()->text(), allStyles()[i].name);
    EXPECT_EQ(cards[i]->frame().width(), 390 - 40);
    EXPECT_EQ(cards[i]->thumbnail()->frame().size, (ui::Size{72, 72}));
    EXPECT_DOUBLE_EQ(cards[i]->thumbnail()->layer().cornerRadius(), 12);
    if (i > 0) {
      // The gap is measured from one card's bottom to the next card's top, so card heights do not
      // enter into it.
      EXPECT_DOUBLE_EQ(cards[i]->frame().minY() - cards[i - 1]->frame().maxY(), 12);
    }
  }
}

// Three separate entrances are checked: a timed fade on the backdrop, a spring on the header, and
// staggered springs on the cards that wait for a reveal.
TEST_F(StylePickerTest, BackdropHeaderAndCardsComeInWithTheirOwnAnimations) {
  auto& picker = openPicker(launchToMap());
  // The header's visibility flag is already set at open, while the set of revealed card indices
  // stays empty until the reveal.
  EXPECT_TRUE(picker.headerVisible.get());
  EXPECT_TRUE(picker.visibleIndices.get().empty());

  // The backdrop fades in: ease-out over 0.25 s, black at 0.55.
  const auto& backdrop = *picker.backdrop();
  EXPECT_EQ(backdrop.backgroundColor(), ui::Color::black().withAlpha(0.55));
  // A timing with no spring is a curve animation; its duration and curve are what the later
  // fraction check relies on.
  const auto fade = backdrop.runningAnimationTiming(ui::AnimatableProperty::alpha);
  ASSERT_TRUE(fade);
  EXPECT_FALSE(fade->spring);
  EXPECT_EQ(fade->curve, ui::AnimationCurve::easeOut);
  EXPECT_DOUBLE_EQ(fade->duration, 0.25);
  EXPECT_NEAR(backdrop.presented().alpha, 0, 1e-9);

  // The header springs down from 16 points up while it fades in.
  const auto& header = *picker.header();
  for (auto property : {ui::AnimatableProperty::alpha, ui::AnimatableProperty::transform}) {
    const auto spring = header.runningAnimationTiming(property);
    ASSERT_TRUE(spring && spring->spring);
    EXPECT_DOUBLE_EQ(spring->spring->response, 0.4);
    EXPECT_DOUBLE_EQ(spring->spring->dampingFraction, 0.8);
    EXPECT_DOUBLE_EQ(spring->delay, 0);
  }
  // With no time advanced, the header is drawn 16 points above its resting place.
  EXPECT_DOUBLE_EQ(header.presented().transform.ty, -16);

  // Nothing of the cards moves before 0.05 s.
  advance(0.04);
  EXPECT_TRUE(picker.visibleIndices.get().empty());
  for (const auto& card : picker.cards()) {
    EXPECT_DOUBLE_EQ(card->presented().alpha, 0);
    EXPECT_DOUBLE_EQ(card->presented().transform.tx, 60);
  }
  EXPECT_NEAR(backdrop.presented().alpha, fade->fraction(0.04), 1e-9);
  // The header's offset is -16 scaled by the part of the spring (response 0.4, damping 0.8) not
  // yet covered at 0.04 s.
  EXPECT_NEAR(header.presented().transform.ty, -16 * (1 - ui::springPosition({0.4, 0.8}, 0.04)), 1e-9);

  // At 0.05 s every card is revealed, each spring starting 0.05 s after the one before.
  advance(0.01);
  EXPECT_EQ(picker.visibleIndices.get().size(), allStyles().size());
  const auto& cards = picker.cards();
  for (std::size_t i = 0; i < cards.size(); ++i) {
    SCOPED_TRACE(i);
    const auto slide = cards[i]->runningAnimationTiming(ui::AnimatableProperty::transform);
    ASSERT_TRUE(slide && slide->spring);
    EXPECT_DOUBLE_EQ(slide->spring->response, 0.5);
    EXPECT_DOUBLE_EQ(slide->spring->dampingFraction, 0.78);
    // The stagger comes from per-card delays rather than separate reveals: card i waits 0.05 × i,
    // so the ninth card (i = 8) waits 0.4 s, and its fade shares the slide's delay.
    EXPECT_DOUBLE_EQ(slide->delay, 0.05 * static_cast<double>(i));
    EXPECT_EQ(cards[i]->runningAnimationTiming(ui::AnimatableProperty::alpha)->delay, slide->delay);
  }
  // 0.42 s later the last card (delay 0.4) has just set off; the first is nearly home.
  advance(0.42);
  const auto& last = *cards.back();
  EXPECT_NEAR(last.presented().transform.tx, 60 * (1 - ui::springPosition({0.5, 0.78}, 0.02)), 1e-9);
  EXPECT_GT(last.presented().transform.tx, 55);
  EXPECT_LT(cards.front()->presented().transform.tx, 6);
  EXPECT_DOUBLE_EQ(backdrop.presented().alpha, 1);

  // Three more seconds lets every spring settle to full alpha and the identity transform.
  advance(3);
  for (const auto& card : cards) {
    EXPECT_DOUBLE_EQ(card->presented().alpha, 1);
    EXPECT_EQ(card->presented().transform, ui::AffineTransform::identity());
  }
  EXPECT_EQ(header.presented().transform, ui::AffineTransform::identity());
}

// The head-up display and the style pill lie under the title: none of them may read through the
// picker's header, whatever the style draws them in.
class StylePickerHeaderTest : public StylePickerTest, public ::testing::WithParamInterface<std::size_t> {};

// Each instance renders the window twice, with and without the HUD and the style pill, and
// requires the rows above the header's bottom to match, so nothing of those controls shows through
// the picker.
TEST_P(StylePickerHeaderTest, NothingOfTheMapScreensControlsReadsThroughTheTitleArea) {
  const MapStyle& style = allStyles().at(GetParam());
  SCOPED_TRACE(style.name);
  auto& screen = launchToMap(style.url);
  // A fix is delivered so the HUD has text to draw; an empty display could pass trivially.
  deliver(fixAt(kHarbour, 13.9, 45));  // the display's lines filled in
  auto& picker = openPicker(screen);
  // One second lets the entrance finish; the layout pass then makes the header frame final before
  // rendering.
  advance(1);
  app->window()->layoutNow();
  const auto seen = ui::renderToPixels(*app->window(), 1);

  // The same picker over the map alone.
  AdvancedViewControllerTestApi inside(screen);
  // Hiding the two controls leaves the map and the picker as the reference image for the same
  // scene.
  for (const std::shared_ptr<ui::View>& control :
       std::initializer_list<std::shared_ptr<ui::View>>{inside.hudView(), inside.stylePillView()})
    control->setHidden(true);
  app->window()->layoutNow();
  const auto mapAlone = ui::renderToPixels(*app->window(), 1);

  // The header's bottom is truncated to a whole pixel row at scale 1; only the rows above it are
  // compared.
  const int headerBottom = static_cast<int>(windowFrame(*picker.header()).maxY());
  int showing = 0;
  for (int y = 0; y < headerBottom; ++y)
    for (int x = 0; x < seen.width(); ++x) {
      const ui::Color a = seen.pixel(x, y), b = mapAlone.pixel(x, y);
      // A pixel counts as showing through when any one colour channel differs by more than 0.1;
      // smaller differences are ignored.
      if (std::max({std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)}) > 0.1)
        ++showing;
    }
  EXPECT_EQ(showing, 0);
}

// Range(0, 9) gives indices 0 to 8, one per style; allStyles().at() throws for an index past the
// catalogue's end, failing that instance. Instances are named Style0 to Style8.
INSTANTIATE_TEST_SUITE_P(EveryStyle, StylePickerHeaderTest, ::testing::Range<std::size_t>(0, 9),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           return "Style" + std::to_string(info.param);
                         });

TEST_F(StylePickerTest, OnlyTheCardOfTheStyleInUseIsMarked) {
  // Two launches, in the first style and in the fourth, so a card marked by position alone would
  // fail one of them.
  for (std::size_t current : {std::size_t{0}, std::size_t{3}}) {
    SCOPED_TRACE(current);
    auto& picker = openPicker(launchToMap(allStyles()[current].url));
    // Two seconds so colours and outlines are read after the entrance has ended.
    advance(2);
    const ui::Color accent = allStyles()[current].theme.uiAccentColor;
    const auto& cards = picker.cards();
    for (std::size_t i = 0; i < cards.size(); ++i) {
      SCOPED_TRACE(allStyles()[i].name);
      const auto& card = *cards[i];
      const bool selected = i == current;
      EXPECT_EQ(card.isSelected(), selected);
      EXPECT_EQ(card.outline()->strokeColor(), selected ? accent : ui::Color::white().withAlpha(0.18));
      EXPECT_DOUBLE_EQ(card.outline()->strokeStyle().width, selected ? 2 : 1);
      EXPECT_DOUBLE_EQ(card.outline()->shapeCornerRadius(), 16);
      EXPECT_EQ(card.background()->colorScheme(), ui::declarative::ColorScheme::dark);
      EXPECT_EQ(card.nameLabel()->font(),
                ui::Font::system(18, ui::FontWeight::bold, ui::FontDesign::rounded));
      EXPECT_EQ(card.nameLabel()->textColor(), ui::Color::white());
      // ASSERT_EQ because unselected cards carry no "Active" label and no checkmark at all (null),
      // and the next lines dereference them.
      ASSERT_EQ(card.activeLabel() != nullptr, selected);
      ASSERT_EQ(card.checkmark() != nullptr, selected);
      if (!selected) continue;
      EXPECT_EQ(card.activeLabel()->text(), "Active");
      EXPECT_EQ(card.activeLabel()->textColor(), accent);
      EXPECT_EQ(card.activeLabel()->font(), ui::Font::system(12, ui::FontWeight::semibold));
      EXPECT_EQ(card.checkmark()->effectiveTintColor(), accent);
      // Text under the thumbnail's right edge + 14, the checkmark 12 in from the right.
      EXPECT_DOUBLE_EQ(card.nameLabel()->frame().minX(), 12 + 72 + 14);
      EXPECT_DOUBLE_EQ(card.checkmark()->frame().maxX(), card.bounds().width() - 12);
    }
    // Drawn: exactly one outline of width 2, in the accent colour.
    ui::DrawCapture capture;
    ui::renderToPixels(*app->window(), 1);
    int accentOutlines = 0;
    for (const auto& stroke : capture.commands(ui::DrawCommand::Kind::stroke))
      accentOutlines += stroke.lineWidth == 2 && stroke.color == accent && stroke.bounds.size.height == 96;
    EXPECT_EQ(accentOutlines, 1);
    // Dropping the app and clearing the queue lets the next pass launch a fresh map screen in
    // another style.
    app.reset();
    queue().clear();
  }
}

TEST_F(StylePickerTest, AURLNoStyleHasMarksNoCard) {
  launchToMap();
  // Built directly with a style URL that is not in the catalogue, so no card's URL can match it.
  FullscreenStylePickerView picker("mapbox://styles/morvena/retired", allStyles()[0].theme, {}, {});
  for (const auto& card : picker.cards()) {
    EXPECT_FALSE(card->isSelected());
    EXPECT_EQ(card->outline()->strokeColor(), ui::Color::white().withAlpha(0.18));
  }
}

// Three tap targets, each tried on a freshly opened picker; none may change the style or record a
// change.
TEST_F(StylePickerTest, TheCloseButtonAndTheBackdropCloseThePickerWithoutAChoice) {
  auto& screen = launchToMap();
  struct Case {
    const char* name;
    std::function<ui::Point(FullscreenStylePickerView&)> where;
  };
  // The safe-area top is written as 47 rather than read from the window, so the "above the title"
  // point is (195, 77), the middle of the 390-wide window and above the title's lowest possible
  // top of 107.
  const double safeTop = 47;
  for (const Case& c : {Case{"close button", [](auto& p) { return windowFrame(*p.closeButton()).center(); }},
                        Case{"backdrop above the title",
                             [&](auto&) {
                               return ui::Point{195, safeTop + 30};
                             }},
                        Case{"backdrop beside the title", [&](auto& p) {
                               const ui::Rect title = windowFrame(*p.titleLabel());
                               // Twenty points past the title's right edge at its vertical middle:
                               // backdrop, not title.
                               return ui::Point{title.maxX() + 20, title.midY()};
                             }}}) {
    SCOPED_TRACE(c.name);
    // The same screen is reused, so each case first requires the previous picker to have closed.
    auto& picker = openPicker(screen);
    advance(1);
    tap(c.where(picker));
    // 0.3 s for the dissolve out to end before checking that nothing is presented.
    advance(0.3);
    EXPECT_FALSE(screen.presentedViewController());
    const auto names = env.analytics.names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "map_style_changed"), 0);
    EXPECT_EQ(screen.currentStyleURL(), allStyles()[0].url);
  }
  // After all three cases nothing has been stored under the selected-style key.
  EXPECT_FALSE(env.defaults().string(settings_key::kSelectedMapStyle));
}

TEST_F(StylePickerTest, TheColumnScrollsToTheLastStyleByDrag) {
  auto& screen = launchToMap();
  auto& picker = openPicker(screen);
  advance(1);
  const auto& column = *picker.cardColumn();
  // The drag test means anything only if the column can scroll; a zero maximum offset stops it.
  ASSERT_GT(column.maximumContentOffset().y, 0) << "nine cards do not fit on the phone";
  // A 550-point upward drag; a result equal to the maximum offset shows the column is clamped at
  // its end rather than overscrolled.
  ui::TouchInjector(*app->window()).drag({195, 700}, {195, 150}, 20);
  EXPECT_DOUBLE_EQ(column.contentOffset().y, column.maximumContentOffset().y);
  // The last card sits 60 above the column's bottom.
  const auto& last = *picker.cards().back();
  // The column keeps 60 points of padding under the last card when scrolled to the bottom.
  EXPECT_DOUBLE_EQ(windowFrame(column).maxY() - windowFrame(last).maxY(), 60);
  // Tapping the scrolled-in last card selects the last catalogue style.
  tap(windowFrame(last).center());
  EXPECT_EQ(screen.currentStyleURL(), allStyles().back().url);
}

TEST_F(StylePickerTest, ThePillDipsWhilePressedAndOpensThePickerWhenReleasedOnIt) {
  auto& screen = launchToMap();
  auto& pill = *AdvancedViewControllerTestApi(screen).stylePillView();
  ui::TouchInjector finger(*app->window());
  const ui::Point centre = windowFrame(pill).center();

  // A finger held down without lifting: the pill dims toward 0.85 and shrinks to 0.96 over 0.1 s.
  finger.down(centre);
  advance(0.05);
  EXPECT_LT(pill.presented().alpha, 1);
  EXPECT_GT(pill.presented().alpha, 0.85);
  advance(0.05);
  EXPECT_DOUBLE_EQ(pill.presented().alpha, 0.85);
  EXPECT_EQ(pill.presented().transform, ui::AffineTransform::scale(0.96, 0.96));
  EXPECT_FALSE(screen.presentedViewController()) << "nothing opens before the finger lifts";
  // Lifted elsewhere: back to normal within 0.1 s, and no picker.
  finger.move({centre.x, centre.y + 300});
  finger.up({centre.x, centre.y + 300});
  advance(0.1);
  EXPECT_DOUBLE_EQ(pill.presented().alpha, 1);
  EXPECT_FALSE(screen.presentedViewController());

  // A full tap on the pill's centre presents the hosting controller.
  finger.tap(centre);
  EXPECT_TRUE(
      std::dynamic_pointer_cast<ui::declarative::HostingController>(screen.presentedViewController()));
}

// The map screen is built by hand in its own phone window with no app delegate; the chosen style
// must still reach the screen and its map view.
TEST_F(StylePickerTest, WithoutAnAppDelegateThePhoneChangesStyleAndTheCarIsLeftAlone) {
  ASSERT_FALSE(AppDelegate::shared());
  auto window = std::make_shared<ui::Window>(ui::DisplayEnvironment::phone());
  auto screen = std::make_shared<AdvancedViewController>();
  window->setRootViewController(screen);
  // Running the queue lets the screen finish loading before layout and the tap.
  queue().runUntilIdle();
  window->layoutNow();
  const auto& pill = AdvancedViewControllerTestApi(*screen).stylePillView();
  ui::TouchInjector finger(*window);
  finger.tap(windowFrame(*pill).center());
  advance(1);
  window->layoutNow();
  auto host =
      std::dynamic_pointer_cast<ui::declarative::HostingController>(screen->presentedViewController());
  ASSERT_TRUE(host);
  // The third card, index 2, which is not the style the screen started in.
  const auto& card = *std::dynamic_pointer_cast<FullscreenStylePickerView>(host->rootView())->cards()[2];
  finger.tap(windowFrame(card).center());
  advance(0.3);
  // After the 0.3 s close, the queue is drained so the style change reaches the map view's style.
  queue().runUntilIdle();
  EXPECT_EQ(screen->currentStyleURL(), allStyles()[2].url);
  EXPECT_EQ(screen->navigationMapView()->mapView()->map().style().uri(), allStyles()[2].url);
  EXPECT_FALSE(screen->presentedViewController());
  // Choosing a style did not create an app delegate.
  EXPECT_FALSE(AppDelegate::shared());
}

}  // namespace
}  // namespace vendrosk::testing
