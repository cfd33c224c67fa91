#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kits/map/feature.h"
#include "kits/map/layers.h"
#include "kits/map/style_sheet.h"
#include "platform/graphics/geometry.h"
#include "platform/render/image.h"

namespace mapkit {

// The outcome of a style edit: empty on success, else what went wrong. Callers that do not care
// may ignore it; the style is unchanged by a failed edit.
struct StyleStatus {
  std::string error;
  bool ok() const { return error.empty(); }
  explicit operator bool() const { return ok(); }
};

struct StyleImage {
  ui::ImagePtr image;
  bool sdf = false;  // drawn as a mask in the icon colour
  ui::EdgeInsets contentInsets;
};

// One entry of the drawing order, bottom first.
struct LayerInfo {
  std::string id;
  std::string type;  // "background", "fill", "line", "symbol", "circle"
  bool isRuntime = false;
  friend bool operator==(const LayerInfo&, const LayerInfo&) = default;
};

// The map's current style: the loaded design plus what callers added at run time (images,
// feature sources, layers) and the import configuration. Runtime layers draw above the design's
// own layers, in their order. Loading another style starts from a fresh Style.
class Style {
 public:
  Style() = default;
  Style(std::string uri, std::shared_ptr<const StyleSheet> sheet);

  const std::string& uri() const { return uri_; }
  const StyleSheet& sheet() const;
  bool isLoaded() const { return sheet_ != nullptr; }

  // --- images ---
  StyleStatus addImage(const std::string& id, ui::ImagePtr image, bool sdf = false,
                       ui::EdgeInsets contentInsets = {});
  StyleStatus removeImage(const std::string& id);
  bool imageExists(const std::string& id) const { return images_.count(id) != 0; }
  const StyleImage* image(const std::string& id) const;
  std::vector<std::string> imageIds() const;

  // --- feature sources ---
  StyleStatus addSource(const std::string& id, FeatureSource source = {});
  StyleStatus setSourceFeatures(const std::string& id, std::vector<Feature> features);
  StyleStatus removeSource(const std::string& id);  // fails while a layer uses it
  bool sourceExists(const std::string& id) const { return sources_.count(id) != 0; }
  const FeatureSource* source(const std::string& id) const;

  // --- layers ---
  // Fails for an empty or taken id, a missing source or an invalid filter. A position relative
  // to one of the design's layers puts the new layer at the bottom (above) or top (below) of the
  // runtime layers, which always draw above the design.
  StyleStatus addLayer(RuntimeLayer layer, LayerPosition position = {});
  // Replaces the properties of an existing runtime layer with the same id, keeping its place.
  StyleStatus updateLayer(RuntimeLayer layer);
  StyleStatus moveLayer(const std::string& id, LayerPosition position);
  StyleStatus removeLayer(const std::string& id);
  bool layerExists(const std::string& id) const;
  const RuntimeLayer* layer(const std::string& id) const;
  const std::vector<RuntimeLayer>& runtimeLayers() const { return layers_; }
  // Every layer, design and runtime, in drawing order.
  std::vector<LayerInfo> allLayers() const;

  // --- imports ---
  // Fails when the design has no import of that id.
  StyleStatus setStyleImportConfigProperty(const std::string& importId, const std::string& config,
                                           Json value);
  std::optional<Json> styleImportConfigProperty(const std::string& importId, const std::string& config) const;
  // The design's 3D buildings switch: "basemap" / "show3dObjects".
  bool shows3DObjects() const;

  // Bumped by every change that alters the design's own drawing (imports); renderers compare it
  // to reuse cached pictures.
  std::uint64_t designRevision() const { return designRevision_; }
  // Called after every successful edit (the map view redraws).
  void setChangeHandler(std::function<void()> handler) { onChange_ = std::move(handler); }

 private:
  std::size_t insertionIndex(const LayerPosition& position) const;
  StyleStatus changed();
  bool isDesignLayer(const std::string& id) const;

  std::string uri_;
  std::shared_ptr<const StyleSheet> sheet_;
  std::map<std::string, Json> imports_;
  std::map<std::string, StyleImage> images_;
  std::map<std::string, FeatureSource> sources_;
  std::vector<RuntimeLayer> layers_;
  std::uint64_t designRevision_ = 0;
  std::function<void()> onChange_;
};

}  // namespace mapkit
