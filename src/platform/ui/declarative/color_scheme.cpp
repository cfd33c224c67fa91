/*
 * Maps a colour scheme to its system colours, grouped by role.
 */
#include "platform/ui/declarative/color_scheme.h"

#include "platform/graphics/system_colors.h"

namespace ui::declarative {

const SchemeColors& schemeColors(ColorScheme scheme) {
  // In the light scheme the grouped row reuses the plain background colour, while the dark scheme
  // uses a separate secondary grouped colour.
  static constexpr SchemeColors kLight{
      kSystemBackground, kSystemGroupedBackground, kSystemBackground, kSystemGray4, kLabel, kSecondaryLabel,
      kSeparator};
  static constexpr SchemeColors kDark{kDarkSystemBackground,
                                      kDarkSystemGroupedBackground,
                                      kDarkSecondarySystemGroupedBackground,
                                      kDarkSystemGray4,
                                      kDarkLabel,
                                      kDarkSecondaryLabel,
                                      kDarkSeparator};
  // Every value other than dark gets the light colours.
  return scheme == ColorScheme::dark ? kDark : kLight;
}

}  // namespace ui::declarative
