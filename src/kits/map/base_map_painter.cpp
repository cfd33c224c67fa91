// Draws a style's own layers from the region model: areas as filled polygons, roads as stroked
// lines, places and points of interest as text labels. Features of one layer go into one path
// and are filled or stroked once. The picture is cut into horizontal bands painted in parallel
// (each band only sees the features that reach it); labels go on last, placed in one pass so
// that their collision test sees the whole screen: street names turned along their roads are
// drawn by each band over its rows, places and points of interest upright from their pictures.

#include <algorithm>
#include <array>
#include <cmath>
#include <latch>
#include <memory>
#include <numbers>

#include "kits/map/label_images.h"
#include "kits/map/map_renderer.h"
#include "platform/foundation/text.h"
#include "platform/render/band_painting.h"
#include "platform/render/text.h"

namespace mapkit {
namespace {

constexpr std::size_t kRoadClassCount = 15;
constexpr std::size_t kAreaClassCount = 12;
// Vertices closer than this (points) to the previous one add nothing visible.
constexpr double kMinVertexSpacing = 0.4;
// Room around a band for wide lines that reach into it from features just outside.
constexpr double kBandMargin = 40;
constexpr int kMaxBands = 4;
// Room left free of text at either end of a street name's stretch of road (points).
constexpr double kRoadLabelRunIn = 8;
// How far a road may bend away from a straight line under its name, in text heights: a little
// lets names sit on gently curving streets without leaving the road.
constexpr double kRoadLabelBend = 0.25;
// Street names turn in steps this small (radians, a quarter of a degree): no one sees the
// difference, and the text system keeps the glyphs it turned for each step.
constexpr double kRoadLabelTurnStep = 0.25 * std::numbers::pi / 180;
// Text sizes follow the zoom in steps this small (points): no one sees the difference, and
// while the camera eases, the layouts and glyphs made for one frame serve the next.
constexpr double kTextSizeStep = 0.01;
// The same street name appears at most once within this distance (points).
constexpr double kRoadLabelSpacing = 220;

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

ui::LineCap capOf(const Json& v) {
  if (v == "round") return ui::LineCap::round;
  if (v == "square") return ui::LineCap::square;
  return ui::LineCap::butt;
}

ui::LineJoin joinOf(const Json& v) {
  if (v == "round") return ui::LineJoin::round;
  if (v == "bevel") return ui::LineJoin::bevel;
  return ui::LineJoin::miter;
}

bool fitsInside(const LabelBox& box, const ui::Rect& rect) {
  const auto corners = box.corners();
  return std::all_of(corners.begin(), corners.end(), [&](ui::Point c) { return rect.contains(c); });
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
  ui::StrokeStyle line;
  bool extruded = false;
};

class BasePainter {
 public:
  BasePainter(const MapTransform& t, const Style& style, const geo::Region& region)
      : t_(t), style_(style), region_(region), zoom_(t.camera().zoom) {}

