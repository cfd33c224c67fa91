#pragma once

#include <vector>

#include "platform/graphics/color.h"

namespace vendrosk::onboarding {

// What a page shows where its picture is missing: a dark diagonal gradient, lighter at the top left.
inline std::vector<ui::Color> missingPictureGradient() {
  return {ui::Color::rgba(0.18, 0.18, 0.18), ui::Color::rgba(0.05, 0.05, 0.05)};
}

}  // namespace vendrosk::onboarding
