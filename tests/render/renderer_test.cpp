/*
 * Renders view trees to pixels through ui::renderToPixels, ui::Renderer and related calls, and
 * checks what shows: borders, corners, opacity, transforms, clipping, shadows, materials,
 * gradients, labels, symbols, animations and degenerate trees. Most tests use the RenderTest
 * fixture, whose 100 x 100 point root is drawn at scale 2 and sampled in points through at().
 * Several tests compare two frames byte for byte to show that a renderer shortcut looks the same
 * as drawing everything: reused buffers, cached shadow masks, painting without a layer, or leaving
 * out hidden fills. ui::DrawCapture records the draw commands of a render, so tests can count what
 * was drawn.
 */
#include "platform/ui/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/foundation/main_queue.h"
#include "platform/render/draw_capture.h"
#include "platform/render/shadow_mask_cache.h"
#include "platform/ui/animation.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"
#include "render/pixel_probe.h"

namespace {

using render_test::countPixels;
using render_test::near;
using ui::Color;
using ui::Rect;

const Color kRed = Color::rgba(1, 0, 0, 1);
const Color kGreen = Color::rgba(0, 1, 0, 1);
const Color kBlue = Color::rgba(0, 0, 1, 1);

// Creates a view with the given frame and an optional background; with no background it draws
// nothing of its own.
std::shared_ptr<ui::View> makeView(const Rect& frame, std::optional<Color> background = std::nullopt) {
  auto view = std::make_shared<ui::View>(frame);
  view->setBackgroundColor(background);
  return view;
}

// A 100 x 100 point root without a background, drawn at scale 2.
class RenderTest : public ::testing::Test {
 protected:
  // The virtual clock makes animations advance only through MainQueue::advance, so presented
  // values are fixed at render time.
  void SetUp() override { foundation::MainQueue::main().useVirtualClock(); }
  // Points become device pixels by doubling and truncating, so at(88.8, 40) reads pixel (177, 80).
  Color at(double x, double y) { return frame.pixel(static_cast<int>(x * 2), static_cast<int>(y * 2)); }
  // Each call replaces frame with a new buffer of the whole root.
  void render() { frame = ui::renderToPixels(*root, 2); }

