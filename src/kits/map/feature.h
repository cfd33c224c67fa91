#pragma once

#include <string>
#include <variant>
#include <vector>

#include "kits/map/expression.h"
#include "platform/location/coordinate.h"

namespace mapkit {

using LineString = std::vector<location::Coordinate>;
// Outer ring first, then holes.
using PolygonRings = std::vector<std::vector<location::Coordinate>>;
using Geometry = std::variant<location::Coordinate, LineString, PolygonRings>;

// A GeoJSON-like feature: a geometry with free-form properties (a JSON object).
struct Feature {
  std::string identifier;
  Geometry geometry;
  Json properties = Json::object();
};

// A source of features that the caller fills and replaces as a whole.
struct FeatureSource {
  std::vector<Feature> features;
};

}  // namespace mapkit
