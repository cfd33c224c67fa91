/*
 * Implements the view tree: parent and child links, conversion between coordinate spaces,
 * appearance properties, implicit animations, layout passes and hit testing. Each parent owns its
 * children through shared_ptrs in subviews_, and each child points back through a raw superview_
 * that is cleared on removal or when the parent is destroyed. Animatable properties go through
 * setAnimatable, which writes model_ and, inside an open animation block, records a
 * PropertyAnimation that starts from the value currently shown. presented() blends these
 * animations over model_ at the main queue's current time. setNeedsLayout flags a view and asks
 * its window to schedule layout; layoutSubtree then runs layoutSubviews on flagged views from the
 * root down.
 */
#include "platform/ui/view.h"

#include <algorithm>
#include <atomic>

#include "platform/graphics/system_colors.h"
#include "platform/ui/animation_engine.h"
#include "platform/ui/first_responder.h"
#include "platform/ui/gesture_recognizer.h"
#include "platform/ui/layout_constraint.h"
#include "platform/ui/layout_pass.h"
#include "platform/ui/window.h"

namespace ui {

namespace {
// A single counter shared by every view. Any change bumps it, so comparing two displayGeneration
// values tells whether something changed but not which view.
std::atomic<std::uint64_t> gDisplayGeneration{0};
double now() {
  return foundation::MainQueue::main().now();
}
}  // namespace

View::View() = default;

View::View(const Rect& frame) {
  model_.frame = frame;
}

View::~View() {
  // The children's back pointers are cleared so that a child kept alive elsewhere does not point
  // at a destroyed parent.
  for (auto& child : subviews_) child->superview_ = nullptr;
}

// --- tree ---

void View::addSubview(const std::shared_ptr<View>& view) {
  insertSubview(view, subviews_.size());
}

void View::insertSubview(const std::shared_ptr<View>& view, std::size_t index) {
  // A null view and the view itself are ignored.
  if (!view || view.get() == this) return;
  // The old window is kept so the window notification goes out only on a real change.
  Window* oldWindow = view->window();
  if (view->superview_ == this) {
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    std::size_t from = static_cast<std::size_t>(it - subviews_.begin());
    subviews_.erase(it);
    // Moving within the same parent adjusts the index for the erased entry. With [A,B,C,D,E],
    // moving B to 4 erases it, uses index 3 and gives [A,C,D,B,E].
    if (index > from) --index;
  } else if (view->superview_) {
    // keep holds a reference through the removal in case the old parent held the last other one.
    std::shared_ptr<View> keep = view;
    view->removeFromSuperview();
  }
  // An index past the end appends.
  index = std::min(index, subviews_.size());
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
  view->superview_ = this;
  view->setNeedsLayout();
  setNeedsLayout();
  // setUpConstraints runs once in a view's lifetime, on its first insertion under any parent.
  if (!view->constraintsSetUp_) {
    view->constraintsSetUp_ = true;
    view->setUpConstraints();
  }
  view->didMoveToSuperview();
  // The window notification goes to the whole subtree, and only when the window actually changed.
  if (view->window() != oldWindow) view->notifyMovedToWindow();
  // A view without its own tint picks up the new parent's tint.
  if (!view->tintColor_) view->propagateTintChange();
}

void View::removeFromSuperview() {
  View* parent = superview_;
  if (!parent) return;
  // shared_from_this needs the view to be owned by a shared_ptr; self keeps it alive past the
  // erase.
  auto self = shared_from_this();  // the parent's reference may be the last one
  Window* oldWindow = window();
  // A view leaving the screen takes the keyboard with it.
  if (auto responder = firstResponder(); responder && responder->isDescendantOf(*this)) {
    setFirstResponder(nullptr);
  }
  // This runs before unlinking, while isDescendantOf still sees the subtree as attached.
  dropConstraintsLeavingSubtree(*this);
  auto& siblings = parent->subviews_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), self));
  superview_ = nullptr;
  parent->didRemoveSubview(*this);
  parent->setNeedsLayout();
  didMoveToSuperview();
  if (oldWindow) notifyMovedToWindow();
}

