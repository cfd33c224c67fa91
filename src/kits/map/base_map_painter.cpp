// Draws a style's own layers from the region model: areas as filled polygons, roads as stroked
// lines, places and points of interest as text labels. Features of one layer go into one cairo
// path and are filled or stroked once. The picture is cut into horizontal bands painted in
// parallel (each band only sees the features that reach it); labels go on last, in one pass,
// so that their collision test sees the whole screen.

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <thread>

#include "kits/map/map_renderer.h"
#include "platform/render/text.h"

namespace mapkit {
namespace {

constexpr std::size_t kRoadClassCount = 15;
constexpr std::size_t kAreaClassCount = 12;
// Vertices closer than this (points) to the previous one add nothing visible.
constexpr double kMinVertexSpacing = 0.4;
// Outlines are the shape filled once more this far down and right, under the fill: far cheaper
// than stroking thousands of small rings.
constexpr double kOutlineOffset = 0.75;
// Room around a band for wide lines that reach into it from features just outside.
constexpr double kBandMargin = 40;
constexpr int kMaxBands = 4;

// {"class": name} for every road and area class, built once.
const Json& classProperties(std::string_view name) {
  static const std::map<std::string, Json, std::less<>> cache = [] {
    std::map<std::string, Json, std::less<>> m;
    for (std::size_t i = 0; i < kRoadClassCount; ++i) {
      std::string n(geo::toString(static_cast<geo::RoadClass>(i)));
      m.emplace(n, Json{{"class", n}});
    }
    for (std::size_t i = 0; i < kAreaClassCount; ++i) {
      std::string n(geo::toString(static_cast<geo::AreaClass>(i)));
      m.emplace(n, Json{{"class", n}});
    }
    return m;
  }();
  return cache.find(name)->second;
}

template <std::size_t N, typename Enum>
std::array<bool, N> classMask(const BaseLayer& layer, double zoom) {
  std::array<bool, N> mask{};
  for (std::size_t i = 0; i < N; ++i) {
    const Json& props = classProperties(geo::toString(static_cast<Enum>(i)));
    mask[i] = passesFilter(layer.filter, EvaluationContext{&props, zoom});
  }
  return mask;
}

cairo_line_cap_t capOf(const Json& v) {
  if (v == "round") return CAIRO_LINE_CAP_ROUND;
  if (v == "square") return CAIRO_LINE_CAP_SQUARE;
  return CAIRO_LINE_CAP_BUTT;
}

cairo_line_join_t joinOf(const Json& v) {
  if (v == "round") return CAIRO_LINE_JOIN_ROUND;
  if (v == "bevel") return CAIRO_LINE_JOIN_BEVEL;
  return CAIRO_LINE_JOIN_MITER;
}

ui::Color darker(ui::Color c, double factor) {
  return ui::Color::rgba(c.red * factor, c.green * factor, c.blue * factor, c.alpha);
}

// A design layer with its values worked out for the current zoom.
struct LayerPlan {
  const BaseLayer* layer = nullptr;
  std::array<bool, kRoadClassCount> roadMask{};
  std::array<bool, kAreaClassCount> areaMask{};
  ui::Color color;
  std::optional<ui::Color> outline;
  double opacity = 1;
  double width = 1;
  std::vector<double> dash;
  cairo_line_cap_t cap = CAIRO_LINE_CAP_BUTT;
  cairo_line_join_t join = CAIRO_LINE_JOIN_MITER;
  bool extruded = false;
};

class BasePainter {
 public:
  BasePainter(const MapTransform& t, const Style& style, const geo::Region& region)
      : t_(t), style_(style), region_(region), zoom_(t.camera().zoom) {}

  void paint(ui::PixelBuffer& target, double scale) {
    plan();
    // On dense screens unsmoothed edges hardly show, and fills and strokes cost half as much.
    antialias_ = scale >= 2 ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_FAST;
    cairo_surface_flush(target.surface());
    const int height = target.height();
    const int bands = std::clamp(height / 256, 1, kMaxBands);
    std::vector<std::thread> workers;
    for (int b = 1; b < bands; ++b) workers.emplace_back([&, b] { paintBand(target, scale, b, bands); });
    paintBand(target, scale, 0, bands);
    for (auto& w : workers) w.join();
    cairo_surface_mark_dirty(target.surface());

    cairo_t* cr = cairo_create(target.surface());
    cairo_scale(cr, scale, scale);
    for (const auto& p : plans_)
      if (p.layer->type == BaseLayerType::symbol) labels(cr, *p.layer);
    cairo_destroy(cr);
  }