  std::shared_ptr<ui::View> root = makeView(Rect::make(0, 0, 100, 100));
  ui::PixelBuffer frame;
};

TEST_F(RenderTest, FrameHasTheRootSizeTimesTheScale) {
  render();
  EXPECT_EQ(frame.width(), 200);
  EXPECT_EQ(frame.height(), 200);
  // The root has no background, so nothing in the frame is opaque.
  EXPECT_EQ(render_test::opaqueCount(frame), 0);
}

TEST_F(RenderTest, RoundedBorderedBoxHasBorderFillAndClearCorners) {
  // The box covers 10...90 by 20...60 with a 3-point border, so the border occupies y 20...23 and
  // x 87...90.
  auto box = makeView(Rect::make(10, 20, 80, 40), kRed);
  box->layer().setCornerRadius(14);
  box->layer().setBorderWidth(3);
  box->layer().setBorderColor(kBlue);
  root->addSubview(box);
  render();
  EXPECT_TRUE(near(at(50, 21), kBlue));    // border, inside the top edge
  EXPECT_TRUE(near(at(50, 40), kRed));     // fill
  EXPECT_TRUE(near(at(88.8, 40), kBlue));  // right border
  EXPECT_EQ(at(10.5, 20.5).alpha, 0);      // outside the rounded corner
  EXPECT_EQ(at(50, 19).alpha, 0);          // the border does not grow the box
}

TEST_F(RenderTest, HiddenAndTransparentViewsAreSkippedAndAlphaApplies) {
  auto hidden = makeView(Rect::make(0, 0, 30, 30), kRed);
  hidden->setHidden(true);
  auto invisible = makeView(Rect::make(35, 0, 30, 30), kRed);
  invisible->setAlpha(0);
  auto half = makeView(Rect::make(70, 0, 30, 30), kRed);
  half->setAlpha(0.5);
  auto childOfHidden = makeView(Rect::make(0, 0, 10, 10), kGreen);
  hidden->addSubview(childOfHidden);
  for (auto& v : {hidden, invisible, half}) root->addSubview(v);
  render();
  EXPECT_EQ(at(15, 15).alpha, 0);
  // The hidden view's child at 0...10 is not drawn either, because hiding skips the whole subtree.
  EXPECT_EQ(at(5, 5).alpha, 0);
  EXPECT_EQ(at(50, 15).alpha, 0);
  EXPECT_TRUE(near(at(85, 15), kRed.withAlpha(0.5)));
}

TEST_F(RenderTest, OpacityAppliesToTheWholeSubtreeOnce) {
  auto parent = makeView(Rect::make(0, 0, 60, 60), kRed);
  parent->setAlpha(0.5);
  parent->addSubview(makeView(Rect::make(10, 10, 20, 20), kBlue));
  root->addSubview(parent);
  render();
  EXPECT_TRUE(near(at(5, 5), kRed.withAlpha(0.5)));
  EXPECT_TRUE(near(at(20, 20), kBlue.withAlpha(0.5)));  // the child covers its parent, then fades
}

TEST_F(RenderTest, TransformScalesAboutTheCentreAndScrollOffsetMovesSubviews) {
  auto scaled = makeView(Rect::make(0, 0, 40, 40), kRed);
  scaled->setTransform(ui::AffineTransform::scale(0.5, 0.5));  // now covers 10...30
  root->addSubview(scaled);
  auto scroller = makeView(Rect::make(50, 0, 50, 100));
  scroller->setClipsToBounds(true);
  scroller->addSubview(makeView(Rect::make(0, 60, 50, 20), kGreen));
  scroller->setBounds(Rect::make(0, 40, 50, 100));  // scrolled down by 40
  root->addSubview(scroller);
  render();
  EXPECT_TRUE(near(at(20, 20), kRed));
  EXPECT_EQ(at(5, 5).alpha, 0);
  EXPECT_EQ(at(35, 35).alpha, 0);
  // The green child at 60...80 moves up by the bounds origin of 40 to 20...40, so y 30 is green
  // and y 70, where the child started, is clear.
  EXPECT_TRUE(near(at(75, 30), kGreen));
  EXPECT_EQ(at(75, 70).alpha, 0);
}

TEST_F(RenderTest, RotatedViewsAndTheirImagesTurnAboutTheCentre) {
  auto bar = makeView(Rect::make(20, 40, 60, 20), kRed);  // centre (50, 50)
  bar->setTransform(ui::AffineTransform::rotation(M_PI / 2));
  // The icon at 40...60 by 0...20 in the bar sits at 60...80 by 40...60 in the root, centre (70,
  // 50); a quarter turn about (50, 50) moves that centre to (50, 70).
  auto icon = std::make_shared<ui::ImageView>(ui::Image::symbol("bookmark.fill", 16));
  icon->setFrame(Rect::make(40, 0, 20, 20));  // the bar's right end, turned to the bottom
  icon->setTintColor(kBlue);
  bar->addSubview(icon);
  root->addSubview(bar);
  render();
  EXPECT_TRUE(near(at(50, 25), kRed));  // the long side now runs vertically
  EXPECT_EQ(at(75, 50).alpha, 0);
  EXPECT_TRUE(near(at(50, 72), kBlue));  // the image rotated with its parent
}

TEST_F(RenderTest, MasksToBoundsClipsSubviewsToTheRoundedShape) {
  // A corner radius of half the 40-point side makes the clip a circle, so (11, 11) lies outside
  // it.
  auto clipping = makeView(Rect::make(10, 10, 40, 40));
  clipping->layer().setCornerRadius(20);
  clipping->setClipsToBounds(true);
  clipping->addSubview(makeView(Rect::make(-10, -10, 80, 80), kRed));
  auto open = makeView(Rect::make(60, 10, 20, 20));
  // The blue child spans 60...100 by 10...70 in the root, far past its 20-point parent.
  open->addSubview(makeView(Rect::make(0, 0, 40, 60), kBlue));
  root->addSubview(clipping);
  root->addSubview(open);
  render();
  EXPECT_TRUE(near(at(30, 30), kRed));
  EXPECT_EQ(at(11, 11).alpha, 0);        // rounded corner of the clip
  EXPECT_EQ(at(5, 30).alpha, 0);         // outside the clip
  EXPECT_TRUE(near(at(95, 65), kBlue));  // no clipping: the child draws beyond its parent
}

TEST_F(RenderTest, ShadowFallsBelowAFilledViewUnlessItMasks) {
  // The shadow is the 10...40 square moved 8 points down and blurred by 4, so (25, 44), below the
  // view but inside the moved square, is about half dark.
  auto shadowed = makeView(Rect::make(10, 10, 30, 30), kRed);
  shadowed->layer().setShadowColor(Color::black());
  shadowed->layer().setShadowOpacity(0.5);
  shadowed->layer().setShadowOffset({0, 8});
  shadowed->layer().setShadowRadius(4);
  auto masked = makeView(Rect::make(60, 10, 30, 30), kRed);
  masked->layer().setShadowColor(Color::black());
  masked->layer().setShadowOpacity(0.5);
  masked->layer().setShadowOffset({0, 8});
  masked->layer().setShadowRadius(4);
  // With clipsToBounds set, the view casts no shadow at all.
  masked->setClipsToBounds(true);
  root->addSubview(shadowed);
  root->addSubview(masked);
  render();
  EXPECT_NEAR(at(25, 44).alpha, 0.5, 0.1);
  EXPECT_TRUE(near(at(25, 30), kRed));
  EXPECT_EQ(at(75, 44).alpha, 0);
}

TEST_F(RenderTest, ContentWithoutBackgroundCastsAShadowOfItsShape) {
  // The image view has no background, so its shadow comes only from the drawn heart.
  auto icon = std::make_shared<ui::ImageView>(ui::Image::symbol("heart.fill", 30));
  icon->setFrame(Rect::make(20, 20, 30, 30));
  icon->setTintColor(kRed);
  icon->layer().setShadowColor(Color::black());
  icon->layer().setShadowOpacity(1);
  icon->layer().setShadowOffset({30, 0});
  icon->layer().setShadowRadius(1);
  root->addSubview(icon);
  render();
  EXPECT_TRUE(near(at(35, 38), kRed));
  EXPECT_GT(at(65, 38).alpha, 0.8);  // the heart's shadow, 30 points to the right
  EXPECT_LT(at(65, 38).red, 0.1);
  EXPECT_EQ(at(51, 22).alpha, 0);  // the shadow has the heart's shape, not the box's
}

// A shadowed view inside a shadowed view (a glow inside a drop shadow): the outer layer keeps the
// inner shadow's reach, and casts its own shadow of all of it.
TEST_F(RenderTest, NestedShadowsBothShow) {
  // outer has no background, so its shadow comes from everything drawn inside it, the inner shadow
  // included.
  auto outer = makeView(Rect::make(10, 10, 30, 30));
  outer->layer().setShadowColor(Color::black());
  outer->layer().setShadowOpacity(1);
  outer->layer().setShadowOffset({40, 0});
  outer->layer().setShadowRadius(1);
  auto inner = makeView(Rect::make(0, 0, 30, 30), kRed);
  inner->layer().setShadowColor(kBlue);
  inner->layer().setShadowOpacity(1);
  // The inner shadow lands at 10...40 by 50...80, outside outer's bounds, and outer's shadow
  // repeats all of that 40 points to the right.
  inner->layer().setShadowOffset({0, 40});
  inner->layer().setShadowRadius(1);
  outer->addSubview(inner);
  root->addSubview(outer);
  render();
  EXPECT_TRUE(near(at(25, 25), kRed));
  EXPECT_TRUE(near(at(25, 65), kBlue)) << "the inner shadow, beyond the outer view's bounds";
  EXPECT_TRUE(near(at(65, 25), Color::black())) << "the outer shadow of the inner view";
  EXPECT_TRUE(near(at(65, 65), Color::black())) << "the outer shadow of the inner shadow";
  EXPECT_EQ(at(90, 90).alpha, 0);
}

// Compares rows through each buffer's own stride over width * 4 bytes, so bytes past the end of a
// row never count.
bool sameBytes(const ui::PixelBuffer& a, const ui::PixelBuffer& b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (int y = 0; y < a.height(); ++y)
    if (std::memcmp(a.data() + y * a.stride(), b.data() + y * b.stride(), a.width() * 4) != 0) return false;
  return true;
}

// A tinted symbol with a soft shadow of its own shape, as the map's centre cursor has.
struct ShadowedIcon {
  // Each field is one thing a variant may change, and apply sets every shadow and image property,
  // so applying the base again fully undoes a variant.
  std::string symbol = "scope";
  Color tint = kRed;
  Rect frame = Rect::make(20, 20, 50, 50);
  double shadowRadius = 6;

