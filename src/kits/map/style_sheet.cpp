#include "kits/map/style_sheet.h"

#include <algorithm>
#include <cstdio>

namespace mapkit {
namespace {

std::optional<BaseLayerType> layerTypeOf(const std::string& name) {
  if (name == "background") return BaseLayerType::background;
  if (name == "fill") return BaseLayerType::fill;
  if (name == "line") return BaseLayerType::line;
  if (name == "symbol") return BaseLayerType::symbol;
  return std::nullopt;
}

std::optional<SourceLayer> sourceLayerOf(const std::string& name) {
  if (name == "water") return SourceLayer::water;
  if (name == "landuse") return SourceLayer::landuse;
  if (name == "building") return SourceLayer::building;
  if (name == "road") return SourceLayer::road;
  if (name == "place_label") return SourceLayer::placeLabel;
  if (name == "poi_label") return SourceLayer::poiLabel;
  return std::nullopt;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<ui::Color> parseStyleColor(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  const std::string& s = value.get_ref<const std::string&>();
  if (!s.empty() && s[0] == '#') {
    std::string hex = s.substr(1);
    if (hex.size() == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    double parts[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < hex.size() / 2; ++i) {
      const int hi = hexDigit(hex[2 * i]), lo = hexDigit(hex[2 * i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      parts[i] = hi * 16 + lo;
    }
    return ui::Color::rgba(parts[0] / 255, parts[1] / 255, parts[2] / 255, parts[3] / 255);
  }
  double r, g, b, a = 1;
  char close = 0;
  if (std::sscanf(s.c_str(), "rgba(%lf ,%lf ,%lf ,%lf %c", &r, &g, &b, &a, &close) == 5 && close == ')')
    return ui::Color::rgba(r / 255, g / 255, b / 255, std::clamp(a, 0.0, 1.0));
  if (std::sscanf(s.c_str(), "rgb(%lf ,%lf ,%lf %c", &r, &g, &b, &close) == 4 && close == ')')
    return ui::Color::rgba(r / 255, g / 255, b / 255, 1);
  return std::nullopt;
}

Json BaseLayer::value(const std::string& name, double zoom) const {
  const Json* raw = nullptr;
  if (auto it = paint.find(name); it != paint.end())
    raw = &*it;
  else if (auto jt = layout.find(name); jt != layout.end())
    raw = &*jt;
  if (!raw) return nullptr;
  return evaluate(*raw, EvaluationContext{nullptr, zoom});
}

double BaseLayer::number(const std::string& name, double zoom, double fallback) const {
  Json v = value(name, zoom);
  return v.is_number() ? v.get<double>() : fallback;
}

ui::Color BaseLayer::color(const std::string& name, double zoom, ui::Color fallback) const {
  return parseStyleColor(value(name, zoom)).value_or(fallback);
}

std::optional<StyleSheet> parseStyleSheet(const std::string& text, std::string& error) {
  Json doc = Json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "the style is not a JSON object";
    return std::nullopt;
  }
  if (!doc.contains("layers") || !doc["layers"].is_array()) {
    error = "the style has no layer list";
    return std::nullopt;
  }
  StyleSheet sheet;
  sheet.name = doc.value("name", std::string());
  if (auto imports = doc.find("imports"); imports != doc.end()) {
    if (!imports->is_array()) {
      error = "imports must be a list";
      return std::nullopt;
    }
    for (const auto& import : *imports) {
      if (!import.is_object() || !import.contains("id") || !import["id"].is_string()) {
        error = "an import has no id";
        return std::nullopt;
      }
      sheet.imports[import["id"].get<std::string>()] = import.value("config", Json::object());
    }
  }
  for (const auto& entry : doc["layers"]) {
    if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string() || !entry.contains("type") ||
        !entry["type"].is_string()) {
      error = "a layer has no id or type";
      return std::nullopt;
    }
    BaseLayer layer;
    layer.id = entry["id"].get<std::string>();
    auto type = layerTypeOf(entry["type"].get<std::string>());
    if (!type) {
      error = "layer '" + layer.id + "' has an unknown type";
      return std::nullopt;
    }
    layer.type = *type;
    if (layer.type != BaseLayerType::background) {
      auto source = sourceLayerOf(entry.value("source-layer", std::string()));
      if (!source) {
        error = "layer '" + layer.id + "' has an unknown source layer";
        return std::nullopt;
      }
      layer.sourceLayer = *source;
    }
    layer.filter = entry.value("filter", Json());
    layer.minZoom = entry.value("minzoom", 0.0);
    layer.maxZoom = entry.value("maxzoom", 24.0);
    layer.paint = entry.value("paint", Json::object());
    layer.layout = entry.value("layout", Json::object());
    bool valid = isValidExpression(layer.filter) && layer.paint.is_object() && layer.layout.is_object();
    for (const auto* group : {&layer.paint, &layer.layout})
      if (group->is_object())
        for (const auto& [key, v] : group->items()) valid = valid && isValidExpression(v);
    if (!valid) {
      error = "layer '" + layer.id + "' has an invalid filter or value";
      return std::nullopt;
    }
    sheet.layers.push_back(std::move(layer));
  }
  return sheet;
}

}  // namespace mapkit
