#pragma once

#include <optional>
#include <string_view>

#include "kits/geo/region.h"

namespace geo {

// Readers for the free-text values of OpenStreetMap tags. Each returns nothing for values it
// cannot interpret, so an odd tag never invents data.

// `maxspeed`: "50", "30 mph", "50;30" (first wins), "walk", and the implicit country forms
// "FR:urban", "DE:rural", "IT:motorway", "GB:zone20". "none", "signals" and the like give nothing.
std::optional<double> parseMaxSpeedKmh(std::string_view value);

// `height` and similar: "12", "12.5 m", "12m", "40 ft", "40'".
std::optional<double> parseLengthMetres(std::string_view value);

// `duration` of a ferry: "HH:MM", "HH:MM:SS" or a plain number of minutes ("90", "1.5").
std::optional<double> parseDurationSeconds(std::string_view value);

// A plain non-negative integer count such as `building:levels` ("3", "3.5" rounds down).
std::optional<int> parseCount(std::string_view value);

// `turn:lanes`: lanes split by '|', the ways of one lane by ';' ("left|through;right|right").
// "none" or nothing marks a lane that goes through. Any unknown word gives no lanes at all.
TurnLanes parseTurnLanes(std::string_view value);

}  // namespace geo
