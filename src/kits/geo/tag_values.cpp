/*
 * Parses free-text tag values into numbers and lane turns, returning nothing rather than a guess
 * when any part is unrecognised. Each number reader goes through leadingNumber, which trims the
 * text, reads a decimal with std::from_chars and hands back the trimmed remainder, so the caller
 * can test it as a unit or suffix. split and laneTurnOf do the same word by word for turn lanes.
 * No state is shared between calls.
 */
#include "kits/geo/tag_values.h"

#include <cctype>
#include <charconv>
#include <string>
#include <utility>
#include <vector>

namespace geo {
namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Leading decimal number and the rest of the text after it.
std::optional<double> leadingNumber(std::string_view s, std::string_view& rest) {
  s = trim(s);
  double value = 0;
  // from_chars on double is available in g++12's library.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // from_chars takes neither leading whitespace nor '+', so the text is trimmed first. Text with
  // no digits at its start gives no number.
  if (ec != std::errc() || end == s.data()) return std::nullopt;
  rest = trim(std::string_view(end, static_cast<std::size_t>(s.data() + s.size() - end)));
  return value;
}

std::optional<LaneTurn> laneTurnOf(std::string_view word) {
  // The empty word stands for an unmarked lane, so "|left" yields a through lane, then a left
  // lane.
  static constexpr std::pair<std::string_view, LaneTurn> kWords[] = {
      {"", LaneTurn::through},
      {"none", LaneTurn::through},
      {"through", LaneTurn::through},
      {"slight_left", LaneTurn::slightLeft},
      {"left", LaneTurn::left},
      {"sharp_left", LaneTurn::sharpLeft},
      {"slight_right", LaneTurn::slightRight},
      {"right", LaneTurn::right},
      {"sharp_right", LaneTurn::sharpRight},
      {"reverse", LaneTurn::reverse},
      {"merge_to_left", LaneTurn::mergeToLeft},
      {"merge_to_right", LaneTurn::mergeToRight},
  };
  for (const auto& [text, turn] : kWords) {
    if (text == word) return turn;
  }
  return std::nullopt;
}

// The pieces of `text` between `separator`s, trimmed (an empty text is one empty piece).
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    // substr with npos takes the rest of the text. A trailing separator adds one more, empty,
    // piece: "a|" gives "a" and "".
    pieces.push_back(trim(text.substr(start, end == std::string_view::npos ? end : end - start)));
    if (end == std::string_view::npos) return pieces;
    start = end + 1;
  }
}

}  // namespace

TurnLanes parseTurnLanes(std::string_view value) {
  TurnLanes lanes;
  for (std::string_view laneText : split(value, '|')) {
    std::vector<LaneTurn> lane;
    for (std::string_view word : split(laneText, ';')) {
      const auto turn = laneTurnOf(word);
      // One unknown word drops every lane, not just its own.
      if (!turn) return {};
      lane.push_back(*turn);
    }
    lanes.push_back(std::move(lane));
  }
  return lanes;
}

std::optional<double> parseMaxSpeedKmh(std::string_view value) {
  value = trim(value);
  // Only the first of several limits is read: "50;30" becomes "50".
  if (auto semicolon = value.find(';'); semicolon != std::string_view::npos)
    value = trim(value.substr(0, semicolon));
  if (value == "walk") return 6.0;
  if (value == "living_street") return 20.0;
  std::string_view rest;
  if (auto number = leadingNumber(value, rest)) {
    // A zero or negative limit counts as unknown.
    if (*number <= 0) return std::nullopt;
    if (rest.empty() || rest == "km/h" || rest == "kmh" || rest == "kph") return *number;
    // "30 mph" gives 30 × 1.609344 ≈ 48.28 km/h.
    if (rest == "mph") return *number * 1.609344;
    if (rest == "knots") return *number * 1.852;
    return std::nullopt;
  }
  // Implicit limits "CC:kind": the common European defaults.
  if (auto colon = value.find(':'); colon != std::string_view::npos) {
    std::string_view kind = value.substr(colon + 1);
    if (kind == "urban") return 50.0;
    if (kind == "rural") return 90.0;
    if (kind == "trunk") return 110.0;
    if (kind == "motorway") return 130.0;
    if (kind == "living_street") return 20.0;
    if (kind == "walk") return 6.0;
    // Accepts both "zone20" and "zone:20". The rest must be a positive number alone, which gives
    // 20.
    if (kind.starts_with("zone")) {
      kind.remove_prefix(4);
      if (kind.starts_with(':')) kind.remove_prefix(1);
      std::string_view tail;
      if (auto n = leadingNumber(kind, tail); n && tail.empty() && *n > 0) return *n;
    }
  }
  return std::nullopt;
}

std::optional<double> parseLengthMetres(std::string_view value) {
  std::string_view rest;
  auto number = leadingNumber(value, rest);
  if (!number || *number < 0) return std::nullopt;
  // The unit is compared after trimming, so "12m" and "12 m" both give 12.
  if (rest.empty() || rest == "m" || rest == "metre" || rest == "metres" || rest == "meters") return *number;
  if (rest == "ft" || rest == "'" || rest == "feet") return *number * 0.3048;
  return std::nullopt;
}

std::optional<double> parseDurationSeconds(std::string_view value) {
  value = trim(value);
  double seconds = 0;
  int fields = 0;
  // "1:30:15" gives (1 × 60 + 30) × 60 + 15 = 5415 seconds. "1:30" gives 90, then × 60 = 5400. A
  // fourth field, or an empty one as in "1:", gives nothing.
  for (;;) {
    const auto colon = value.find(':');
    std::string_view rest;
    const auto number = leadingNumber(value.substr(0, colon), rest);
    if (!number || *number < 0 || !rest.empty() || ++fields > 3) return std::nullopt;
    seconds = seconds * 60 + *number;  // each field counts sixty of the next
    if (colon == std::string_view::npos) break;
    value.remove_prefix(colon + 1);
  }
  // Only "HH:MM:SS" ends in seconds; a lone number and "HH:MM" end in minutes.
  return fields == 3 ? seconds : seconds * 60;
}

std::optional<int> parseCount(std::string_view value) {
  std::string_view rest;
  auto number = leadingNumber(value, rest);
  // The cap of 1000 keeps the int conversion in range. The cast truncates, so "3.9" gives 3.
  if (!number || *number < 0 || !rest.empty() || *number > 1000) return std::nullopt;
  return static_cast<int>(*number);
}

}  // namespace geo
