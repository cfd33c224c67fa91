#include "platform/render/band_painting.h"

#include <cairo.h>

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

namespace ui {
namespace {

// A context on the rows [y0, y1) of the target's pixels, placed as a context on all of it.
void paintBand(PixelBuffer& target, double scale, int y0, int y1,
               const std::function<void(GraphicsContext&, const Rect& band)>& paint) {
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(target.data() + static_cast<std::ptrdiff_t>(y0) * target.stride(),
                                          CAIRO_FORMAT_ARGB32, target.width(), y1 - y0, target.stride());
  cairo_t* cr = cairo_create(surface);
  cairo_translate(cr, 0, -y0);
  cairo_scale(cr, scale, scale);
  {
    GraphicsContext context(cr);
    paint(context, Rect::make(0, y0 / scale, target.width() / scale, (y1 - y0) / scale));
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
}

}  // namespace

void paintInBands(PixelBuffer& target, double scale, int bands,
                  const std::function<void(GraphicsContext&, const Rect& band)>& paint,
                  const std::function<void()>& meanwhile) {
  if (target.empty() || scale <= 0) {
    if (meanwhile) meanwhile();
    return;
  }
  const int rows = target.height();
  bands = std::clamp(bands, 1, rows);
  // The bands write the pixels behind the buffer's own surface: settle it before, tell it after.
  cairo_surface_flush(target.surface());
  std::vector<std::thread> workers;
  for (int b = meanwhile ? 0 : 1; b < bands; ++b)
    workers.emplace_back(
        [&, b] { paintBand(target, scale, rows * b / bands, rows * (b + 1) / bands, paint); });
  if (meanwhile)
    meanwhile();
  else
    paintBand(target, scale, 0, rows / bands, paint);
  for (auto& worker : workers) worker.join();
  cairo_surface_mark_dirty(target.surface());
}

}  // namespace ui
