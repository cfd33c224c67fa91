/*
 * Hosts the map, its gestures and its renderer in a view. Map, location and annotation changes all
 * lead to mapChanged, which updates the ornaments and asks for a redraw. It keeps scheduling frame
 * ticks while an ease or a pulsing puck changes over time. The map's size follows the view's
 * bounds through syncSize, which runs on map access, layout and drawing.
 */
#include "kits/map/map_view.h"

#include "kits/map/map_renderer.h"

namespace mapkit {
namespace {
constexpr double kFrameInterval = 1.0 / 60;
}

MapView::MapView(const ui::Rect& frame, std::shared_ptr<const geo::Region> region)
    : ui::View(frame),
      map_(std::move(region), frame.size),
      gestures_(std::make_unique<GestureManager>(map_)),
      renderer_(std::make_unique<MapRenderer>()) {
  setDebugName("mapView");
  setClipsToBounds(true);
  map_.setChangeHandler([this] { mapChanged(); });
  location_.setChangeHandler([this] { mapChanged(); });
  annotations_.setChangeHandler([this] { mapChanged(); });
  addSubview(ornaments_.compassView());
  addGestureRecognizer(gestures_->recognizer());
}

MapView::~MapView() {
  // The map and annotations are told to stop calling back into this view.
  map_.setChangeHandler({});
  annotations_.setChangeHandler({});
  if (animationTick_) foundation::MainQueue::main().cancel(animationTick_);
}

void MapView::syncSize() const {
  // setViewSize ignores an unchanged size, so calling this on every access notifies only when the
  // bounds actually changed.
  map_.setViewSize(bounds().size);
}

Map& MapView::map() {
  syncSize();
  return map_;
}

const Map& MapView::map() const {
  syncSize();
  return map_;
}

void MapView::layoutSubviews() {
  ui::View::layoutSubviews();
  syncSize();
  ornaments_.update(bounds().inset(safeAreaInsets()), map_.cameraState().bearing);
}

void MapView::mapChanged() {
  ornaments_.update(bounds().inset(safeAreaInsets()), map_.cameraState().bearing);
  setNeedsDisplay();
  // Eases and pulsing pucks change with time alone: keep asking for frames while they run.
  const bool pulsing = location_.puckType() && location_.puckType()->pulsing && location_.latestLocation();
  // Only one tick is pending at a time, and ticks stop once nothing moves.
  if (animationTick_ || !(map_.isCameraAnimating() || pulsing)) return;
  animationTick_ = foundation::MainQueue::main().asyncAfter(kFrameInterval, [this, alive = weak_from_this()] {
    if (alive.expired()) return;
    // Cleared before mapChanged so that call can schedule the next tick.
    animationTick_ = 0;
    mapChanged();
  });
}

void MapView::drawContent(ui::GraphicsContext& context, const ui::Rect& bounds) const {
  syncSize();
  renderer_->draw(context, bounds, map_, location_, annotations_);
}

bool MapView::contentCoversBounds() const {
  // The view is fully covered when the base map is opaque at the current zoom.
  return baseMapIsOpaque(map().style(), map().transform().camera().zoom);
}

std::uint64_t MapView::baseMapRenderCount() const {
  return renderer_->baseRenderCount();
}

}  // namespace mapkit
