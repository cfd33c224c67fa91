/*
 * Converts quest markers to and from their stored JSON text. Encoding writes one ordered object
 * per marker and refuses the whole list when any value cannot be held in JSON. Decoding first
 * splits the top-level array with a hand-written scan of brackets and strings. It then parses and
 * checks each element on its own, so a bad element only adds a note to skipped while the others
 * are kept. Notes about a cut-short array or text after it come after the per-entry notes.
 */
#include "app/MapScreen/quest_marker.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <variant>

namespace vendrosk {

QuestMarker QuestMarker::create(std::string name, double latitude, double longitude, std::string themeName) {
  // Coordinates are stored as given, with no range check.
  return QuestMarker{foundation::UUID::random(), std::move(name),     latitude, longitude,
                     foundation::Date::now(),    std::move(themeName)};
}

std::optional<std::string> encodeQuestMarkers(const std::vector<QuestMarker>& markers) {
  // ordered_json keeps members in insertion order, which gives the documented id-to-themeName
  // order; an empty list encodes as "[]".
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
  // Null when the key is absent, so callers can tell a missing member from a mistyped one.
  return it == object.end() ? nullptr : &*it;
}

std::string quoted(const char* key) {
  return std::string("\"") + key + "\"";
}

// A member's value; when it is missing or of another kind, `problem` says so (the first problem
// found is kept).
template <typename T>
T required(const nlohmann::json& object, const char* key, bool (nlohmann::json::*isKind)() const noexcept,
           const char* kind, std::string& problem) {
  const auto* value = member(object, key);
  // Reads only a value of the requested kind. Otherwise it records the first problem and returns
  // T{}, so the caller can keep reading the other members; e.g. a string latitude leaves the note
  // that "latitude" is not a number.
  if (value && (value->*isKind)()) return value->get<T>();
  if (problem.empty()) problem = value ? quoted(key) + " is not " + kind : "no " + quoted(key);
  return T{};
}

std::variant<QuestMarker, std::string> decodeMarker(const nlohmann::json& object) {
  if (!object.is_object()) return std::string("not an object");
  std::string problem;
  const auto text = [&](const char* key) {
    return required<std::string>(object, key, &nlohmann::json::is_string, "text", problem);
  };
  const auto number = [&](const char* key) {
    // is_number also accepts integers, so "latitude": 48 reads as 48.0.
    return required<double>(object, key, &nlohmann::json::is_number, "a number", problem);
  };
  std::string idText = text("id");
  std::string name = text("name");
  const double latitude = number("latitude");
  const double longitude = number("longitude");
  const double createdAt = number("createdAt");
  std::string themeName = text("themeName");
  // All six members are read before this check, but only the first problem found is reported.
  if (!problem.empty()) return problem;
  auto id = foundation::UUID::parse(idText);
  // The UUID is parsed only after the kind check, so a non-string id is reported as not text and
  // malformed text as not a UUID.
  if (!id) return quoted("id") + " is not a UUID";
  return QuestMarker{
      *id, std::move(name), latitude, longitude, foundation::Date{createdAt}, std::move(themeName)};
}

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The elements of a top-level JSON array as text, found by their brackets and strings alone, so
// that an element JSON cannot read leaves its neighbours readable. The scan stops at the array's
// end, or at the end of the text when it is cut short (`complete` false).
struct ArrayElements {
  std::vector<std::string_view> elements;
  // True once the closing bracket of the top-level array has been reached.
  bool complete = false;
  // Non-space text after that closing bracket; it is only looked for when complete.
  bool trailingText = false;
};

std::optional<ArrayElements> splitArray(std::string_view text) {
  std::size_t at = 0;
  const auto skipSpace = [&] {
    while (at < text.size() && isSpace(text[at])) ++at;
  };
  skipSpace();
  // Empty or all-space text, or text not starting with '[', is no array at all.
  if (at == text.size() || text[at] != '[') return std::nullopt;
  ++at;
  ArrayElements result;
  skipSpace();
  // "[]", with spaces allowed inside, gives no elements and counts as complete.
  if (at < text.size() && text[at] == ']') {
    ++at;
    result.complete = true;
  }
  while (!result.complete && at < text.size()) {
    const std::size_t start = at;
    int depth = 0;
    bool inString = false;
    for (; at < text.size(); ++at) {
      const char c = text[at];
      if (inString) {
        if (c == '\\') {
          // Skips the escaped character so that \" does not end the string; a backslash at the
          // very end can carry at one past the text, hence the min below.
          ++at;
        } else if (c == '"') {
          inString = false;
        }
      } else if (c == '"') {
        inString = true;
      } else if (c == '{' || c == '[') {
        ++depth;
      } else if ((c == '}' || c == ']') && depth > 0) {
        --depth;
      } else if (depth == 0 && (c == ',' || c == ']')) {
        break;
      }
    }
    std::string_view element = text.substr(start, std::min(at, text.size()) - start);
    while (!element.empty() && isSpace(element.back())) element.remove_suffix(1);
    result.elements.push_back(element);
    // When the text ends inside an element, the element is kept and the array stays incomplete, as
    // for [{"id":"x".
    if (at >= text.size()) break;
    result.complete = text[at] == ']';
    // After a trailing comma, as in [1,], the next pass meets ']' at once and adds an empty
    // element, which later fails to parse and is noted.
    ++at;
    skipSpace();
  }
  skipSpace();
  // Trailing text is only reported after a complete array, since a cut-short one has none left.
  result.trailingText = result.complete && at < text.size();
  return result;
}

}  // namespace

DecodedQuestMarkers decodeQuestMarkers(std::span<const std::uint8_t> bytes) {
  // The bytes are viewed as chars in place, with no copy.
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  DecodedQuestMarkers decoded;
  const auto split = splitArray(text);
  if (!split) {
    decoded.skipped.push_back("the value is not a JSON array");
    return decoded;
  }
  decoded.markers.reserve(split->elements.size());
  for (std::size_t i = 0; i < split->elements.size(); ++i) {
    // Entries are numbered from 1 by their position in the stored array, skipped ones included.
    const std::string entry = "entry " + std::to_string(i + 1) + ": ";
    // With exceptions off, a parse failure gives a discarded value instead of throwing.
    const auto element = nlohmann::json::parse(split->elements[i], nullptr, /*allow_exceptions=*/false);
    if (element.is_discarded()) {
      decoded.skipped.push_back(entry + "not valid JSON");
      continue;
    }
    auto marker = decodeMarker(element);
    if (auto* problem = std::get_if<std::string>(&marker)) {
      decoded.skipped.push_back(entry + *problem);
    } else {
      decoded.markers.push_back(std::move(std::get<QuestMarker>(marker)));
    }
  }
  if (!split->complete) decoded.skipped.push_back("the list is cut short");
  if (split->trailingText) decoded.skipped.push_back("text after the list");
  return decoded;
}

}  // namespace vendrosk
