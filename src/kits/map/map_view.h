#pragma once

#include <memory>

#include "kits/geo/region.h"
#include "kits/map/annotations.h"
#include "kits/map/gestures.h"
#include "kits/map/map.h"
#include "kits/map/ornaments.h"
#include "kits/map/puck.h"
#include "platform/ui/view.h"

namespace mapkit {

class MapRenderer;

// A view that draws the map of a region: the current style's design, then the runtime layers,
// the annotations and the location puck. Create it with std::make_shared.
class MapView : public ui::View {
 public:
  explicit MapView(const ui::Rect& frame = {},
                   std::shared_ptr<const geo::Region> region = geo::Region::shared());
  ~MapView() override;

  // The map (camera, style, conversions) sized to this view's bounds.
  Map& map();
  const Map& map() const;
  LocationComponent& location() { return location_; }
  const LocationComponent& location() const { return location_; }
  OrnamentsManager& ornaments() { return ornaments_; }
  GestureManager& gestures() { return *gestures_; }
  AnnotationOrchestrator& annotations() { return annotations_; }
  const AnnotationOrchestrator& annotations() const { return annotations_; }

  void layoutSubviews() override;
  void drawContent(ui::GraphicsContext& context, const ui::Rect& bounds) const override;
  bool contentCoversBounds() const override;

  // How many times the design was drawn afresh (the rest of the frames reused the cached picture).
  std::uint64_t baseMapRenderCount() const;

 private:
  void syncSize() const;
  void mapChanged();

  mutable Map map_;
  LocationComponent location_;
  OrnamentsManager ornaments_;
  AnnotationOrchestrator annotations_;
  std::unique_ptr<GestureManager> gestures_;
  std::unique_ptr<MapRenderer> renderer_;
  foundation::TaskId animationTick_ = 0;
};

}  // namespace mapkit