 private:
  void plan() {
    geo::WorldBox box = t_.visibleWorldBox();
    const double margin = kBandMargin / t_.worldScale();
    box.minX -= margin, box.minY -= margin, box.maxX += margin, box.maxY += margin;
    areas_ = region_.areasIn(box);
    roads_ = region_.roadsIn(box);
    places_ = region_.placesIn(box);
    for (const auto& layer : style_.sheet().layers) {
      if (zoom_ < layer.minZoom || zoom_ >= layer.maxZoom) continue;
      LayerPlan p;
      p.layer = &layer;
      p.roadMask = classMask<kRoadClassCount, geo::RoadClass>(layer, zoom_);
      p.areaMask = classMask<kAreaClassCount, geo::AreaClass>(layer, zoom_);
      switch (layer.type) {
        case BaseLayerType::background:
          p.color = layer.color("background-color", zoom_, ui::Color::black());
          p.opacity = layer.number("background-opacity", zoom_, 1);
          break;
        case BaseLayerType::fill:
          p.color = layer.color("fill-color", zoom_, ui::Color::black());
          p.opacity = layer.number("fill-opacity", zoom_, 1);
          p.extruded = layer.sourceLayer == SourceLayer::building && style_.shows3DObjects() && zoom_ >= 15;
          if (layer.hasValue("fill-outline-color") || p.extruded)
            p.outline = layer.color("fill-outline-color", zoom_, darker(p.color, 0.85));
          // A transparent outline (zoomed out) costs a whole extra pass for nothing.
          if (p.outline && p.outline->alpha <= 0 && !p.extruded) p.outline.reset();
          break;
        case BaseLayerType::line: {
          p.color = layer.color("line-color", zoom_, ui::Color::black());
          p.opacity = layer.number("line-opacity", zoom_, 1);
          p.width = layer.number("line-width", zoom_, 1);
          p.cap = capOf(layer.value("line-cap", zoom_));
          p.join = joinOf(layer.value("line-join", zoom_));
          const Json dash = layer.value("line-dasharray", zoom_);
          if (dash.is_array())
            for (const auto& d : dash)
              if (d.is_number()) p.dash.push_back(std::max(0.0, d.get<double>()) * p.width);
          if (std::none_of(p.dash.begin(), p.dash.end(), [](double d) { return d > 0; })) p.dash.clear();
          break;
        }
        case BaseLayerType::symbol: break;
      }
      plans_.push_back(std::move(p));
    }
  }

  // World box of the screen rows [top, bottom) in points, widened for lines reaching in.
  geo::WorldBox bandBox(double top, double bottom) const {
    geo::WorldBox box;
    const double w = t_.viewSize().width;
    for (ui::Point p : {ui::Point{-kBandMargin, top - kBandMargin}, ui::Point{w + kBandMargin, top - kBandMargin},
                        ui::Point{-kBandMargin, bottom + kBandMargin}, ui::Point{w + kBandMargin, bottom + kBandMargin}})
      box.add(t_.screenToWorld(p));
    return box;
  }

  void paintBand(ui::PixelBuffer& target, double scale, int band, int bands) {
    const int rows = target.height();
    const int y0 = rows * band / bands, y1 = rows * (band + 1) / bands;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        target.data() + static_cast<std::ptrdiff_t>(y0) * target.stride(), CAIRO_FORMAT_ARGB32, target.width(),
        y1 - y0, target.stride());
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, 0, -y0);
    cairo_scale(cr, scale, scale);
    const geo::WorldBox box = bandBox(y0 / scale, y1 / scale);
    for (const auto& p : plans_) {
      switch (p.layer->type) {
        case BaseLayerType::background:
          setSourceColor(cr, p.color.withAlpha(p.color.alpha * p.opacity));
          cairo_paint(cr);
          break;
        case BaseLayerType::fill: fill(cr, p, box); break;
        case BaseLayerType::line: line(cr, p, box); break;
        case BaseLayerType::symbol: break;
      }
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
  }

