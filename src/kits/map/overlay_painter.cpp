// Draws what callers put over the design: runtime layers over feature sources, point
// annotations and the location puck.

#include <algorithm>
#include <cmath>

#include "kits/map/map_renderer.h"
#include "platform/foundation/main_queue.h"
#include "platform/graphics/system_colors.h"
#include "platform/location/angles.h"

namespace mapkit {
namespace {

// Where each anchor lies on an icon, as fractions of its width and height.
struct AnchorPlace {
  IconAnchor anchor;
  double x, y;
};
// Fractions of the icon size; for example bottom (0.5, 1) puts the anchor at the middle of the
// bottom edge.
constexpr AnchorPlace kAnchorPlaces[] = {
    {IconAnchor::center, 0.5, 0.5}, {IconAnchor::left, 0, 0.5},     {IconAnchor::right, 1, 0.5},
    {IconAnchor::top, 0.5, 0},      {IconAnchor::bottom, 0.5, 1},   {IconAnchor::topLeft, 0, 0},
    {IconAnchor::topRight, 1, 0},   {IconAnchor::bottomLeft, 0, 1}, {IconAnchor::bottomRight, 1, 1},
};

// Top-left corner of an icon of `size` whose anchor sits on `at`.
ui::Point iconOrigin(ui::Point at, ui::Size size, IconAnchor anchor) {
  const auto* place = std::find_if(std::begin(kAnchorPlaces), std::end(kAnchorPlaces),
                                   [anchor](const AnchorPlace& p) { return p.anchor == anchor; });
  // Subtracts the anchor's offset from the point: at (100, 100), a size of 20x30 and anchor bottom
  // give origin (90, 70).
  return {at.x - size.width * place->x, at.y - size.height * place->y};
}

// Holds one frame's drawing state. placedIcons collects the boxes of icons already placed, so
// whether an icon collides depends on paint order.
struct OverlayPainter {
  ui::GraphicsContext& context;
  const MapTransform& t;
  const Style& style;
  std::vector<ui::Rect> placedIcons;

  // Each call opens a new subpath at its first point, so several lines or rings can share one path
  // without being joined.
  void addLine(ui::Path& path, const std::vector<location::Coordinate>& points, bool close) const {
    for (std::size_t i = 0; i < points.size(); ++i) {
      const ui::Point p = t.coordinateToScreen(points[i]);
      if (i == 0)
        path.moveTo(p);
      else
        path.lineTo(p);
    }
    if (close && !points.empty()) path.close();
  }

  template <typename Layer, typename Visit>
  void forFeatures(const Layer& layer, Visit&& visit) {
    // A layer whose source is missing draws nothing.
    const FeatureSource* source = style.source(layer.source);
    if (!source) return;
    for (const auto& feature : source->features) {
      // The filter is evaluated per feature against its properties and the current camera zoom.
      if (!passesFilter(layer.filter, EvaluationContext{&feature.properties, t.camera().zoom})) continue;
      visit(feature);
    }
  }

  void paint(const LineLayer& layer) {
    // Every matching feature goes into a single path, which is stroked once with the layer's
    // style.
    ui::Path path;
    forFeatures(layer, [&](const Feature& f) {
      if (auto* line = std::get_if<LineString>(&f.geometry)) addLine(path, *line, false);
      if (auto* polygon = std::get_if<PolygonRings>(&f.geometry))
        for (const auto& ring : *polygon) addLine(path, ring, true);
    });
    ui::StrokeStyle stroke;
    // Defaults are width 1, butt caps and miter joins.
    stroke.width = layer.lineWidth.value_or(1);
    stroke.cap = layer.lineCap.value_or(ui::LineCap::butt);
    stroke.join = layer.lineJoin.value_or(ui::LineJoin::miter);
    // Dash lengths are in line widths; a pattern of nothing but gaps hides the line.
    if (layer.lineDasharray)
      for (double d : *layer.lineDasharray) stroke.dash.push_back(d * stroke.width);
    const ui::Color color = layer.lineColor.value_or(ui::Color::black());
    // Opacity scales the colour's own alpha: a colour alpha of 0.8 with opacity 0.5 is drawn at
    // 0.4.
    context.stroke(path, color.withAlpha(color.alpha * layer.lineOpacity.value_or(1)), stroke);
  }

