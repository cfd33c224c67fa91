/*
 * Turns the JSON text of a style document into a StyleSheet, and reads values back out of its
 * layers. parseStyleSheet hands the text to a StyleReader. The reader parses with a depth limit,
 * checks the top-level object and its imports, then reads the layers in order through readLayer.
 * The first failure writes one message into the caller's error string and ends the read with
 * nullopt. Layers keep their paint and layout objects as checked but unevaluated JSON;
 * BaseLayer::value evaluates one at a zoom, and number and color convert the result or fall back.
 */
#include "kits/map/style_sheet.h"

#include <algorithm>
#include <cstdio>

namespace mapkit {
namespace {

// Type names are case sensitive; any other name gives nullopt, which readLayer reports as an
// unknown type.
std::optional<BaseLayerType> layerTypeOf(const std::string& name) {
  if (name == "background") return BaseLayerType::background;
  if (name == "fill") return BaseLayerType::fill;
  if (name == "line") return BaseLayerType::line;
  if (name == "symbol") return BaseLayerType::symbol;
  return std::nullopt;
}

// SourceLayer::none is never returned here, so it stays reserved for background layers that have
// no source.
std::optional<SourceLayer> sourceLayerOf(const std::string& name) {
  if (name == "water") return SourceLayer::water;
  if (name == "landuse") return SourceLayer::landuse;
  if (name == "building") return SourceLayer::building;
  if (name == "road") return SourceLayer::road;
  if (name == "place_label") return SourceLayer::placeLabel;
  if (name == "poi_label") return SourceLayer::poiLabel;
  return std::nullopt;
}

// Accepts either case; -1 marks a non-hex character, and parseStyleColor rejects the whole colour
// on it.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Example: "#f80" expands to "ff8800", giving parts 255, 136, 0 and the default alpha 255, so
// rgba(1, 0.533, 0, 1).
std::optional<ui::Color> parseStyleColor(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  const std::string& s = value.get_ref<const std::string&>();
  if (!s.empty() && s[0] == '#') {
    std::string hex = s.substr(1);
    // Only the three-digit short form is expanded; a four-digit form keeps size 4 and is rejected
    // on the next line.
    if (hex.size() == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Alpha starts at 255, so six digits give an opaque colour; with eight digits the loop runs
    // four times and overwrites it.
    double parts[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < hex.size() / 2; ++i) {
      const int hi = hexDigit(hex[2 * i]), lo = hexDigit(hex[2 * i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      parts[i] = hi * 16 + lo;
    }
    return ui::Color::rgba(parts[0] / 255, parts[1] / 255, parts[2] / 255, parts[3] / 255);
  }
  // In the function forms, " ," lets spaces come before commas, and %lf skips spaces before each
  // number. The trailing %c takes the first non-space character after the last number, which must
  // be ')'; anything after it is ignored. Example: "rgba(0, 128, 255, 0.5)" gives 0, 0.502, 1,
  // 0.5.
  double r, g, b, a = 1;
  char close = 0;
  // An "rgb(" string fails at the literal "rgba(" before any number is read, so it falls through
  // to the three-component form below.
  if (std::sscanf(s.c_str(), "rgba(%lf ,%lf ,%lf ,%lf %c", &r, &g, &b, &a, &close) == 5 && close == ')')
    return ui::Color::rgba(r / 255, g / 255, b / 255, std::clamp(a, 0.0, 1.0));
  if (std::sscanf(s.c_str(), "rgb(%lf ,%lf ,%lf %c", &r, &g, &b, &close) == 4 && close == ')')
    return ui::Color::rgba(r / 255, g / 255, b / 255, 1);
  return std::nullopt;
}

// Paint wins over layout when both hold the name; null comes back when neither does, so callers
// can tell an unset value from one that evaluates.
Json BaseLayer::value(const std::string& name, double zoom) const {
  const Json* raw = nullptr;
  if (auto it = paint.find(name); it != paint.end())
    raw = &*it;
  else if (auto jt = layout.find(name); jt != layout.end())
    raw = &*jt;
  if (!raw) return nullptr;
  // Only the zoom is given to the evaluation context.
  return evaluate(*raw, EvaluationContext{nullptr, zoom});
}

// The fallback also covers a set value whose expression evaluates to something other than a
// number.
double BaseLayer::number(const std::string& name, double zoom, double fallback) const {
  Json v = value(name, zoom);
  return v.is_number() ? v.get<double>() : fallback;
}

// The fallback is used when the value is unset, is not a string, or does not parse as a colour.
ui::Color BaseLayer::color(const std::string& name, double zoom, ui::Color fallback) const {
  return parseStyleColor(value(name, zoom)).value_or(fallback);
}

namespace {

// Documents nest no deeper than this, so that copying, comparing and evaluating their values
// (all recursive) stay well inside the stack; expressions have a tighter limit of their own.
constexpr int kMaxDocumentDepth = kMaxExpressionDepth + 16;

// Returns a pointer into the object, valid only while that object lives and is unchanged.
const Json* member(const Json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// Reads the style; every member read is type-checked first, and the first problem ends the
// read with a message naming the member.
class StyleReader {
 public:
  // Keeps a reference to the caller's string, so the reader must not outlive it.
  explicit StyleReader(std::string& error) : error_(error) {}

  // Checks run in a fixed order: depth, valid JSON object, a layers array, name, imports, then
  // each layer. The first failing check decides the message.
  std::optional<StyleSheet> read(const std::string& text) {
    bool tooDeep = false;
    // Once any value lies deeper than the limit, the flag stays set and every later value is
    // discarded as well. read tests the flag before anything else, so this case gets its own
    // message rather than the "not a JSON object" one.
    const auto limitDepth = [&tooDeep](int depth, Json::parse_event_t, Json&) {
      if (depth > kMaxDocumentDepth) tooDeep = true;
      return !tooDeep;
    };
    // Passing false makes invalid JSON come back as a discarded value instead of throwing.
    Json doc = Json::parse(text, limitDepth, false);
    if (tooDeep) return fail("the style nests deeper than " + std::to_string(kMaxDocumentDepth) + " levels");
    if (doc.is_discarded() || !doc.is_object()) return fail("the style is not a JSON object");
    const Json* layers = member(doc, "layers");
    if (!layers || !layers->is_array()) return fail("the style has no layer list");
    StyleSheet sheet;
    // The name is optional; without it sheet.name stays empty.
    if (!readString(doc, "name", "the style's", sheet.name)) return std::nullopt;
    if (const Json* imports = member(doc, "imports")) {
      if (!imports->is_array()) return fail("imports must be a list");
      // A repeated id replaces the earlier import's config, and an import without config gets an
      // empty object.
      for (const auto& import : *imports) {
        const Json* id = import.is_object() ? member(import, "id") : nullptr;
        if (!id || !id->is_string()) return fail("an import has no id");
        const std::string owner = "import '" + id->get<std::string>() + "'";
        const Json* config = member(import, "config");
        if (config && !config->is_object()) return fail(owner + " member 'config' must be an object");
        sheet.imports[id->get<std::string>()] = config ? *config : Json::object();
      }
    }
    // The index is 1-based and appears only in the message for a layer without an id or type.
    std::size_t index = 0;
    for (const auto& entry : *layers) {
      ++index;
      // A single bad layer fails the whole sheet; no partial sheet is returned.
      auto layer = readLayer(entry, index);
      if (!layer) return std::nullopt;
      sheet.layers.push_back(std::move(*layer));
    }
    return sheet;
  }

 private:
  std::optional<BaseLayer> readLayer(const Json& entry, std::size_t index) {
    const Json* id = entry.is_object() ? member(entry, "id") : nullptr;
    const Json* typeName = entry.is_object() ? member(entry, "type") : nullptr;
    if (!id || !id->is_string() || !typeName || !typeName->is_string())
      return fail("layer " + std::to_string(index) + " has no id or type");
    BaseLayer layer;
    layer.id = id->get<std::string>();
    const std::string owner = "layer '" + layer.id + "'";
    auto type = layerTypeOf(typeName->get<std::string>());
    if (!type) return fail(owner + " has an unknown type");
    layer.type = *type;
    // Background layers keep SourceLayer::none. For other types a missing "source-layer" leaves
    // sourceName empty, which sourceLayerOf rejects, so the member is in effect required.
    if (layer.type != BaseLayerType::background) {
      std::string sourceName;
      if (!readString(entry, "source-layer", owner, sourceName)) return std::nullopt;
      auto source = sourceLayerOf(sourceName);
      if (!source) return fail(owner + " has an unknown source layer");
      layer.sourceLayer = *source;
    }
    // Absent zoom bounds keep the defaults 0 and 24.
    if (!readNumber(entry, "minzoom", owner, layer.minZoom) ||
        !readNumber(entry, "maxzoom", owner, layer.maxZoom))
      return std::nullopt;
    // An absent filter leaves layer.filter null.
    if (const Json* filter = member(entry, "filter")) {
      if (auto problem = expressionProblem(*filter); !problem.empty())
        return fail(owner + " has an invalid filter: " + problem);
      layer.filter = *filter;
    }
    // Every value in a group is checked before the group is stored, so a layer never holds an
    // expression that expressionProblem rejected.
    for (auto [key, group] : {std::pair{"paint", &layer.paint}, std::pair{"layout", &layer.layout}}) {
      const Json* values = member(entry, key);
      if (!values) continue;
      if (!values->is_object()) return fail(owner + " member '" + key + "' must be an object");
      for (const auto& [name, value] : values->items())
        if (auto problem = expressionProblem(value); !problem.empty())
          return fail(owner + " has an invalid value for '" + name + "': " + problem);
      *group = *values;
    }
    return layer;
  }

  // An absent member is not an error and leaves `out` unchanged; a present member of the wrong
  // type is.
  bool readString(const Json& object, const char* key, const std::string& owner, std::string& out) {
    const Json* value = member(object, key);
    if (!value) return true;
    if (!value->is_string()) return failed(owner + " member '" + key + "' must be a string");
    out = value->get<std::string>();
    return true;
  }

  bool readNumber(const Json& object, const char* key, const std::string& owner, double& out) {
    const Json* value = member(object, key);
    if (!value) return true;
    if (!value->is_number()) return failed(owner + " member '" + key + "' must be a number");
    out = value->get<double>();
    return true;
  }

  // fail returns nullopt_t, which converts to the optional return of read and readLayer; failed is
  // the bool form used by the member readers.
  std::nullopt_t fail(const std::string& message) {
    error_ = message;
    return std::nullopt;
  }
  bool failed(const std::string& message) {
    error_ = message;
    return false;
  }

  std::string& error_;
};

}  // namespace

std::optional<StyleSheet> parseStyleSheet(const std::string& text, std::string& error) {
  return StyleReader(error).read(text);
}

}  // namespace mapkit
