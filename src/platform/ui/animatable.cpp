/*
 * Holds one view's animatable property values and blends between two of them. get and set map each
 * AnimatableProperty to its field through a switch, carrying values as the shared AnimatableValue
 * variant. interpolate dispatches on the kinds held by both ends and blends them field by field
 * with a linear mix.
 */
#include "platform/ui/animatable.h"

namespace ui {

namespace {

// Linear blend: t = 0 gives a, t = 1 gives b, and t outside 0...1 extrapolates, e.g. mix(0, 10,
// 1.2) = 12.
double mix(double a, double b, double t) {
  return a + (b - a) * t;
}

struct Interpolator {
  double t;
  AnimatableValue operator()(double a, double b) const { return mix(a, b, t); }
  AnimatableValue operator()(const Point& a, const Point& b) const {
    return Point{mix(a.x, b.x, t), mix(a.y, b.y, t)};
  }
  AnimatableValue operator()(const Size& a, const Size& b) const {
    return Size{mix(a.width, b.width, t), mix(a.height, b.height, t)};
  }
  // Blends origin and size rather than corners, e.g. origins 0 and 100 with widths 50 and 150 at t
  // = 0.5 give origin 50 and width 100.
  AnimatableValue operator()(const Rect& a, const Rect& b) const {
    return Rect::make(mix(a.minX(), b.minX(), t), mix(a.minY(), b.minY(), t), mix(a.width(), b.width(), t),
                      mix(a.height(), b.height(), t));
  }
  // Each of the six matrix entries is mixed on its own.
  AnimatableValue operator()(const AffineTransform& a, const AffineTransform& b) const {
    return AffineTransform{mix(a.a, b.a, t), mix(a.b, b.b, t),   mix(a.c, b.c, t),
                           mix(a.d, b.d, t), mix(a.tx, b.tx, t), mix(a.ty, b.ty, t)};
  }
  AnimatableValue operator()(const Color& a, const Color& b) const {
    return Color{mix(a.red, b.red, t), mix(a.green, b.green, t), mix(a.blue, b.blue, t),
                 mix(a.alpha, b.alpha, t)};
  }
  // Chosen only when the two kinds differ, since a same-kind pair matches one of the non-template
  // overloads above exactly and those are preferred.
  template <typename A, typename B>
  AnimatableValue operator()(const A&, const B& b) const {
    return b;  // mismatched kinds never happen for one property; show the target
  }
};

}  // namespace

// Returns the field as the variant alternative of its kind, e.g. frame as Rect and alpha as
// double.
AnimatableValue AnimatableValues::get(AnimatableProperty property) const {
  switch (property) {
    case AnimatableProperty::frame:
      return frame;
    case AnimatableProperty::boundsOrigin:
      return boundsOrigin;
    case AnimatableProperty::alpha:
      return alpha;
    case AnimatableProperty::transform:
      return transform;
    case AnimatableProperty::backgroundColor:
      return backgroundColor;
    case AnimatableProperty::cornerRadius:
      return cornerRadius;
    case AnimatableProperty::borderWidth:
      return borderWidth;
    case AnimatableProperty::borderColor:
      return borderColor;
    case AnimatableProperty::shadowColor:
      return shadowColor;
    case AnimatableProperty::shadowOpacity:
      return shadowOpacity;
    case AnimatableProperty::shadowOffset:
      return shadowOffset;
    case AnimatableProperty::shadowRadius:
      return shadowRadius;
  }
  // Reached only for a value outside the enumerators.
  return alpha;
}

// The value must hold the kind of that property's field (Rect for frame, Point for boundsOrigin,
// Size for shadowOffset, Color for the colours, double for the rest); otherwise std::get throws
// std::bad_variant_access before the field is assigned.
void AnimatableValues::set(AnimatableProperty property, const AnimatableValue& value) {
  switch (property) {
    case AnimatableProperty::frame:
      frame = std::get<Rect>(value);
      break;
    case AnimatableProperty::boundsOrigin:
      boundsOrigin = std::get<Point>(value);
      break;
    case AnimatableProperty::alpha:
      alpha = std::get<double>(value);
      break;
    case AnimatableProperty::transform:
      transform = std::get<AffineTransform>(value);
      break;
    case AnimatableProperty::backgroundColor:
      backgroundColor = std::get<Color>(value);
      break;
    case AnimatableProperty::cornerRadius:
      cornerRadius = std::get<double>(value);
      break;
    case AnimatableProperty::borderWidth:
      borderWidth = std::get<double>(value);
      break;
    case AnimatableProperty::borderColor:
      borderColor = std::get<Color>(value);
      break;
    case AnimatableProperty::shadowColor:
      shadowColor = std::get<Color>(value);
      break;
    case AnimatableProperty::shadowOpacity:
      shadowOpacity = std::get<double>(value);
      break;
    case AnimatableProperty::shadowOffset:
      shadowOffset = std::get<Size>(value);
      break;
    case AnimatableProperty::shadowRadius:
      shadowRadius = std::get<double>(value);
      break;
  }
}

// std::visit over both variants picks the Interpolator overload for the pair of kinds they hold.
AnimatableValue interpolate(const AnimatableValue& from, const AnimatableValue& to, double t) {
  return std::visit(Interpolator{t}, from, to);
}

}  // namespace ui