  void apply(ui::ImageView& icon) const {
    icon.setImage(ui::Image::symbol(symbol, 50));
    icon.setTintColor(tint);
    icon.setFrame(frame);
    icon.layer().setShadowColor(Color::black());
    icon.layer().setShadowOpacity(0.6);
    icon.layer().setShadowOffset({4, 4});
    icon.layer().setShadowRadius(shadowRadius);
  }
  // A tree that has never drawn anything else.
  ui::PixelBuffer freshFrame() const {
    // Builds a new root and icon on each call, with no earlier render of them.
    auto root = makeView(Rect::make(0, 0, 100, 100), Color::white());
    auto icon = std::make_shared<ui::ImageView>();
    apply(*icon);
    root->addSubview(icon);
    return ui::renderToPixels(*root, 2);
  }
};

TEST_F(RenderTest, ContentShadowIsTheSameFrameAfterFrame) {
  auto background = makeView(Rect::make(0, 0, 100, 100), Color::white());
  root->addSubview(background);
  auto icon = std::make_shared<ui::ImageView>();
  ShadowedIcon{}.apply(*icon);
  root->addSubview(icon);
  ui::Renderer renderer;
  // copy() is needed because render returns the renderer's own buffer, which the next render
  // overwrites.
  const auto first = renderer.render(*root, 2).copy();
  const auto& second = renderer.render(*root, 2);
  EXPECT_TRUE(sameBytes(first, second));
  // The shadow is there: grey beyond the symbol's lower right edge, white far from it.
  const Color shade = first.pixel(2 * 71, 2 * 45);
  EXPECT_LT(shade.red, 0.95);
  EXPECT_NEAR(shade.red, shade.blue, 0.01);
  // Being within 0.001 of white means the shadow's blur does not reach (95, 95).
  EXPECT_TRUE(near(first.pixel(2 * 95, 2 * 95), Color::white(), 0.001));
}

TEST_F(RenderTest, ContentShadowFollowsEachChangeToTheContent) {
  const ShadowedIcon base;
  std::vector<ShadowedIcon> variants{base, base, base, base, base};
  variants[1].symbol = "heart.fill";
  variants[2].tint = kBlue.withAlpha(0.5);
  variants[3].frame = Rect::make(20, 20, 40, 40);
  variants[4].shadowRadius = 2;
  // Each expected frame is drawn with nothing remembered from before.
  std::vector<ui::PixelBuffer> expected;
  for (const auto& variant : variants) {
    // The shared cache of shadow masks is emptied before each expected frame, so each reference
    // frame is drawn from scratch.
    ui::ShadowMaskCache::shared().clear();
    expected.push_back(variant.freshFrame());
  }
  // Each variant must look different from the base, or the loop below could pass with a stale
  // shadow.
  for (std::size_t i = 1; i < variants.size(); ++i) EXPECT_FALSE(sameBytes(expected[0], expected[i])) << i;

  // One view changed in place, frame after frame, and back again.
  auto tree = makeView(Rect::make(0, 0, 100, 100), Color::white());
  auto icon = std::make_shared<ui::ImageView>();
  tree->addSubview(icon);
  ui::Renderer renderer;
  // Returning to the base between variants means a shadow mask kept from the previous look would
  // show up as a mismatch.
  for (std::size_t i : {0, 1, 0, 2, 0, 3, 0, 4, 0}) {
    variants[i].apply(*icon);
    EXPECT_TRUE(sameBytes(renderer.render(*tree, 2), expected[i])) << "variant " << i;
  }
}

// A sheet of frosted material over whatever lies below it.
struct MaterialView : ui::View {
  using ui::View::View;
  void drawContent(ui::GraphicsContext& gc, const Rect& bounds) const override {
    // Fills the whole bounds with frosted material tinted a translucent blue.
    gc.fillMaterial(ui::Path::rect(bounds), Color::rgba(0, 0, 1, 0.2), 12);
  }
};

TEST_F(RenderTest, MaterialBlursTheViewsBelowEvenInsideAFadingParent) {
  root->addSubview(makeView(Rect::make(0, 0, 50, 100), Color::black()));
  root->addSubview(makeView(Rect::make(50, 0, 50, 100), Color::white()));
  auto fading = makeView(Rect::make(10, 10, 80, 80));
  // An alpha just under one makes the parent fade as a group, yet the material inside must still
  // blur the black and white halves below it.
  fading->setAlpha(0.99);
  fading->addSubview(std::make_shared<MaterialView>(Rect::make(10, 10, 60, 60)));  // 20...80 in the root
  root->addSubview(fading);
  render();
  // x 49 is one point left of the seam at 50, inside the sheet at 20...80.
  const Color seam = at(49, 50);
  EXPECT_GT(seam.red, 0.2);  // black and white mixed across the seam
  EXPECT_LT(seam.red, 0.75);
  EXPECT_LT(at(22, 50).red, 0.25);
  EXPECT_GT(at(78, 50).red, 0.6);
  EXPECT_TRUE(near(at(5, 50), Color::black()));  // outside the sheet nothing changes
  EXPECT_TRUE(near(at(95, 50), Color::white()));
}

TEST_F(RenderTest, GradientRunsTopToBottomOverTheBackground) {
  auto view = makeView(Rect::make(0, 0, 100, 100), kGreen);
  // The gradient draws over the green background, so only red and blue show at the ends.
  view->layer().setGradientColors({kRed, kBlue});
  root->addSubview(view);
  render();
  EXPECT_GT(at(50, 1).red, 0.95);
  EXPECT_GT(at(50, 99).blue, 0.95);
}

TEST_F(RenderTest, LabelsAndTintedSymbolsDrawInTheirColours) {
  auto label = std::make_shared<ui::Label>("Quest");
  label->setFont(ui::Font::boldSystem(16));
  label->setTextColor(kGreen);
  label->setFrame(Rect::make(0, 0, 100, 30));
  auto symbol = std::make_shared<ui::ImageView>(ui::Image::symbol("bookmark.fill", 24, ui::FontWeight::bold));
  symbol->setFrame(Rect::make(0, 50, 40, 40));
  symbol->setContentMode(ui::ContentMode::scaleAspectFit);
  symbol->setTintColor(kBlue);
  root->addSubview(label);
  root->addSubview(symbol);
  render();
  // Strongly green pixels count as label text; the label spans 0...30 points, which is device rows
  // 0...60.
  auto green = [](const Color& c) { return c.alpha > 0.5 && c.green > 0.8 && c.red < 0.2 && c.blue < 0.2; };
  EXPECT_GT(countPixels(frame, 0, 0, 200, 60, green), 50);
  EXPECT_EQ(countPixels(frame, 0, 60, 200, 200, green), 0);
  // (20, 70) is the centre of the symbol's 40-point frame, 0...40 by 50...90.
  EXPECT_TRUE(near(at(20, 70), kBlue));
}

TEST_F(RenderTest, SkipsWhatCannotShowButNotWhatReachesBackIn) {
  auto away = makeView(Rect::make(200, 0, 50, 50), kRed);
  away->addSubview(std::make_shared<ui::Label>("hidden text"));
  auto returning = makeView(Rect::make(300, 0, 50, 50), kRed);
  returning->addSubview(makeView(Rect::make(-280, 60, 20, 20), kGreen));  // lands at (20...40, 60...80)
  auto shadowed = makeView(Rect::make(105, 10, 20, 20), kRed);            // just off the right edge
  shadowed->layer().setShadowOpacity(1);
  // An offset of -10 brings the shadow to 95...115, into the last 5 points of the root.
  shadowed->layer().setShadowOffset({-10, 0});
  shadowed->layer().setShadowRadius(2);
  for (auto& v : {away, returning, shadowed}) root->addSubview(v);

  // The capture records the draw commands made while it is alive, so it must exist before render.
  ui::DrawCapture capture;
  render();
  // The label inside the off-screen view must not be drawn at all, not just clipped away.
  EXPECT_TRUE(capture.commands(ui::DrawCommand::Kind::text).empty());
  EXPECT_TRUE(near(at(30, 70), kGreen));
  EXPECT_GT(at(99, 20).alpha, 0.9);  // the shadow falls into view
}

TEST_F(RenderTest, DrawsPresentedValuesOfRunningAnimations) {
  auto view = makeView(Rect::make(0, 0, 50, 50), kRed);
  root->addSubview(view);
  // Alpha animates from 1 to 0 over one second, linearly.
  ui::animate(ui::AnimationTiming::linear(1), [&] { view->setAlpha(0); });
  foundation::MainQueue::main().advance(0.5);
  render();
  EXPECT_NEAR(at(25, 25).alpha, 0.5, 0.05);
  // One more second goes past the end, so the final value of 0 is drawn.
  foundation::MainQueue::main().advance(1);
  render();
  EXPECT_EQ(at(25, 25).alpha, 0);
}

TEST_F(RenderTest, DegenerateTreesDrawWithoutFailing) {
  auto empty = std::make_shared<ui::Label>("");
  empty->setFrame(Rect::make(0, 0, 50, 20));
  root->addSubview(empty);
  // A zero-size view with a background draws nothing.
  root->addSubview(makeView(Rect::make(10, 10, 0, 0), kRed));
  auto zeroWithChild = makeView(Rect::make(30, 30, 0, 0));
  zeroWithChild->addSubview(makeView(Rect::make(0, 0, 10, 10), kRed));
  root->addSubview(zeroWithChild);
  // An image view with no image draws nothing and must not fail.
  root->addSubview(std::make_shared<ui::ImageView>(nullptr));
  render();
  EXPECT_TRUE(near(at(35, 35), kRed));  // no clipping: a zero-size parent still shows its child
  // The first 60 device pixels, which are 30 points, hold only the empty label and the zero-size
  // views, so nothing there has any alpha.
  EXPECT_EQ(countPixels(frame, 0, 0, 60, 60, [](const Color& c) { return c.alpha > 0; }), 0);

  auto nothing = makeView(Rect::make(0, 0, 0, 0), kRed);
  // A zero-size root gives an empty buffer and no image.
  EXPECT_TRUE(ui::renderToPixels(*nothing, 2).empty());
  EXPECT_FALSE(ui::renderImage(*nothing, 2));
}

// A fading image view with nothing else to draw is painted at its opacity without a layer: it
// must look as it does through one (forced here by an empty subview). Only where its edge cuts a
// pixel may it differ: a layer took the edge's coverage twice, once inside and once on the way out.
TEST_F(RenderTest, AFadingImageLooksTheSameWithoutALayer) {
  // Draws a 30 x 20 red picture with a half-transparent blue patch at 5...17 by 5...11, so the
  // picture has both opaque and translucent pixels.
  ui::PixelBuffer source(30, 20);
  {
    ui::GraphicsContext gc(source, 1);
    gc.fillRect(Rect::make(0, 0, 30, 20), kRed);
    gc.fillRect(Rect::make(5, 5, 12, 6), Color::rgba(0, 0, 1, 0.5));
  }
  const auto photo = ui::Image::fromPixels(std::move(source), 1);
  // At scale 2 the first frame's edges land on whole pixels (21, 41, 143 and 124), while the
  // second's left, top and bottom edges, at 20.6, 41.2 and 124.6, cut through pixels.
  const Rect frames[] = {Rect::make(10.5, 20.5, 61, 41.5), Rect::make(10.3, 20.6, 61.2, 41.7)};
  for (const auto& image : {photo, ui::Image::symbol("heart.fill", 20)})
    for (const Rect& frame : frames) {
      SCOPED_TRACE(testing::Message() << (image == photo ? "picture at " : "symbol at ") << frame.minX());
      ui::PixelBuffer drawn[2];
      // With layered 0 the lone image view is painted at its opacity directly; with layered 1 an
      // empty subview makes it draw through a layer.
      for (int layered = 0; layered < 2; ++layered) {
        auto scene = makeView(Rect::make(0, 0, 100, 100), kGreen);
        auto view = std::make_shared<ui::ImageView>(image);
        view->setContentMode(ui::ContentMode::scaleToFill);
        view->setFrame(frame);
        view->setTintColor(kBlue);
        view->setAlpha(0.45);
        if (layered) view->addSubview(makeView(Rect::make(0, 0, 1, 1)));
        scene->addSubview(view);
        drawn[layered] = ui::renderToPixels(*scene, 2);
      }
      const auto cut = [&](int x, int y) {  // a pixel the view's edge runs through
        const double x0 = frame.minX() * 2, y0 = frame.minY() * 2, x1 = frame.maxX() * 2,
                     y1 = frame.maxY() * 2;
        // inside means the pixel square [x, x + 1) overlaps the frame; the return adds that the
        // square is not wholly within it, so only pixels the edge crosses are excluded.
        const bool inside = x + 1 > x0 && x < x1 && y + 1 > y0 && y < y1;
        return inside && (x < x0 || x + 1 > x1 || y < y0 || y + 1 > y1);
      };
      int worst = 0;
      for (int y = 0; y < drawn[0].height(); ++y)
        for (int x = 0; x < drawn[0].width(); ++x)
          for (int c = 0; c < 4 && !cut(x, y); ++c)
            worst = std::max(worst, std::abs(int(drawn[0].data()[y * drawn[0].stride() + 4 * x + c]) -
                                             int(drawn[1].data()[y * drawn[1].stride() + 4 * x + c])));
      // Away from the edges, the two ways of drawing may differ by at most one 8-bit level in any
      // channel.
      EXPECT_LE(worst, 1);
      if (image == photo) {
        // Point (50, 50) maps to about source pixel (19.4, 14.2), outside the blue patch, so red
        // at 0.45 over the opaque green ground gives (0.45, 0.55, 0, 1); the blue tint has no
        // effect on a picture.
        EXPECT_TRUE(near(drawn[0].pixel(100, 100), Color::rgba(0.45, 0.55, 0, 1)));
      }
    }
}

TEST_F(RenderTest, RendererReusesItsBufferAndClearsIt) {
  auto box = makeView(Rect::make(0, 0, 50, 50), kRed);
  root->addSubview(box);
  ui::Renderer renderer;
  // The first frame's data pointer is kept to show that the second render writes into the same
  // buffer.
  const auto* first = renderer.render(*root, 2).data();
  EXPECT_TRUE(near(renderer.frame().pixel(10, 10), kRed));
  box->setHidden(true);
  const auto& second = renderer.render(*root, 2);
  EXPECT_EQ(second.data(), first);
  // The buffer is cleared between frames, so the hidden box leaves no red behind.
  EXPECT_EQ(second.pixel(10, 10).alpha, 0);

  // A root with a ground of its own draws over the last frame without clearing it first: nothing
  // of that frame may show, whether the ground covers every pixel or only part of one (a size
  // that is no whole number of pixels), is translucent or has rounded corners.
  struct Ground {
    Rect frame;
    Color color;
    double cornerRadius;
    Color expected;  // at the bottom-right pixel (a quarter of it covered at 99.75 points)
  };
  const Color halfBlue = Color::rgba(0, 0, 1, 0.5);
  for (const auto& g : {Ground{Rect::make(0, 0, 100, 100), kBlue, 0, kBlue},
                        Ground{Rect::make(0, 0, 100, 100), halfBlue, 0, halfBlue},
                        Ground{Rect::make(0, 0, 100, 100), kBlue, 20, Color::clear()},
                        Ground{Rect::make(0, 0, 99.75, 99.75), kBlue, 0, kBlue.withAlpha(0.25)}}) {
    SCOPED_TRACE(testing::Message() << g.frame.width() << " " << g.color.alpha << " " << g.cornerRadius);
    // Each case first renders an opaque red ground, so any red left in the bottom-right pixel
    // means the previous frame was not fully replaced.
    root->setFrame(g.frame);
    root->setBackgroundColor(kRed);
    root->layer().setCornerRadius(0);
    box->setHidden(true);
    renderer.render(*root, 2);
    root->setBackgroundColor(g.color);
    root->layer().setCornerRadius(g.cornerRadius);
    const auto& frame = renderer.render(*root, 2);
    const Color corner = frame.pixel(frame.width() - 1, frame.height() - 1);
    EXPECT_TRUE(near(corner, g.expected, 0.02)) << corner.red << " " << corner.blue << " " << corner.alpha;
  }
}

TEST_F(RenderTest, PngFilesAndImagesOfTheTree) {
  root->addSubview(makeView(Rect::make(0, 0, 100, 50), kBlue));
  const auto path = (std::filesystem::temp_directory_path() / "render-test-frame.png").string();
  // Scale 1.5 gives a 150 x 150 pixel file in which the blue view covers the top 75 rows.
  ASSERT_TRUE(ui::renderToPng(*root, 1.5, path));
  auto decoded = ui::PixelBuffer::fromPngFile(path);
  std::filesystem::remove(path);
  EXPECT_EQ(decoded.width(), 150);
  EXPECT_TRUE(near(decoded.pixel(75, 30), kBlue));
  EXPECT_EQ(decoded.pixel(75, 120).alpha, 0);
  EXPECT_FALSE(ui::renderToPng(*root, 1, "/nonexistent-dir/frame.png"));

  auto image = ui::renderImage(*root, 3);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), (ui::Size{100, 100}));
  EXPECT_EQ(image->scale(), 3);

  // Composing: the tree, then a caption on top, as a screenshot does.
  auto composed = ui::ImageRenderer({100, 100}, 2).image([&](ui::GraphicsContext& gc) {
    gc.drawImage(*image, ui::Point{0, 0});
    gc.fillRoundedRect(Rect::make(10, 70, 60, 20), 10, kRed);
  });
  ASSERT_TRUE(composed);
  EXPECT_TRUE(near(composed->pixels().pixel(100, 40), kBlue));
  EXPECT_TRUE(near(composed->pixels().pixel(80, 160), kRed));
  // A zero width gives no image, even with an empty drawing function.
  EXPECT_FALSE(ui::ImageRenderer({0, 10}, 2).image({}));
}

}  // namespace

