#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kits/map/layers.h"
#include "platform/location/coordinate.h"

namespace mapkit {

// A marker drawn with a style image at a coordinate.
struct PointAnnotation {
  std::string id;  // a fresh UUID unless given
  location::Coordinate coordinate;
  bool isSelected = false;
  bool isDraggable = false;
  std::optional<std::string> iconImage;  // style image id; nothing drawn when unset or unknown
  std::optional<double> iconSize;        // 1
  std::optional<IconAnchor> iconAnchor;  // center

  explicit PointAnnotation(location::Coordinate coordinate);
  PointAnnotation(std::string id, location::Coordinate coordinate);
  friend bool operator==(const PointAnnotation&, const PointAnnotation&) = default;
};

// A group of point annotations drawn as one layer above the style's layers. Managers outlive
// style loads.
class PointAnnotationManager {
 public:
  PointAnnotationManager(std::string id, std::optional<LayerPosition> layerPosition);

  const std::string& id() const { return id_; }
  const std::optional<LayerPosition>& layerPosition() const { return layerPosition_; }

  const std::vector<PointAnnotation>& annotations() const { return annotations_; }
  // Replaces the whole list.
  void setAnnotations(std::vector<PointAnnotation> annotations);

  std::optional<bool> iconAllowOverlap() const { return iconAllowOverlap_; }
  void setIconAllowOverlap(std::optional<bool> allow);
  std::optional<bool> iconIgnorePlacement() const { return iconIgnorePlacement_; }
  void setIconIgnorePlacement(std::optional<bool> ignore);

  // Called after every change (the map view redraws).
  void setChangeHandler(std::function<void()> handler) { onChange_ = std::move(handler); }

 private:
  void changed();
  std::string id_;
  std::optional<LayerPosition> layerPosition_;
  std::vector<PointAnnotation> annotations_;
  std::optional<bool> iconAllowOverlap_;
  std::optional<bool> iconIgnorePlacement_;
  std::function<void()> onChange_;
};

// Makes and keeps the annotation managers of one map view.
class AnnotationOrchestrator {
 public:
  AnnotationOrchestrator() = default;
  // Managers the app still holds stop reporting to a map view that is gone.
  ~AnnotationOrchestrator();
  AnnotationOrchestrator(const AnnotationOrchestrator&) = delete;
  AnnotationOrchestrator& operator=(const AnnotationOrchestrator&) = delete;

  // An empty id gets a fresh UUID; the default position draws above everything else.
  std::shared_ptr<PointAnnotationManager> makePointAnnotationManager(
      std::string id = {}, std::optional<LayerPosition> layerPosition = std::nullopt);
  void removeAnnotationManager(const std::string& id);
  const std::vector<std::shared_ptr<PointAnnotationManager>>& managers() const { return managers_; }
  // Called after any manager changes, is made or removed (the map view redraws).
  void setChangeHandler(std::function<void()> handler) { onChange_ = std::move(handler); }

 private:
  void changed();
  std::vector<std::shared_ptr<PointAnnotationManager>> managers_;
  std::function<void()> onChange_;
};

}  // namespace mapkit
