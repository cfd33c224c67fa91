#pragma once

namespace ui {

// How an image fills the rectangle it is drawn into.
enum class ContentMode {
  scaleToFill,      // stretched to the rectangle
  scaleAspectFit,   // whole image visible, centred, aspect kept
  scaleAspectFill,  // rectangle covered, centred, aspect kept (overflow is clipped)
  center,           // natural size, centred
};

}  // namespace ui