namespace hidden_fill {

// Paints its whole bounds in one opaque colour as its content (as a map does).
class CoveringContent : public ui::View {
 public:
  using ui::View::View;
  void drawContent(ui::GraphicsContext& context, const Rect& bounds) const override {
    context.fillRect(bounds, kGreen);
  }
  // Declares that the content paints every pixel of its bounds opaquely, so a fill below it may be
  // left out.
  bool contentCoversBounds() const override { return true; }
};

// name labels the case in test output, build adds children or settings to the red view, and
// redSkipped says whether the red fill is expected to be left out.
struct Case {
  const char* name;
  Rect frame;  // of the red view, at scale 2
  std::function<void(ui::View& red)> build;
  bool redSkipped;
};

// Lets gtest print a case by its name instead of by its bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// The red view's fill is left out only where opaque paint drawn above it hides every pixel it
// touches; either way the frame is the one drawn with the fill.
class HiddenFillTest : public ::testing::TestWithParam<Case> {};

TEST_P(HiddenFillTest, LooksTheSameAsWithTheFill) {
  const Case& c = GetParam();
  // Uses the virtual clock as RenderTest does, since this suite has no fixture of its own.
  foundation::MainQueue::main().useVirtualClock();
  auto root = makeView(Rect::make(0, 0, 100, 100));
  auto red = makeView(c.frame, kRed);
  root->addSubview(red);
  c.build(*red);

  ui::PixelBuffer drawn;
  // Red fills are counted only while the capture is alive, inside the braces.
  std::size_t redFills = 0;
  {
    ui::DrawCapture capture;
    drawn = ui::renderToPixels(*root, 2);
    for (const auto& command : capture.commands(ui::DrawCommand::Kind::fill))
      if (command.color == kRed) ++redFills;
  }
  // There must be exactly one red fill when it is drawn and none when the renderer leaves it out.
  EXPECT_EQ(redFills, c.redSkipped ? 0u : 1u);

  // The fill painted first by hand, then the tree without it: nothing left to skip.
  ui::PixelBuffer expected(200, 200);
  {
    ui::GraphicsContext context(expected, 2);
    // presented() gives the corner radius in effect, so the hand-drawn fill has the view's shape.
    context.fill(ui::Path::roundedRect(c.frame, red->presented().cornerRadius), kRed);
    // Removing the background after the capture leaves the tree as it was drawn minus the red
    // fill, so drawHierarchy paints everything else on top of the hand-drawn fill.
    red->setBackgroundColor(std::nullopt);
    ui::drawHierarchy(*root, context);
  }
  ASSERT_EQ(drawn.width(), expected.width());
  int differing = 0;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x)
      if (drawn.pixel(x, y) != expected.pixel(x, y)) ++differing;
  // Equality is exact: leaving the fill out must never change a single pixel.
  EXPECT_EQ(differing, 0);
}

