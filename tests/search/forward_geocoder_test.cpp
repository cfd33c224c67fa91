#include "kits/search/forward_geocoder.h"

#include <gtest/gtest.h>

#include "platform/foundation/main_queue.h"
#include "search/fixture_places.h"

namespace {

class ForwardGeocoderTest : public ::testing::Test {
 protected:
  void SetUp() override { queue().useVirtualClock(0); }
  void TearDown() override { queue().clear(); }
  static foundation::MainQueue& queue() { return foundation::MainQueue::main(); }

  static search::PlaceIndexSource fixtureSource() {
    static const auto index = std::make_shared<const search::PlaceIndex>(
        search::PlaceIndex::fromRegion(searchtest::fixtureRegion()));
    return [] { return index; };
  }

  // Runs a geocode to its answer.
  static search::GeocodeResult geocoded(search::GeocodeOptions options,
                                        search::PlaceIndexSource source = fixtureSource()) {
    std::optional<search::GeocodeResult> answer;
    search::ForwardGeocoder(std::move(options), std::move(source)).start([&](const auto& r) { answer = r; });
    EXPECT_FALSE(answer);  // never before the main queue runs
    queue().runUntilIdle();
    EXPECT_TRUE(answer);
    return answer.value_or(search::GeocodeResult{});
  }
};

TEST_F(ForwardGeocoderTest, RecordsItsOptionsAsGiven) {
  const search::ForwardGeocoder geocoder({"rue grimaldi", searchtest::kPort, "fr_MC", 3}, fixtureSource());
  EXPECT_EQ(geocoder.options().query, "rue grimaldi");
  ASSERT_TRUE(geocoder.options().focalLocation);
  EXPECT_DOUBLE_EQ(geocoder.options().focalLocation->latitude, searchtest::kPort.latitude);
  EXPECT_EQ(geocoder.options().locale, "fr_MC");
  EXPECT_EQ(geocoder.options().maximumResultCount, 3u);
}

TEST_F(ForwardGeocoderTest, GivesPlacemarksWithAddressLines) {
  const auto result = geocoded({"12 rue grimaldi", std::nullopt, "", 10});
  EXPECT_FALSE(result.error);
  ASSERT_EQ(result.placemarks.size(), 1u);
  EXPECT_EQ(result.placemarks[0].name, "12 Rue Grimaldi");
  EXPECT_EQ(result.placemarks[0].formattedAddressLines,
            (std::vector<std::string>{"12 Rue Grimaldi", "Monaco"}));
  EXPECT_DOUBLE_EQ(result.placemarks[0].location.latitude, 43.7336);
}

TEST_F(ForwardGeocoderTest, ANearerFocalLocationComesFirstAndTheCountIsKept) {
  EXPECT_EQ(geocoded({"pharmacie", searchtest::kRocher, "", 10}).placemarks.at(0).name,
            "Pharmacie du Rocher");
  EXPECT_EQ(geocoded({"pharmacie", searchtest::kPort, "", 10}).placemarks.at(0).name, "Pharmacie du Port");
  EXPECT_EQ(geocoded({"grimaldi", std::nullopt, "", 2}).placemarks.size(), 2u);
}

TEST_F(ForwardGeocoderTest, ReportsBadQueriesAndAnIndexNotReady) {
  const auto bad = geocoded({"\xff", std::nullopt, "", 10});
  ASSERT_TRUE(bad.error);
  EXPECT_EQ(bad.error->code, search::SearchError::Code::invalidQuery);
  const auto notReady = geocoded({"cafe", std::nullopt, "", 10}, [] { return nullptr; });
  ASSERT_TRUE(notReady.error);
  EXPECT_EQ(notReady.error->code, search::SearchError::Code::indexNotReady);
}

}  // namespace