  void paint(const CircleLayer& layer) {
    // Defaults are a 5-point radius, black and no outline; features that are not points are
    // skipped.
    const double radius = layer.circleRadius.value_or(5);
    const double opacity = layer.circleOpacity.value_or(1);
    const ui::Color color = layer.circleColor.value_or(ui::Color::black());
    const double strokeWidth = layer.circleStrokeWidth.value_or(0);
    const ui::Color stroke = layer.circleStrokeColor.value_or(ui::Color::black());
    forFeatures(layer, [&](const Feature& f) {
      const auto* point = std::get_if<location::Coordinate>(&f.geometry);
      if (!point) return;
      const ui::Path circle = ui::Path::circle(t.coordinateToScreen(*point), radius);
      context.fill(circle, color.withAlpha(color.alpha * opacity));
      // The outline is drawn only for a positive width and is faded by the same opacity as the
      // fill.
      if (strokeWidth > 0)
        context.stroke(circle, stroke.withAlpha(stroke.alpha * opacity), {.width = strokeWidth});
    });
  }

  // Draws an icon unless it would cover an earlier one (and may not); records its box.
  void placeIcon(const std::string& imageId, ui::Point at, double size, IconAnchor anchor, bool allowOverlap,
                 bool ignorePlacement) {
    const StyleImage* image = style.image(imageId);
    // An unknown id or a missing picture is skipped without recording a box, so it blocks nothing.
    if (!image || !image->image) return;
    const ui::Size natural = image->image->size();
    // Size scales the natural size: a 24x24 image at 1.5 is drawn 36x36.
    const ui::Size drawn{natural.width * size, natural.height * size};
    const ui::Rect box{iconOrigin(at, drawn, anchor), drawn};
    // Icons wholly outside the view are dropped before the collision test, so they never block
    // visible ones.
    if (!ui::Rect{{0, 0}, t.viewSize()}.intersects(box)) return;
    if (!allowOverlap && std::any_of(placedIcons.begin(), placedIcons.end(),
                                     [&](const ui::Rect& r) { return r.intersects(box); }))
      return;
    // allowOverlap lets an icon draw over earlier ones but still records its box. ignorePlacement
    // leaves the box out, so later icons may cover this one.
    if (!ignorePlacement) placedIcons.push_back(box);
    // SDF images are drawn as a template mask tinted black.
    if (image->sdf)
      context.drawImage(*image->image->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate), box,
                        ui::ContentMode::scaleToFill, ui::Color::black());
    else
      context.drawImage(*image->image, box);
  }

  void paint(const SymbolLayer& layer) {
    // A symbol layer without an icon image draws nothing.
    if (!layer.iconImage) return;
    forFeatures(layer, [&](const Feature& f) {
      const auto* point = std::get_if<location::Coordinate>(&f.geometry);
      if (!point) return;
      placeIcon(*layer.iconImage, t.coordinateToScreen(*point), layer.iconSize.value_or(1),
                layer.iconAnchor.value_or(IconAnchor::center), layer.iconAllowOverlap.value_or(false),
                layer.iconIgnorePlacement.value_or(false));
    });
  }

  void paint(const PointAnnotationManager& manager) {
    for (const auto& annotation : manager.annotations()) {
      // Icon, size and anchor come from each annotation, while the overlap rules come from its
      // manager.
      if (!annotation.iconImage) continue;
      placeIcon(*annotation.iconImage, t.coordinateToScreen(annotation.coordinate),
                annotation.iconSize.value_or(1), annotation.iconAnchor.value_or(IconAnchor::center),
                manager.iconAllowOverlap().value_or(false), manager.iconIgnorePlacement().value_or(false));
    }
  }

