// Cuts a square out of a rendered frame and scales it to a given side: style artwork from
// frames of the headless app.
//
//   crop_frame IN.png OUT.png X Y SIDE OUT_SIDE   (X, Y, SIDE in the frame's pixels)
#include <cstdio>
#include <string>

#include "platform/render/graphics_context.h"
#include "platform/render/pixel_buffer.h"

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: %s IN.png OUT.png X Y SIDE OUT_SIDE\n", argv[0]);
    return 2;
  }
  const ui::PixelBuffer frame = ui::PixelBuffer::fromPngFile(argv[1]);
  if (frame.empty()) {
    std::fprintf(stderr, "%s: not a readable PNG\n", argv[1]);
    return 1;
  }
  const double x = std::stod(argv[3]), y = std::stod(argv[4]), side = std::stod(argv[5]);
  const int outSide = std::stoi(argv[6]);
  if (side <= 0 || outSide <= 0 || x < 0 || y < 0 || x + side > frame.width() || y + side > frame.height()) {
    std::fprintf(stderr, "the square must lie inside the %dx%d frame\n", frame.width(), frame.height());
    return 1;
  }
  ui::PixelBuffer out(outSide, outSide);
  {
    ui::GraphicsContext context(out, 1);
    context.scale(outSide / side, outSide / side);
    context.translate(-x, -y);
    context.drawPixels(frame, {0, 0}, 1);
  }
  if (!out.writePng(argv[2])) {
    std::fprintf(stderr, "%s: cannot write\n", argv[2]);
    return 1;
  }
  return 0;
}
