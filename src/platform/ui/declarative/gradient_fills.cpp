/*
 * Draws a circle filled with a radial gradient from a cached picture, and draws an image centred
 * in its bounds with a linear gradient in place of a single colour. The circle paints its picture
 * again only when the bounds size or the whole-number scale changes, then draws it over the
 * bounds. Both map unit points into a rect through pointIn.
 */
#include "platform/ui/declarative/gradient_fills.h"

#include <algorithm>
#include <cmath>

#include "platform/render/graphics_context.h"
#include "platform/ui/renderer.h"

namespace ui::declarative {

namespace {
// Example: (0.5, 0.5) in a rect at (10, 20), 100 by 40, gives (60, 40).
Point pointIn(const Rect& bounds, UnitPoint u) {
  return {bounds.minX() + u.x * bounds.width(), bounds.minY() + u.y * bounds.height()};
}
}  // namespace

RadialGradientCircle::RadialGradientCircle(std::vector<Color> colors, UnitPoint center, double startRadius,
                                           double endRadius)
    : colors_(std::move(colors)), center_(center), startRadius_(startRadius), endRadius_(endRadius) {}

void RadialGradientCircle::drawContent(GraphicsContext& context, const Rect& bounds) const {
  // No colours or empty bounds draw nothing and leave the old picture in place.
  if (colors_.empty() || bounds.isEmpty()) return;
  // Whole pixels per point below the device's: at rest the picture lands one to one, and while
  // the view is scaled up a little it is enlarged, which keeps a smooth gradient smooth.
  const double scale = std::max(1.0, std::floor(context.pixelsPerPoint() + 1e-6));
  if (!picture_ || pictureSize_ != bounds.size || pictureScale_ != scale) {
    const Rect local{{0, 0}, bounds.size};
    picture_ = ImageRenderer(bounds.size, scale).image([&](GraphicsContext& gc) {
      // The circle's diameter is the smaller side, so a view 100 by 60 gets a radius of 30 at its
      // centre.
      gc.fillRadialGradient(Path::circle(local.center(), std::min(local.width(), local.height()) / 2),
                            evenGradientStops(colors_), pointIn(local, center_), startRadius_, endRadius_);
    });
    pictureSize_ = bounds.size;
    pictureScale_ = scale;
  }
  if (picture_) context.drawImage(*picture_, bounds);
}

GradientForegroundImage::GradientForegroundImage(ImagePtr image, std::vector<Color> colors, UnitPoint start,
                                                 UnitPoint end)
    : image_(std::move(image)), colors_(std::move(colors)), start_(start), end_(end) {}

Size GradientForegroundImage::intrinsicContentSize() const {
  // Zero size when there is no image.
  return image_ ? image_->size() : Size{};
}

void GradientForegroundImage::drawContent(GraphicsContext& context, const Rect& bounds) const {
  if (!image_) return;
  const Size size = image_->size();
  // Example: a 20 by 20 image in bounds 100 wide starting at x 0 is drawn from x 40; the
  // gradient's start and end are taken in this image rect.
  const Rect rect =
      Rect::make(bounds.midX() - size.width / 2, bounds.midY() - size.height / 2, size.width, size.height);
  context.drawImage(*image_, rect, ContentMode::scaleToFill,
                    LinearGradient{evenGradientStops(colors_), pointIn(rect, start_), pointIn(rect, end_)});
}

}  // namespace ui::declarative
