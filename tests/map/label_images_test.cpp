// Map labels kept as pictures between frames: a picture shows what drawing the label shows, the
// same look finds the same picture, and any change of look or scale makes a new one.

#include "kits/map/label_images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "platform/render/graphics_context.h"

namespace {

using mapkit::LabelImages;
using mapkit::LabelLook;

// The halo lies a whole number of pixels off the text at every scale here: at half a pixel the
// glyphs' rounding to pixels may go either way, in a picture or not.
LabelLook street() {
  return LabelLook{"Rue Grimaldi", ui::Font::system(12, ui::FontWeight::semibold),
                   ui::Color::rgba(0.2, 0.2, 0.2), ui::Color::white(), 2};
}

int largestChannelDifference(const ui::PixelBuffer& a, const ui::PixelBuffer& b) {
  int most = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const ui::Color p = a.pixel(x, y), q = b.pixel(x, y);
      for (auto [u, v] : {std::pair{p.red, q.red}, {p.green, q.green}, {p.blue, q.blue}, {p.alpha, q.alpha}})
        most = std::max(most, static_cast<int>(std::abs(u - v) * 255 + 0.5));
    }
  return most;
}

TEST(LabelImagesTest, APictureShowsWhatDrawingTheLabelShows) {
  for (double scale : {1.0, 2.0, 3.0}) {
    for (const LabelLook& look :
         {street(), LabelLook{"Monaco-Ville", ui::Font::system(15), ui::Color::black()}}) {
      LabelImages images;
      const ui::Point origin{20, 10};
      ui::PixelBuffer drawn(200 * static_cast<int>(scale), 50 * static_cast<int>(scale));
      ui::PixelBuffer fromPicture(drawn.width(), drawn.height());
      {
        ui::GraphicsContext context(drawn, scale);
        context.paint(ui::Color::rgba(0.5, 0.7, 0.4));
        LabelImages::draw(context, look, origin);
      }
      {
        ui::GraphicsContext context(fromPicture, scale);
        context.paint(ui::Color::rgba(0.5, 0.7, 0.4));
        const auto picture = images.picture(look, scale);
        context.drawPixels(*picture.pixels,
                           {origin.x - picture.textOrigin.x, origin.y - picture.textOrigin.y}, scale);
      }
      EXPECT_LE(largestChannelDifference(drawn, fromPicture), 1) << look.text << " at scale " << scale;
    }
  }
}

TEST(LabelImagesTest, TheSameLookFindsItsPictureAndAnyChangeMakesANewOne) {
  LabelImages images;
  const auto first = images.picture(street(), 2);
  EXPECT_EQ(images.picture(street(), 2).pixels, first.pixels);
  const std::pair<const char*, std::function<void(LabelLook&)>> changes[] = {
      {"text", [](LabelLook& l) { l.text = "Rue Grimaldo"; }},
      {"font size", [](LabelLook& l) { l.font = l.font.withSize(12.5); }},
      {"font weight", [](LabelLook& l) { l.font = ui::Font::system(12, ui::FontWeight::regular); }},
      {"colour", [](LabelLook& l) { l.color.blue = 0.21; }},
      {"halo colour", [](LabelLook& l) { l.halo.alpha = 0.9; }},
      {"halo width", [](LabelLook& l) { l.haloWidth = 1.5; }},
  };
  for (const auto& [what, change] : changes) {
    LabelLook look = street();
    change(look);
    EXPECT_NE(images.picture(look, 2).pixels, first.pixels) << what;
  }
  EXPECT_NE(images.picture(street(), 3).pixels, first.pixels) << "scale";
  EXPECT_EQ(images.picture(street(), 2).pixels, first.pixels);
  EXPECT_EQ(images.size(), 8u);
}

TEST(LabelImagesTest, AFullCacheStartsOverAndPicturesHandedOutStayValid) {
  const auto bytesOf = [](const LabelImages::Picture& p) {
    return static_cast<std::size_t>(p.pixels->stride()) * p.pixels->height();
  };
  LabelImages probe;
  LabelImages images(bytesOf(probe.picture(street(), 2)) * 2);
  const auto kept = images.picture(street(), 2);
  LabelLook other = street();
  other.text = "Avenue de la Costa";
  images.picture(other, 2);
  other.text = "Boulevard Albert 1er";
  images.picture(other, 2);  // over the budget: the earlier pictures go
  EXPECT_EQ(images.size(), 1u);
  EXPECT_NE(images.picture(street(), 2).pixels, kept.pixels);
  EXPECT_GT(kept.pixels->width(), 0);
  images.clear();
  EXPECT_EQ(images.size(), 0u);
}

}  // namespace
