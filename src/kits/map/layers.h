#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "kits/map/expression.h"
#include "platform/graphics/color.h"
#include "platform/render/path.h"

namespace mapkit {

// Which point of an icon sits on the feature's coordinate.
enum class IconAnchor { center, left, right, top, bottom, topLeft, topRight, bottomLeft, bottomRight };

// Runtime layers draw features of a source added by the caller. Every paint or layout property is
// optional: unset means the kit's default (listed on each member).
struct LineLayer {
  std::string id;
  std::string source;
  Json filter;                                       // null: every feature
  std::optional<ui::Color> lineColor;                // black
  std::optional<double> lineWidth;                   // 1 point
  std::optional<double> lineOpacity;                 // 1
  std::optional<std::vector<double>> lineDasharray;  // in line widths; solid when unset
  std::optional<ui::LineCap> lineCap;                // butt
  std::optional<ui::LineJoin> lineJoin;              // miter
  friend bool operator==(const LineLayer&, const LineLayer&) = default;
};

struct SymbolLayer {
  std::string id;
  std::string source;
  Json filter;
  std::optional<std::string> iconImage;     // style image id; nothing drawn when unset
  std::optional<double> iconSize;           // 1
  std::optional<IconAnchor> iconAnchor;     // center
  std::optional<bool> iconAllowOverlap;     // false: an icon hiding an earlier one is dropped
  std::optional<bool> iconIgnorePlacement;  // false: later icons avoid this one
  friend bool operator==(const SymbolLayer&, const SymbolLayer&) = default;
};

struct CircleLayer {
  std::string id;
  std::string source;
  Json filter;
  std::optional<ui::Color> circleColor;        // black
  std::optional<double> circleRadius;          // 5 points
  std::optional<double> circleOpacity;         // 1
  std::optional<ui::Color> circleStrokeColor;  // black
  std::optional<double> circleStrokeWidth;     // 0
  friend bool operator==(const CircleLayer&, const CircleLayer&) = default;
};

using RuntimeLayer = std::variant<LineLayer, SymbolLayer, CircleLayer>;

const std::string& layerId(const RuntimeLayer& layer);
const std::string& layerSource(const RuntimeLayer& layer);

// Where a new layer goes in the style's drawing order; the default is on top of everything.
struct LayerPosition {
  enum class Kind { top, above, below, at };
  Kind kind = Kind::top;
  std::string layerId;    // for above / below
  std::size_t index = 0;  // for at
  static LayerPosition above(std::string id) { return {Kind::above, std::move(id), 0}; }
  static LayerPosition below(std::string id) { return {Kind::below, std::move(id), 0}; }
  static LayerPosition at(std::size_t index) { return {Kind::at, {}, index}; }
  friend bool operator==(const LayerPosition&, const LayerPosition&) = default;
};

}  // namespace mapkit