bool View::isDescendantOf(const View& ancestor) const {
  // The loop starts at the view itself, so a view counts as its own descendant.
  for (const View* v = this; v; v = v->superview_) {
    if (v == &ancestor) return true;
  }
  return false;
}

Window* View::window() const {
  const View* root = this;
  while (root->superview_) root = root->superview_;
  // The result is non-null only when the top of the chain is a Window; a detached tree gives null.
  return dynamic_cast<Window*>(const_cast<View*>(root));
}

DisplayEnvironment View::displayEnvironment() const {
  const Window* w = window();
  // Without a window, a default-constructed environment is returned.
  return w ? w->displayEnvironment() : DisplayEnvironment{};
}

void View::notifyMovedToWindow() {
  didMoveToWindow();
  for (auto& child : subviews_) child->notifyMovedToWindow();
}

void View::dropConstraintsLeavingSubtree(const View& subtreeRoot) {
  std::vector<std::shared_ptr<LayoutConstraint>> leaving;
  for (auto& c : constraints_) {
    // The constraint is collected when either anchor's view is alive and outside the subtree.
    // Constraints whose views are all inside the subtree, or gone, stay active.
    for (const AnchorBase* a : {&c->first(), c->second() ? &*c->second() : nullptr}) {
      if (!a) continue;
      auto v = a->view().lock();
      if (v && !v->isDescendantOf(subtreeRoot)) {
        leaving.push_back(c);
        break;
      }
    }
  }
  LayoutConstraint::deactivate(leaving);
  // Every view in the subtree checks its own constraints as well.
  for (auto& child : subviews_) child->dropConstraintsLeavingSubtree(subtreeRoot);
}

// --- geometry ---

void View::setFrame(const Rect& frame) {
  // A pure move does not flag layout; only a size change does.
  bool resized = frame.size != model_.frame.size;
  setAnimatable(AnimatableProperty::frame, frame);
  if (resized) setNeedsLayout();
}

void View::setBounds(const Rect& bounds) {
  // The bounds origin is stored apart from the frame; the new size is applied around the old
  // centre. For example, centre (50,50) and 40×20 bounds give the frame (30,40,40,20).
  Point c = center();
  if (bounds.origin != model_.boundsOrigin) setAnimatable(AnimatableProperty::boundsOrigin, bounds.origin);
  setFrame(Rect::make(c.x - bounds.width() / 2, c.y - bounds.height() / 2, bounds.width(), bounds.height()));
}

void View::setCenter(Point c) {
  // The size stays the same and only the position changes.
  setFrame(Rect::make(c.x - model_.frame.width() / 2, c.y - model_.frame.height() / 2, model_.frame.width(),
                      model_.frame.height()));
}

void View::setTransform(const AffineTransform& transform) {
  setAnimatable(AnimatableProperty::transform, transform);
}

namespace {
AffineTransform toSuperview(const AnimatableValues& v) {
  // bounds point → centred on the frame → transformed about the centre → superview.
  Point c = v.frame.center();
  double hw = v.frame.width() / 2, hh = v.frame.height() / 2;
  // Example: frame (10,20,100,50), origin 0 and an identity transform translate by (−50,−25) and
  // then by (60,45), so the bounds point (0,0) lands at (10,20).
  return AffineTransform::translation(-v.boundsOrigin.x - hw, -v.boundsOrigin.y - hh)
      .concat(v.transform)
      .concat(AffineTransform::translation(c.x, c.y));
}

AffineTransform inverted(const AffineTransform& t) {
  double det = t.a * t.d - t.b * t.c;
  // A singular transform has no inverse; scale(0,0) maps every point to (0,0).
  if (det == 0) return AffineTransform::scale(0, 0);
  // The inverse of the 2×2 part; the translation is inverted through it.
  double ia = t.d / det, ib = -t.b / det, ic = -t.c / det, id = t.a / det;
  return {ia, ib, ic, id, -(t.tx * ia + t.ty * ic), -(t.tx * ib + t.ty * id)};
}

AffineTransform toRoot(const View* v) {
  AffineTransform t;
  // Transforms are chained from the view up to the root, excluding the root's own frame.
  for (; v && v->superview(); v = v->superview()) t = t.concat(v->transformToSuperview());
  return t;
}
}  // namespace

