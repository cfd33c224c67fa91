/*
 * Tests the forward geocoder against an index built from the shared fixture region, with the main
 * queue on a virtual clock. The fixture's geocoded helper starts a geocoder, checks that no answer
 * arrives before the main queue runs, runs the queue until it is idle and returns the answer. The
 * tests cover the options as recorded, the fields of each placemark, routable locations on car
 * roads, scope filtering, ranking by focal location, the result count and the two error codes.
 */
#include "kits/search/forward_geocoder.h"

#include <gtest/gtest.h>

#include "platform/foundation/main_queue.h"
#include "search/fixture_places.h"

namespace {

class ForwardGeocoderTest : public ::testing::Test {
 protected:
  // Each test puts the shared main queue on a virtual clock before anything is scheduled.
  void SetUp() override { queue().useVirtualClock(0); }
  // Dropping queued work keeps one test's leftover tasks from running in the next test.
  void TearDown() override { queue().clear(); }
  static foundation::MainQueue& queue() { return foundation::MainQueue::main(); }

  static search::PlaceIndexSource fixtureSource() {
    // The static local builds the index once for all tests and shares it; each source returns that
    // same pointer.
    static const auto index = std::make_shared<const search::PlaceIndex>(
        search::PlaceIndex::fromRegion(searchtest::fixtureRegion()));
    // A lambda with no captures can still return index, because it has static storage.
    return [] { return index; };
  }

