#pragma once

#include "app/Styles/style_theme.h"
#include "platform/ui/device.h"

namespace vendrosk {

// Dresses the navigation kit's views in the chosen style's theme for the phone, pad and car
// idioms (in that order). The navigation map view colours follow in one main-queue task per
// idiom, so they land after this returns. Views created afterwards read the new values.
void applyThemeAppearance();

// The view settings of one idiom, then a main-queue task for its map view colours.
void applyIdiomAppearance(const StyleTheme& theme, ui::UserInterfaceIdiom idiom);

// The navigation map view colours of one idiom.
void applyMapViewAppearance(const StyleTheme& theme, ui::UserInterfaceIdiom idiom);

}  // namespace vendrosk