const Rect kWhole = Rect::make(10, 10, 80, 80);
// Edges half-way through device pixels at scale 2.
const Rect kOffGrid = Rect::make(10.25, 10.25, 79.5, 79.5);

void add(ui::View& parent, std::shared_ptr<ui::View> child) {
  parent.addSubview(std::move(child));
}

// Each case is named after its name field in the test list.
INSTANTIATE_TEST_SUITE_P(
    Renderer, HiddenFillTest,
    ::testing::Values(
        Case{"OpaqueChildOverAll", kWhole,
             [](ui::View& red) { add(red, makeView(Rect::make(0, 0, 80, 80), kBlue)); }, true},
        Case{"OpaqueChildLargerThanIt", kWhole,
             [](ui::View& red) { add(red, makeView(Rect::make(-5, -5, 90, 90), kBlue)); }, true},
        Case{"TranslucentChild", kWhole,
             [](ui::View& red) { add(red, makeView(Rect::make(0, 0, 80, 80), kBlue.withAlpha(0.5))); },
             false},
        Case{"FadingChild", kWhole,
             [](ui::View& red) {
               // A half-faded child lets red show through, so the fill stays.
               auto child = makeView(Rect::make(0, 0, 80, 80), kBlue);
               child->setAlpha(0.5);
               add(red, child);
             },
             false},
        Case{"ChildShortOfAnEdge", kWhole,
             [](ui::View& red) { add(red, makeView(Rect::make(0, 0, 80, 79.5), kBlue)); }, false},
        Case{"ChildOverAllButEdgesOffThePixelGrid", kOffGrid,
             [](ui::View& red) { add(red, makeView(Rect::make(0, 0, 79.5, 79.5), kBlue)); }, false},
        Case{"ChildOverTheWholeEdgePixels", kOffGrid,
             [](ui::View& red) { add(red, makeView(Rect::make(-0.25, -0.25, 80, 80), kBlue)); }, true},
        Case{"RoundedChild", kWhole,
             [](ui::View& red) {
               // The child's rounded corners leave red visible at the four corners.
               auto child = makeView(Rect::make(0, 0, 80, 80), kBlue);
               child->layer().setCornerRadius(6);
               add(red, child);
             },
             false},
        Case{"OpaqueGrandchildInAClearChild", kWhole,
             [](ui::View& red) {
               // A child with no background is see-through, but its opaque grandchild still covers
               // all of the red.
               auto child = makeView(Rect::make(0, 0, 80, 80));
               child->addSubview(makeView(Rect::make(0, 0, 80, 80), kBlue));
               add(red, child);
             },
             true},
        Case{"OpaqueGrandchildClippedToRoundedCorners", kWhole,
             [](ui::View& red) {
               // Clipping to rounded corners cuts the grandchild's corners away, so red shows
               // there.
               auto child = makeView(Rect::make(0, 0, 80, 80));
               child->layer().setCornerRadius(6);
               child->setClipsToBounds(true);
               child->addSubview(makeView(Rect::make(0, 0, 80, 80), kBlue));
               add(red, child);
             },
             false},
        Case{"OpaqueGrandchildOverRoundedCornersUnclipped", kWhole,
             [](ui::View& red) {
               // Without clipping, the corner radius shapes nothing of the grandchild, which
               // covers the whole square.
               auto child = makeView(Rect::make(0, 0, 80, 80));
               child->layer().setCornerRadius(6);
               child->addSubview(makeView(Rect::make(0, 0, 80, 80), kBlue));
               add(red, child);
             },
             true},
        Case{"TurnedChild", kWhole,
             [](ui::View& red) {
               // A turned child is not taken as covering, even one large enough to reach past the
               // red square, so the fill is drawn.
               auto child = makeView(Rect::make(-10, -10, 100, 100), kBlue);
               child->setTransform(ui::AffineTransform::rotation(0.05));
               add(red, child);
             },
             false},
        Case{"ChildMovedAsideByItsTransform", kWhole,
             [](ui::View& red) {
               // Shifted 5 points right, the child leaves a 5-point strip of red on the left.
               auto child = makeView(Rect::make(0, 0, 80, 80), kBlue);
               child->setTransform(ui::AffineTransform::translation(5, 0));
               add(red, child);
             },
             false},
        Case{"HiddenChild", kWhole,
             [](ui::View& red) {
               // A hidden child covers nothing.
               auto child = makeView(Rect::make(0, 0, 80, 80), kBlue);
               child->setHidden(true);
               add(red, child);
             },
             false},
        Case{"ClippingRoundedCornersOverAnOpaqueChild", kWhole,
             [](ui::View& red) {
               // Clipped to the red view's rounded corners, the child has the same curved edge as
               // the fill, where pixels are only partly covered, so the fill is kept.
               red.layer().setCornerRadius(6);
               red.setClipsToBounds(true);
               add(red, makeView(Rect::make(-5, -5, 90, 90), kBlue));
             },
             false},
        Case{"ClippingEdgesOffThePixelGridOverAnOpaqueChild", kOffGrid,
             [](ui::View& red) {
               // Clipped to edges off the pixel grid, the child covers the half-covered edge
               // pixels only partly, so the fill is kept.
               red.setClipsToBounds(true);
               add(red, makeView(Rect::make(-5, -5, 90, 90), kBlue));
             },
             false},
        Case{"ClippingOnThePixelGridOverAnOpaqueChild", kWhole,
             [](ui::View& red) {
               // With edges on whole pixels, the clipped child covers every pixel the red fill
               // touches, so the fill is left out.
               red.setClipsToBounds(true);
               add(red, makeView(Rect::make(-5, -5, 90, 90), kBlue));
             },
             true},
        Case{"ContentCoveringItsBounds", kWhole,
             [](ui::View& red) {
               // contentCoversBounds is enough for the fill to be left out, even though the child
               // has no background.
               auto child = std::make_shared<CoveringContent>(Rect::make(0, 0, 80, 80));
               add(red, child);
             },
             true}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace hidden_fill
