/*
 * Animates the pressed look. ease sets scale and alpha inside one 0.1 s animation. The three entry
 * points play it once, attach it to a control's touch events, or play the press in and then back
 * out.
 */
#include "app/MapScreen/press_feedback.h"

#include <functional>

#include "platform/ui/animation.h"

namespace vendrosk {

namespace {

constexpr double kPressDuration = 0.1;

void ease(ui::View& view, bool pressed, PressLook look, std::function<void(bool)> completion = {}) {
  ui::animate(
      kPressDuration,
      [&view, pressed, look] {
        view.setTransform(pressed ? ui::AffineTransform::scale(look.scale, look.scale)
                                  : ui::AffineTransform::identity());
        view.setAlpha(pressed ? look.alpha : 1.0);
      },
      std::move(completion));
}

}  // namespace

void animatePress(ui::View& view, bool pressed, PressLook look) {
  ease(view, pressed, look);
}

void addPressFeedback(ui::Control& control, PressLook look) {
  control.addTarget(ui::ControlEvent::touchDown, [look](ui::Control& sender) { ease(sender, true, look); });
  control.addTarget(
      ui::ControlEvent::touchUpInside | ui::ControlEvent::touchUpOutside | ui::ControlEvent::touchCancel,
      [look](ui::Control& sender) { ease(sender, false, look); });
}

void playPress(const std::shared_ptr<ui::View>& view, PressLook look) {
  // A null view does nothing.
  if (!view) return;
  // The return step holds only a weak link, so a view released mid-press is skipped rather than
  // kept alive.
  std::weak_ptr<ui::View> weak = view;
  ease(*view, true, look, [weak, look](bool) {
    if (auto pressed = weak.lock()) ease(*pressed, false, look);
  });
}

}  // namespace vendrosk
