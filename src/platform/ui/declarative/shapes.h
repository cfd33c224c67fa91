#pragma once

#include <memory>
#include <vector>

#include "platform/render/pixel_buffer.h"
#include "platform/ui/view.h"

namespace ui::declarative {

// A point in a view's unit square: (0, 0) top leading, (1, 1) bottom trailing.
struct UnitPoint {
  double x = 0;
  double y = 0;
  static constexpr UnitPoint topLeading() { return {0, 0}; }
  static constexpr UnitPoint bottomTrailing() { return {1, 1}; }
  static constexpr UnitPoint top() { return {0.5, 0}; }
  static constexpr UnitPoint bottom() { return {0.5, 1}; }
  friend bool operator==(const UnitPoint&, const UnitPoint&) = default;
};

// Fills its bounds with evenly spaced colours from `start` to `end`.
class LinearGradientView : public View {
 public:
  LinearGradientView(std::vector<Color> colors, UnitPoint start, UnitPoint end);

  const std::vector<Color>& colors() const { return colors_; }
  UnitPoint startPoint() const { return start_; }
  UnitPoint endPoint() const { return end_; }

  void drawContent(GraphicsContext& context, const Rect& bounds) const override;

 private:
  std::vector<Color> colors_;
  UnitPoint start_;
  UnitPoint end_;
  // The gradient as drawn at a size and a whole-pixel scale, once drawn there twice: filling a
  // screen-sized gradient costs milliseconds each frame, copying its pixels a fraction of that.
  struct Rendered {
    Size size;
    double scale = 0;
    std::shared_ptr<PixelBuffer> pixels;
  };
  mutable Rendered rendered_;
  // The size and scale of the latest direct fill: a second drawing at them paints the picture.
  mutable Size drawnSize_;
  mutable double drawnScale_ = 0;
};

// Holds one content view that fills it. Modifiers that need a layer of their own (a clip shape,
// a shadow, a scale effect) wrap the content in one of these.
class WrapperView : public View {
 public:
  explicit WrapperView(std::shared_ptr<View> content);
  const std::shared_ptr<View>& content() const { return content_; }
  void layoutSubviews() override;

 private:
  std::shared_ptr<View> content_;
};

// The content clipped to a rounded rectangle (continuous corners are drawn as circular ones).
std::shared_ptr<WrapperView> clipShape(std::shared_ptr<View> content, double cornerRadius);

// The content casting one blurred shadow of what it draws: `color` at `opacity`, blurred by
// `radius`, moved by `offset`. Stack two wrappers for two shadows.
std::shared_ptr<WrapperView> shadow(std::shared_ptr<View> content, Color color, double opacity, double radius,
                                    Size offset = {});

}  // namespace ui::declarative
