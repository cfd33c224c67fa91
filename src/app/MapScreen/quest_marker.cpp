#include "app/MapScreen/quest_marker.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace vendrosk {

QuestMarker QuestMarker::create(std::string name, double latitude, double longitude, std::string themeName) {
  return QuestMarker{foundation::UUID::random(), std::move(name),     latitude, longitude,
                     foundation::Date::now(),    std::move(themeName)};
}

std::optional<std::string> encodeQuestMarkers(const std::vector<QuestMarker>& markers) {
  nlohmann::ordered_json array = nlohmann::ordered_json::array();
  for (const QuestMarker& marker : markers) {
    // JSON has no NaN or infinity; such a list cannot be stored.
    for (double number : {marker.latitude, marker.longitude, marker.createdAt.secondsSinceReferenceDate})
      if (!std::isfinite(number)) return std::nullopt;
    array.push_back({{"id", marker.id.uuidString()},
                     {"name", marker.name},
                     {"latitude", marker.latitude},
                     {"longitude", marker.longitude},
                     {"createdAt", marker.createdAt.secondsSinceReferenceDate},
                     {"themeName", marker.themeName}});
  }
  try {
    return array.dump();
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;  // text that is not UTF-8
  }
}

namespace {

const nlohmann::json* member(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

std::optional<std::string> text(const nlohmann::json& object, const char* key) {
  const auto* value = member(object, key);
  if (!value || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

std::optional<double> number(const nlohmann::json& object, const char* key) {
  const auto* value = member(object, key);
  if (!value || !value->is_number()) return std::nullopt;
  return value->get<double>();
}

std::optional<QuestMarker> decodeMarker(const nlohmann::json& object) {
  if (!object.is_object()) return std::nullopt;
  auto idText = text(object, "id");
  auto name = text(object, "name");
  auto latitude = number(object, "latitude");
  auto longitude = number(object, "longitude");
  auto createdAt = number(object, "createdAt");
  auto themeName = text(object, "themeName");
  if (!idText || !name || !latitude || !longitude || !createdAt || !themeName) return std::nullopt;
  auto id = foundation::UUID::parse(*idText);
  if (!id) return std::nullopt;
  return QuestMarker{
      *id, std::move(*name), *latitude, *longitude, foundation::Date{*createdAt}, std::move(*themeName)};
}

}  // namespace

std::optional<std::vector<QuestMarker>> decodeQuestMarkers(std::span<const std::uint8_t> bytes) {
  const auto document =
      nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded() || !document.is_array()) return std::nullopt;
  std::vector<QuestMarker> markers;
  markers.reserve(document.size());
  for (const auto& element : document) {
    auto marker = decodeMarker(element);
    if (!marker) return std::nullopt;
    markers.push_back(std::move(*marker));
  }
  return markers;
}

}  // namespace vendrosk
