#pragma once

#include <memory>
#include <string_view>

#include "platform/render/font.h"
#include "platform/ui/declarative/state.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"

// Small pieces every onboarding page is built from.
namespace vendrosk::onboarding {

// The reveal animation of the pages' elements: ease-out over 0.5 s after `delay`.
inline constexpr double kRevealDuration = 0.5;

// The rectangle of the whole screen in `view`'s coordinates, for layers that extend under the
// safe area (the view's own bounds while it is in no window).
ui::Rect underSafeArea(const ui::View& view);

// Shows `view` while `flag` is true: opacity 1, scale 1; else opacity 0 and `hiddenScale` about
// the centre. Changes follow the animation block the flag is written in.
void showWhen(ui::declarative::State<bool>& flag, const std::shared_ptr<ui::View>& view,
              double hiddenScale = 1);

// Sets `flag` true inside the reveal animation after `delay`.
void reveal(ui::declarative::State<bool>& flag, double delay);

// A localised page text: white, centred, as many lines as it needs unless limited.
std::shared_ptr<ui::Label> pageText(std::string_view key, const ui::Font& font, double whiteOpacity = 1);

// The system font in the rounded design.
inline ui::Font rounded(double size, ui::FontWeight weight) {
  return ui::Font::system(size, weight, ui::FontDesign::rounded);
}

// Frames `view` `height` high across `width` centred in `bounds` with the given bottom edge;
// returns the top edge (where the next view up ends).
double placeAbove(ui::View& view, const ui::Rect& bounds, double bottom, double horizontalPadding,
                  double height);

}  // namespace vendrosk::onboarding
