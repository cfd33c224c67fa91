#include "platform/ui/declarative/shapes.h"

#include "platform/render/graphics_context.h"

namespace ui::declarative {

LinearGradientView::LinearGradientView(std::vector<Color> colors, UnitPoint start, UnitPoint end)
    : colors_(std::move(colors)), start_(start), end_(end) {}

void LinearGradientView::drawContent(GraphicsContext& context, const Rect& bounds) const {
  if (colors_.empty()) return;
  std::vector<GradientStop> stops;
  const auto count = colors_.size();
  for (std::size_t i = 0; i < count; ++i)
    stops.push_back({count == 1 ? 0.0 : static_cast<double>(i) / static_cast<double>(count - 1), colors_[i]});
  const auto at = [&](UnitPoint u) {
    return Point{bounds.minX() + u.x * bounds.width(), bounds.minY() + u.y * bounds.height()};
  };
  context.fillLinearGradient(Path::rect(bounds), stops, at(start_), at(end_));
}

WrapperView::WrapperView(std::shared_ptr<View> content) : content_(std::move(content)) {
  if (content_) addSubview(content_);
}

void WrapperView::layoutSubviews() {
  View::layoutSubviews();
  if (content_) content_->setFrame(bounds());
}

std::shared_ptr<WrapperView> clipShape(std::shared_ptr<View> content, double cornerRadius) {
  auto wrapper = std::make_shared<WrapperView>(std::move(content));
  wrapper->layer().setCornerRadius(cornerRadius);
  wrapper->setClipsToBounds(true);
  return wrapper;
}

std::shared_ptr<WrapperView> shadow(std::shared_ptr<View> content, Color color, double opacity, double radius,
                                    Size offset) {
  auto wrapper = std::make_shared<WrapperView>(std::move(content));
  wrapper->layer().setShadowColor(color);
  wrapper->layer().setShadowOpacity(opacity);
  wrapper->layer().setShadowRadius(radius);
  wrapper->layer().setShadowOffset(offset);
  return wrapper;
}

}  // namespace ui::declarative
