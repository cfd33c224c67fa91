#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/foundation/date.h"
#include "platform/foundation/uuid.h"

namespace vendrosk {

// A place the user saved from a route preview.
struct QuestMarker {
  foundation::UUID id;
  std::string name;
  double latitude = 0;   // degrees
  double longitude = 0;  // degrees
  foundation::Date createdAt;
  std::string themeName;  // name of the style selected when saved, or "Default"

  // A new quest with a fresh identity, saved now.
  static QuestMarker create(std::string name, double latitude, double longitude, std::string themeName);

  friend bool operator==(const QuestMarker&, const QuestMarker&) = default;
};

// The stored form: compact UTF-8 JSON, one array of objects with the members "id" (upper-case
// UUID), "name", "latitude", "longitude", "createdAt" (seconds since 2001-01-01 UTC) and
// "themeName", in that order. Fails (nullopt) on a value JSON cannot hold, such as a NaN
// coordinate or text that is not UTF-8.
std::optional<std::string> encodeQuestMarkers(const std::vector<QuestMarker>& markers);

// What a stored list gives: the quests that could be read, in stored order, and one note per
// entry that could not ("entry 3: \"latitude\" is not a number"), or for the value as a whole
// when it is no list at all. Each element is read on its own, so one bad entry (a missing or
// mistyped member, an id that is not a UUID, a number JSON cannot hold, text that is not UTF-8)
// costs only itself. Member order and unknown members do not matter.
struct DecodedQuestMarkers {
  std::vector<QuestMarker> markers;
  std::vector<std::string> skipped;
};
DecodedQuestMarkers decodeQuestMarkers(std::span<const std::uint8_t> bytes);

}  // namespace vendrosk
