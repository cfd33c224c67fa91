#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/carplay/list_item.h"
#include "platform/location/location.h"

namespace nav {

// A place found by a geocoder, as the car's search lists it.
struct GeocodedPlaceRecord {
  // The key under which a list item's user info dictionary holds the record.
  static constexpr const char* kUserInfoKey = "nav.geocodedPlaceRecord";

  std::string title;
  std::string subtitle;
  std::optional<location::Location> location;
  // Where a car can reach the place; none or empty when the geocoder gave none.
  std::optional<std::vector<location::Location>> routableLocations;

  // A row showing title over subtitle with a disclosure indicator and no images; its user info
  // is a dictionary holding this record under kUserInfoKey.
  carplay::ListItemPtr listItem() const;
};

}  // namespace nav
