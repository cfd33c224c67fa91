// Draws what callers put over the design: runtime layers over feature sources, point
// annotations and the location puck.

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kits/map/map_renderer.h"
#include "platform/foundation/main_queue.h"
#include "platform/graphics/system_colors.h"
#include "platform/location/angles.h"

namespace mapkit {
namespace {

cairo_line_cap_t capOf(ui::LineCap cap) {
  switch (cap) {
    case ui::LineCap::round: return CAIRO_LINE_CAP_ROUND;
    case ui::LineCap::square: return CAIRO_LINE_CAP_SQUARE;
    case ui::LineCap::butt: break;
  }
  return CAIRO_LINE_CAP_BUTT;
}

cairo_line_join_t joinOf(ui::LineJoin join) {
  switch (join) {
    case ui::LineJoin::round: return CAIRO_LINE_JOIN_ROUND;
    case ui::LineJoin::bevel: return CAIRO_LINE_JOIN_BEVEL;
    case ui::LineJoin::miter: break;
  }
  return CAIRO_LINE_JOIN_MITER;
}

// Top-left corner of an icon of `size` whose anchor sits on `at`.
ui::Point iconOrigin(ui::Point at, ui::Size size, IconAnchor anchor) {
  double fx = 0.5, fy = 0.5;
  switch (anchor) {
    case IconAnchor::center: break;
    case IconAnchor::left: fx = 0; break;
    case IconAnchor::right: fx = 1; break;
    case IconAnchor::top: fy = 0; break;
    case IconAnchor::bottom: fy = 1; break;
    case IconAnchor::topLeft: fx = 0, fy = 0; break;
    case IconAnchor::topRight: fx = 1, fy = 0; break;
    case IconAnchor::bottomLeft: fx = 0, fy = 1; break;
    case IconAnchor::bottomRight: fx = 1, fy = 1; break;
  }
  return {at.x - size.width * fx, at.y - size.height * fy};
}

struct OverlayPainter {
  ui::GraphicsContext& context;
  cairo_t* cr;
  const MapTransform& t;
  const Style& style;
  std::vector<ui::Rect> placedIcons;

  void addLine(const std::vector<location::Coordinate>& points, bool close) {
    for (std::size_t i = 0; i < points.size(); ++i) {
      const ui::Point p = t.coordinateToScreen(points[i]);
      if (i == 0) cairo_move_to(cr, p.x, p.y);
      else cairo_line_to(cr, p.x, p.y);
    }
    if (close && !points.empty()) cairo_close_path(cr);
  }

  template <typename Layer, typename Visit>
  void forFeatures(const Layer& layer, Visit&& visit) {
    const FeatureSource* source = style.source(layer.source);
    if (!source) return;
    for (const auto& feature : source->features) {
      if (!passesFilter(layer.filter, EvaluationContext{&feature.properties, t.camera().zoom})) continue;
      visit(feature);
    }
  }

  void paint(const LineLayer& layer) {
    cairo_new_path(cr);
    forFeatures(layer, [&](const Feature& f) {
      if (auto* line = std::get_if<LineString>(&f.geometry)) addLine(*line, false);
      if (auto* polygon = std::get_if<PolygonRings>(&f.geometry))
        for (const auto& ring : *polygon) addLine(ring, true);
    });
    const double width = layer.lineWidth.value_or(1);
    const ui::Color color = layer.lineColor.value_or(ui::Color::black());
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, capOf(layer.lineCap.value_or(ui::LineCap::butt)));
    cairo_set_line_join(cr, joinOf(layer.lineJoin.value_or(ui::LineJoin::miter)));
    std::vector<double> dashes;
    if (layer.lineDasharray)
      for (double d : *layer.lineDasharray) dashes.push_back(std::max(0.0, d) * width);
    // A pattern of nothing but gaps would hide the line; cairo rejects it too.
    const bool drawable = dashes.empty() || std::any_of(dashes.begin(), dashes.end(), [](double d) { return d > 0; });
    cairo_set_dash(cr, dashes.data(), drawable ? static_cast<int>(dashes.size()) : 0, 0);
    setSourceColor(cr, color.withAlpha(color.alpha * layer.lineOpacity.value_or(1)));
    if (drawable) cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
  }

