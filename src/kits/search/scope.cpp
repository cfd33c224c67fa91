/*
 * Maps a settlement's place tag value to a Scope through fixed lists, tried from the largest scope
 * to the smallest. Any value not listed, including an empty one, becomes neighborhood.
 */
#include "kits/search/scope.h"

#include <initializer_list>

namespace search {
namespace {

bool isOneOf(std::string_view value, std::initializer_list<std::string_view> options) {
  for (std::string_view option : options)
    if (value == option) return true;
  return false;
}

}  // namespace

// For example, "municipality" gives district, "hamlet" gives locality and "city_block" gives
// neighborhood.
Scope scopeOfSettlement(std::string_view placeValue) {
  if (placeValue == "country") return Scope::country;
  if (isOneOf(placeValue, {"state", "region", "province"})) return Scope::region;
  if (isOneOf(placeValue, {"county", "district", "municipality"})) return Scope::district;
  if (isOneOf(placeValue, {"city", "town", "village"})) return Scope::place;
  if (isOneOf(placeValue, {"suburb", "borough", "quarter", "hamlet", "isolated_dwelling"}))
    return Scope::locality;
  return Scope::neighborhood;  // neighbourhood, city_block, square, locality, ...
}

}  // namespace search