  void addRing(cairo_t* cr, const geo::Ring& ring, double dy) const {
    ui::Point last{1e300, 1e300};
    bool first = true;
    for (const auto& w : ring) {
      ui::Point p = t_.worldToScreen(w);
      p.y += dy;
      if (first) {
        cairo_move_to(cr, p.x, p.y);
        first = false;
        last = p;
      } else if (std::abs(p.x - last.x) + std::abs(p.y - last.y) >= kMinVertexSpacing) {
        cairo_line_to(cr, p.x, p.y);
        last = p;
      }
    }
    cairo_close_path(cr);
  }

  void addArea(cairo_t* cr, const geo::Area& area, double dy = 0) const {
    for (const auto& polygon : area.polygons) {
      addRing(cr, polygon.outer, dy);
      for (const auto& inner : polygon.inners) addRing(cr, inner, dy);
    }
  }

  bool tooSmall(const geo::WorldBox& b) const {
    return (b.maxX - b.minX) * t_.worldScale() < 0.5 && (b.maxY - b.minY) * t_.worldScale() < 0.5;
  }

  template <typename Visit>
  void forAreas(const LayerPlan& p, const geo::WorldBox& box, Visit&& visit) const {
    const SourceLayer source = p.layer->sourceLayer;
    for (auto index : areas_) {
      const geo::Area& area = region_.areas()[index];
      const bool water = area.areaClass == geo::AreaClass::water;
      const bool building = area.areaClass == geo::AreaClass::building;
      const bool inSource = source == SourceLayer::water ? water : source == SourceLayer::building ? building
                                                                                                     : !water && !building;
      if (!inSource || !p.areaMask[static_cast<std::size_t>(area.areaClass)] || !area.bounds.intersects(box) ||
          tooSmall(area.bounds))
        continue;
      visit(area);
    }
  }

  void fill(cairo_t* cr, const LayerPlan& p, const geo::WorldBox& box) const {
    cairo_set_antialias(cr, antialias_);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    if (p.extruded) {
      fillExtruded(cr, p, box);
      return;
    }
    cairo_new_path(cr);
    forAreas(p, box, [&](const geo::Area& area) { addArea(cr, area); });
    fillWithOutline(cr, p);
  }

  // Fills the current path, first offset in the outline colour when the layer has one.
  static void fillWithOutline(cairo_t* cr, const LayerPlan& p) {
    if (p.outline) {
      cairo_save(cr);
      cairo_translate(cr, kOutlineOffset, kOutlineOffset);
      setSourceColor(cr, p.outline->withAlpha(p.outline->alpha * p.opacity));
      cairo_fill_preserve(cr);
      cairo_restore(cr);
    }
    setSourceColor(cr, p.color.withAlpha(p.color.alpha * p.opacity));
    cairo_fill(cr);
  }

  // Buildings raised by their height in an oblique view: the shaded footprint and a half-height
  // slice stand for the walls, the lifted footprint is the roof.
  void fillExtruded(cairo_t* cr, const LayerPlan& p, const geo::WorldBox& box) const {
    const double metresPerPoint = geo::metresPerWorldUnit(t_.camera().center.latitude) / t_.worldScale();
    const double lift = 0.5 / metresPerPoint;
    const ui::Color wall = darker(p.color, 0.7);
    for (double fraction : {0.0, 0.5}) {
      cairo_new_path(cr);
      forAreas(p, box, [&](const geo::Area& a) { addArea(cr, a, -a.effectiveHeightMetres() * lift * fraction); });
      setSourceColor(cr, wall.withAlpha(wall.alpha * p.opacity));
      cairo_fill(cr);
    }
    cairo_new_path(cr);
    forAreas(p, box, [&](const geo::Area& a) { addArea(cr, a, -a.effectiveHeightMetres() * lift); });
    fillWithOutline(cr, p);
  }

  void line(cairo_t* cr, const LayerPlan& p, const geo::WorldBox& box) const {
    cairo_set_antialias(cr, antialias_);
    cairo_new_path(cr);
    const SourceLayer source = p.layer->sourceLayer;
    if (source == SourceLayer::road) {
      for (auto index : roads_) {
        const geo::Road& road = region_.roads()[index];
        if (!p.roadMask[static_cast<std::size_t>(road.roadClass)] || !road.bounds.intersects(box) || tooSmall(road.bounds))
          continue;
        ui::Point last{1e300, 1e300};
        for (std::size_t i = 0; i < road.nodes.size(); ++i) {
          const ui::Point q = t_.worldToScreen(region_.nodes()[road.nodes[i]].world);
          if (i == 0) cairo_move_to(cr, q.x, q.y);
          else if (i + 1 == road.nodes.size() || std::abs(q.x - last.x) + std::abs(q.y - last.y) >= kMinVertexSpacing)
            cairo_line_to(cr, q.x, q.y);
          else continue;
          last = q;
        }
      }
    } else if (source != SourceLayer::placeLabel && source != SourceLayer::poiLabel) {
      forAreas(p, box, [&](const geo::Area& area) { addArea(cr, area); });
    }
    cairo_set_line_width(cr, p.width);
    cairo_set_line_cap(cr, p.cap);
    cairo_set_line_join(cr, p.join);
    cairo_set_dash(cr, p.dash.data(), static_cast<int>(p.dash.size()), 0);
    setSourceColor(cr, p.color.withAlpha(p.color.alpha * p.opacity));
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
  }

