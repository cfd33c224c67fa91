#include "kits/search/place_index.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "kits/search/address_format.h"
#include "search/fixture_places.h"

namespace {

std::vector<search::IndexEntry> entriesNamed(const search::PlaceIndex& index, const std::string& name) {
  std::vector<search::IndexEntry> found;
  for (search::EntryId id = 0; id < index.size(); ++id)
    if (index.name(id) == name) found.push_back(index.entry(id));
  return found;
}

TEST(PlaceIndex, HoldsPlacesPoisStreetsAndAddressesOfTheRegion) {
  const auto index = search::PlaceIndex::fromRegion(searchtest::fixtureRegion());

  const auto suburb = entriesNamed(index, "Monte-Carlo");
  ASSERT_EQ(suburb.size(), 1u);
  EXPECT_EQ(suburb[0].kind, search::EntryKind::place);
  EXPECT_EQ(suburb[0].description, "Suburb");

  const auto church = entriesNamed(index, "Église Sainte-Dévote");
  ASSERT_EQ(church.size(), 1u);
  EXPECT_EQ(church[0].kind, search::EntryKind::poi);
  EXPECT_EQ(church[0].description, "Place of worship");

  const auto cafe = entriesNamed(index, "Café de Paris");
  ASSERT_EQ(cafe.size(), 1u);
  EXPECT_EQ(search::formattedAddress(cafe[0].address), "1 Place du Casino, Monaco");

  const auto address = entriesNamed(index, "12 Rue Grimaldi");
  ASSERT_EQ(address.size(), 1u);
  EXPECT_EQ(address[0].kind, search::EntryKind::address);
  EXPECT_EQ(search::formattedAddress(address[0].address), "12 Rue Grimaldi, Monaco");
}

TEST(PlaceIndex, NamesEachConnectedStretchOfAStreetOnceAtAPointOnIt) {
  const auto region = searchtest::fixtureRegion();
  const auto index = search::PlaceIndex::fromRegion(region);
  // Two joined ways make one stretch; the third, apart from them, another.
  const auto streets = entriesNamed(index, "Rue Grimaldi");
  ASSERT_EQ(streets.size(), 2u);
  for (const auto& street : streets) {
    EXPECT_EQ(street.kind, search::EntryKind::street);
    const bool onARoadNode =
        std::any_of(region->nodes().begin(), region->nodes().end(), [&](const geo::Node& n) {
          return n.coordinate.latitude == street.coordinate.latitude &&
                 n.coordinate.longitude == street.coordinate.longitude;
        });
    EXPECT_TRUE(onARoadNode);
  }
}

TEST(PlaceIndex, SettlementsTakeTheScopeOfTheirPlaceTag) {
  const std::pair<const char*, search::Scope> cases[] = {
      {"country", search::Scope::country},
      {"state", search::Scope::region},
      {"county", search::Scope::district},
      {"city", search::Scope::place},
      {"town", search::Scope::place},
      {"village", search::Scope::place},
      {"suburb", search::Scope::locality},
      {"quarter", search::Scope::locality},
      {"neighbourhood", search::Scope::neighborhood},
      {"square", search::Scope::neighborhood},
  };
  for (const auto& [value, scope] : cases) EXPECT_EQ(search::scopeOfSettlement(value), scope) << value;
}

}  // namespace
