/*
 * Draws the compass ornament and keeps its frame and visibility in step with the map.
 * OrnamentsManager stores the options, the last safe bounds and the last bearing. Its update()
 * places the compass and hands it the bearing and the visibility the options allow. CompassView
 * requests a redraw only when one of those values actually changes.
 */
#include "kits/map/ornaments.h"

#include <cmath>

#include "platform/location/angles.h"
#include "platform/render/graphics_context.h"

namespace mapkit {

CompassView::CompassView() : ui::View(ui::Rect::make(0, 0, kDiameter, kDiameter)) {
  setDebugName("compass");
  setUserInteractionEnabled(false);
}

void CompassView::setBearing(double bearing) {
  // An unchanged value returns early, so repeated updates with the same bearing request no redraw.
  if (bearing == bearing_) return;
  bearing_ = bearing;
  setNeedsDisplay();
}

void CompassView::setShownByOptions(bool shown) {
  if (shown == shownByOptions_) return;
  shownByOptions_ = shown;
  setNeedsDisplay();
}

void CompassView::drawContent(ui::GraphicsContext& context, const ui::Rect& bounds) const {
  // When the options say hidden, nothing is drawn at all, not even the white disc.
  if (!shownByOptions_) return;
  const ui::Point c = bounds.center();
  const double r = std::min(bounds.width(), bounds.height()) / 2;
  context.fill(ui::Path::ellipse(bounds), ui::Color::rgba(1, 1, 1, 0.9));
  context.save();
  context.translate(c.x, c.y);
  // The needle points to north, which sits `bearing` degrees anticlockwise from the top.
  context.concat(ui::AffineTransform::rotation(-location::radians(bearing_)));
  ui::Path north, south;
  // Each needle is a triangle from the centre line to a tip at 0.75 r, with half-width 0.22 r; for
  // the 40-point diameter (r = 20) that gives a tip 15 points out and a base 8.8 points wide.
  north.moveTo({0, -r * 0.75}).lineTo({r * 0.22, 0}).lineTo({-r * 0.22, 0}).close();
  south.moveTo({0, r * 0.75}).lineTo({r * 0.22, 0}).lineTo({-r * 0.22, 0}).close();
  context.fill(north, ui::Color::rgba(0.9, 0.2, 0.15, 1));
  context.fill(south, ui::Color::rgba(0.35, 0.35, 0.38, 1));
  context.restore();
}

OrnamentsManager::OrnamentsManager() : compass_(std::make_shared<CompassView>()) {}

void OrnamentsManager::setOptions(const OrnamentOptions& options) {
  options_ = options;
  // Reapplies the stored bounds and bearing so an options change takes effect at once, without
  // waiting for the next update call.
  update(safeBounds_, bearing_);
}

void OrnamentsManager::hideCompass() {
  compass_->setHidden(true);
  auto options = options_;
  options.compass.visibility = OrnamentVisibility::hidden;
  setOptions(options);
}

void OrnamentsManager::update(const ui::Rect& safeBounds, double bearing) {
  safeBounds_ = safeBounds;
  bearing_ = bearing;
  const auto& o = options_.compass;
  // Pins the compass to the top-right of the safe area; with maxX 390 and margin 8 the frame
  // starts at x = 390 - 8 - 40 = 342.
  compass_->setFrame(ui::Rect::make(safeBounds.maxX() - o.margins.x - CompassView::kDiameter,
                                    safeBounds.minY() + o.margins.y, CompassView::kDiameter,
                                    CompassView::kDiameter));
  compass_->setBearing(bearing);
  // Angular distance from north in either direction: bearing 350 gives 10. Adaptive mode shows the
  // compass only above 0.1 degrees, so a bearing of 359.95 (0.05 off) keeps it hidden.
  const double offNorth = std::min(bearing, 360 - bearing);
  compass_->setShownByOptions(o.visibility == OrnamentVisibility::visible ||
                              (o.visibility == OrnamentVisibility::adaptive && offNorth > 0.1));
}

}  // namespace mapkit
