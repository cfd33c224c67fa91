#include "app/MapScreen/quest_storage.h"

#include <cmath>
#include <memory>
#include <mutex>

#include "app/App/settings_keys.h"

namespace vendrosk {

QuestStorage& QuestStorage::shared() {
  static std::mutex mutex;
  static std::vector<std::unique_ptr<QuestStorage>> instances;
  foundation::UserDefaults& defaults = foundation::UserDefaults::standard();
  std::lock_guard lock(mutex);
  for (const auto& instance : instances)
    if (instance->defaultsSerial_ == defaults.serial()) return *instance;
  // Earlier instances stay alive so that references handed out before remain valid.
  instances.push_back(std::make_unique<QuestStorage>(defaults));
  return *instances.back();
}

QuestStorage::QuestStorage(foundation::UserDefaults& defaults)
    : defaults_(&defaults), defaultsSerial_(defaults.serial()) {
  load();
}

void QuestStorage::load() {
  markers_.clear();
  auto stored = defaults_->data(settings_key::kSavedQuestMarkers);
  if (!stored) return;
  if (auto decoded = decodeQuestMarkers(*stored)) markers_ = std::move(*decoded);
}

bool QuestStorage::add(const QuestMarker& marker) {
  for (const QuestMarker& stored : markers_) {
    if (std::fabs(stored.latitude - marker.latitude) < kDuplicateDistanceDegrees &&
        std::fabs(stored.longitude - marker.longitude) < kDuplicateDistanceDegrees)
      return false;
  }
  markers_.push_back(marker);
  save();
  return true;
}

void QuestStorage::save() {
  auto encoded = encodeQuestMarkers(markers_);
  if (!encoded) return;
  defaults_->set(settings_key::kSavedQuestMarkers, foundation::Data(encoded->begin(), encoded->end()));
}

void QuestStorage::remove(const foundation::UUID& id) {
  std::erase_if(markers_, [&](const QuestMarker& marker) { return marker.id == id; });
  save();
}

}  // namespace vendrosk
