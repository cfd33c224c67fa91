#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "platform/foundation/main_queue.h"
#include "platform/render/image.h"
#include "platform/ui/control.h"
#include "platform/ui/declarative/animation_presets.h"
#include "platform/ui/declarative/cached_shadow.h"
#include "platform/ui/declarative/drag_gesture.h"
#include "platform/ui/declarative/gradient_fills.h"
#include "platform/ui/declarative/identified_content.h"
#include "platform/ui/declarative/system_version.h"
#include "platform/ui/declarative/view_timers.h"
#include "platform/ui/event_dispatch.h"
#include "platform/ui/renderer.h"
#include "platform/ui/window.h"

namespace {

namespace decl = ui::declarative;

class ViewPiecesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    queue().clear();
    queue().useVirtualClock(0);
  }
  void TearDown() override { queue().clear(); }
  static foundation::MainQueue& queue() { return foundation::MainQueue::main(); }
};

// The largest difference of any channel of any pixel (255 for frames of different sizes).
int largestDifference(const ui::PixelBuffer& a, const ui::PixelBuffer& b) {
  if (a.width() != b.width() || a.height() != b.height()) return 255;
  int worst = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width() * 4; ++x)
      worst =
          std::max(worst, std::abs(int(a.data()[y * a.stride() + x]) - int(b.data()[y * b.stride() + x])));
  return worst;
}

TEST_F(ViewPiecesTest, NewContentUnderANewIdentityCrossFadesInsideAnAnimation) {
  auto group = std::make_shared<decl::IdentifiedContent>();
  group->setFrame(ui::Rect::make(0, 0, 100, 100));
  auto first = std::make_shared<ui::View>(), second = std::make_shared<ui::View>();
  auto third = std::make_shared<ui::View>();
  group->setContent(first);
  decl::withAnimation(decl::easeInOut(0.4), [&] { group->setContent(second); });
  EXPECT_EQ(second->frame(), group->bounds());
  queue().advance(0.2);
  EXPECT_NEAR(second->presented().alpha, 0.5, 1e-9);
  EXPECT_NEAR(first->presented().alpha, 0.5, 1e-9);
  EXPECT_EQ(first->superview(), group.get());  // still fading out
  queue().advance(0.2);
  EXPECT_EQ(first->superview(), nullptr);
  // Outside an animation the swap is immediate.
  group->setContent(third);
  EXPECT_EQ(second->superview(), nullptr);
  EXPECT_EQ(third->alpha(), 1);
  EXPECT_EQ(group->content(), third);
}

// A page as the onboarding has them: an opaque backdrop reaching above the group (under the status
// bar), a translucent panel, and a corner it leaves uncovered.
std::shared_ptr<ui::View> samplePage(ui::Color backdrop) {
  auto page = std::make_shared<ui::View>();
  auto fill = std::make_shared<ui::View>(ui::Rect::make(0, -20, 70, 100));
  fill->setBackgroundColor(backdrop);
  auto panel = std::make_shared<ui::View>(ui::Rect::make(10, 30, 80, 30));
  panel->setBackgroundColor(ui::Color::rgba(0.9, 0.2, 0.1, 0.6));
  panel->layer().setCornerRadius(8);
  page->addSubview(fill);
  page->addSubview(panel);
  return page;
}

