/*
 * Turns touch tracking into control events and runs the actions registered for them, while keeping
 * the enabled, highlighted and selected flags that decide the control's state. Tracking starts
 * with beginTracking, follows the finger with continueTracking and finishes with endTracking or
 * cancelTracking; each step updates the highlight and sends the matching event.
 */
#include "platform/ui/control.h"

namespace ui {

void Control::addTarget(ControlEvents events, Action action) {
  // Empty actions are dropped; the same action added twice runs twice.
  if (action) registrations_.push_back({events, std::move(action)});
}

void Control::sendActions(ControlEvent event) {
  if (!enabled_) return;
  auto keep = weak_from_this().lock();  // an action may remove the control
  // The matching actions are copied first, so an action that adds targets while running does not
  // disturb the loop over registrations.
  std::vector<Action> actions;
  for (auto& r : registrations_) {
    if (r.events.contains(event)) actions.push_back(r.action);
  }
  for (auto& a : actions) a(*this);
}

void Control::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // Disabling stops tracking without sending touchCancel and clears the highlight.
  if (!enabled) {
    if (tracking_) tracking_ = false;
    if (highlighted_) setHighlighted(false);
  }
  stateDidChange();
  setNeedsDisplay();
}

void Control::setHighlighted(bool highlighted) {
  if (highlighted == highlighted_) return;
  highlighted_ = highlighted;
  stateDidChange();
  setNeedsDisplay();
}

void Control::setSelected(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  stateDidChange();
  setNeedsDisplay();
}

ControlState Control::state() const {
  // Disabled wins over highlighted, which wins over selected, so a selected button being pressed
  // reports highlighted.
  if (!enabled_) return ControlState::disabled;
  if (highlighted_) return ControlState::highlighted;
  if (selected_) return ControlState::selected;
  return ControlState::normal;
}

bool Control::isInsideForTracking(Point p) const {
  Rect b = bounds();
  // With a slop of 70, a control 100 wide at x 0 still counts as inside from x -70 to x 170.
  return p.x >= b.minX() - kTrackingSlop && p.x <= b.maxX() + kTrackingSlop &&
         p.y >= b.minY() - kTrackingSlop && p.y <= b.maxY() + kTrackingSlop;
}

void Control::beginTracking(Point) {
  if (!enabled_) return;
  auto keep = weak_from_this().lock();
  tracking_ = true;
  setHighlighted(true);
  sendActions(ControlEvent::touchDown);
}

void Control::continueTracking(Point point) {
  if (!tracking_) return;
  bool inside = isInsideForTracking(point);
  if (inside != highlighted_) setHighlighted(inside);
}

void Control::endTracking(Point point) {
  if (!tracking_) return;
  auto keep = weak_from_this().lock();
  tracking_ = false;
  bool inside = isInsideForTracking(point);
  setHighlighted(false);
  // The slop applies here too, so lifting within 70 points outside the bounds still counts as
  // touchUpInside.
  sendActions(inside ? ControlEvent::touchUpInside : ControlEvent::touchUpOutside);
}

void Control::cancelTracking() {
  if (!tracking_) return;
  auto keep = weak_from_this().lock();
  tracking_ = false;
  setHighlighted(false);
  sendActions(ControlEvent::touchCancel);
}

void Control::simulateTap() {
  Point c{bounds().midX(), bounds().midY()};
  beginTracking(c);
  // Uses the same path as real touches, so on a disabled control beginTracking returns early,
  // endTracking finds no tracking and nothing is sent.
  endTracking(c);
}

}  // namespace ui
