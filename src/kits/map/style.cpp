/*
 * Implements the runtime editing side of a map style: images, feature sources, layers and import
 * configuration on top of a shared, read-only style sheet. Each edit validates its input first and
 * returns an error string while leaving everything untouched. On success it mutates, then
 * changed() runs the handler and returns an empty status. Runtime layers sit in a vector in
 * drawing order, and positions relative to design layers resolve to the bottom of that vector.
 * designRevision changes only at construction and on import configuration edits.
 */
#include "kits/map/style.h"

#include <algorithm>
#include <atomic>

namespace mapkit {
namespace {

// One counter for every style, so a fresh style never repeats an old revision.
std::uint64_t nextRevision() {
  // Atomic, so styles built on different threads still get distinct values. The first value is 1,
  // which differs from the 0 a default-constructed Style holds.
  static std::atomic<std::uint64_t> counter{0};
  return ++counter;
}

// A static empty sheet lets sheet() return a reference while no sheet is loaded.
const StyleSheet& emptySheet() {
  static const StyleSheet sheet;
  return sheet;
}

const char* typeName(const RuntimeLayer& layer) {
  if (std::holds_alternative<LineLayer>(layer)) return "line";
  // Any layer that is neither line nor symbol is reported as circle.
  if (std::holds_alternative<SymbolLayer>(layer)) return "symbol";
  return "circle";
}

const char* typeName(BaseLayerType type) {
  switch (type) {
    case BaseLayerType::background:
      return "background";
    case BaseLayerType::fill:
      return "fill";
    case BaseLayerType::line:
      return "line";
    case BaseLayerType::symbol:
      return "symbol";
  }
  return "background";
}

const Json& filterOf(const RuntimeLayer& layer) {
  // Every layer alternative carries a filter member, so one generic lambda reads it.
  return std::visit([](const auto& l) -> const Json& { return l.filter; }, layer);
}

}  // namespace

const std::string& layerId(const RuntimeLayer& layer) {
  return std::visit([](const auto& l) -> const std::string& { return l.id; }, layer);
}

const std::string& layerSource(const RuntimeLayer& layer) {
  return std::visit([](const auto& l) -> const std::string& { return l.source; }, layer);
}

Style::Style(std::string uri, std::shared_ptr<const StyleSheet> sheet)
    : uri_(std::move(uri)), sheet_(std::move(sheet)) {
  // Imports are copied so configuration edits change this style's copy, not the shared sheet.
  if (sheet_) imports_ = sheet_->imports;
  designRevision_ = nextRevision();
}

StyleStatus Style::changed() {
  if (onChange_) onChange_();
  return {};
}

const StyleSheet& Style::sheet() const {
  return sheet_ ? *sheet_ : emptySheet();
}

StyleStatus Style::addImage(const std::string& id, ui::ImagePtr image, bool sdf,
                            ui::EdgeInsets contentInsets) {
  if (id.empty()) return {"an image needs an id"};
  if (!image) return {"image '" + id + "' has no picture"};
  // Assigning by key replaces an image with the same id, unlike addSource, which refuses
  // duplicates.
  images_[id] = StyleImage{std::move(image), sdf, contentInsets};
  return changed();
}

StyleStatus Style::removeImage(const std::string& id) {
  // erase returns the count removed; 0 means the id was unknown.
  if (!images_.erase(id)) return {"no image '" + id + "'"};
  return changed();
}

const StyleImage* Style::image(const std::string& id) const {
  auto it = images_.find(id);
  return it == images_.end() ? nullptr : &it->second;
}

std::vector<std::string> Style::imageIds() const {
  std::vector<std::string> ids;
  for (const auto& [id, image] : images_) ids.push_back(id);
  return ids;
}

StyleStatus Style::addSource(const std::string& id, FeatureSource source) {
  if (id.empty()) return {"a source needs an id"};
  if (sources_.count(id)) return {"source '" + id + "' already exists"};
  sources_[id] = std::move(source);
  return changed();
}

StyleStatus Style::setSourceFeatures(const std::string& id, std::vector<Feature> features) {
  auto it = sources_.find(id);
  if (it == sources_.end()) return {"no source '" + id + "'"};
  it->second.features = std::move(features);
  return changed();
}

StyleStatus Style::removeSource(const std::string& id) {
  if (!sources_.count(id)) return {"no source '" + id + "'"};
  // Removal is refused while any runtime layer reads the source.
  for (const auto& layer : layers_)
    if (layerSource(layer) == id) return {"source '" + id + "' is used by layer '" + layerId(layer) + "'"};
  sources_.erase(id);
  return changed();
}

const FeatureSource* Style::source(const std::string& id) const {
  auto it = sources_.find(id);
  return it == sources_.end() ? nullptr : &it->second;
}

bool Style::isDesignLayer(const std::string& id) const {
  const auto& layers = sheet().layers;
  return std::any_of(layers.begin(), layers.end(), [&](const BaseLayer& l) { return l.id == id; });
}

bool Style::layerExists(const std::string& id) const {
  // Design ids count too, so a runtime layer cannot take the id of a design layer.
  return layer(id) != nullptr || isDesignLayer(id);
}

const RuntimeLayer* Style::layer(const std::string& id) const {
  auto it =
      std::find_if(layers_.begin(), layers_.end(), [&](const RuntimeLayer& l) { return layerId(l) == id; });
  return it == layers_.end() ? nullptr : &*it;
}

// With runtime layers [a, b, c]: above b gives 2, below b gives 1, and at 7 is clamped to 3.
std::size_t Style::insertionIndex(const LayerPosition& position) const {
  auto indexOf = [&](const std::string& id) -> std::optional<std::size_t> {
    for (std::size_t i = 0; i < layers_.size(); ++i)
      if (layerId(layers_[i]) == id) return i;
    return std::nullopt;
  };
  switch (position.kind) {
    case LayerPosition::Kind::top:
      return layers_.size();
    case LayerPosition::Kind::at:
      return std::min(position.index, layers_.size());
    case LayerPosition::Kind::above:
      if (auto i = indexOf(position.layerId)) return *i + 1;
      return 0;  // above a design layer: the bottom of the runtime layers
    case LayerPosition::Kind::below:
      if (auto i = indexOf(position.layerId)) return *i;
      // An unknown id below also resolves to 0, the bottom of the runtime layers.
      return 0;
  }
  return layers_.size();
}

StyleStatus Style::addLayer(RuntimeLayer layer, LayerPosition position) {
  const std::string& id = layerId(layer);
  if (id.empty()) return {"a layer needs an id"};
  if (layerExists(id)) return {"layer '" + id + "' already exists"};
  if (!sourceExists(layerSource(layer)))
    return {"layer '" + id + "' uses the missing source '" + layerSource(layer) + "'"};
  if (!isValidExpression(filterOf(layer))) return {"layer '" + id + "' has an invalid filter"};
  if (position.kind == LayerPosition::Kind::above || position.kind == LayerPosition::Kind::below) {
    // The anchor must exist before indexing, because insertionIndex maps any id it cannot find to
    // 0.
    if (!layerExists(position.layerId))
      return {"no layer '" + position.layerId + "' to place '" + id + "' by"};
  }
  const std::size_t index = insertionIndex(position);
  layers_.insert(layers_.begin() + static_cast<std::ptrdiff_t>(index), std::move(layer));
  return changed();
}

StyleStatus Style::updateLayer(RuntimeLayer layer) {
  auto it = std::find_if(layers_.begin(), layers_.end(),
                         [&](const RuntimeLayer& l) { return layerId(l) == layerId(layer); });
  if (it == layers_.end()) return {"no runtime layer '" + layerId(layer) + "'"};
  // Comparing variant indices stops a line layer being replaced by a circle or symbol layer.
  if (it->index() != layer.index()) return {"layer '" + layerId(layer) + "' cannot change its type"};
  if (!sourceExists(layerSource(layer))) return {"layer '" + layerId(layer) + "' uses a missing source"};
  if (!isValidExpression(filterOf(layer))) return {"layer '" + layerId(layer) + "' has an invalid filter"};
  *it = std::move(layer);
  return changed();
}

StyleStatus Style::moveLayer(const std::string& id, LayerPosition position) {
  auto it =
      std::find_if(layers_.begin(), layers_.end(), [&](const RuntimeLayer& l) { return layerId(l) == id; });
  if (it == layers_.end()) return {"no runtime layer '" + id + "'"};
  // Placing a layer beside itself is refused, because its own entry is erased before the index is
  // computed.
  if ((position.kind == LayerPosition::Kind::above || position.kind == LayerPosition::Kind::below) &&
      (position.layerId == id || !layerExists(position.layerId)))
    return {"cannot place '" + id + "' by '" + position.layerId + "'"};
  // The index is computed after erasing, on the shorter vector: moving a above c in [a, b, c]
  // leaves [b, c], finds c at 1, inserts at 2 and gives [b, c, a].
  RuntimeLayer moved = std::move(*it);
  layers_.erase(it);
  layers_.insert(layers_.begin() + static_cast<std::ptrdiff_t>(insertionIndex(position)), std::move(moved));
  return changed();
}

StyleStatus Style::removeLayer(const std::string& id) {
  auto it =
      std::find_if(layers_.begin(), layers_.end(), [&](const RuntimeLayer& l) { return layerId(l) == id; });
  if (it == layers_.end()) return {"no runtime layer '" + id + "'"};
  layers_.erase(it);
  return changed();
}

std::vector<LayerInfo> Style::allLayers() const {
  std::vector<LayerInfo> all;
  // Design layers are listed before runtime ones, matching the bottom-first drawing order.
  for (const auto& layer : sheet().layers) all.push_back({layer.id, typeName(layer.type), false});
  for (const auto& layer : layers_) all.push_back({layerId(layer), typeName(layer), true});
  return all;
}

StyleStatus Style::setStyleImportConfigProperty(const std::string& importId, const std::string& config,
                                                Json value) {
  auto it = imports_.find(importId);
  if (it == imports_.end()) return {"the style has no import '" + importId + "'"};
  if (config.empty()) return {"a configuration property needs a name"};
  // Sets or adds the key in this import's configuration.
  it->second[config] = std::move(value);
  // A new revision tells renderers that the cached design picture is stale.
  designRevision_ = nextRevision();
  return changed();
}

std::optional<Json> Style::styleImportConfigProperty(const std::string& importId,
                                                     const std::string& config) const {
  auto it = imports_.find(importId);
  if (it == imports_.end() || !it->second.contains(config)) return std::nullopt;
  // The value is returned as a copy, not a reference into the configuration.
  return it->second[config];
}

bool Style::shows3DObjects() const {
  auto value = styleImportConfigProperty("basemap", "show3dObjects");
  // Only an exact boolean true turns 3D on; a missing import, a missing key or any other value
  // reads as off.
  return value && *value == Json(true);
}

}  // namespace mapkit