TEST_F(ViewPiecesTest, OnAGroundALeavingViewIsVeiledWithThePixelsOfItsFade) {
  // The same change twice: over a plain black view under the group (the leaving page fades through
  // a layer), and on the group's own black ground (the leaving page is veiled).
  struct Screen {
    std::shared_ptr<ui::View> root = std::make_shared<ui::View>(ui::Rect::make(0, 0, 100, 100));
    std::shared_ptr<decl::IdentifiedContent> group = std::make_shared<decl::IdentifiedContent>();
  };
  Screen faded, veiled;
  for (Screen* screen : {&faded, &veiled}) {
    screen->group->setFrame(ui::Rect::make(0, 20, 100, 80));
    screen->root->addSubview(screen->group);
  }
  auto black = std::make_shared<ui::View>(ui::Rect::make(0, 0, 100, 100));
  black->setBackgroundColor(ui::Color::black());
  faded.root->insertSubview(black, 0);
  veiled.group->setGround(ui::Color::black(), ui::Rect::make(0, -20, 100, 100));

  std::shared_ptr<ui::View> leaving;
  for (Screen* screen : {&faded, &veiled}) {
    screen->group->setContent(samplePage(ui::Color::rgba(0.2, 0.6, 0.9)));
    if (screen == &veiled) leaving = screen->group->content();
  }
  decl::withAnimation(decl::easeInOut(0.4), [&] {
    for (Screen* screen : {&faded, &veiled}) screen->group->setContent(samplePage(ui::Color::white()));
  });
  ASSERT_EQ(veiled.group->veils().size(), 1u);
  for (double t : {0.0, 0.07, 0.2, 0.33}) {
    queue().advance(t - queue().now());
    for (double scale : {1.0, 2.0}) {
      SCOPED_TRACE(testing::Message() << "t " << t << ", scale " << scale);
      EXPECT_LE(
          largestDifference(ui::renderToPixels(*veiled.root, scale), ui::renderToPixels(*faded.root, scale)),
          1);
    }
  }
  EXPECT_DOUBLE_EQ(leaving->presented().alpha, 1);  // only the veil changes

  // A layout keeps the ground and the veil on their extent, the pages on the group's bounds.
  veiled.group->setNeedsLayout();
  veiled.root->layoutIfNeeded();
  EXPECT_EQ(veiled.group->ground()->frame(), ui::Rect::make(0, -20, 100, 100));
  EXPECT_EQ(veiled.group->veils().front()->frame(), ui::Rect::make(0, -20, 100, 100));
  EXPECT_EQ(veiled.group->content()->frame(), veiled.group->bounds());

  // When the change ends the leaving page and its veil are gone; the new page stays on the ground.
  queue().advance(0.1);
  EXPECT_EQ(leaving->superview(), nullptr);
  EXPECT_TRUE(veiled.group->veils().empty());
  EXPECT_EQ(veiled.group->subviews().size(), 2u);
  EXPECT_EQ(largestDifference(ui::renderToPixels(*veiled.root, 2), ui::renderToPixels(*faded.root, 2)), 0);
}

TEST_F(ViewPiecesTest, ViewTimersFireOnTheClockUntilStopped) {
  std::vector<double> fired;
  {
    decl::ViewTimers timers;
    timers.after(1.5, [&] { fired.push_back(queue().now()); });
    timers.every(4.5, [&] { fired.push_back(queue().now()); });
    EXPECT_EQ(timers.pendingCount(), 2);
    queue().advance(10);
    EXPECT_EQ(fired, (std::vector<double>{1.5, 4.5, 9}));
    EXPECT_EQ(timers.pendingCount(), 1);  // the delayed block has run
    timers.stopAll();
    EXPECT_EQ(timers.pendingCount(), 0);
    queue().advance(10);
    EXPECT_EQ(fired.size(), 3u);
    timers.after(1, [&] { fired.push_back(-1); });
  }  // dropped with a block pending
  queue().advance(5);
  EXPECT_EQ(fired.size(), 3u);
}