  std::vector<PlacedLabel> paint(ui::PixelBuffer& target, double scale) {
    scale_ = scale;
    plan();
    // On dense screens unsmoothed edges hardly show, and fills and strokes cost half as much.
    antialias_ = scale >= 2 ? ui::Antialias::none : ui::Antialias::fast;
    // The labels are placed, and their pictures made, on this thread while the workers paint
    // the bands; each band then turns the street names over its rows (the text system takes
    // one drawing at a time, but the halos' four copies of every name are off this thread).
    std::latch placed(1);
    ui::paintInBands(
        target, scale, std::clamp(target.height() / 256, 1, kMaxBands),
        [&](ui::GraphicsContext& context, const ui::Rect& band) {
          paintBand(context, band);
          placed.wait();
          context.setAntialias(ui::Antialias::automatic);
          for (const auto& label : drawn_)
            if (!label.picture.pixels && reaches(label, band)) drawLabel(context, label);
        },
        [&] {
          // Open in any case: the bands wait for it.
          const std::unique_ptr<std::latch, void (*)(std::latch*)> open(
              &placed, [](std::latch* l) { l->count_down(); });
          for (const auto& p : plans_)
            if (p.layer->type == BaseLayerType::symbol) labels(p);
        });
    ui::GraphicsContext context(target, scale);
    for (const auto& label : drawn_)
      if (label.picture.pixels) drawLabel(context, label);
    return std::move(placed_);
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
          p.line.width = layer.number("line-width", zoom_, 1);
          p.line.cap = capOf(layer.value("line-cap", zoom_));
          p.line.join = joinOf(layer.value("line-join", zoom_));
          const Json dash = layer.value("line-dasharray", zoom_);
          if (dash.is_array())
            for (const auto& d : dash)
              if (d.is_number()) p.line.dash.push_back(std::max(0.0, d.get<double>()) * p.line.width);
          // A design's pattern without any dash length means a solid line.
          if (std::none_of(p.line.dash.begin(), p.line.dash.end(), [](double d) { return d > 0; }))
            p.line.dash.clear();
          break;
        }
        case BaseLayerType::symbol:
          break;
      }
      plans_.push_back(std::move(p));
    }
  }

  // World box of the screen rows [top, bottom) in points, widened for lines reaching in.
  geo::WorldBox bandBox(double top, double bottom) const {
    geo::WorldBox box;
    const double w = t_.viewSize().width;
    for (ui::Point p :
         {ui::Point{-kBandMargin, top - kBandMargin}, ui::Point{w + kBandMargin, top - kBandMargin},
          ui::Point{-kBandMargin, bottom + kBandMargin}, ui::Point{w + kBandMargin, bottom + kBandMargin}})
      box.add(t_.screenToWorld(p));
    return box;
  }

  // Called on a band's own thread: reads the plans and the region, writes only to `context`.
  void paintBand(ui::GraphicsContext& context, const ui::Rect& band) const {
    context.setAntialias(antialias_);
    const geo::WorldBox box = bandBox(band.minY(), band.maxY());
    ui::Path path;  // one buffer for every layer's outline
    // The target holds an earlier picture: a design's ground replaces it, else it is cleared.
    const bool groundFirst = !plans_.empty() && plans_.front().layer->type == BaseLayerType::background;
    if (!groundFirst) context.replace(ui::Color::clear());
    for (const auto& p : plans_) {
      switch (p.layer->type) {
        case BaseLayerType::background:
          if (&p == &plans_.front())
            context.replace(p.color.withAlpha(p.color.alpha * p.opacity));
          else
            context.paint(p.color.withAlpha(p.color.alpha * p.opacity));
          break;
        case BaseLayerType::fill:
          fill(context, path, p, box);
          break;
        case BaseLayerType::line:
          line(context, path, p, box);
          break;
        case BaseLayerType::symbol:
          break;
      }
    }
  }

  void addRing(ui::Path& path, std::span<const geo::WorldPoint> ring, double dy) const {
    ui::Point last{1e300, 1e300};
    bool first = true;
    for (const auto& w : ring) {
      ui::Point p = t_.worldToScreen(w);
      p.y += dy;
      if (first) {
        path.moveTo(p);
        first = false;
        last = p;
      } else if (std::abs(p.x - last.x) + std::abs(p.y - last.y) >= kMinVertexSpacing) {
        path.lineTo(p);
        last = p;
      }
    }
    path.close();
  }

  void addArea(ui::Path& path, const geo::Area& area, double dy) const {
    for (const auto& polygon : area.polygons) {
      addRing(path, polygon.outer, dy);
      for (const auto& inner : polygon.inners) addRing(path, inner, dy);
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
      const bool inSource = source == SourceLayer::water      ? water
                            : source == SourceLayer::building ? building
                                                              : !water && !building;
      if (!inSource || !p.areaMask[static_cast<std::size_t>(area.areaClass)] ||
          !area.bounds.intersects(box) || tooSmall(area.bounds))
        continue;
      visit(area);
    }
  }

  // Makes `path` the layer's areas reaching `box`, each raised by `lift * fraction` points per
  // metre of its height.
  const ui::Path& areaPath(ui::Path& path, const LayerPlan& p, const geo::WorldBox& box, double lift = 0,
                           double fraction = 0) const {
    path.clear();
    forAreas(p, box,
             [&](const geo::Area& a) { addArea(path, a, -a.effectiveHeightMetres() * lift * fraction); });
    return path;
  }

  static void fillPath(ui::GraphicsContext& context, const ui::Path& path, ui::Color color, double opacity) {
    context.fill(path, color.withAlpha(color.alpha * opacity), ui::FillRule::evenOdd);
  }

  void fill(ui::GraphicsContext& context, ui::Path& path, const LayerPlan& p,
            const geo::WorldBox& box) const {
    if (p.extruded) return fillExtruded(context, path, p, box);
    fillWithOutline(context, areaPath(path, p, box), p);
  }

  // The outline colour goes first, under the fill, so it only shows in the smoothed edge pixels
  // and through a translucent fill: far cheaper than stroking thousands of small rings.
  static void fillWithOutline(ui::GraphicsContext& context, const ui::Path& path, const LayerPlan& p) {
    if (p.outline) fillPath(context, path, *p.outline, p.opacity);
    fillPath(context, path, p.color, p.opacity);
  }

  // Buildings raised by their height in an oblique view: the shaded footprint and a half-height
  // slice stand for the walls, the lifted footprint is the roof.
  void fillExtruded(ui::GraphicsContext& context, ui::Path& path, const LayerPlan& p,
                    const geo::WorldBox& box) const {
    const double metresPerPoint = geo::metresPerWorldUnit(t_.camera().center.latitude) / t_.worldScale();
    const double lift = 0.5 / metresPerPoint;
    const ui::Color wall = darker(p.color, 0.7);
    for (double fraction : {0.0, 0.5})
      fillPath(context, areaPath(path, p, box, lift, fraction), wall, p.opacity);
    fillWithOutline(context, areaPath(path, p, box, lift, 1), p);
  }

  void line(ui::GraphicsContext& context, ui::Path& path, const LayerPlan& p,
            const geo::WorldBox& box) const {
    path.clear();
    const SourceLayer source = p.layer->sourceLayer;
    if (source == SourceLayer::road) {
      for (auto index : roads_) {
        const geo::Road& road = region_.roads()[index];
        if (!p.roadMask[static_cast<std::size_t>(road.roadClass)] || !road.bounds.intersects(box) ||
            tooSmall(road.bounds))
          continue;
        ui::Point last{1e300, 1e300};
        for (std::size_t i = 0; i < road.nodes.size(); ++i) {
          const ui::Point q = t_.worldToScreen(region_.nodes()[road.nodes[i]].world);
          if (i == 0)
            path.moveTo(q);
          else if (i + 1 == road.nodes.size() ||
                   std::abs(q.x - last.x) + std::abs(q.y - last.y) >= kMinVertexSpacing)
            path.lineTo(q);
          else
            continue;
          last = q;
        }
      }
    } else if (source != SourceLayer::placeLabel && source != SourceLayer::poiLabel) {
      areaPath(path, p, box);
    }
    context.stroke(path, p.color.withAlpha(p.color.alpha * p.opacity), p.line);
  }

  // The text style of a symbol layer at the current zoom.
  struct TextStyle {
    ui::Font font;
    ui::Color color;
    ui::Color halo;
    double haloWidth = 0;
    bool upper = false;
  };

  TextStyle textStyle(const BaseLayer& layer) const {
    const double size = std::round(layer.number("text-size", zoom_, 12) / kTextSizeStep) * kTextSizeStep;
    const Json fontName = layer.value("text-font", zoom_);
    return TextStyle{
        (fontName.is_string() ? ui::Font::named(fontName.get<std::string>(), size) : std::nullopt)
            .value_or(ui::Font::system(size, ui::FontWeight::semibold)),
        layer.color("text-color", zoom_, ui::Color::black()),
        layer.color("text-halo-color", zoom_, ui::Color::clear()),
        layer.number("text-halo-width", zoom_, 0),
        layer.value("text-transform", zoom_) == "uppercase",
    };
  }

  // The label's text for a feature, or "" when the layer shows none for it.
  static std::string labelText(const BaseLayer& layer, const TextStyle& style,
                               const EvaluationContext& evaluation) {
    const Json field = evaluate(layer.layout.value("text-field", Json{"get", "name"}), evaluation);
    if (!field.is_string()) return {};
    const auto& text = field.get_ref<const std::string&>();
    return style.upper ? foundation::uppercased(text) : text;
  }

  LabelLook look(const std::string& text, const TextStyle& style) const {
    return LabelLook{text, style.font, style.color, style.halo, style.haloWidth};
  }

  // A placed label waiting for the bands under it: upright from its picture, or turned along
  // its road (drawn afresh: a picture turned would blur).
  struct LabelDrawing {
    LabelLook look;
    LabelImages::Picture picture;  // upright labels only
    ui::Point origin;              // top-left of the text, upright or in the turned frame
    ui::Point center;
    double angle = 0;
  };

  // Text with its halo (copies in the halo colour around it keep it legible on any ground).
  // Upright, its picture kept between frames lands on whole pixels, as the text's glyphs would.
  void drawLabel(ui::GraphicsContext& context, const LabelDrawing& label) const {
    if (label.picture.pixels) {
      const ui::Point at{std::round(label.origin.x * scale_) / scale_ - label.picture.textOrigin.x,
                         std::round(label.origin.y * scale_) / scale_ - label.picture.textOrigin.y};
      context.drawPixels(*label.picture.pixels, at, scale_);
      return;
    }
    context.save();
    context.translate(label.center.x, label.center.y);
    context.concat(ui::AffineTransform::rotation(label.angle));
    LabelImages::draw(context, label.look, label.origin);
    context.restore();
  }

  // Whether a turned label's text or halo can reach the band's rows.
  static bool reaches(const LabelDrawing& label, const ui::Rect& band) {
    const double reach =
        std::hypot(label.origin.x, label.origin.y) + label.look.haloWidth + label.look.font.size;
    return label.center.y + reach > band.minY() && label.center.y - reach < band.maxY();
  }

  void labels(const LayerPlan& plan) {
    const BaseLayer& layer = *plan.layer;
    if (layer.sourceLayer == SourceLayer::road) {
      if (layer.value("symbol-placement", zoom_) == "line") roadLabels(plan);
      return;
    }
    const bool settlements = layer.sourceLayer == SourceLayer::placeLabel;
    if (!settlements && layer.sourceLayer != SourceLayer::poiLabel) return;
    const TextStyle style = textStyle(layer);
    const ui::Rect screen = ui::Rect{{0, 0}, t_.viewSize()};
    for (auto index : places_) {
      const geo::Place& place = region_.places()[index];
      if ((place.kind == geo::PlaceKind::settlement) != settlements || place.kind == geo::PlaceKind::address)
        continue;
      const Json props = {
          {"class", place.categoryValue}, {"category", place.categoryKey}, {"name", place.name}};
      const EvaluationContext evaluation{&props, zoom_};
      if (!passesFilter(layer.filter, evaluation)) continue;
      const ui::Point at = t_.worldToScreen(place.world);
      if (!screen.contains(at)) continue;
      const std::string text = labelText(layer, style, evaluation);
      if (text.empty()) continue;
      const ui::Size measured = ui::measureText(text, style.font);
      const ui::Rect box = ui::Rect::make(at.x - measured.width / 2, at.y - measured.height / 2,
                                          measured.width, measured.height);
      // A name cut off by the edge of the screen reads as another name: whole, halo and all, or
      // not at all.
      const double halo = std::max(0.0, style.haloWidth);
      if (!fitsInside(LabelBox::upright(box.inset({-halo, -halo, -halo, -halo})), screen)) continue;
      const ui::Rect padded =
          ui::Rect::make(box.minX() - 4, box.minY() - 2, box.width() + 8, box.height() + 4);
      if (!collisions_.place(LabelBox::upright(padded))) continue;
      placed_.push_back({text, LabelBox::upright(box)});
      LabelLook labelLook = look(text, style);
      auto picture = LabelImages::shared().picture(labelLook, scale_);
      drawn_.push_back({std::move(labelLook), std::move(picture), box.origin, {}, 0});
    }
  }

  // Street names along their roads, each turned to a straight stretch of its road that is long
  // enough for it. A street cut into several ways is named once within kRoadLabelSpacing.
  void roadLabels(const LayerPlan& plan) {
    const BaseLayer& layer = *plan.layer;
    const TextStyle style = textStyle(layer);
    const ui::Rect screen = ui::Rect{{0, 0}, t_.viewSize()};
    // Every glyph of a name is at least this wide: a stretch shorter than that for the whole
    // name is passed over before any text is laid out.
    const double narrowestGlyph = style.font.size * 0.25;
    // Lines of text are well under one and a half font sizes high: bend enough for any of them.
    const double roughBend = style.font.size * 1.5 * kRoadLabelBend;
    std::vector<ui::Point> line;
    // A street is usually cut into several ways of one name: each name is measured once.
    std::map<std::string, ui::Size, std::less<>> sizes;
    for (auto index : roads_) {
      const geo::Road& road = region_.roads()[index];
      if (road.name.empty() || !plan.roadMask[static_cast<std::size_t>(road.roadClass)]) continue;
      line.clear();
      for (auto node : road.nodes) line.push_back(t_.worldToScreen(region_.nodes()[node].world));
      const auto pieces = clipLine(line, screen);
      double longest = 0;
      for (const auto& piece : pieces)
        if (const auto stretch = placeAlongLine(piece, 0, roughBend))
          longest = std::max(longest, stretch->length);
      if (longest < narrowestGlyph * static_cast<double>(road.name.size()) / 2) continue;
      const Json props = {{"class", std::string(geo::toString(road.roadClass))}, {"name", road.name}};
      const std::string text = labelText(layer, style, EvaluationContext{&props, zoom_});
      if (text.empty()) continue;
      auto [size, unmeasured] = sizes.try_emplace(text);
      if (unmeasured) size->second = ui::measureText(text, style.font);
      const ui::Size measured = size->second;
      // A name cut off by the edge of the screen reads as another name: it goes on a piece of
      // the road where it fits whole.
      std::optional<LinePlacement> at;
      for (const auto& piece : pieces) {
        at = placeAlongLine(piece, measured.width + 2 * kRoadLabelRunIn, measured.height * kRoadLabelBend);
        if (at && fitsInside(LabelBox{at->center, measured, at->angle}, screen)) break;
        at.reset();
      }
      if (!at) continue;
      const LabelBox box{at->center, measured, at->angle};
      const bool repeated = std::any_of(placed_.begin(), placed_.end(), [&](const PlacedLabel& p) {
        return p.text == text &&
               std::hypot(p.box.center.x - at->center.x, p.box.center.y - at->center.y) < kRoadLabelSpacing;
      });
      if (repeated) continue;
      if (!collisions_.place({at->center, {measured.width + 6, measured.height + 2}, at->angle})) continue;
      placed_.push_back({text, box});
      // Turned to the nearest step, the glyphs turned for an earlier frame are drawn again.
      const double turn = std::round(at->angle / kRoadLabelTurnStep) * kRoadLabelTurnStep;
      drawn_.push_back(
          {look(text, style), {}, {-measured.width / 2, -measured.height / 2}, at->center, turn});
    }
  }

  const MapTransform& t_;
  const Style& style_;
  const geo::Region& region_;
  const double zoom_;
  double scale_ = 1;
  ui::Antialias antialias_ = ui::Antialias::fast;
  std::vector<LayerPlan> plans_;
  std::vector<geo::AreaIndex> areas_;
  std::vector<geo::RoadIndex> roads_;
  std::vector<geo::PlaceIndex> places_;
  LabelCollisions collisions_;
  std::vector<PlacedLabel> placed_;
  std::vector<LabelDrawing> drawn_;
};

}  // namespace

bool baseMapIsOpaque(const Style& style, double zoom) {
  if (!style.isLoaded()) return true;  // the neutral ground below
  for (const auto& layer : style.sheet().layers) {
    if (zoom < layer.minZoom || zoom >= layer.maxZoom) continue;
    if (layer.type != BaseLayerType::background) return false;
    return layer.color("background-color", zoom, ui::Color::black()).alpha *
               layer.number("background-opacity", zoom, 1) >=
           1;
  }
  return false;
}

std::vector<PlacedLabel> paintBaseMap(ui::PixelBuffer& target, double scale, const MapTransform& transform,
                                      const Style& style, const geo::Region& region) {
  if (!style.isLoaded()) {
    // No design yet (or none could be loaded): a neutral ground so the map stays readable.
    ui::GraphicsContext(target, scale).replace(ui::Color::rgba(0.93, 0.92, 0.89));
    return {};
  }
  return BasePainter(transform, style, region).paint(target, scale);
}

}  // namespace mapkit
