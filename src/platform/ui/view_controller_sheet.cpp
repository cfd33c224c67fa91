// Dragging a shown page sheet: it follows the finger, and on release settles at the detent (or
// the closed position) nearest to where the drag was heading.
#include <cmath>
#include <limits>

#include "platform/ui/animation.h"
#include "platform/ui/sheet_pan_gesture_recognizer.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"

namespace ui {

namespace {

// How far ahead a release projects the sheet's movement: a flick carries it further than the
// finger went, as momentum would.
constexpr double kProjectionSeconds = 0.2;

}  // namespace

double ViewController::detentTop(SheetDetent detent, const DisplayEnvironment& environment,
                                 const Rect& bounds) {
  return detent == SheetDetent::medium ? bounds.height() / 2 : environment.safeArea().top + 10;
}

double ViewController::sheetTop(const SheetPresentationController& sheet,
                                const DisplayEnvironment& environment, const Rect& bounds) {
  SheetDetent detent = sheet.detents.empty() ? SheetDetent::large : sheet.detents.front();
  if (sheet.selectedDetent) detent = *sheet.selectedDetent;
  return detentTop(detent, environment, bounds);
}

void ViewController::addSheetDrag(const SheetPresentationController& sheet) {
  if (sheet.detents.empty()) return;
  auto pan = std::make_shared<SheetPanGestureRecognizer>();
  std::weak_ptr<ViewController> weak = weak_from_this();
  pan->addTarget([weak](GestureRecognizer& recognizer) {
    if (auto self = weak.lock()) self->handleSheetPan(static_cast<SheetPanGestureRecognizer&>(recognizer));
  });
  container_->addGestureRecognizer(pan);
}

void ViewController::handleSheetPan(SheetPanGestureRecognizer& pan) {
  const Window* w = window();
  if (!w || !view_ || phase_ != Phase::shown) {
    sheetDragStartTop_.reset();
    return;
  }
  const double dy = pan.translation().y;
  switch (pan.state()) {
    case GestureState::began: {
      // Only a drag that starts on the sheet moves it, not one on the dimmed map around it.
      const Point start = pan.location(nullptr) - pan.translation();
      if (!view_->frame().contains(start)) {
        pan.setEnabled(false);
        pan.setEnabled(true);
        return;
      }
      const bool upward = dy < 0;
      const bool vertical = std::abs(dy) >= std::abs(pan.translation().x);
      const bool atLargest =
          view_->frame().minY() <= detentTop(SheetDetent::large, w->displayEnvironment(), w->bounds()) + 0.5;
      // A list under the finger scrolls first; the sheet grows before its list scrolls up.
      const bool sheetTakes =
          vertical && (upward ? !atLargest || !pan.contentScrolls(true) : !pan.contentScrolls(false));
      if (!sheetTakes) {
        pan.setEnabled(false);  // cancels this drag for the sheet
        pan.setEnabled(true);
        return;
      }
      pan.takeFromScrollViews();
      sheetDragStartTop_ = view_->frame().minY();
      [[fallthrough]];
    }
    case GestureState::changed:
      if (sheetDragStartTop_) placeSheet(*sheetDragStartTop_ + dy);
      break;
    case GestureState::ended:
      if (sheetDragStartTop_) settleSheet(*sheetDragStartTop_ + dy, pan.velocity().y);
      sheetDragStartTop_.reset();
      break;
    case GestureState::cancelled:
      if (sheetDragStartTop_) settleSheet(*sheetDragStartTop_, 0);
      sheetDragStartTop_.reset();
      break;
    default:
      break;
  }
}

void ViewController::slideBy(double dy) {
  for (View* v : {view_.get(), grabber_.get()}) {
    if (v) v->setFrame(Rect{{v->frame().minX(), v->frame().minY() + dy}, v->frame().size});
  }
}

void ViewController::placeSheet(double top) {
  const Window* w = window();
  if (!w) return;
  const Rect bounds = w->bounds();
  // Never above the highest detent.
  top = std::max(top, detentTop(SheetDetent::large, w->displayEnvironment(), bounds));
  if (const SheetPresentationController* sheet = shownSheet(w->displayEnvironment());
      sheet && sheet->detents.size() == 1 && sheet->detents.front() == SheetDetent::medium)
    top = std::max(top, detentTop(SheetDetent::medium, w->displayEnvironment(), bounds));
  view_->setFrame(Rect::make(view_->frame().minX(), top, view_->frame().width(), bounds.height() - top));
  if (grabber_)
    grabber_->setFrame(
        Rect::make(grabber_->frame().minX(), top + 5, grabber_->frame().width(), grabber_->frame().height()));
}

void ViewController::settleSheet(double top, double velocity) {
  const Window* w = window();
  auto presenter = presenting_.lock();
  if (!w || !presenter) return;
  const Rect bounds = w->bounds();
  const double projected = top + velocity * kProjectionSeconds;
  SheetPresentationController* sheet = shownSheet(w->displayEnvironment());
  if (!sheet) return;
  // The closed position competes with the detents: a sheet heading off the bottom goes away.
  std::optional<SheetDetent> nearest;
  double nearestDistance = std::abs(projected - bounds.height());
  for (SheetDetent detent : sheet->detents) {
    const double distance = std::abs(projected - detentTop(detent, w->displayEnvironment(), bounds));
    if (distance < nearestDistance) {
      nearest = detent;
      nearestDistance = distance;
    }
  }
  if (!nearest) {
    presenter->dismissPresented(true, {});
    return;
  }
  sheet->selectedDetent = *nearest;
  const double target = detentTop(*nearest, w->displayEnvironment(), bounds);
  animate(kTransitionDuration, [&] { placeSheet(target); });
}

}  // namespace ui