TEST_F(ViewPiecesTest, ASimultaneousDragFollowsTheFingerAndLeavesTheTapToTheControl) {
  auto window = std::make_shared<ui::Window>(ui::DisplayEnvironment::phone());
  auto control = std::make_shared<ui::Control>();
  control->setFrame(ui::Rect::make(50, 50, 200, 60));
  window->addSubview(control);
  auto drag = std::make_shared<decl::SimultaneousDragGesture>();
  std::vector<std::string> log;
  drag->onChanged = [&] { log.push_back("changed"); };
  drag->onEnded = [&] { log.push_back("ended"); };
  control->addGestureRecognizer(drag);
  control->addTarget(ui::ControlEvent::touchUpInside, [&](ui::Control&) { log.push_back("tap"); });
  ui::TouchInjector touches(*window);

  touches.down({100, 80});
  EXPECT_EQ(log, (std::vector<std::string>{"changed"}));  // at once: minimum distance 0
  touches.up({100, 80});
  EXPECT_EQ(log, (std::vector<std::string>{"changed", "ended", "tap"}));

  // A finger that wanders off and lifts far away: the drag ends, no tap.
  log.clear();
  touches.drag({100, 80}, {380, 700}, 4);
  EXPECT_EQ(log.back(), "ended");
  EXPECT_EQ(std::count(log.begin(), log.end(), "tap"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "changed"), 5);
}

TEST_F(ViewPiecesTest, GradientFillsPaintTheirShapes) {
  // A radial glow: strong near the centre, gone at the end radius, nothing outside the circle.
  decl::RadialGradientCircle glow({ui::Color::rgba(1, 0, 0, 1), ui::Color::clear()}, {0.5, 0.5}, 10, 140);
  glow.setFrame(ui::Rect::make(0, 0, 280, 280));
  auto pixels = ui::renderToPixels(glow, 1);
  EXPECT_GT(pixels.pixel(140, 140).alpha, 0.95);
  EXPECT_NEAR(pixels.pixel(140 + 75, 140).alpha, 0.5, 0.05);  // half way from 10 to 140
  EXPECT_LT(pixels.pixel(2, 2).alpha, 0.01);

  // A symbol painted with a diagonal gradient: red at the top left, blue at the bottom right.
  decl::GradientForegroundImage heart(ui::Image::symbol("heart.fill", 96, ui::FontWeight::heavy),
                                      {ui::Color::rgba(1, 0, 0), ui::Color::rgba(0, 0, 1)},
                                      decl::UnitPoint::topLeading(), decl::UnitPoint::bottomTrailing());
  EXPECT_EQ(heart.intrinsicContentSize(), (ui::Size{96, 96}));
  heart.setFrame(ui::Rect::make(0, 0, 120, 120));
  pixels = ui::renderToPixels(heart, 1);
  const ui::Color upper = pixels.pixel(40, 35), lower = pixels.pixel(72, 78);
  EXPECT_GT(upper.alpha, 0.9);
  EXPECT_GT(upper.red, upper.blue);
  EXPECT_GT(lower.alpha, 0.9);
  EXPECT_GT(lower.blue, lower.red);
}

// The glow is painted once into a picture and reused: drawn again after its size or the screen's
// scale changed, it must look as a glow drawn afresh at that size and scale (its radii are in
// points: a stale picture stretched to the new size puts the colour change elsewhere).
TEST_F(ViewPiecesTest, AGlowsPictureFollowsItsSizeAndTheScale) {
  // A sharp red-to-blue ring at 20 points, which blurs or moves with any stale picture.
  const std::vector<ui::Color> colors{ui::Color::rgba(1, 0, 0), ui::Color::rgba(0, 0, 1)};
  auto fresh = [&](double side, double scale) {
    decl::RadialGradientCircle glow(colors, {0.5, 0.5}, 20, 21);
    glow.setFrame(ui::Rect::make(0, 0, side, side));
    return ui::renderToPixels(glow, scale);
  };
  decl::RadialGradientCircle glow(colors, {0.5, 0.5}, 20, 21);
  glow.setFrame(ui::Rect::make(0, 0, 60, 60));
  EXPECT_EQ(largestDifference(ui::renderToPixels(glow, 1), fresh(60, 1)), 0);
  EXPECT_EQ(largestDifference(ui::renderToPixels(glow, 3), fresh(60, 3)), 0);  // scale changed
  glow.setFrame(ui::Rect::make(0, 0, 90, 90));
  EXPECT_EQ(largestDifference(ui::renderToPixels(glow, 3), fresh(90, 3)), 0);  // size changed
  // The ring where it belongs, 20 points from the centre.
  const auto pixels = ui::renderToPixels(glow, 1);
  EXPECT_GT(pixels.pixel(45 + 17, 45).red, 0.9);
  EXPECT_GT(pixels.pixel(45 + 24, 45).blue, 0.9);
}

