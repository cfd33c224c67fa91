/*
 * Caches rendered map-label bitmaps keyed by a string built from every look field and the pixel
 * scale. On a miss, `picture` draws the label into a new pixel buffer under the mutex and adds its
 * byte size to a running total. When an addition would pass the byte limit, the whole cache is
 * emptied first. Pictures are shared, so callers keep the ones they hold after a clear.
 */
#include "kits/map/label_images.h"

#include <cmath>
#include <cstdio>

#include "platform/render/graphics_context.h"
#include "platform/render/text.h"

namespace mapkit {
namespace {

// Room around the text for glyphs reaching past their advance (points), besides the halo.
constexpr double kInkMargin = 2;

// `%a` prints each double exactly in hex, so looks that differ by any amount get different keys.
// The free-form strings come after the numbers, separated by '|'.
std::string keyOf(const LabelLook& look, double scale) {
  char numbers[256];
  const auto& f = look.font;
  std::snprintf(numbers, sizeof numbers, "%a %d %d %a %a %a %a %a %a %a %a %a %a|", f.size,
                static_cast<int>(f.weight), f.condensed ? 1 : 0, look.color.red, look.color.green,
                look.color.blue, look.color.alpha, look.halo.red, look.halo.green, look.halo.blue,
                look.halo.alpha, look.haloWidth, scale);
  return std::string(numbers) + f.name + '|' + f.family + '|' + look.text;
}

bool hasHalo(const LabelLook& look) {
  return look.haloWidth > 0 && look.halo.alpha > 0;
}

}  // namespace

LabelImages& LabelImages::shared() {
  static LabelImages images;
  return images;
}

LabelImages::LabelImages(std::size_t maxBytes) : maxBytes_(maxBytes) {}

void LabelImages::draw(ui::GraphicsContext& context, const LabelLook& look, ui::Point textOrigin) {
  // The halo is four copies of the text shifted by haloWidth left, right, up and down; the text is
  // then drawn on top.
  if (hasHalo(look)) {
    const double w = look.haloWidth;
    for (auto [dx, dy] : {std::pair{-w, 0.0}, {w, 0.0}, {0.0, -w}, {0.0, w}})
      context.drawText(look.text, look.font, look.halo, ui::Point{textOrigin.x + dx, textOrigin.y + dy});
  }
  context.drawText(look.text, look.font, look.color, textOrigin);
}

LabelImages::Picture LabelImages::picture(const LabelLook& look, double scale) {
  std::string key = keyOf(look, scale);
  std::lock_guard lock(mutex_);
  // Drawing also happens under the lock, so concurrent callers wait instead of drawing the same
  // label twice.
  if (auto found = entries_.find(key); found != entries_.end()) return found->second;
  // The margin is a whole number of pixels, so the text sits on the pixel grid as it would on
  // the screen.
  const double margin = std::ceil(((hasHalo(look) ? look.haloWidth : 0) + kInkMargin) * scale) / scale;
  const ui::Size text = ui::measureText(look.text, look.font);
  auto pixels =
      std::make_shared<ui::PixelBuffer>(static_cast<int>(std::ceil((text.width + 2 * margin) * scale)),
                                        static_cast<int>(std::ceil((text.height + 2 * margin) * scale)));
  {
    ui::GraphicsContext context(*pixels, scale);
    draw(context, look, {margin, margin});
  }
  const std::size_t bytes = static_cast<std::size_t>(pixels->stride()) * pixels->height();
  // The whole cache is dropped; the new picture is still stored, even if it alone exceeds the
  // limit.
  if (bytes_ + bytes > maxBytes_) clearLocked();
  Picture picture{std::move(pixels), {margin, margin}};
  entries_.emplace(std::move(key), picture);
  bytes_ += bytes;
  return picture;
}

std::size_t LabelImages::size() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

void LabelImages::clear() {
  std::lock_guard lock(mutex_);
  clearLocked();
}

void LabelImages::clearLocked() {
  entries_.clear();
  bytes_ = 0;
}

}  // namespace mapkit
