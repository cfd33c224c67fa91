/*
 * Builds constraints from anchors, registers active ones with the views they relate, and describes
 * them for logs. Activating adds the shared constraint to each related view's list, which keeps it
 * alive; deactivating removes it. A change of activity or constant invalidates the intrinsic size
 * of the related views so layout runs again. It also resets the flag that limits conflict logging
 * to once per constraint.
 */
#include "platform/ui/layout_constraint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/foundation/log.h"
#include "platform/ui/view.h"

namespace ui {

namespace {

const char* attributeName(LayoutAttribute a) {
  switch (a) {
    case LayoutAttribute::leading:
      return "leading";
    case LayoutAttribute::trailing:
      return "trailing";
    case LayoutAttribute::top:
      return "top";
    case LayoutAttribute::bottom:
      return "bottom";
    case LayoutAttribute::centerX:
      return "centerX";
    case LayoutAttribute::centerY:
      return "centerY";
    case LayoutAttribute::width:
      return "width";
    case LayoutAttribute::height:
      return "height";
  }
  return "?";
}

// Builds names like "title.safeArea.top". A dead view shows as "(gone)" and an unnamed one as
// "view".
std::string anchorName(const AnchorBase& a) {
  auto v = a.view().lock();
  std::string name = !v ? "(gone)" : v->debugName().empty() ? "view" : v->debugName();
  if (a.isSafeArea()) name += ".safeArea";
  return name + "." + attributeName(a.attribute());
}

}  // namespace

std::shared_ptr<LayoutConstraint> AnchorBase::make(LayoutRelation relation, const AnchorBase* other,
                                                   double constant) const {
  // The other anchor is copied by value, so the constraint does not keep the anchor object passed
  // in.
  std::optional<AnchorBase> second;
  if (other) second = *other;
  return std::make_shared<LayoutConstraint>(*this, relation, second, constant);
}

LayoutConstraint::LayoutConstraint(AnchorBase first, LayoutRelation relation,
                                   std::optional<AnchorBase> second, double constant)
    : first_(std::move(first)), relation_(relation), second_(std::move(second)), constant_(0) {
  setConstant(constant);
}

void LayoutConstraint::activate(std::initializer_list<std::shared_ptr<LayoutConstraint>> constraints) {
  for (auto& c : constraints) {
    if (c) c->setActive(true);
  }
}

void LayoutConstraint::activate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
  for (auto& c : constraints) {
    if (c) c->setActive(true);
  }
}

void LayoutConstraint::deactivate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
  for (auto& c : constraints) {
    if (c) c->setActive(false);
  }
}

void LayoutConstraint::setActive(bool active) {
  if (active == active_) return;
  // Needs the constraint to be owned by a shared_ptr already, which make() provides through
  // make_shared.
  auto self = shared_from_this();
  std::shared_ptr<View> views[2] = {first_.view().lock(), second_ ? second_->view().lock() : nullptr};
  // Activation is refused when a related view is gone, and active_ stays false. Deactivation still
  // goes ahead and unlinks whatever views remain.
  if (active && (!views[0] || (second_ && !views[1]))) return;  // a view is gone: nothing to relate
  active_ = active;
  conflictReported_ = false;
  for (auto& v : views) {
    if (!v) continue;
    auto& list = v->constraints_;
    if (active) {
      // Guarded against duplicates, so a constraint that relates a view to itself is listed once
      // on that view.
      if (std::find(list.begin(), list.end(), self) == list.end()) list.push_back(self);
    } else {
      std::erase(list, self);
    }
  }
  // Runs after active_ has changed, so both activation and deactivation trigger layout.
  invalidateLayout();
}

void LayoutConstraint::setConstant(double constant) {
  if (!std::isfinite(constant)) {
    // A broken measurement must not spread NaN through every frame of the screen.
    foundation::log("[Layout] Ignoring a non-finite constant for " + describe());
    return;
  }
  // An equal constant skips invalidation. A change on an inactive constraint only stores the
  // value.
  if (constant == constant_) return;
  constant_ = constant;
  conflictReported_ = false;
  if (active_) invalidateLayout();
}

// Unlike setConstant, this does not invalidate layout. Returning the pointer lets the call chain
// where the constraint is built, e.g. a.equalTo(b)->withPriority(750).
std::shared_ptr<LayoutConstraint> LayoutConstraint::withPriority(float priority) {
  priority_ = priority;
  return shared_from_this();
}

// The axis comes from the first anchor alone, and the solver places the whole constraint on that
// axis.
LayoutAxis LayoutConstraint::axis() const {
  switch (first_.attribute()) {
    case LayoutAttribute::leading:
    case LayoutAttribute::trailing:
    case LayoutAttribute::centerX:
    case LayoutAttribute::width:
      return LayoutAxis::horizontal;
    default:
      return LayoutAxis::vertical;
  }
}

std::string LayoutConstraint::describe() const {
  const char* rel = relation_ == LayoutRelation::equal             ? "=="
                    : relation_ == LayoutRelation::lessThanOrEqual ? "<="
                                                                   : ">=";
  std::string text = anchorName(first_) + " " + rel + " ";
  char number[64];
  if (second_) {
    text += anchorName(*second_);
    if (constant_ != 0) {
      // %+g always writes a sign, giving e.g. "a.leading == b.leading +8 @1000".
      std::snprintf(number, sizeof number, " %+g", constant_);
      text += number;
    }
  } else {
    // Constant-only constraints print the bare number, e.g. "view.width == 50 @1000".
    std::snprintf(number, sizeof number, "%g", constant_);
    text += number;
  }
  std::snprintf(number, sizeof number, " @%g", static_cast<double>(priority_));
  return text + number;
}

void LayoutConstraint::invalidateLayout() const {
  // The views related and their superviews (whose solve places them) lay out again; their
  // ancestors too, since sizes measured from content may change.
  for (const AnchorBase* a : {&first_, second_ ? &*second_ : nullptr}) {
    if (!a) continue;
    // Layout is requested only through each related view's invalidateIntrinsicContentSize.
    if (auto v = a->view().lock()) v->invalidateIntrinsicContentSize();
  }
}

}  // namespace ui