TEST_F(ViewPiecesTest, ACachedShadowIsBlurredOncePerSizeAndFollowsTheViewsScale) {
  auto content = std::make_shared<ui::View>();
  content->setBackgroundColor(ui::Color::white());
  auto shadowed =
      std::make_shared<decl::CachedShadowView>(content, ui::Color::rgba(1, 0, 0), 1, 8, ui::Size{0, 10});
  auto root = std::make_shared<ui::View>();
  root->setFrame(ui::Rect::make(0, 0, 200, 200));
  root->setBackgroundColor(ui::Color::black());
  root->addSubview(shadowed);
  shadowed->setFrame(ui::Rect::make(50, 50, 100, 60));
  auto pixels = ui::renderToPixels(*root, 1);
  const auto picture = shadowed->shadowPicture()->image();
  ASSERT_TRUE(picture);
  EXPECT_GT(pixels.pixel(100, 116).red, 0.3);  // below the content, red
  EXPECT_LT(pixels.pixel(100, 116).green, 0.05);
  EXPECT_GT(pixels.pixel(100, 80).green, 0.95);  // the content itself, white on top

  // Scaling the view (a pulse, a reveal) composites the same picture; only a new size blurs anew.
  shadowed->setTransform(ui::AffineTransform::scale(1.1, 1.1));
  pixels = ui::renderToPixels(*root, 1);
  EXPECT_EQ(shadowed->shadowPicture()->image(), picture);
  EXPECT_GT(pixels.pixel(100, 119).red, 0.3);  // the shadow moved down with the scale
  shadowed->setFrame(ui::Rect::make(50, 50, 120, 60));
  ui::renderToPixels(*root, 1);
  EXPECT_NE(shadowed->shadowPicture()->image(), picture);
}

TEST_F(ViewPiecesTest, ACachedShadowIsPaintedWhenFirstShownOrPreparedAndAfterEveryResize) {
  auto makeShadowed = [] {
    auto content = std::make_shared<ui::View>();
    content->setBackgroundColor(ui::Color::rgba(0.2, 0.7, 0.3));
    content->layer().setCornerRadius(12);
    content->layer().setMasksToBounds(true);
    return std::make_shared<decl::CachedShadowView>(content, ui::Color::rgba(1, 0, 0), 0.6, 10,
                                                    ui::Size{0, 6});
  };
  auto screen = [](const std::shared_ptr<decl::CachedShadowView>& shadowed) {
    auto root = std::make_shared<ui::View>(ui::Rect::make(0, 0, 200, 200));
    root->setBackgroundColor(ui::Color::black());
    root->addSubview(shadowed);
    return root;
  };
  // Laid out outside a window (a page built ahead) and off its screen: nothing is painted for it.
  auto shadowed = makeShadowed();
  auto root = screen(shadowed);
  shadowed->setFrame(ui::Rect::make(400, 40, 100, 80));
  ui::renderToPixels(*root, 2);
  EXPECT_FALSE(shadowed->shadowPicture()->image());
  // Shown, it looks as one shown at once.
  shadowed->setFrame(ui::Rect::make(40, 40, 100, 80));
  auto direct = makeShadowed();
  auto directRoot = screen(direct);
  direct->setFrame(ui::Rect::make(40, 40, 100, 80));
  EXPECT_EQ(largestDifference(ui::renderToPixels(*root, 2), ui::renderToPixels(*directRoot, 2)), 0);
  ASSERT_TRUE(shadowed->shadowPicture()->image());

  // Prepared ahead: painted once, then only drawn; a new size needs a new picture.
  const auto painted = shadowed->shadowPicture()->image();
  EXPECT_FALSE(shadowed->preparePicture());
  shadowed->setFrame(ui::Rect::make(40, 40, 120, 90));
  root->layoutIfNeeded();
  EXPECT_TRUE(shadowed->preparePicture());
  EXPECT_FALSE(shadowed->preparePicture());
  EXPECT_NE(shadowed->shadowPicture()->image(), painted);
  direct->setFrame(ui::Rect::make(40, 40, 120, 90));
  EXPECT_EQ(largestDifference(ui::renderToPixels(*root, 2), ui::renderToPixels(*directRoot, 2)), 0);
}

