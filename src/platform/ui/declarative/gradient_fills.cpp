#include "platform/ui/declarative/gradient_fills.h"

#include <algorithm>

#include "platform/render/graphics_context.h"

namespace ui::declarative {

namespace {
std::vector<GradientStop> evenStops(const std::vector<Color>& colors) {
  std::vector<GradientStop> stops;
  const auto count = colors.size();
  for (std::size_t i = 0; i < count; ++i)
    stops.push_back({count == 1 ? 0.0 : static_cast<double>(i) / static_cast<double>(count - 1), colors[i]});
  return stops;
}

Point pointIn(const Rect& bounds, UnitPoint u) {
  return {bounds.minX() + u.x * bounds.width(), bounds.minY() + u.y * bounds.height()};
}
}  // namespace

RadialGradientCircle::RadialGradientCircle(std::vector<Color> colors, UnitPoint center, double startRadius,
                                           double endRadius)
    : colors_(std::move(colors)), center_(center), startRadius_(startRadius), endRadius_(endRadius) {}

void RadialGradientCircle::drawContent(GraphicsContext& context, const Rect& bounds) const {
  if (colors_.empty()) return;
  const double radius = std::min(bounds.width(), bounds.height()) / 2;
  context.fillRadialGradient(Path::circle(bounds.center(), radius), evenStops(colors_),
                             pointIn(bounds, center_), startRadius_, endRadius_);
}

GradientForegroundImage::GradientForegroundImage(ImagePtr image, std::vector<Color> colors, UnitPoint start,
                                                 UnitPoint end)
    : image_(std::move(image)), colors_(std::move(colors)), start_(start), end_(end) {}

Size GradientForegroundImage::intrinsicContentSize() const {
  return image_ ? image_->size() : Size{};
}

void GradientForegroundImage::drawContent(GraphicsContext& context, const Rect& bounds) const {
  if (!image_) return;
  const Size size = image_->size();
  const Rect rect =
      Rect::make(bounds.midX() - size.width / 2, bounds.midY() - size.height / 2, size.width, size.height);
  context.drawImage(*image_, rect, ContentMode::scaleToFill,
                    LinearGradient{evenStops(colors_), pointIn(rect, start_), pointIn(rect, end_)});
}

}  // namespace ui::declarative
