#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kits/map/expression.h"
#include "platform/graphics/color.h"

namespace mapkit {

// A map design read from a style file: a small subset of the common vector-style JSON format.
//
//   { "version": 8, "name": "...",
//     "imports": [ { "id": "basemap", "config": { "show3dObjects": false } } ],
//     "layers": [ { "id": "...", "type": "background" | "fill" | "line" | "symbol",
//                   "source-layer": "water" | "landuse" | "building" | "road" | "place_label" | "poi_label",
//                   "filter": [...], "minzoom": z, "maxzoom": z,
//                   "paint": { "fill-color": "#rrggbb" | ["step", ["zoom"], ...], ... },
//                   "layout": { "line-cap": "round", "text-field": ["get", "name"], ... } } ] }
//
// Features of the region carry the property "class" (road class, area class, place type, point
// of interest type) and "name"; point-of-interest labels also carry "category" (the tag key that
// made them one: "amenity", "tourism", ...). Road and area filters are worked out per class.
//
// Values read:
//   background  background-color, background-opacity
//   fill        fill-color, fill-opacity, fill-outline-color (buildings rise when the "basemap"
//               import's "show3dObjects" is true)
//   line        line-color, line-width, line-opacity, line-dasharray (in line widths),
//               line-cap, line-join
//   symbol      text-field, text-size, text-font (a font name), text-transform ("uppercase"),
//               text-color, text-halo-color, text-halo-width; on the road source layer,
//               symbol-placement "line" sets the road's name along the road
enum class BaseLayerType { background, fill, line, symbol };
enum class SourceLayer { none, water, landuse, building, road, placeLabel, poiLabel };

struct BaseLayer {
  std::string id;
  BaseLayerType type = BaseLayerType::background;
  SourceLayer sourceLayer = SourceLayer::none;
  Json filter;  // null: every feature
  double minZoom = 0;
  double maxZoom = 24;
  Json paint = Json::object();
  Json layout = Json::object();

  // A paint or layout value at a zoom (null when unset).
  Json value(const std::string& name, double zoom) const;
  double number(const std::string& name, double zoom, double fallback) const;
  ui::Color color(const std::string& name, double zoom, ui::Color fallback) const;
  bool hasValue(const std::string& name) const { return paint.contains(name) || layout.contains(name); }
};

struct StyleSheet {
  std::string name;
  std::vector<BaseLayer> layers;
  // Import id -> its configuration properties with their default values.
  std::map<std::string, Json> imports;
};

// Parses a style document; nullopt with `error` set when it is not valid JSON or breaks the
// format above (unknown layer type or source layer, invalid expression, missing id, a member of
// another type than above, which the error names, or nesting past kMaxExpressionDepth). Never
// throws.
std::optional<StyleSheet> parseStyleSheet(const std::string& text, std::string& error);

// "#rgb", "#rrggbb", "#rrggbbaa" or "rgba(r, g, b, a)"; nullopt otherwise.
std::optional<ui::Color> parseStyleColor(const Json& value);

}  // namespace mapkit
