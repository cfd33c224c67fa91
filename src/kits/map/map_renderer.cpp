#include "kits/map/map_renderer.h"

#include <cairo.h>

#include <cmath>

namespace mapkit {

void MapRenderer::draw(ui::GraphicsContext& context, const ui::Rect& bounds, const Map& map,
                       const LocationComponent& location, const AnnotationOrchestrator& annotations) {
  cairo_t* cr = context.cairo();
  double sx = 1, sy = 0;
  cairo_user_to_device_distance(cr, &sx, &sy);
  const double scale = std::max(0.01, std::hypot(sx, sy));
  const MapTransform transform = map.transform();
  const BaseKey key{transform.camera(), bounds.size, scale, map.style().designRevision(), map.region().get()};
  const int width = static_cast<int>(std::ceil(bounds.width() * scale));
  const int height = static_cast<int>(std::ceil(bounds.height() * scale));
  if (width <= 0 || height <= 0) return;

  if (!baseKey_ || !(*baseKey_ == key)) {
    base_.reset(width, height);
    static const geo::Region kNoRegion;
    paintBaseMap(base_, scale, transform, map.style(), map.region() ? *map.region() : kNoRegion);
    baseKey_ = key;
    ++baseRenders_;
  }

  cairo_save(cr);
  cairo_translate(cr, bounds.minX(), bounds.minY());
  cairo_scale(cr, 1 / scale, 1 / scale);
  cairo_set_source_surface(cr, base_.surface(), 0, 0);
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_fill(cr);
  cairo_restore(cr);

  context.save();
  context.translate(bounds.minX(), bounds.minY());
  context.clip(ui::Rect{{0, 0}, bounds.size});
  paintOverlays(context, transform, map.style(), annotations, location);
  context.restore();
}

}  // namespace mapkit