  void labels(cairo_t* cr, const BaseLayer& layer) {
    const bool settlements = layer.sourceLayer == SourceLayer::placeLabel;
    if (!settlements && layer.sourceLayer != SourceLayer::poiLabel) return;
    const double size = layer.number("text-size", zoom_, 12);
    const Json fontName = layer.value("text-font", zoom_);
    const ui::Font font = (fontName.is_string() ? ui::Font::named(fontName.get<std::string>(), size) : std::nullopt)
                              .value_or(ui::Font::system(size, ui::FontWeight::semibold));
    const ui::Color color = layer.color("text-color", zoom_, ui::Color::black());
    const ui::Color halo = layer.color("text-halo-color", zoom_, ui::Color::clear());
    const double haloWidth = layer.number("text-halo-width", zoom_, 0);
    const bool upper = layer.value("text-transform", zoom_) == "uppercase";
    const ui::Rect screen = ui::Rect{{0, 0}, t_.viewSize()};
    ui::GraphicsContext context(cr);
    for (auto index : places_) {
      const geo::Place& place = region_.places()[index];
      if ((place.kind == geo::PlaceKind::settlement) != settlements || place.kind == geo::PlaceKind::address) continue;
      const Json props = {{"class", place.categoryValue}, {"category", place.categoryKey}, {"name", place.name}};
      const EvaluationContext evaluation{&props, zoom_};
      if (!passesFilter(layer.filter, evaluation)) continue;
      const Json field = evaluate(layer.layout.value("text-field", Json{"get", "name"}), evaluation);
      if (!field.is_string() || field.get_ref<const std::string&>().empty()) continue;
      std::string text = field.get<std::string>();
      if (upper) std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
      const ui::Point at = t_.worldToScreen(place.world);
      if (!screen.contains(at)) continue;
      const ui::Size measured = ui::measureText(text, font);
      const ui::Rect box = ui::Rect::make(at.x - measured.width / 2, at.y - measured.height / 2, measured.width,
                                          measured.height);
      const ui::Rect padded = ui::Rect::make(box.minX() - 4, box.minY() - 2, box.width() + 8, box.height() + 4);
      if (std::any_of(placedLabels_.begin(), placedLabels_.end(), [&](const ui::Rect& r) { return r.intersects(padded); }))
        continue;
      placedLabels_.push_back(padded);
      if (haloWidth > 0 && halo.alpha > 0) {
        for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
          context.drawText(text, font, halo, ui::Point{box.minX() + dx * haloWidth, box.minY() + dy * haloWidth});
      }
      context.drawText(text, font, color, box.origin);
    }
  }

  const MapTransform& t_;
  const Style& style_;
  const geo::Region& region_;
  const double zoom_;
  cairo_antialias_t antialias_ = CAIRO_ANTIALIAS_FAST;
  std::vector<LayerPlan> plans_;
  std::vector<geo::AreaIndex> areas_;
  std::vector<geo::RoadIndex> roads_;
  std::vector<geo::PlaceIndex> places_;
  std::vector<ui::Rect> placedLabels_;
};

}  // namespace

void paintBaseMap(ui::PixelBuffer& target, double scale, const MapTransform& transform, const Style& style,
                  const geo::Region& region) {
  if (!style.isLoaded()) {
    // No design yet (or none could be loaded): a neutral ground so the map stays readable.
    cairo_t* cr = cairo_create(target.surface());
    cairo_set_source_rgb(cr, 0.93, 0.92, 0.89);
    cairo_paint(cr);
    cairo_destroy(cr);
    return;
  }
  BasePainter(transform, style, region).paint(target, scale);
}

}  // namespace mapkit
