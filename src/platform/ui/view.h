#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"
#include "platform/render/content_mode.h"
#include "platform/ui/animatable.h"
#include "platform/ui/animation.h"
#include "platform/ui/display_environment.h"
#include "platform/ui/layout_constraint.h"

namespace ui {

class GraphicsContext;
class GestureRecognizer;
class LayoutConstraint;
class Window;
struct AnimationGroup;
struct PropertyAnimation;

// Value used by intrinsicContentSize() for an axis the view has no natural length on.
inline constexpr double kNoIntrinsicMetric = -1;

// A rectangle of the screen in a retained tree. Views are always owned through std::shared_ptr
// (create them with std::make_shared); a superview owns its subviews, the back link is plain.
//
// Geometry: `frame` is the untransformed rectangle in the superview's bounds coordinates;
// `transform` applies around the frame's centre when drawing and hit testing. `bounds` is the
// view's own coordinate system: origin = scroll offset, size = frame size.
//
// Animatable properties have a model value (what the getters return, set at once) and a
// presented value that follows running animations on the main queue's clock. Drawing reads the
// presented values (`presented()`); logic reads the model.
class View : public std::enable_shared_from_this<View> {
 public:
  View();
  explicit View(const Rect& frame);
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // --- tree ---
  View* superview() const { return superview_; }
  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
  void addSubview(const std::shared_ptr<View>& view);
  // Index clamped to the subview count; a view already in the tree moves here.
  void insertSubview(const std::shared_ptr<View>& view, std::size_t index);
  void removeFromSuperview();
  bool isDescendantOf(const View& ancestor) const;
  // The window at the root of this tree, or null while the view is not in a window.
  Window* window() const;
  // The display environment of that window; a phone's while the view is in none.
  DisplayEnvironment displayEnvironment() const;

  // --- geometry ---
  const Rect& frame() const { return model_.frame; }
  void setFrame(const Rect& frame);
  Rect bounds() const { return Rect{model_.boundsOrigin, model_.frame.size}; }
  void setBounds(const Rect& bounds);  // keeps the centre
  Point center() const { return model_.frame.center(); }
  void setCenter(Point center);
  const AffineTransform& transform() const { return model_.transform; }
  void setTransform(const AffineTransform& transform);
  // Maps a point between this view's bounds coordinates and another view's (null: the root).
  Point convertTo(Point point, const View* other) const;
  Point convertFrom(Point point, const View* other) const;
  Rect convertRectTo(const Rect& rect, const View* other) const;
  // bounds → superview coordinates (frame origin, transform around the centre, scroll offset).
  AffineTransform transformToSuperview() const;
  // The same with presented values (what the renderer draws).
  AffineTransform presentedTransformToSuperview() const;

  // --- look ---
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden);
  double alpha() const { return model_.alpha; }
  void setAlpha(double alpha);
  std::optional<Color> backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(std::optional<Color> color);
  // Own tint (null: inherit); the effective tint walks up the tree to the system blue.
  std::optional<Color> tintColor() const { return tintColor_; }
  void setTintColor(std::optional<Color> color);
  Color effectiveTintColor() const;
  bool clipsToBounds() const { return layer_.masksToBounds; }
  void setClipsToBounds(bool clips);
  ContentMode contentMode() const { return contentMode_; }
  void setContentMode(ContentMode mode);
  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
  // Free-form label for diagnostics and tests ("startButton").
  const std::string& debugName() const { return debugName_; }
  void setDebugName(std::string name) { debugName_ = std::move(name); }

  // The layer look (corner, border, shadow, gradient); setters go through animations.
  class Layer {
   public:
    double cornerRadius() const;
    void setCornerRadius(double r);
    double borderWidth() const;
    void setBorderWidth(double w);
    Color borderColor() const;
    void setBorderColor(Color c);
    Color shadowColor() const;
    void setShadowColor(Color c);
    double shadowOpacity() const;
    void setShadowOpacity(double o);
    Size shadowOffset() const;
    void setShadowOffset(Size o);
    double shadowRadius() const;
    void setShadowRadius(double r);
    bool masksToBounds() const;
    void setMasksToBounds(bool m);
    // The layer's opacity is the view's alpha and its background the view's background.
    double opacity() const;
    void setOpacity(double o);
    std::optional<Color> backgroundColor() const;
    void setBackgroundColor(std::optional<Color> c);
    // Optional top-to-bottom gradient fill drawn over the background (empty: none).
    const std::vector<Color>& gradientColors() const;
    void setGradientColors(std::vector<Color> colors);

   private:
    friend class View;
    explicit Layer(View& view) : view_(view) {}
    View& view_;
  };
  Layer& layer() { return layerAccess_; }
  const Layer& layer() const { return layerAccess_; }
  // Non-animatable layer state, for the renderer.
  struct LayerStyle {
    bool masksToBounds = false;
    std::vector<Color> gradientColors;
  };
  const LayerStyle& layerStyle() const { return layer_; }

  // --- presentation ---
  // Model values of the animatable properties.
  const AnimatableValues& model() const { return model_; }
  // The values on screen now: the model with running animations applied at the clock's time.
  AnimatableValues presented() const;
  bool hasRunningAnimations() const;
  // The timing of the latest running animation of a property (null when none runs): what an
  // animation block or a declarative animation asked for, readable on the clock.
  std::optional<AnimationTiming> runningAnimationTiming(AnimatableProperty property) const;
  // Stops every animation of this view: presented values jump to the model.
  void removeAllAnimations();

