#include "kits/map/annotations.h"

#include <algorithm>

#include "platform/foundation/uuid.h"

namespace mapkit {

PointAnnotation::PointAnnotation(location::Coordinate coordinate)
    : PointAnnotation(foundation::UUID::random().uuidString(), coordinate) {}

PointAnnotation::PointAnnotation(std::string id, location::Coordinate coordinate)
    : id(std::move(id)), coordinate(coordinate) {}

PointAnnotationManager::PointAnnotationManager(std::string id, std::optional<LayerPosition> layerPosition)
    : id_(std::move(id)), layerPosition_(std::move(layerPosition)) {}

void PointAnnotationManager::setAnnotations(std::vector<PointAnnotation> annotations) {
  annotations_ = std::move(annotations);
  ++revision_;
}

void PointAnnotationManager::setIconAllowOverlap(std::optional<bool> allow) {
  iconAllowOverlap_ = allow;
  ++revision_;
}

void PointAnnotationManager::setIconIgnorePlacement(std::optional<bool> ignore) {
  iconIgnorePlacement_ = ignore;
  ++revision_;
}

std::shared_ptr<PointAnnotationManager> AnnotationOrchestrator::makePointAnnotationManager(
    std::string id, std::optional<LayerPosition> layerPosition) {
  if (id.empty()) id = foundation::UUID::random().uuidString();
  removeAnnotationManager(id);  // an id names one manager
  auto manager = std::make_shared<PointAnnotationManager>(std::move(id), std::move(layerPosition));
  managers_.push_back(manager);
  return manager;
}

void AnnotationOrchestrator::removeAnnotationManager(const std::string& id) {
  auto it = std::remove_if(managers_.begin(), managers_.end(), [&](const auto& m) { return m->id() == id; });
  if (it == managers_.end()) return;
  managers_.erase(it, managers_.end());
  ++removals_;
}

std::uint64_t AnnotationOrchestrator::revision() const {
  std::uint64_t sum = removals_ + managers_.size();
  for (const auto& m : managers_) sum += m->revision();
  return sum;
}

}  // namespace mapkit
