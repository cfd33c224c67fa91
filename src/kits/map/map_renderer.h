#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "kits/map/annotations.h"
#include "kits/map/label_placement.h"
#include "kits/map/map.h"
#include "kits/map/puck.h"
#include "platform/render/graphics_context.h"
#include "platform/render/pixel_buffer.h"

namespace mapkit {

// Paints a map frame: the style's design into a cached picture that is reused while camera,
// size, scale and design stay the same, then the runtime layers, annotations and puck on top.
class MapRenderer {
 public:
  void draw(ui::GraphicsContext& context, const ui::Rect& bounds, const Map& map,
            const LocationComponent& location, const AnnotationOrchestrator& annotations);
  std::uint64_t baseRenderCount() const { return baseRenders_; }

 private:
  struct BaseKey {
    CameraState camera;
    ui::Size size;
    double scale = 0;
    std::uint64_t designRevision = 0;
    const geo::Region* region = nullptr;
    friend bool operator==(const BaseKey&, const BaseKey&) = default;
  };
  ui::PixelBuffer base_;
  std::optional<BaseKey> baseKey_;
  std::uint64_t baseRenders_ = 0;
};

// The design's layers for one camera into `target`, `scale` pixels per point, replacing every
// pixel that was there; returns the labels it drew (base_map_painter.cpp).
std::vector<PlacedLabel> paintBaseMap(ui::PixelBuffer& target, double scale, const MapTransform& transform,
                                      const Style& style, const geo::Region& region);

// Whether paintBaseMap leaves every pixel opaque: the design's first layer at the camera's zoom
// is an opaque ground (base_map_painter.cpp).
bool baseMapIsOpaque(const Style& style, double zoom);

// Runtime layers, annotations and the puck (overlay_painter.cpp).
void paintOverlays(ui::GraphicsContext& context, const MapTransform& transform, const Style& style,
                   const AnnotationOrchestrator& annotations, const LocationComponent& location);

}  // namespace mapkit