AffineTransform View::transformToSuperview() const {
  return toSuperview(model_);
}

AffineTransform View::presentedTransformToSuperview() const {
  return toSuperview(presented());
}

Point View::convertTo(Point point, const View* other) const {
  Point inRoot = toRoot(this).apply(point);
  // A null other means the root's coordinates.
  return other ? inverted(toRoot(other)).apply(inRoot) : inRoot;
}

Point View::convertFrom(Point point, const View* other) const {
  Point inRoot = other ? toRoot(other).apply(point) : point;
  return inverted(toRoot(this)).apply(inRoot);
}

Rect View::convertRectTo(const Rect& rect, const View* other) const {
  // All four corners are converted, so a rotated rect comes back as the axis-aligned box that
  // encloses it.
  Point corners[4] = {convertTo(rect.origin, other), convertTo({rect.maxX(), rect.minY()}, other),
                      convertTo({rect.minX(), rect.maxY()}, other),
                      convertTo({rect.maxX(), rect.maxY()}, other)};
  double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (auto& p : corners) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return Rect::make(x0, y0, x1 - x0, y1 - y0);
}

// --- look ---

void View::setHidden(bool hidden) {
  if (hidden == hidden_) return;
  hidden_ = hidden;
  // A stack lays its arranged views out again: hidden ones take no space.
  if (superview_) superview_->setNeedsLayout();
  setNeedsDisplay();
}

void View::setAlpha(double alpha) {
  // Alpha is clamped to [0, 1] before it is stored or animated.
  setAnimatable(AnimatableProperty::alpha, std::clamp(alpha, 0.0, 1.0));
}

void View::setBackgroundColor(std::optional<Color> color) {
  backgroundColor_ = color;
  // A null colour animates towards clear while backgroundColor_ keeps the null.
  setAnimatable(AnimatableProperty::backgroundColor, color.value_or(Color::clear()));
}

void View::setTintColor(std::optional<Color> color) {
  // Setting the same tint sends no notifications.
  if (color == tintColor_) return;
  tintColor_ = color;
  propagateTintChange();
}

void View::propagateTintChange() {
  tintColorDidChange();
  setNeedsDisplay();
  for (auto& child : subviews_) {
    // A child with its own tint stops the spread for itself and its subtree.
    if (!child->tintColor_) child->propagateTintChange();
  }
}

Color View::effectiveTintColor() const {
  for (const View* v = this; v; v = v->superview_) {
    if (v->tintColor_) return *v->tintColor_;
  }
  // The fallback used when neither the view nor any ancestor sets a tint.
  return kSystemBlue;
}

void View::setClipsToBounds(bool clips) {
  layer_.masksToBounds = clips;
  setNeedsDisplay();
}

void View::setContentMode(ContentMode mode) {
  contentMode_ = mode;
  setNeedsDisplay();
}

double View::Layer::cornerRadius() const {
  // The layer getters read model_, the target values, not the animated ones shown.
  return view_.model_.cornerRadius;
}
void View::Layer::setCornerRadius(double r) {
  view_.setAnimatable(AnimatableProperty::cornerRadius, r);
}
double View::Layer::borderWidth() const {
  return view_.model_.borderWidth;
}
void View::Layer::setBorderWidth(double w) {
  view_.setAnimatable(AnimatableProperty::borderWidth, w);
}
Color View::Layer::borderColor() const {
  return view_.model_.borderColor;
}
void View::Layer::setBorderColor(Color c) {
  view_.setAnimatable(AnimatableProperty::borderColor, c);
}
Color View::Layer::shadowColor() const {
  return view_.model_.shadowColor;
}
void View::Layer::setShadowColor(Color c) {
  view_.setAnimatable(AnimatableProperty::shadowColor, c);
}
double View::Layer::shadowOpacity() const {
  return view_.model_.shadowOpacity;
}
void View::Layer::setShadowOpacity(double o) {
  view_.setAnimatable(AnimatableProperty::shadowOpacity, std::clamp(o, 0.0, 1.0));
}
Size View::Layer::shadowOffset() const {
  return view_.model_.shadowOffset;
}
void View::Layer::setShadowOffset(Size o) {
  view_.setAnimatable(AnimatableProperty::shadowOffset, o);
}
double View::Layer::shadowRadius() const {
  return view_.model_.shadowRadius;
}
void View::Layer::setShadowRadius(double r) {
  view_.setAnimatable(AnimatableProperty::shadowRadius, r);
}
bool View::Layer::masksToBounds() const {
  return view_.layer_.masksToBounds;
}
void View::Layer::setMasksToBounds(bool m) {
  // This goes through the view so the change also triggers a redraw.
  view_.setClipsToBounds(m);
}
double View::Layer::opacity() const {
  return view_.alpha();
}
void View::Layer::setOpacity(double o) {
  view_.setAlpha(o);
}
std::optional<Color> View::Layer::backgroundColor() const {
  return view_.backgroundColor();
}
void View::Layer::setBackgroundColor(std::optional<Color> c) {
  view_.setBackgroundColor(c);
}
const std::vector<Color>& View::Layer::gradientColors() const {
  return view_.layer_.gradientColors;
}
void View::Layer::setGradientColors(std::vector<Color> colors) {
  view_.layer_.gradientColors = std::move(colors);
  view_.setNeedsDisplay();
}