  // Runs a geocode to its answer.
  static search::GeocodeResult geocoded(search::GeocodeOptions options,
                                        search::PlaceIndexSource source = fixtureSource()) {
    std::optional<search::GeocodeResult> answer;
    search::ForwardGeocoder(std::move(options), std::move(source)).start([&](const auto& r) { answer = r; });
    // The answer only comes through the main queue, never from inside start itself.
    EXPECT_FALSE(answer);  // never before the main queue runs
    queue().runUntilIdle();
    EXPECT_TRUE(answer);
    // An empty result stands in when no answer came, so the calling test continues and fails on
    // its own checks.
    return answer.value_or(search::GeocodeResult{});
  }
};

TEST_F(ForwardGeocoderTest, RecordsItsOptionsAsGiven) {
  const search::ScopeSet scopes = search::ScopeSet::all().without(search::Scope::postalCode);
  // Positional fields: query, focal location, locale, maximum result count, allowed scopes, and
  // whether routable locations are included.
  const search::ForwardGeocoder geocoder({"rue grimaldi", searchtest::kPort, "fr_MC", 3, scopes, true},
                                         fixtureSource());
  EXPECT_EQ(geocoder.options().query, "rue grimaldi");
  ASSERT_TRUE(geocoder.options().focalLocation);
  EXPECT_DOUBLE_EQ(geocoder.options().focalLocation->latitude, searchtest::kPort.latitude);
  EXPECT_EQ(geocoder.options().locale, "fr_MC");
  EXPECT_EQ(geocoder.options().maximumResultCount, 3u);
  EXPECT_EQ(geocoder.options().allowedScopes, scopes);
  EXPECT_TRUE(geocoder.options().includesRoutableLocations);
}

TEST_F(ForwardGeocoderTest, GivesPlacemarksWithAddressLines) {
  const auto result = geocoded({"12 rue grimaldi", std::nullopt, "", 10});
  EXPECT_FALSE(result.error);
  ASSERT_EQ(result.placemarks.size(), 1u);
  EXPECT_EQ(result.placemarks[0].name, "12 Rue Grimaldi");
  // Fixture node 6 has no postcode, so the second line is the city alone.
  EXPECT_EQ(result.placemarks[0].formattedAddressLines,
            (std::vector<std::string>{"12 Rue Grimaldi", "Monaco"}));
  // The latitude of fixture node 6.
  EXPECT_DOUBLE_EQ(result.placemarks[0].location.latitude, 43.7336);
}

TEST_F(ForwardGeocoderTest, PlacemarksSayWhatWhereAndInWhichCountry) {
  search::GeocodeOptions options{"cafe de paris"};
  const auto cafe = geocoded(options).placemarks.at(0);
  EXPECT_EQ(cafe.name, "Café de Paris");
  EXPECT_EQ(cafe.qualifiedName, "Café de Paris, 1 Place du Casino, Monaco");
  EXPECT_EQ(cafe.description, "Restaurant · Monte-Carlo");
  EXPECT_EQ(cafe.scope, search::Scope::pointOfInterest);
  EXPECT_EQ(cafe.regionCode, "MC");  // the border wholly inside the extract, not the neighbour's
  EXPECT_FALSE(cafe.routableLocations) << "not asked for";

  const auto suburb = geocoded({"monte carlo"}).placemarks.at(0);
  EXPECT_EQ(suburb.scope, search::Scope::locality);
  EXPECT_FALSE(suburb.qualifiedName);  // nothing to qualify it with
  EXPECT_EQ(geocoded({"rue grimaldi"}).placemarks.at(0).scope, search::Scope::address);

  // A postcode alone is no address to show: the description says more.
  const auto shop = geocoded({"spar"}).placemarks.at(0);
  // Node 15 carries only a postcode, which yields no address lines and no qualified name.
  EXPECT_TRUE(shop.formattedAddressLines.empty());
  EXPECT_FALSE(shop.qualifiedName);
  EXPECT_EQ(shop.description, "Convenience store · Monte-Carlo");
}

// A car stops on the nearest road it may use: the service road, not the nearer footway.
TEST_F(ForwardGeocoderTest, RoutableLocationsAreOnTheNearestCarRoad) {
  // The museum sits at 43.7308; the footway at 43.7309 is 0.0001 away and the private service road
  // at 43.7306 is 0.0002 away, yet the service road is expected.
  search::GeocodeOptions options{"musee oceanographique"};
  options.includesRoutableLocations = true;
  const auto museum = geocoded(options).placemarks.at(0);
  ASSERT_TRUE(museum.routableLocations);
  ASSERT_EQ(museum.routableLocations->size(), 1u);
  // Both roads span longitude 7.4240 to 7.4260, so the nearest point lies straight south at
  // 7.4250.
  EXPECT_NEAR(museum.routableLocations->at(0).latitude, searchtest::kMuseumDriveway.latitude, 1e-6);
  EXPECT_NEAR(museum.routableLocations->at(0).longitude, searchtest::kMuseumDriveway.longitude, 1e-6);

  // An index of entries alone knows no roads: asked for, the list is there and empty.
  const auto bare = std::make_shared<const search::PlaceIndex>(std::vector<search::IndexEntry>{
      {search::EntryKind::poi, search::Scope::pointOfInterest, "Kiosque", "Shop", {}, {43.73, 7.42}}});
  const auto kiosk =
      geocoded({"kiosque", std::nullopt, "", 10, search::ScopeSet::all(), true}, [bare] { return bare; });
  ASSERT_EQ(kiosk.placemarks.size(), 1u);
  // With routable locations asked for, an index with no roads gives an empty list rather than none
  // at all.
  EXPECT_EQ(kiosk.placemarks[0].routableLocations, std::vector<location::Coordinate>{});
  // An index made only of entries has no borders to take a region code from.
  EXPECT_EQ(kiosk.placemarks[0].regionCode, "");
}

TEST_F(ForwardGeocoderTest, OnlyAllowedScopesAnswer) {
  search::GeocodeOptions options{"grimaldi"};
  // With points of interest excluded, only the street and address entries for Grimaldi remain;
  // every one of them, streets included, must report Scope::address.
  options.allowedScopes = search::ScopeSet::all().without(search::Scope::pointOfInterest);
  const auto result = geocoded(options);
  ASSERT_FALSE(result.placemarks.empty());
  for (const auto& placemark : result.placemarks)
    EXPECT_EQ(placemark.scope, search::Scope::address) << placemark.name;
  options.allowedScopes = {search::Scope::country};
  // No country entry matches "grimaldi", so a country-only scope set gives nothing.
  EXPECT_TRUE(geocoded(options).placemarks.empty());
}

TEST_F(ForwardGeocoderTest, ANearerFocalLocationComesFirstAndTheCountIsKept) {
  // Each focal location is about 0.0001 degrees from its own pharmacy, so the nearer one ranks
  // first.
  EXPECT_EQ(geocoded({"pharmacie", searchtest::kRocher, "", 10}).placemarks.at(0).name,
            "Pharmacie du Rocher");
  EXPECT_EQ(geocoded({"pharmacie", searchtest::kPort, "", 10}).placemarks.at(0).name, "Pharmacie du Port");
  // "grimaldi" matches more than two fixture entries, so a maximum of 2 trims the list.
  EXPECT_EQ(geocoded({"grimaldi", std::nullopt, "", 2}).placemarks.size(), 2u);
}

TEST_F(ForwardGeocoderTest, ReportsBadQueriesAndAnIndexNotReady) {
  // A query the geocoder must reject with invalidQuery.
  const auto bad = geocoded({"\xff", std::nullopt, "", 10});
  ASSERT_TRUE(bad.error);
  EXPECT_EQ(bad.error->code, search::SearchError::Code::invalidQuery);
  // A source that yields no index reports indexNotReady.
  const auto notReady = geocoded({"cafe", std::nullopt, "", 10}, [] { return nullptr; });
  ASSERT_TRUE(notReady.error);
  EXPECT_EQ(notReady.error->code, search::SearchError::Code::indexNotReady);
}

}  // namespace
