#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"
#include "platform/render/font.h"

namespace ui {

// One drawing call made on a GraphicsContext, in the coordinates the caller passed.
struct DrawCommand {
  enum class Kind { fill, stroke, gradient, shadow, material, text, image };
  Kind kind = Kind::fill;
  Rect bounds;           // the path's bounds, the text or image rectangle
  Color color;           // fill, stroke, shadow, material tint, text colour or image tint
  double lineWidth = 0;  // strokes
  std::string text;      // text
  std::optional<Font> font;
  Size imageSize;  // images, in points
};

// While alive, every GraphicsContext records its drawing calls here as well as drawing them,
// so tests can check what was drawn, with which colours, fonts and texts.
// Captures nest: the innermost one receives the commands.
class DrawCapture {
 public:
  DrawCapture();
  ~DrawCapture();
  DrawCapture(const DrawCapture&) = delete;
  DrawCapture& operator=(const DrawCapture&) = delete;

  std::vector<DrawCommand> commands() const;
  // Commands of one kind, in drawing order.
  std::vector<DrawCommand> commands(DrawCommand::Kind kind) const;
  void clear();

  // Called by GraphicsContext: hands the command to the innermost live capture, if any.
  static bool active();
  static void record(DrawCommand command);

 private:
  mutable std::mutex mutex_;
  std::vector<DrawCommand> commands_;
  DrawCapture* previous_;
};

}  // namespace ui
