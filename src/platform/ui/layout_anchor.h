/*
 * Declares typed anchors, each naming one attribute of a view or of its safe area, from which
 * layout constraints are built. The PositionAnchor template parameter limits, at compile time, an
 * X anchor to X anchors, a Y anchor to Y anchors and a dimension to dimensions. DimensionAnchor
 * adds forms that compare to a constant with no second anchor. LayoutGuide hands out anchors that
 * all carry its view and its safe-area flag.
 */
#pragma once

#include <memory>

namespace ui {

class View;
class LayoutConstraint;

enum class LayoutAttribute { leading, trailing, top, bottom, centerX, centerY, width, height };
enum class LayoutRelation { equal, lessThanOrEqual, greaterThanOrEqual };
enum class LayoutAxis { horizontal, vertical };

// Priorities: required constraints must hold; lower ones yield when they conflict.
inline constexpr float kLayoutPriorityRequired = 1000;

// One edge, centre or dimension of a view (or of its safe area). Anchors are cheap values; the
// constraints built from them hold the view weakly.
class AnchorBase {
 public:
  // safeArea marks an anchor as measured inside the view's safe-area insets instead of its plain
  // bounds.
  AnchorBase(std::weak_ptr<View> view, LayoutAttribute attribute, bool safeArea)
      : view_(std::move(view)), attribute_(attribute), safeArea_(safeArea) {}
  const std::weak_ptr<View>& view() const { return view_; }
  LayoutAttribute attribute() const { return attribute_; }
  bool isSafeArea() const { return safeArea_; }

 protected:
  // Builds the constraint "this relation other + constant". A null other makes it compare against
  // the constant alone.
  std::shared_ptr<LayoutConstraint> make(LayoutRelation relation, const AnchorBase* other,
                                         double constant) const;

 private:
  std::weak_ptr<View> view_;
  LayoutAttribute attribute_;
  bool safeArea_;
};

// Position anchors relate only to anchors of the same axis.
template <typename Self>
class PositionAnchor : public AnchorBase {
 public:
  using AnchorBase::AnchorBase;
  // Self is the derived anchor type, so passing an anchor of another type, such as a Y anchor to
  // an X anchor, fails to compile.
  std::shared_ptr<LayoutConstraint> equalTo(const Self& other, double constant = 0) const {
    return make(LayoutRelation::equal, &other, constant);
  }
  std::shared_ptr<LayoutConstraint> lessThanOrEqualTo(const Self& other, double constant = 0) const {
    return make(LayoutRelation::lessThanOrEqual, &other, constant);
  }
  std::shared_ptr<LayoutConstraint> greaterThanOrEqualTo(const Self& other, double constant = 0) const {
    return make(LayoutRelation::greaterThanOrEqual, &other, constant);
  }
};

class XAxisAnchor : public PositionAnchor<XAxisAnchor> {
 public:
  using PositionAnchor::PositionAnchor;
};

class YAxisAnchor : public PositionAnchor<YAxisAnchor> {
 public:
  using PositionAnchor::PositionAnchor;
};

// Width and height anchors share this type, so either can be related to the other.
class DimensionAnchor : public PositionAnchor<DimensionAnchor> {
 public:
  using PositionAnchor::PositionAnchor;
  // These pass a null other anchor, e.g. equalToConstant(50) on a width anchor gives width == 50.
  std::shared_ptr<LayoutConstraint> equalToConstant(double constant) const {
    return make(LayoutRelation::equal, nullptr, constant);
  }
  std::shared_ptr<LayoutConstraint> lessThanOrEqualToConstant(double constant) const {
    return make(LayoutRelation::lessThanOrEqual, nullptr, constant);
  }
  std::shared_ptr<LayoutConstraint> greaterThanOrEqualToConstant(double constant) const {
    return make(LayoutRelation::greaterThanOrEqual, nullptr, constant);
  }
};

// The safe-area rectangle of a view, as anchors.
class LayoutGuide {
 public:
  // With safeArea false, the same anchors give the view's plain edges.
  LayoutGuide(std::weak_ptr<View> view, bool safeArea) : view_(std::move(view)), safeArea_(safeArea) {}
  XAxisAnchor leadingAnchor() const { return {view_, LayoutAttribute::leading, safeArea_}; }
  XAxisAnchor trailingAnchor() const { return {view_, LayoutAttribute::trailing, safeArea_}; }
  XAxisAnchor centerXAnchor() const { return {view_, LayoutAttribute::centerX, safeArea_}; }
  YAxisAnchor topAnchor() const { return {view_, LayoutAttribute::top, safeArea_}; }
  YAxisAnchor bottomAnchor() const { return {view_, LayoutAttribute::bottom, safeArea_}; }
  YAxisAnchor centerYAnchor() const { return {view_, LayoutAttribute::centerY, safeArea_}; }
  DimensionAnchor widthAnchor() const { return {view_, LayoutAttribute::width, safeArea_}; }
  DimensionAnchor heightAnchor() const { return {view_, LayoutAttribute::height, safeArea_}; }

 private:
  std::weak_ptr<View> view_;
  bool safeArea_;
};

}  // namespace ui
