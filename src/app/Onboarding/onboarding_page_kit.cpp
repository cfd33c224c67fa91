/*
 * Helpers shared by the onboarding pages: the screen rectangle in a view's coordinates,
 * state-driven show and hide, a delayed animated reveal, localised centred labels, and
 * bottom-anchored placement.
 */
#include "app/Onboarding/onboarding_page_kit.h"

#include "platform/foundation/localized_string.h"
#include "platform/ui/declarative/animation_presets.h"
#include "platform/ui/window.h"

namespace vendrosk::onboarding {

ui::Rect underSafeArea(const ui::View& view) {
  const ui::Window* window = view.window();
  if (!window) return view.bounds();
  const ui::Rect screen = window->bounds();
  // A null view converts from window coordinates, so the window's corners are mapped into this
  // view.
  const ui::Point topLeft = view.convertFrom(screen.origin, nullptr);
  const ui::Point bottomRight = view.convertFrom({screen.maxX(), screen.maxY()}, nullptr);
  return ui::Rect::make(topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y);
}

void showWhen(ui::declarative::State<bool>& flag, const std::shared_ptr<ui::View>& view, double hiddenScale) {
  // The view is held weakly so the observer does not keep it alive, and a dead view is skipped.
  auto apply = [weak = std::weak_ptr<ui::View>(view), hiddenScale](bool shown) {
    auto v = weak.lock();
    if (!v) return;
    v->setAlpha(shown ? 1 : 0);
    const double scale = shown ? 1 : hiddenScale;
    v->setTransform(ui::AffineTransform::scale(scale, scale));
  };
  // The current value is applied at once without animation so the view starts in place. Later
  // changes animate only if the flag is written inside an animation.
  ui::performWithoutAnimation([&] { apply(flag.get()); });
  flag.observe(apply);
}

void reveal(ui::declarative::State<bool>& flag, double delay) {
  auto timing = ui::declarative::easeOut(kRevealDuration);
  timing.delay = delay;
  // Writing the flag inside withAnimation is what makes the observers' alpha and scale changes
  // animate.
  ui::declarative::withAnimation(timing, [&] { flag.set(true); });
}

std::shared_ptr<ui::Label> pageText(std::string_view key, const ui::Font& font, double whiteOpacity) {
  auto label = std::make_shared<ui::Label>(foundation::localizedString(key));
  label->setFont(font);
  label->setTextColor(ui::Color::white().withAlpha(whiteOpacity));
  label->setTextAlignment(ui::TextAlignment::center);
  label->setNumberOfLines(0);
  return label;
}

double placeAbove(ui::View& view, const ui::Rect& bounds, double bottom, double horizontalPadding,
                  double height) {
  // The top edge is returned so the caller can stack the next view above it.
  const double top = bottom - height;
  view.setFrame(
      ui::Rect::make(bounds.minX() + horizontalPadding, top, bounds.width() - 2 * horizontalPadding, height));
  return top;
}

}  // namespace vendrosk::onboarding