  void drawCentered(const ui::Image& image, ui::Point at, double scale, double rotationDegrees = 0) {
    // Translating before rotating makes the image spin about its own centre.
    const ui::Size s{image.size().width * scale, image.size().height * scale};
    context.save();
    context.translate(at.x, at.y);
    if (rotationDegrees != 0)
      context.concat(ui::AffineTransform::rotation(location::radians(rotationDegrees)));
    context.drawImage(image, ui::Rect::make(-s.width / 2, -s.height / 2, s.width, s.height));
    context.restore();
  }

  void paint(const LocationComponent& location) {
    const auto& puck = location.puckType();
    const auto& fix = location.latestLocation();
    // Nothing is drawn unless there is both a puck configuration and a fix.
    if (!puck || !fix) return;
    const ui::Point at = t.coordinateToScreen(fix->coordinate);
    const bool layered = puck->opacity < 1;
    // The puck's parts are composited as a group and faded once, so overlapping images do not show
    // through each other; a negative opacity is clamped to 0.
    if (layered) context.beginTransparencyLayer(std::max(0.0, puck->opacity));
    if (puck->showsAccuracyRing && fix->horizontalAccuracy > 0) {
      const double metresPerPoint = geo::metresPerWorldUnit(fix->coordinate.latitude) / t.worldScale();
      // Converts metres to points at the fix's latitude: 50 m accuracy at 2 m per point gives a
      // 25-point ring.
      const double radius = fix->horizontalAccuracy / metresPerPoint;
      const ui::Path ring = ui::Path::circle(at, radius);
      context.fill(ring, puck->accuracyRingColor);
      context.stroke(ring, puck->accuracyRingBorderColor);
    }
    if (puck->pulsing && puck->pulsing->period > 0) {
      // Phase runs from 0 to 1 over each period. With period 3 and clock 4.5, phase is 0.5: the
      // default ring is 15 points wide and drawn at 0.3 of the colour's alpha.
      const double phase =
          std::fmod(foundation::MainQueue::main().now(), puck->pulsing->period) / puck->pulsing->period;
      const ui::Color c = puck->pulsing->color;
      context.fill(ui::Path::circle(at, puck->pulsing->radius * phase),
                   c.withAlpha(c.alpha * (1 - phase) * 0.6));
    }
    // Course is taken relative to the camera so the arrow stays true on a rotated map: course 90
    // with bearing 30 turns the image 60 degrees. Without a course it is not turned.
    const double course = fix->hasCourse() ? fix->course - t.camera().bearing : 0;
    // Drawn bottom to top: shadow, bearing arrow, then the top image or the default dot.
    if (puck->shadowImage) drawCentered(*puck->shadowImage, at, puck->scale);
    if (puck->bearingImage) drawCentered(*puck->bearingImage, at, puck->scale, course);
    if (puck->topImage) {
      drawCentered(*puck->topImage, at, puck->scale);
    } else {
      // The default dot is a white disc of radius 11 under a blue one of radius 8, leaving a
      // 3-point rim at scale 1.
      context.fill(ui::Path::circle(at, 11 * puck->scale), ui::Color::white());
      context.fill(ui::Path::circle(at, 8 * puck->scale), ui::kSystemBlue);
    }
    if (layered) context.endTransparencyLayer();
  }
};

}  // namespace

void paintOverlays(ui::GraphicsContext& context, const MapTransform& transform, const Style& style,
                   const AnnotationOrchestrator& annotations, const LocationComponent& location) {
  OverlayPainter painter{context, transform, style, {}};
  // Runtime layers come first, then each annotation manager in order, and the puck goes on top.
  // Because one painter is shared, icons painted earlier win placement over later ones.
  for (const auto& layer : style.runtimeLayers()) std::visit([&](const auto& l) { painter.paint(l); }, layer);
  for (const auto& manager : annotations.managers()) painter.paint(*manager);
  painter.paint(location);
}

}  // namespace mapkit
