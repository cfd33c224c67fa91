/*
 * Renders view trees to pixel buffers at scale 1, then counts the pixels in a rectangle that are
 * close to a colour. This checks which colours content ends up drawn in: label text colour, a
 * symbol image tinted or drawn in its own colours, and a search field's placeholder that shows
 * only while the field is empty.
 */
#include <gtest/gtest.h>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/renderer.h"
#include "platform/ui/search_bar.h"
#include "ui_fixture.h"

namespace {

using namespace ui;
using uitest::UiTest;

// How many pixels of the rectangle are close to the colour.
int countNear(const PixelBuffer& pixels, const Rect& r, Color c) {
  // The rectangle's edges are truncated to ints, and rows and columns run over half-open ranges.
  int n = 0;
  for (int y = static_cast<int>(r.minY()); y < static_cast<int>(r.maxY()); ++y) {
    for (int x = static_cast<int>(r.minX()); x < static_cast<int>(r.maxX()); ++x) {
      Color p = pixels.pixel(x, y);
      // A pixel matches when each colour channel is within 0.1 of the target and the pixel is
      // nearly opaque.
      if (std::abs(p.red - c.red) < 0.1 && std::abs(p.green - c.green) < 0.1 &&
          std::abs(p.blue - c.blue) < 0.1 && p.alpha > 0.9) {
        ++n;
      }
    }
  }
  return n;
}

TEST_F(UiTest, ContentIsDrawnInTheViewsOwnColours) {
  auto root = std::make_shared<View>(Rect::make(0, 0, 200, 100));
  root->setBackgroundColor(Color::black());
  auto label = std::make_shared<Label>("Hello");
  label->setTextColor(Color::white());
  label->setFrame(Rect::make(0, 0, 100, 50));
  auto symbol = std::make_shared<ImageView>(Image::symbol("location.fill", 30));
  symbol->setFrame(Rect::make(100, 0, 100, 100));
  symbol->setContentMode(ContentMode::scaleAspectFit);
  // The symbol follows the tint, so it draws green. The thresholds of 20 and 100 pixels are loose
  // lower bounds, not exact counts.
  symbol->setTintColor(Color::rgba(0, 1, 0));
  root->addSubview(label);
  root->addSubview(symbol);
  auto pixels = renderToPixels(*root, 1);
  EXPECT_GT(countNear(pixels, label->frame(), Color::white()), 20);
  EXPECT_GT(countNear(pixels, symbol->frame(), Color::rgba(0, 1, 0)), 100);

  // In its own colours the symbol is not green; empty text draws nothing.
  symbol->setImage(Image::symbol("location.fill", 30)->withRenderingMode(ImageRenderingMode::alwaysOriginal));
  label->setText("");
  pixels = renderToPixels(*root, 1);
  EXPECT_EQ(countNear(pixels, symbol->frame(), Color::rgba(0, 1, 0)), 0);
  EXPECT_EQ(countNear(pixels, label->frame(), Color::white()), 0);
}

TEST_F(UiTest, EmptyFieldShowsItsPlaceholderColour) {
  auto bar = std::make_shared<SearchBar>();
  bar->setFrame(Rect::make(0, 0, 300, 56));
  bar->setSearchBarStyle(SearchBarStyle::minimal);
  // A minimal-style bar whose placeholder is drawn red and bold at 20 points.
  bar->searchTextField()->setAttributedPlaceholder("Search", Color::rgba(1, 0, 0),
                                                   Font::system(20, FontWeight::bold));
  auto pixels = renderToPixels(*bar, 1);
  EXPECT_GT(countNear(pixels, bar->bounds(), Color::rgba(1, 0, 0)), 20);
  // Once the field has text the placeholder is hidden, so the red count drops to zero.
  bar->setText("Paris");
  pixels = renderToPixels(*bar, 1);
  EXPECT_EQ(countNear(pixels, bar->bounds(), Color::rgba(1, 0, 0)), 0);
}

}  // namespace
