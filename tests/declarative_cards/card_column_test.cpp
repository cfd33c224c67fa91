// The declarative pieces of a column of cards: the scrolling column, the material fill, the
// outline stroke, a tap anywhere on a view, and springs that start late.
#include <gtest/gtest.h>

#include "platform/foundation/main_queue.h"
#include "platform/render/draw_capture.h"
#include "platform/render/pixel_buffer.h"
#include "platform/ui/button.h"
#include "platform/ui/declarative/material_view.h"
#include "platform/ui/declarative/spring_animation.h"
#include "platform/ui/declarative/stroked_shape_view.h"
#include "platform/ui/declarative/tap_gesture.h"
#include "platform/ui/declarative/vertical_scroll_stack.h"
#include "platform/ui/event_dispatch.h"
#include "platform/ui/renderer.h"
#include "platform/ui/window.h"

namespace {

using namespace ui;
using namespace ui::declarative;

class CardColumnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::MainQueue::main().clear();
    foundation::MainQueue::main().useVirtualClock(0);
  }
  void TearDown() override { foundation::MainQueue::main().clear(); }
  static void advance(double seconds) { foundation::MainQueue::main().advance(seconds); }
};

// A card that asks for a fixed height.
class FixedHeightView : public View {
 public:
  explicit FixedHeightView(double height) : height_(height) {}
  Size intrinsicContentSize() const override { return {kNoIntrinsicMetric, height_}; }

 private:
  double height_;
};

TEST_F(CardColumnTest, TheColumnStacksItsViewsInsideThePaddingAndScrollsThemByDrag) {
  auto window = std::make_shared<Window>(DisplayEnvironment::phone());
  auto column = std::make_shared<VerticalScrollStack>(12, EdgeInsets{0, 20, 60, 20}, true);
  column->setFrame(Rect::make(0, 100, 390, 400));
  window->addSubview(column);
  std::vector<std::shared_ptr<View>> cards;
  for (double height : {96.0, 50.0, 96.0, 96.0, 96.0}) {
    cards.push_back(std::make_shared<FixedHeightView>(height));
    column->addArrangedView(cards.back());
  }
  cards[1]->setHidden(true);  // a hidden view takes no room
  window->layoutNow();

  EXPECT_EQ(cards[0]->frame(), Rect::make(20, 0, 350, 96));
  EXPECT_EQ(cards[2]->frame(), Rect::make(20, 108, 350, 96));
  EXPECT_EQ(cards[4]->frame(), Rect::make(20, 324, 350, 96));
  EXPECT_EQ(column->contentSize(), (Size{390, 420 + 60}));
  EXPECT_TRUE(column->showsIndicators());

  // A finger dragging up by 200 points moves the content as far as it goes (80 points); while it
  // drags, the indicator bar runs down the right edge to the bottom.
  EXPECT_EQ(column->indicatorFrame(), Rect{});
  TouchInjector finger(*window);
  finger.down({195, 450});
  for (int step = 1; step <= 10; ++step) finger.move({195, 450 - 20.0 * step});
  EXPECT_EQ(column->contentOffset(), (Point{0, 80}));
  const Rect bar = column->indicatorFrame();
  EXPECT_DOUBLE_EQ(bar.maxX(), 390 - 3);
  EXPECT_DOUBLE_EQ(bar.maxY(), 80 + 400 - 3);  // content coordinates: the bottom of what is seen
  EXPECT_NEAR(bar.height(), 394 * 400 / 480.0, 1e-9);
  finger.up({195, 250});
  EXPECT_EQ(column->indicatorFrame(), Rect{});
  EXPECT_EQ(cards[4]->convertRectTo(cards[4]->bounds(), nullptr), Rect::make(20, 100 + 324 - 80, 350, 96));
}

