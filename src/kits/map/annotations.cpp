/*
 * Keeps a map view's point annotations in groups. Each PointAnnotationManager stores a replaceable
 * list and two icon placement settings, and every setter stores its value and then calls the
 * change handler, if one is set. AnnotationOrchestrator makes the managers, holds them as shared
 * pointers and points each one's handler at its own changed(), so edits, creation and removal all
 * reach the orchestrator's single handler. Its destructor clears the handlers of the managers it
 * still holds, because those handlers capture its this pointer while the app may still hold a
 * manager.
 */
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
  changed();
}

void PointAnnotationManager::setIconAllowOverlap(std::optional<bool> allow) {
  iconAllowOverlap_ = allow;
  changed();
}

void PointAnnotationManager::setIconIgnorePlacement(std::optional<bool> ignore) {
  iconIgnorePlacement_ = ignore;
  changed();
}

void PointAnnotationManager::changed() {
  if (onChange_) onChange_();
}

AnnotationOrchestrator::~AnnotationOrchestrator() {
  for (const auto& m : managers_) m->setChangeHandler({});
}

std::shared_ptr<PointAnnotationManager> AnnotationOrchestrator::makePointAnnotationManager(
    std::string id, std::optional<LayerPosition> layerPosition) {
  if (id.empty()) id = foundation::UUID::random().uuidString();
  // Removing first means a reused id replaces the earlier manager, which is dropped from the list
  // and stops reporting here.
  removeAnnotationManager(id);  // an id names one manager
  auto manager = std::make_shared<PointAnnotationManager>(std::move(id), std::move(layerPosition));
  manager->setChangeHandler([this] { changed(); });
  managers_.push_back(manager);
  changed();
  return manager;
}

void AnnotationOrchestrator::removeAnnotationManager(const std::string& id) {
  auto it = std::remove_if(managers_.begin(), managers_.end(), [&](const auto& m) { return m->id() == id; });
  if (it == managers_.end()) return;
  for (auto removed = it; removed != managers_.end(); ++removed) (*removed)->setChangeHandler({});
  managers_.erase(it, managers_.end());
  changed();
}

void AnnotationOrchestrator::changed() {
  if (onChange_) onChange_();
}

}  // namespace mapkit