TEST_F(ViewPiecesTest, AFadingViewStillDrawsWhatItsSubviewsDrawOutsideIt) {
  // A page fading in whose backdrop reaches under the status bar, outside the page's bounds.
  auto root = std::make_shared<ui::View>();
  root->setFrame(ui::Rect::make(0, 0, 100, 100));
  auto page = std::make_shared<ui::View>();
  page->setFrame(ui::Rect::make(0, 40, 100, 60));
  page->setAlpha(0.5);
  auto backdrop = std::make_shared<ui::View>();
  backdrop->setFrame(ui::Rect::make(0, -40, 100, 100));
  backdrop->setBackgroundColor(ui::Color::white());
  page->addSubview(backdrop);
  root->addSubview(page);
  const auto pixels = ui::renderToPixels(*root, 1);
  EXPECT_NEAR(pixels.pixel(50, 10).red * pixels.pixel(50, 10).alpha, 0.5, 0.02);
  EXPECT_NEAR(pixels.pixel(50, 70).alpha, 0.5, 0.02);
}

TEST_F(ViewPiecesTest, AGradientKeptBetweenFramesFollowsANewSize) {
  const std::vector<ui::Color> colors{ui::Color::rgba(1, 0, 0), ui::Color::rgba(0, 0, 1, 0.6)};
  decl::LinearGradientView shade(colors, decl::UnitPoint::top(), decl::UnitPoint::bottom());
  // Filled directly the first time at a size, then from its picture: the same pixels each time.
  auto fresh = [&](double height, double scale) {
    decl::LinearGradientView once(colors, decl::UnitPoint::top(), decl::UnitPoint::bottom());
    once.setFrame(ui::Rect::make(0, 0, 50, height));
    return ui::renderToPixels(once, scale);
  };
  for (const auto& [height, scale] : std::vector<std::pair<double, double>>{
           {100, 2}, {100, 2}, {100, 2}, {100, 3}, {100, 3}, {40, 3}, {40, 2}, {40, 2}}) {
    SCOPED_TRACE(testing::Message() << height << " at " << scale);
    shade.setFrame(ui::Rect::make(0, 0, 50, height));
    const auto pixels = ui::renderToPixels(shade, scale);
    EXPECT_EQ(largestDifference(pixels, fresh(height, scale)), 0);
    ASSERT_EQ(pixels.height(), static_cast<int>(height * scale));
    EXPECT_GT(pixels.pixel(50, 1).red, 0.95);
    EXPECT_GT(pixels.pixel(50, pixels.height() - 2).blue, 0.95);
    EXPECT_NEAR(pixels.pixel(50, pixels.height() / 2).red, 0.5, 0.05);
  }
}

TEST_F(ViewPiecesTest, TheSystemVersionIsTheCurrentOneUnlessScoped) {
  EXPECT_EQ(decl::systemMajorVersion(), decl::kCurrentSystemMajorVersion);
  {
    decl::ScopedSystemVersion older(16);
    EXPECT_EQ(decl::systemMajorVersion(), 16);
  }
  EXPECT_EQ(decl::systemMajorVersion(), decl::kCurrentSystemMajorVersion);
}

}  // namespace
