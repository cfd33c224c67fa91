/*
 * Checks the place index built from the fixture region: which entries it holds, how several map
 * features for one place or street collapse into one entry, the plain-word descriptions and
 * addresses it gives them, and how settlement tags map to a search scope. Each test builds its own
 * index from searchtest::fixtureRegion() and reads it back by exact name through entriesNamed, so
 * a count of one is what shows that pieces were merged rather than listed twice.
 */
#include "kits/search/place_index.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "kits/search/address_format.h"
#include "search/fixture_places.h"

namespace {

// Scans every id from 0 to size() - 1 and returns copies of the entries whose name equals name
// exactly, accents included; an empty vector means no entry has that name.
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
  EXPECT_EQ(church[0].description, "Place of worship · Monte-Carlo");

  const auto cafe = entriesNamed(index, "Café de Paris");
  ASSERT_EQ(cafe.size(), 1u);
  EXPECT_EQ(search::formattedAddress(cafe[0].address), "1 Place du Casino, Monaco");

  const auto address = entriesNamed(index, "12 Rue Grimaldi");
  ASSERT_EQ(address.size(), 1u);
  EXPECT_EQ(address[0].kind, search::EntryKind::address);
  EXPECT_EQ(search::formattedAddress(address[0].address), "12 Rue Grimaldi, Monaco");
}

TEST(PlaceIndex, NamesEachStretchOfAStreetOnceAtAPointOnIt) {
  const auto region = searchtest::fixtureRegion();
  const auto index = search::PlaceIndex::fromRegion(region);
  // Two joined ways and a piece a little way on make one stretch; the fourth, a kilometre off,
  // another.
  const auto streets = entriesNamed(index, "Rue Grimaldi");
  ASSERT_EQ(streets.size(), 2u);
  for (const auto& street : streets) {
    EXPECT_EQ(street.kind, search::EntryKind::street);
    // Degrees are compared for exact equality, so the street's point must be taken from a node of
    // the region, not averaged or interpolated between nodes.
    const bool onARoadNode =
        std::any_of(region->nodes().begin(), region->nodes().end(), [&](const geo::Node& n) {
          return n.coordinate.latitude == street.coordinate.latitude &&
                 n.coordinate.longitude == street.coordinate.longitude;
        });
    EXPECT_TRUE(onARoadNode);
  }
}

TEST(PlaceIndex, ThePiecesOfOnePlaceAreOneEntryDescribedInPlainWords) {
  const auto index = search::PlaceIndex::fromRegion(searchtest::fixtureRegion());
  struct Case {
    const char* name;
    const char* description;
  };
  const Case cases[] = {
      // A platform and a stop position of the buses: one bus stop.
      {"Place d'Armes", "Bus stop · Monte-Carlo"},
      // The station and its entrances, the furthest some 450 m off: the station.
      {"Gare de Monaco", "Train station · Monte-Carlo"},
      // A tag value is never shown as it is: "convenience", "yes".
      {"Spar", "Convenience store · Monte-Carlo"},
      {"Vieux Mur", "Historic site · Monte-Carlo"},
      // A settlement says what it is only.
      {"Monte-Carlo", "Suburb"},
  };
  for (const auto& c : cases) {
    const auto found = entriesNamed(index, c.name);
    ASSERT_EQ(found.size(), 1u) << c.name;
    EXPECT_EQ(found[0].description, c.description) << c.name;
  }
  // A tolerance of 1e-6 degrees of latitude is about 0.1 m, so this pins where the single merged
  // entry for the station lies.
  EXPECT_NEAR(entriesNamed(index, "Gare de Monaco")[0].coordinate.latitude, 43.7380, 1e-6);
  // Only these two entries are compared: the station must outrank the shop in prominence.
  EXPECT_GT(entriesNamed(index, "Gare de Monaco")[0].prominence, entriesNamed(index, "Spar")[0].prominence);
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
  // Several tag values share one scope and the scope names do not echo the tags: city, town and
  // village all give Scope::place, state gives region and county gives district.
  for (const auto& [value, scope] : cases) EXPECT_EQ(search::scopeOfSettlement(value), scope) << value;
}

}  // namespace
