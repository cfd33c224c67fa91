#pragma once

#include <optional>

#include "platform/graphics/geometry.h"

namespace ui {

class View;

// The one constraint solver of the view layer. For a container it takes the active constraints
// among the container and its direct subviews and solves each axis: equalities propagate (higher
// priorities first), ≤ and ≥ clamp, and whatever is still open falls back to the views'
// intrinsic sizes and then to position 0. A constraint that contradicts stronger ones is broken
// with one log line.
class LayoutPass {
 public:
  // Sets the frames of the container's constraint-placed subviews inside its bounds.
  static void layoutConstrainedSubviews(View& container);
  // The size the view asks for from its own constraints, intrinsic size and constrained content.
  static Size fittingSize(View& view, std::optional<double> width);
};

}  // namespace ui
