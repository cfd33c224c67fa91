/*
 * Draws one frame. The base map is repainted into a cached pixel buffer only when the key (camera,
 * size, scale, design revision, region pointer) differs from the last one. That buffer is then
 * blitted, and overlays are painted over it in view-local coordinates.
 */
#include "kits/map/map_renderer.h"

#include <algorithm>
#include <cmath>

namespace mapkit {

void MapRenderer::draw(ui::GraphicsContext& context, const ui::Rect& bounds, const Map& map,
                       const LocationComponent& location, const AnnotationOrchestrator& annotations) {
  // The floor keeps the pixel size positive when the context reports zero or less.
  const double scale = std::max(0.01, context.pixelsPerPoint());
  const MapTransform transform = map.transform();
  const BaseKey key{transform.camera(), bounds.size, scale, map.style().designRevision(), map.region().get()};
  const int width = static_cast<int>(std::ceil(bounds.width() * scale));
  const int height = static_cast<int>(std::ceil(bounds.height() * scale));
  if (width <= 0 || height <= 0) return;

  if (!baseKey_ || !(*baseKey_ == key)) {
    base_.resize(width, height);  // painted over entirely
    // A map without a region paints against an empty one.
    static const geo::Region kNoRegion;
    paintBaseMap(base_, scale, transform, map.style(), map.region() ? *map.region() : kNoRegion);
    baseKey_ = key;
    ++baseRenders_;
  }

  context.drawPixels(base_, bounds.origin, scale);
  context.save();
  // Overlays work in view-local points, and the clip stops them spilling outside the view.
  context.translate(bounds.minX(), bounds.minY());
  context.clip(ui::Rect{{0, 0}, bounds.size});
  paintOverlays(context, transform, map.style(), annotations, location);
  context.restore();
}

}  // namespace mapkit
