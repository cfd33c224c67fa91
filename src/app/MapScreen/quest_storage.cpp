#include "app/MapScreen/quest_storage.h"

#include <cmath>
#include <memory>
#include <mutex>
#include <type_traits>
#include <variant>

#include "app/App/settings_keys.h"
#include "platform/foundation/aside_copy.h"
#include "platform/foundation/log.h"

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

namespace {

// The stored value's bytes, whatever kind of value it is, so that even a value of the wrong kind
// can be kept aside.
foundation::Data storedBytes(const foundation::DefaultsValue& value) {
  return std::visit(
      [](const auto& held) -> foundation::Data {
        using T = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<T, foundation::Data>) {
          return held;
        } else if constexpr (std::is_same_v<T, std::string>) {
          return foundation::Data(held.begin(), held.end());
        } else {
          const std::string text = std::to_string(held);
          return foundation::Data(text.begin(), text.end());
        }
      },
      value);
}

std::string joined(const std::vector<std::string>& notes) {
  std::string text;
  for (const auto& note : notes) text += (text.empty() ? "" : "; ") + note;
  return text;
}

}  // namespace

void QuestStorage::load() {
  markers_.clear();
  unreadOriginal_.reset();
  const auto stored = defaults_->object(settings_key::kSavedQuestMarkers);
  if (!stored) return;
  DecodedQuestMarkers decoded;
  if (const auto* data = std::get_if<foundation::Data>(&*stored)) {
    decoded = decodeQuestMarkers(*data);
  } else {
    decoded.skipped.push_back("the value is not data");
  }
  markers_ = std::move(decoded.markers);
  if (decoded.skipped.empty()) return;
  // Nothing the user saved is dropped unseen: the original value goes aside before the list is
  // written back with what could be read.
  unreadOriginal_ = storedBytes(*stored);
  const auto kept = keepUnreadOriginalAside();
  foundation::log("QuestStorage: kept " + std::to_string(markers_.size()) +
                  " saved quests and skipped what could not be read (" + joined(decoded.skipped) + "); " +
                  (kept ? "the original value is kept as " + kept->string()
                        : "could not keep a copy of the original value (" + asideError_ + ")"));
  if (kept) save();
}

std::optional<std::filesystem::path> QuestStorage::keepUnreadOriginalAside() {
  const auto file =
      defaults_->file().parent_path() / (std::string(settings_key::kSavedQuestMarkers) + ".json");
  auto kept = foundation::keepAside(file, *unreadOriginal_, &asideError_);
  if (kept) unreadOriginal_.reset();
  return kept;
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
  // An original that could not be kept aside at load gets another chance before it is replaced.
  if (unreadOriginal_ && !keepUnreadOriginalAside())
    foundation::log("QuestStorage: could not keep a copy of the unreadable saved quests (" + asideError_ +
                    "); replacing them");
  unreadOriginal_.reset();
  auto encoded = encodeQuestMarkers(markers_);
  if (!encoded) return;
  defaults_->set(settings_key::kSavedQuestMarkers, foundation::Data(encoded->begin(), encoded->end()));
}

void QuestStorage::remove(const foundation::UUID& id) {
  std::erase_if(markers_, [&](const QuestMarker& marker) { return marker.id == id; });
  save();
}

}  // namespace vendrosk
