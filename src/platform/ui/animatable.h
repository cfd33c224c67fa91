#pragma once

#include <variant>

#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"

namespace ui {

// Every property of a view that an animation block can animate.
enum class AnimatableProperty {
  frame,
  boundsOrigin,
  alpha,
  transform,
  backgroundColor,
  cornerRadius,
  borderWidth,
  borderColor,
  shadowColor,
  shadowOpacity,
  shadowOffset,
  shadowRadius,
};

using AnimatableValue = std::variant<double, Rect, Point, Size, AffineTransform, Color>;

// One set of values of the animatable properties: a view's model, or what is on screen now.
struct AnimatableValues {
  Rect frame;
  Point boundsOrigin;  // scroll offset
  double alpha = 1;
  AffineTransform transform;
  Color backgroundColor = Color::clear();  // clear when the view has none
  double cornerRadius = 0;
  double borderWidth = 0;
  Color borderColor = Color::black();
  Color shadowColor = Color::black();
  double shadowOpacity = 0;
  Size shadowOffset{0, -3};
  double shadowRadius = 3;

  Rect bounds() const { return Rect{boundsOrigin, frame.size}; }
  AnimatableValue get(AnimatableProperty property) const;
  void set(AnimatableProperty property, const AnimatableValue& value);
  friend bool operator==(const AnimatableValues&, const AnimatableValues&) = default;
};

// Component-wise interpolation (t may leave 0...1 for springs that overshoot; alpha-like values
// are not clamped here).
AnimatableValue interpolate(const AnimatableValue& from, const AnimatableValue& to, double t);

}  // namespace ui