  // --- drawing ---
  // Draws the view's own content in its bounds. The renderer calls it with presented values in
  // force, after the shadow, background and gradient and before the subviews; the border is
  // drawn last, on top.
  virtual void drawContent(GraphicsContext& context, const Rect& bounds) const;
  // Whether drawContent paints at most one image and nothing else. A fading view of that kind
  // with nothing else to draw (no subviews, fill, border or shadow) has its image painted at its
  // opacity instead of through a layer of its own, which gives the same pixels for less work.
  virtual bool drawsOneImage() const { return false; }
  // Whether drawContent covers every point of the bounds with opaque paint (a picture filling
  // the view), so that nothing drawn before it there can show.
  virtual bool contentCoversBounds() const { return false; }
  // Asks the screen to redraw; a counter tests and the window loop read.
  void setNeedsDisplay();
  static std::uint64_t displayGeneration();

  // --- layout ---
  // When true (the default) the frame is set by hand; when false constraints place the view.
  bool translatesAutoresizingMaskIntoConstraints() const { return translatesMask_; }
  void setTranslatesAutoresizingMaskIntoConstraints(bool value);
  // Natural size of the content; kNoIntrinsicMetric on an axis without one.
  virtual Size intrinsicContentSize() const;
  void invalidateIntrinsicContentSize();
  // Height of the content laid out in `width` (multi-line text wraps); default: intrinsic height.
  virtual double intrinsicHeightForWidth(double width) const;
  // The size the view asks for: its own width/height constraints, else its intrinsic size, else
  // the size its constrained subviews need (zero where nothing decides). `width` fixes the width
  // when it is already known.
  Size fittingSize(std::optional<double> width = std::nullopt);
  // True for containers that place their subviews by their own rule (stacks): the constraint
  // solver then sizes them from their intrinsic size only.
  virtual bool placesSubviewsItself() const { return false; }
  // Places the subviews. The default solves the constraints among the direct subviews and this
  // view; overrides call it first and then adjust (corner radii from the new heights, ...).
  virtual void layoutSubviews();
  void setNeedsLayout();
  bool needsLayout() const { return needsLayout_; }
  // Lays out every pending view of this tree now (from the root down, then this subtree).
  void layoutIfNeeded();
  // Active constraints this view takes part in.
  const std::vector<std::shared_ptr<LayoutConstraint>>& constraints() const { return constraints_; }

  XAxisAnchor leadingAnchor() { return anchor<XAxisAnchor>(LayoutAttribute::leading); }
  XAxisAnchor trailingAnchor() { return anchor<XAxisAnchor>(LayoutAttribute::trailing); }
  XAxisAnchor centerXAnchor() { return anchor<XAxisAnchor>(LayoutAttribute::centerX); }
  YAxisAnchor topAnchor() { return anchor<YAxisAnchor>(LayoutAttribute::top); }
  YAxisAnchor bottomAnchor() { return anchor<YAxisAnchor>(LayoutAttribute::bottom); }
  YAxisAnchor centerYAnchor() { return anchor<YAxisAnchor>(LayoutAttribute::centerY); }
  DimensionAnchor widthAnchor() { return anchor<DimensionAnchor>(LayoutAttribute::width); }
  DimensionAnchor heightAnchor() { return anchor<DimensionAnchor>(LayoutAttribute::height); }
  // The rectangle inside the safe-area insets.
  LayoutGuide safeAreaLayoutGuide() { return LayoutGuide(weak_from_this(), true); }
  // Insets of the window's safe area that overlap this view (zero outside a window).
  EdgeInsets safeAreaInsets() const;

  // --- events ---
  // Deepest visible, interactive view containing the point (in this view's bounds coordinates).
  virtual View* hitTest(Point point);
  virtual bool pointInside(Point point) const;
  void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
  void removeGestureRecognizer(const GestureRecognizer* recognizer);
  const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

  // --- hooks ---
  // Runs once, the first time the view joins a superview: constraints among its own subviews go
  // here, since anchors need the view to be shared already and a constructor cannot be.
  virtual void setUpConstraints() {}
  virtual void didMoveToSuperview() {}
  virtual void didMoveToWindow() {}
  // `subview` has just left this view.
  virtual void didRemoveSubview(View& /*subview*/) {}
  virtual void tintColorDidChange() {}
  // The view's tree is laid out: the controller owning this view hears about it.
  std::function<void()> onDidLayoutSubviews;

 protected:
  // Sets an animatable property: at once, or through the animation block that is open.
  void setAnimatable(AnimatableProperty property, const AnimatableValue& value);

 private:
  friend class Layer;
  friend class LayoutPass;
  friend class LayoutConstraint;
  friend void finishAnimationGroup(const std::shared_ptr<AnimationGroup>& group, bool finished);

  void dropAnimations(const AnimationGroup* group);

  template <typename A>
  A anchor(LayoutAttribute attribute) {
    return A(weak_from_this(), attribute, false);
  }
  void setSuperview(View* superview);
  void notifyMovedToWindow();
  void markAncestorsForLayout();
  void layoutSubtree();
  void propagateTintChange();
  void dropConstraintsLeavingSubtree(const View& subtreeRoot);

  View* superview_ = nullptr;
  std::vector<std::shared_ptr<View>> subviews_;
  AnimatableValues model_;
  std::optional<Color> backgroundColor_;
  std::optional<Color> tintColor_;
  bool hidden_ = false;
  bool userInteractionEnabled_ = true;
  bool translatesMask_ = true;
  bool needsLayout_ = true;
  bool constraintsSetUp_ = false;
  ContentMode contentMode_ = ContentMode::scaleToFill;
  LayerStyle layer_;
  Layer layerAccess_{*this};
  std::string debugName_;
  std::vector<std::shared_ptr<LayoutConstraint>> constraints_;
  std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
  std::vector<PropertyAnimation> animations_;
};

using ViewPtr = std::shared_ptr<View>;

}  // namespace ui