TEST_F(CardColumnTest, TheOutlineIsStrokedOnTheEdgeOfItsRoundedRectangle) {
  StrokeStyle style;
  style.width = 2;
  auto outline = std::make_shared<RoundedRectangleStroke>(16, Color::rgba(1, 0.85, 0.1, 1), style);
  outline->setFrame(Rect::make(0, 0, 100, 60));
  DrawCapture capture;
  const PixelBuffer pixels = renderToPixels(*outline, 1);
  const auto strokes = capture.commands(DrawCommand::Kind::stroke);
  ASSERT_EQ(strokes.size(), 1u);
  EXPECT_EQ(strokes[0].bounds, Rect::make(0, 0, 100, 60));
  EXPECT_DOUBLE_EQ(strokes[0].lineWidth, 2);
  EXPECT_EQ(strokes[0].color, Color::rgba(1, 0.85, 0.1, 1));
  // The line straddles the edge: its inner half is drawn, the inside stays clear.
  EXPECT_GT(pixels.pixel(50, 0).alpha, 0.9);
  EXPECT_LT(pixels.pixel(50, 30).alpha, 0.01);
  // The corner is rounded: the very corner pixel is outside the shape.
  EXPECT_LT(pixels.pixel(0, 0).alpha, 0.01);
  EXPECT_FALSE(outline->isUserInteractionEnabled());
}

TEST_F(CardColumnTest, TheDarkMaterialSoftensWhatLiesUnderItAndTintsIt) {
  auto root = std::make_shared<View>(Rect::make(0, 0, 80, 40));
  root->setBackgroundColor(Color::white());
  auto stripe = std::make_shared<View>(Rect::make(38, 0, 4, 40));
  stripe->setBackgroundColor(Color::black());
  root->addSubview(stripe);
  auto material = std::make_shared<MaterialView>(Material::ultraThin, ColorScheme::dark, 8);
  material->setFrame(Rect::make(0, 0, 80, 40));
  root->addSubview(material);

  DrawCapture capture;
  const PixelBuffer pixels = renderToPixels(*root, 1);
  const auto fills = capture.commands(DrawCommand::Kind::material);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].color, material->tint());
  EXPECT_LT(material->tint().alpha, 1);  // the background shows through
  // The sharp stripe is blurred into its neighbours, and the white is darkened by the tint.
  EXPECT_LT(pixels.pixel(34, 20).red, 0.6);
  EXPECT_GT(pixels.pixel(40, 20).red, 0.05);
  EXPECT_LT(pixels.pixel(10, 20).red, 0.8);
  EXPECT_GT(pixels.pixel(10, 20).red, 0.3);
  EXPECT_FALSE(material->isUserInteractionEnabled());
}

TEST_F(CardColumnTest, ATapAnywhereOnTheViewRunsItsActionButAControlInsideKeepsItsOwn) {
  auto window = std::make_shared<Window>(DisplayEnvironment::phone());
  auto area = std::make_shared<View>(Rect::make(0, 0, 390, 300));  // no background: transparent
  window->addSubview(area);
  int taps = 0, buttonTaps = 0;
  onTapGesture(*area, [&] { ++taps; });
  auto button = Button::make(ButtonType::custom);
  button->setFrame(Rect::make(300, 20, 60, 60));
  button->addTarget(ControlEvent::touchUpInside, [&](Control&) { ++buttonTaps; });
  area->addSubview(button);

  TouchInjector finger(*window);
  finger.tap({10, 290});
  finger.tap({200, 150});
  EXPECT_EQ(taps, 2);
  finger.tap({330, 50});
  EXPECT_EQ(buttonTaps, 1);
  EXPECT_EQ(taps, 2);
  finger.tap({200, 400});  // outside
  EXPECT_EQ(taps, 2);
}

TEST_F(CardColumnTest, ADelayedSpringHoldsStillUntilItsDelayThenFollowsTheSpring) {
  auto view = std::make_shared<View>(Rect::make(0, 0, 10, 10));
  view->setAlpha(0);
  const AnimationTiming timing = delayed(spring(0.5, 0.78), 0.2);
  animate(timing, [&] { view->setAlpha(1); });
  const auto running = view->runningAnimationTiming(AnimatableProperty::alpha);
  ASSERT_TRUE(running);
  ASSERT_TRUE(running->spring);
  EXPECT_DOUBLE_EQ(running->spring->response, 0.5);
  EXPECT_DOUBLE_EQ(running->spring->dampingFraction, 0.78);
  EXPECT_DOUBLE_EQ(running->delay, 0.2);

  advance(0.19);
  EXPECT_DOUBLE_EQ(view->presented().alpha, 0);
  advance(0.11);  // 0.1 s into the spring
  EXPECT_NEAR(view->presented().alpha, springPosition(Spring{0.5, 0.78}, 0.1), 1e-9);
  advance(3);
  EXPECT_DOUBLE_EQ(view->presented().alpha, 1);
  EXPECT_FALSE(view->runningAnimationTiming(AnimatableProperty::alpha));
}

}  // namespace