// --- presentation ---

void View::setAnimatable(AnimatableProperty property, const AnimatableValue& value) {
  // There is at most one animation per property, because each new one replaces the one found here.
  auto running = std::find_if(animations_.begin(), animations_.end(),
                              [&](const PropertyAnimation& a) { return a.property == property; });
  OpenAnimationBlock* block = currentAnimationBlock();
  // Setting the model value it already has (a layout pass repeating a frame) leaves a running
  // animation alone; a different value set without animation stops it.
  if (!block && model_.get(property) == value) return;
  // Starting from the value shown now avoids a jump when one animation interrupts another.
  AnimatableValue from = running != animations_.end() && !running->finishedAt(now()) ? running->valueAt(now())
                                                                                     : model_.get(property);
  if (running != animations_.end()) {
    // The replaced animation is removed and its group is told it was interrupted.
    auto group = running->group;
    animations_.erase(running);
    animationInterrupted(group);
  }
  model_.set(property, value);
  setNeedsDisplay();
  // Nothing is recorded outside a block or when the value does not change. Inside a block, alpha
  // going from 1 to 0 records 1 → 0 with the block's start, timing and group.
  if (!block || from == value) return;
  PropertyAnimation animation{property, from, value, block->start, block->timing, block->group};
  animations_.push_back(std::move(animation));
  // The group counts its live animations.
  ++block->group->live;
  auto self = weak_from_this();
  // A view not owned by a shared_ptr is not registered with the group.
  if (!self.expired()) block->group->views.push_back(self);
}

AnimatableValues View::presented() const {
  // Fast path: with no animations, the shown values are the model.
  if (animations_.empty()) return model_;
  AnimatableValues values = model_;
  double t = now();
  for (auto& a : animations_) {
    // A finished animation stays in the list but no longer overrides the model value.
    if (!a.finishedAt(t)) values.set(a.property, a.valueAt(t));
  }
  return values;
}

bool View::hasRunningAnimations() const {
  double t = now();
  return std::any_of(animations_.begin(), animations_.end(),
                     [t](const PropertyAnimation& a) { return !a.finishedAt(t); });
}

std::optional<AnimationTiming> View::runningAnimationTiming(AnimatableProperty property) const {
  const double t = now();
  // Searching from newest to oldest lets the latest unfinished animation win.
  for (auto it = animations_.rbegin(); it != animations_.rend(); ++it)
    if (it->property == property && !it->finishedAt(t)) return it->timing;
  return std::nullopt;
}

void View::removeAllAnimations() {
  // The list is moved out first so that interruption callbacks see an empty one, then cleared so
  // it is known to be empty.
  auto running = std::move(animations_);
  animations_.clear();
  for (auto& a : running) animationInterrupted(a.group);
  setNeedsDisplay();
}

void View::dropAnimations(const AnimationGroup* group) {
  // Removes the group's animations without an interruption notice.
  std::erase_if(animations_, [group](const PropertyAnimation& a) { return a.group.get() == group; });
}