  void paint(const CircleLayer& layer) {
    const double radius = layer.circleRadius.value_or(5);
    const double opacity = layer.circleOpacity.value_or(1);
    const ui::Color color = layer.circleColor.value_or(ui::Color::black());
    const double strokeWidth = layer.circleStrokeWidth.value_or(0);
    const ui::Color stroke = layer.circleStrokeColor.value_or(ui::Color::black());
    forFeatures(layer, [&](const Feature& f) {
      const auto* point = std::get_if<location::Coordinate>(&f.geometry);
      if (!point) return;
      const ui::Point p = t.coordinateToScreen(*point);
      cairo_new_path(cr);
      cairo_arc(cr, p.x, p.y, radius, 0, 2 * std::numbers::pi);
      setSourceColor(cr, color.withAlpha(color.alpha * opacity));
      cairo_fill_preserve(cr);
      if (strokeWidth > 0) {
        cairo_set_line_width(cr, strokeWidth);
        setSourceColor(cr, stroke.withAlpha(stroke.alpha * opacity));
        cairo_stroke(cr);
      }
      cairo_new_path(cr);
    });
  }

  // Draws an icon unless it would cover an earlier one (and may not); records its box.
  void placeIcon(const std::string& imageId, ui::Point at, double size, IconAnchor anchor, bool allowOverlap,
                 bool ignorePlacement) {
    const StyleImage* image = style.image(imageId);
    if (!image || !image->image) return;
    const ui::Size natural = image->image->size();
    const ui::Size drawn{natural.width * size, natural.height * size};
    const ui::Rect box{iconOrigin(at, drawn, anchor), drawn};
    if (!ui::Rect{{0, 0}, t.viewSize()}.intersects(box)) return;
    if (!allowOverlap &&
        std::any_of(placedIcons.begin(), placedIcons.end(), [&](const ui::Rect& r) { return r.intersects(box); }))
      return;
    if (!ignorePlacement) placedIcons.push_back(box);
    if (image->sdf)
      context.drawImage(*image->image->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate), box,
                        ui::ContentMode::scaleToFill, ui::Color::black());
    else
      context.drawImage(*image->image, box);
  }

  void paint(const SymbolLayer& layer) {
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
      if (!annotation.iconImage) continue;
      placeIcon(*annotation.iconImage, t.coordinateToScreen(annotation.coordinate), annotation.iconSize.value_or(1),
                annotation.iconAnchor.value_or(IconAnchor::center), manager.iconAllowOverlap().value_or(false),
                manager.iconIgnorePlacement().value_or(false));
    }
  }

  void circle(ui::Point c, double radius, ui::Color color) {
    cairo_new_path(cr);
    cairo_arc(cr, c.x, c.y, radius, 0, 2 * std::numbers::pi);
    setSourceColor(cr, color);
    cairo_fill(cr);
  }

  void drawCentered(const ui::Image& image, ui::Point at, double scale, double rotationDegrees = 0) {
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
    if (!puck || !fix) return;
    const ui::Point at = t.coordinateToScreen(fix->coordinate);
    const bool layered = puck->opacity < 1;
    if (layered) context.beginTransparencyLayer(std::max(0.0, puck->opacity));
    if (puck->showsAccuracyRing && fix->horizontalAccuracy > 0) {
      const double metresPerPoint = geo::metresPerWorldUnit(fix->coordinate.latitude) / t.worldScale();
      const double radius = fix->horizontalAccuracy / metresPerPoint;
      circle(at, radius, puck->accuracyRingColor);
      cairo_new_path(cr);
      cairo_arc(cr, at.x, at.y, radius, 0, 2 * std::numbers::pi);
      cairo_set_line_width(cr, 1);
      setSourceColor(cr, puck->accuracyRingBorderColor);
      cairo_stroke(cr);
    }
    if (puck->pulsing && puck->pulsing->period > 0) {
      const double phase = std::fmod(foundation::MainQueue::main().now(), puck->pulsing->period) / puck->pulsing->period;
      const ui::Color c = puck->pulsing->color;
      circle(at, puck->pulsing->radius * phase, c.withAlpha(c.alpha * (1 - phase) * 0.6));
    }
    const double course = fix->hasCourse() ? fix->course - t.camera().bearing : 0;
    if (puck->shadowImage) drawCentered(*puck->shadowImage, at, puck->scale);
    if (puck->bearingImage) drawCentered(*puck->bearingImage, at, puck->scale, course);
    if (puck->topImage) {
      drawCentered(*puck->topImage, at, puck->scale);
    } else {
      circle(at, 11 * puck->scale, ui::Color::white());
      circle(at, 8 * puck->scale, ui::kSystemBlue);
    }
    if (layered) context.endTransparencyLayer();
  }
};

}  // namespace

void paintOverlays(ui::GraphicsContext& context, const MapTransform& transform, const Style& style,
                   const AnnotationOrchestrator& annotations, const LocationComponent& location) {
  OverlayPainter painter{context, context.cairo(), transform, style, {}};
  cairo_save(painter.cr);
  for (const auto& layer : style.runtimeLayers()) std::visit([&](const auto& l) { painter.paint(l); }, layer);
  for (const auto& manager : annotations.managers()) painter.paint(*manager);
  painter.paint(location);
  cairo_restore(painter.cr);
}

}  // namespace mapkit
