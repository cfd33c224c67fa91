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

// All or nothing: nullopt unless the bytes are one JSON array whose every element has all six
// members with the right types and a valid UUID. Member order and unknown members do not matter.
std::optional<std::vector<QuestMarker>> decodeQuestMarkers(std::span<const std::uint8_t> bytes);

}  // namespace vendrosk