// --- drawing ---

void View::drawContent(GraphicsContext&, const Rect&) const {}

void View::setNeedsDisplay() {
  // Relaxed ordering is enough for a plain change counter.
  gDisplayGeneration.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t View::displayGeneration() {
  return gDisplayGeneration.load(std::memory_order_relaxed);
}

// --- layout ---

void View::setTranslatesAutoresizingMaskIntoConstraints(bool value) {
  translatesMask_ = value;
  if (superview_) superview_->setNeedsLayout();
}

Size View::intrinsicContentSize() const {
  return {kNoIntrinsicMetric, kNoIntrinsicMetric};
}

double View::intrinsicHeightForWidth(double) const {
  // The base class ignores the width.
  return intrinsicContentSize().height;
}

void View::invalidateIntrinsicContentSize() {
  // The view and every ancestor are flagged, since a new size can change how a parent lays out.
  markAncestorsForLayout();
}

Size View::fittingSize(std::optional<double> width) {
  return LayoutPass::fittingSize(*this, width);
}

void View::layoutSubviews() {
  LayoutPass::layoutConstrainedSubviews(*this);
}

void View::setNeedsLayout() {
  needsLayout_ = true;
  // A view without a window is only flagged; nothing is scheduled.
  if (Window* w = window()) w->scheduleLayout();
}

void View::markAncestorsForLayout() {
  for (View* v = this; v; v = v->superview_) v->needsLayout_ = true;
  if (Window* w = window()) w->scheduleLayout();
}

void View::layoutIfNeeded() {
  View* root = this;
  while (root->superview_) root = root->superview_;
  // keep holds the root alive while hooks run during layout.
  auto keep = root->weak_from_this().lock();
  root->layoutSubtree();
}

void View::layoutSubtree() {
  // The flag is cleared before layoutSubviews, so a setNeedsLayout called during it stays set for
  // the next pass.
  if (needsLayout_) {
    needsLayout_ = false;
    layoutSubviews();
    if (onDidLayoutSubviews) onDidLayoutSubviews();
  }
  // Children may be removed by a hook: walk a copy.
  auto children = subviews_;
  // Children are visited even when their parent was not flagged.
  for (auto& child : children) child->layoutSubtree();
}

EdgeInsets View::safeAreaInsets() const {
  Window* w = window();
  if (!w) return {};
  const EdgeInsets& safe = w->displayEnvironment().safeArea();
  Rect inWindow = convertRectTo(bounds(), nullptr);
  Size screen = w->bounds().size;
  // Each inset is how far the view's window rect reaches into that unsafe margin. For example, a
  // screen height of 800, a safe bottom of 34 and a view maxY of 790 give a bottom inset of 24.
  return EdgeInsets{std::max(0.0, safe.top - inWindow.minY()), std::max(0.0, safe.left - inWindow.minX()),
                    std::max(0.0, inWindow.maxY() - (screen.height - safe.bottom)),
                    std::max(0.0, inWindow.maxX() - (screen.width - safe.right))};
}

// --- events ---

bool View::pointInside(Point point) const {
  return bounds().contains(point);
}

View* View::hitTest(Point point) {
  // Hidden, non-interactive and nearly transparent views, together with their subtrees, take no
  // touches.
  if (hidden_ || !userInteractionEnabled_ || model_.alpha < 0.01) return nullptr;
  if (!pointInside(point)) return nullptr;
  // The last subview is checked first because it is drawn on top.
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
    View& child = **it;
    // The point is carried into the child's bounds space through the inverse of the model
    // transform.
    Point local = inverted(child.transformToSuperview()).apply(point);
    if (View* hit = child.hitTest(local)) return hit;
  }
  // When no child takes the point, the view itself is the hit.
  return this;
}

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
  if (!recognizer) return;
  // The recognizer is attached to this view before the view keeps it.
  recognizer->attach(this);
  recognizers_.push_back(recognizer);
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
  std::erase_if(recognizers_, [recognizer](const auto& r) {
    if (r.get() != recognizer) return false;
    // The recognizer is detached before its entry is erased.
    r->attach(nullptr);
    return true;
  });
}

}  // namespace ui
