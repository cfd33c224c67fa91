#pragma once

#include <memory>

#include "platform/ui/control.h"

namespace vendrosk {

// How a pressed control looks: shrunk to `scale` around its centre and faded to `alpha`.
struct PressLook {
  double scale = 0.95;
  double alpha = 0.8;
};

// Eases the view into its pressed look, or back to normal, over 0.1 s.
void animatePress(ui::View& view, bool pressed, PressLook look = {});

// The themed buttons' feedback: pressed on touch down, back on lifting (inside or outside) or
// on a cancelled touch.
void addPressFeedback(ui::Control& control, PressLook look = {});

// One press played through, in and back out, for a press that comes from an action rather than
// a finger on the control (the locate-me dip).
void playPress(const std::shared_ptr<ui::View>& view, PressLook look);

}  // namespace vendrosk
