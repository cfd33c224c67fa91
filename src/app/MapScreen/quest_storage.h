#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/MapScreen/quest_marker.h"
#include "platform/foundation/user_defaults.h"

namespace vendrosk {

// Owner of the saved quests: keeps them in memory, oldest first, and writes the whole list to
// the user defaults after every change. Used on the main thread.
class QuestStorage {
 public:
  // Two quests closer than this in both latitude and longitude are the same place.
  static constexpr double kDuplicateDistanceDegrees = 0.0001;

  // The instance on the standard user defaults, created and loaded on first use. (A test that
  // re-points the standard store gets an instance on that store.)
  static QuestStorage& shared();

  // A storage on `defaults`, loaded at once.
  explicit QuestStorage(foundation::UserDefaults& defaults);
  QuestStorage(const QuestStorage&) = delete;
  QuestStorage& operator=(const QuestStorage&) = delete;

  // Replaces the list with the stored one (empty when there is none). Entries that cannot be
  // read are skipped and named in one log line; the original value is then kept aside as a file
  // beside the defaults ("savedQuestMarkers.json.corrupt-<time>") and the readable list written
  // back. When no copy can be kept, the stored value stays until the next save, which tries
  // again first.
  void load();
  // Appends and saves, unless a stored quest is at the same place: then false, nothing changes.
  bool add(const QuestMarker& marker);
  // Writes the whole list; when it cannot be encoded the stored value stays as it was.
  void save();
  // Drops every quest with this identity, keeps the others in order, and saves.
  void remove(const foundation::UUID& id);

  // A snapshot of the saved quests.
  std::vector<QuestMarker> markers() const { return markers_; }

 private:
  // Writes the unread original aside; its path, or nullopt with asideError_ filled.
  std::optional<std::filesystem::path> keepUnreadOriginalAside();

  foundation::UserDefaults* defaults_;
  std::uint64_t defaultsSerial_;
  std::vector<QuestMarker> markers_;
  std::optional<foundation::Data>
      unreadOriginal_;  // a stored value with unreadable parts, not yet kept aside
  std::string asideError_;
};

}  // namespace vendrosk
