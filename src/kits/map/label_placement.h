#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/geometry.h"

namespace mapkit {

// A label's footprint on screen: a box of `size` centred on `center`, turned `angle` radians
// (clockwise on screen, y pointing down) about its centre. Upright labels have angle 0.
struct LabelBox {
  ui::Point center;
  ui::Size size;
  double angle = 0;

  static LabelBox upright(const ui::Rect& rect) { return {rect.center(), rect.size, 0}; }
  // The four corners, in order around the box.
  std::vector<ui::Point> corners() const;
};

// True when the two boxes share any area (touching edges do not count).
bool overlap(const LabelBox& a, const LabelBox& b);

// A label drawn in a frame: what it reads and where.
struct PlacedLabel {
  std::string text;
  LabelBox box;
};

// The labels of one frame, placed first come first served: a label that would cover one placed
// before it is dropped.
class LabelCollisions {
 public:
  // Takes the box when it is clear of every placed one.
  bool place(const LabelBox& box);
  const std::vector<LabelBox>& placed() const { return placed_; }

 private:
  std::vector<LabelBox> placed_;
};

// Where a label `length` points long sits along `line` (screen points): centred on the longest
// stretch of the line that stays within `tolerance` points of straight and is long enough for
// it, turned to that stretch but never upside down (angle in (-pi/2, pi/2]). None when no
// stretch is long enough.
struct LinePlacement {
  ui::Point center;
  double angle = 0;
  double length = 0;  // of the stretch
};
std::optional<LinePlacement> placeAlongLine(const std::vector<ui::Point>& line, double length,
                                            double tolerance = 2);

// The parts of `line` inside `rect`, each a line of its own: segments crossing the edge are cut
// where they cross it.
std::vector<std::vector<ui::Point>> clipLine(const std::vector<ui::Point>& line, const ui::Rect& rect);

// `angle` (radians) turned by a half turn when needed so that text drawn at it reads left to
// right: the result lies in (-pi/2, pi/2].
double readableAngle(double angle);

}  // namespace mapkit
