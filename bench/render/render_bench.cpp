/*
 * Builds one fixed phone map screen from themed views, labels, symbol buttons and image views,
 * then times four things: a whole-frame render at scale 2, the same frame with a translucent
 * material sheet on top, PNG encoding of an already rendered frame, and measuring text.
 * phoneScreen makes a new view tree on each call, so each benchmark owns its screen. The two
 * render benchmarks render once before timing. theme, label and button are styling helpers used
 * only while the tree is built.
 */
#include <benchmark/benchmark.h>

#include "platform/render/text.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/renderer.h"
#include "platform/ui/view.h"

namespace {

using ui::Color;
using ui::Rect;

// Colours shared by theme, button and the accent tints; kPanel is the only translucent one, at
// alpha 0.92.
const Color kPanel = Color::rgba(0.12, 0.1, 0.08, 0.92);
const Color kBorder = Color::rgba(0.85, 0.65, 0.3, 1);
const Color kAccent = Color::rgba(0.95, 0.55, 0.15, 1);

// Gives a view the common panel look: kPanel fill, a 1.5-point kBorder outline and a black shadow
// two points down. Callers choose the corner radius and shadow strength; for example the search
// bar uses 12 and 0.1, and the route buttons use 14 and 0.3.
void theme(ui::View& view, double radius, double shadowOpacity, double shadowRadius) {
  view.setBackgroundColor(kPanel);
  view.layer().setCornerRadius(radius);
  view.layer().setBorderWidth(1.5);
  view.layer().setBorderColor(kBorder);
  view.layer().setShadowColor(Color::black());
  view.layer().setShadowOpacity(shadowOpacity);
  view.layer().setShadowOffset({0, 2});
  view.layer().setShadowRadius(shadowRadius);
}

// The frame is relative to the view the label is later added to; the search label at x 40 sits
// inside the search bar, not at the screen edge.
std::shared_ptr<ui::Label> label(const std::string& text, const ui::Font& font, const Rect& frame) {
  auto l = std::make_shared<ui::Label>(text);
  l->setFont(font);
  l->setTextColor(Color::white());
  l->setFrame(frame);
  return l;
}

// The corner radius is half the frame height, so a 50 by 50 action button gets radius 25 and is
// drawn as a circle.
std::shared_ptr<ui::Button> button(const std::string& symbol, const Rect& frame) {
  auto b = ui::Button::make();
  b->setImage(ui::Image::symbol(symbol, 20, ui::FontWeight::semibold));
  b->setTintColor(kAccent);
  b->setFrame(frame);
  theme(*b, frame.height() / 2, 0.35, 6);
  return b;
}

// A phone map screen: map backdrop, search bar, action column, head-up display, style pill,
// route buttons and the centre cursor.
std::shared_ptr<ui::View> phoneScreen() {
  // Root and map both cover the full 390 by 844 point screen; the map is added first so it lies
  // under every later subview.
  auto root = std::make_shared<ui::View>(Rect::make(0, 0, 390, 844));
  auto map = std::make_shared<ui::View>(Rect::make(0, 0, 390, 844));
  map->setBackgroundColor(Color::rgba(0.55, 0.5, 0.38, 1));
  root->addSubview(map);

  auto search = std::make_shared<ui::View>(Rect::make(16, 60, 358, 48));
  theme(*search, 12, 0.1, 8);
  auto glass = std::make_shared<ui::ImageView>(ui::Image::symbol("magnifyingglass", 17));
  glass->setFrame(Rect::make(12, 14, 20, 20));
  glass->setTintColor(kAccent);
  search->addSubview(glass);
  // Font::named is dereferenced without a check, so the named font must exist when this runs.
  search->addSubview(
      label("Search places", *ui::Font::named("AmericanTypewriter-Bold", 16), Rect::make(40, 12, 300, 24)));
  root->addSubview(search);

  const char* actions[] = {"location.fill", "bookmark.fill", "map.fill", "square.and.arrow.up.fill",
                           "mappin.and.ellipse"};
  // Buttons sit on a 60-point pitch: i = 4 gives y 380, so the column spans 140 to 430, and x 324
  // plus width 50 ends 16 points from the right edge, like the search bar.
  for (int i = 0; i < 5; ++i) root->addSubview(button(actions[i], Rect::make(324, 140 + i * 60.0, 50, 50)));

  auto hud = std::make_shared<ui::View>(Rect::make(16, 130, 150, 84));
  theme(*hud, 12, 0.25, 4);
  hud->addSubview(label("72 km/h", ui::Font::system(22, ui::FontWeight::heavy), Rect::make(12, 8, 126, 28)));
  hud->addSubview(
      label("NE 47°", ui::Font::system(13, ui::FontWeight::semibold), Rect::make(12, 38, 126, 18)));
  hud->addSubview(label("51.5074, -0.1278",
                        ui::Font::system(11, ui::FontWeight::medium, ui::FontDesign::monospaced),
                        Rect::make(12, 58, 126, 16)));
  root->addSubview(hud);

  // Centred horizontally, since 95 + 200/2 = 195 = 390/2; radius 22 is half of 44, so both ends
  // are round.
  auto pill = std::make_shared<ui::View>(Rect::make(95, 700, 200, 44));
  theme(*pill, 22, 0.3, 4);
  auto thumb = std::make_shared<ui::View>(Rect::make(6, 6, 32, 32));
  thumb->setBackgroundColor(kAccent);
  // Clipping to bounds makes the radius-13 corners cut the 32-point thumb.
  thumb->layer().setCornerRadius(13);
  thumb->setClipsToBounds(true);
  pill->addSubview(thumb);
  pill->addSubview(label("Wild Frontier", *ui::Font::named("Georgia-Bold", 15), Rect::make(46, 12, 120, 20)));
  auto chevron =
      std::make_shared<ui::ImageView>(ui::Image::symbol("chevron.up.chevron.down", 13, ui::FontWeight::bold));
  chevron->setFrame(Rect::make(172, 15, 14, 14));
  chevron->setTintColor(kAccent);
  pill->addSubview(chevron);
  root->addSubview(pill);

  // Each button is 114 wide on a 122 pitch, giving x 16, 138 and 260; the last one ends at 374, 16
  // points from the edge.
  const char* titles[] = {"Start", "Cancel", "Save"};
  for (int i = 0; i < 3; ++i) {
    auto b = ui::Button::make();
    b->setTitle(titles[i]);
    b->titleLabel()->setFont(*ui::Font::named("Impact", 17));
    b->setTitleColor(Color::white());
    b->setFrame(Rect::make(16 + i * 122.0, 764, 114, 48));
    theme(*b, 14, 0.3, 8);
    root->addSubview(b);
  }

  // Centred, since 177 + 18 = 195 and 404 + 18 = 422 = 844/2. It is not themed; a zero-offset
  // shadow gives it an even halo.
  auto cursor = std::make_shared<ui::ImageView>(ui::Image::symbol("scope", 36, ui::FontWeight::bold));
  cursor->setFrame(Rect::make(177, 404, 36, 36));
  cursor->setTintColor(kAccent);
  cursor->layer().setShadowColor(Color::black());
  cursor->layer().setShadowOpacity(0.3);
  cursor->layer().setShadowOffset({0, 0});
  cursor->layer().setShadowRadius(3);
  root->addSubview(cursor);
  return root;
}

void BM_PhoneScreenFrame(benchmark::State& state) {
  auto screen = phoneScreen();
  ui::Renderer renderer;
  renderer.render(*screen, 2);  // warm caches: fonts, layouts, symbols, shadow masks
  // Passing the rendered data's pointer to DoNotOptimize keeps each render from being optimised
  // away.
  for (auto _ : state) benchmark::DoNotOptimize(renderer.render(*screen, 2).data());
}
BENCHMARK(BM_PhoneScreenFrame)->Unit(benchmark::kMillisecond);

void BM_PhoneScreenFrameWithMaterialSheet(benchmark::State& state) {
  auto screen = phoneScreen();
  auto sheet = std::make_shared<ui::View>(Rect::make(0, 500, 390, 344));
  screen->addSubview(sheet);
  struct Material : ui::View {
    using ui::View::View;
    // Replaces normal content drawing with one material fill of the bounds, rounded by 20, tinted
    // dark at 40% alpha.
    void drawContent(ui::GraphicsContext& gc, const Rect& bounds) const override {
      gc.fillMaterial(ui::Path::roundedRect(bounds, 20), Color::rgba(0.1, 0.1, 0.1, 0.4), 20);
    }
  };
  screen->addSubview(std::make_shared<Material>(Rect::make(0, 500, 390, 344)));
  ui::Renderer renderer;
  renderer.render(*screen, 2);
  for (auto _ : state) benchmark::DoNotOptimize(renderer.render(*screen, 2).data());
}
BENCHMARK(BM_PhoneScreenFrameWithMaterialSheet)->Unit(benchmark::kMillisecond);

// A phone-sized frame written as PNG bytes, as a screenshot is.
void BM_PhoneScreenFramePng(benchmark::State& state) {
  auto screen = phoneScreen();
  // Rendered once outside the loop, so each iteration times only pngData encoding.
  const auto frame = ui::renderToPixels(*screen, 2);
  for (auto _ : state) benchmark::DoNotOptimize(frame.pngData().size());
}
BENCHMARK(BM_PhoneScreenFramePng)->Unit(benchmark::kMillisecond);

void BM_MeasureTextUncached(benchmark::State& state) {
  const auto font = ui::Font::system(15, ui::FontWeight::semibold);
  int n = 0;
  for (auto _ : state) {
    // A new string each time defeats the layout cache.
    benchmark::DoNotOptimize(ui::measureText("Quest number " + std::to_string(n++), font, 200, 2));
  }
}
BENCHMARK(BM_MeasureTextUncached)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
