#pragma once

#include "platform/graphics/color.h"

namespace ui::declarative {

// How hosted content is drawn: in the light or the dark system colours.
enum class ColorScheme { light, dark };

// The system colours of one scheme, by the role they play.
struct SchemeColors {
  Color background;         // a plain screen
  Color groupedBackground;  // behind grouped rows
  Color groupedRow;         // the card the grouped rows lie on
  Color pressedRow;
  Color label;
  Color secondaryLabel;
  Color separator;
};

const SchemeColors& schemeColors(ColorScheme scheme);

}  // namespace ui::declarative
