/*
 * Checks the rules the CarPlay search path relies on: how a placemark's one-line subtitle is cut
 * down from its address lines by scope and region, which options a forward geocode request carries
 * under English and other locales, and that the request is centred on the device's last fix. It
 * also checks how the search delegate caps result lists, that popping never removes the root
 * template, and which puck image and scale the car map takes for the selected style. Cases that
 * share a fixture tear it down between iterations so each starts from a fresh app.
 */
#include <gtest/gtest.h>

#include "app/CarPlay/car_search_options.h"
#include "app/CarPlay/placemark_subtitle.h"
#include "app/Styles/style_catalogue.h"
#include "carplay/car_fixture.h"
#include "platform/foundation/locale.h"

namespace vendrosk::testing {
namespace {

using search::Scope;

// Name and description are fixed, so only scope, lines, qualified name and region vary between
// cases; the description is what comes back when there are no lines.
search::Placemark place(Scope scope, std::vector<std::string> lines, std::string qualifiedName,
                        std::optional<std::string> region) {
  search::Placemark made;
  made.name = "Name";
  made.scope = scope;
  made.formattedAddressLines = std::move(lines);
  made.qualifiedName = std::move(qualifiedName);
  made.description = "A description";
  made.administrativeRegionCode = std::move(region);
  return made;
}

TEST(PlacemarkSubtitleTest, ShortensTheAddressByKindAndRegion) {
  const std::vector<std::string> lines = {"233 S Wacker Dr", "Chicago, IL 60606", "United States"};
  struct Case {
    const char* label;
    search::Placemark place;
    std::string subtitle;
  };
  // Trace of the first case: with "US-IL" the street line is dropped, the next two lines are
  // joined with ", ", and the part after the hyphen is appended, giving "Chicago, IL 60606, United
  // States, IL". Countries give an empty subtitle whether or not they have a region.
  const Case cases[] = {
      {"address: street dropped, two lines and the region piece",
       place(Scope::address, lines, "Willis Tower, Chicago", "US-IL"),
       "Chicago, IL 60606, United States, IL"},
      {"place: only the first two lines", place(Scope::place, lines, "Chicago, Illinois", "US-IL"),
       "233 S Wacker Dr, Chicago, IL 60606"},
      {"country with a numeric region piece", place(Scope::country, lines, "France", "FR-75"), ""},
      {"country without a region", place(Scope::country, lines, "France", std::nullopt), ""},
      {"unqualified address: the last line goes, the rest run together",
       place(Scope::address, {"12 Rue Grimaldi", "98000 Monaco", "Monaco"}, "12 Rue Grimaldi", std::nullopt),
       "12 Rue Grimaldi98000 Monaco"},
      {"qualified point of interest: every line",
       place(Scope::pointOfInterest, {"Place du Casino", "98000 Monaco"}, "Casino, Place du Casino",
             std::nullopt),
       "Place du Casino, 98000 Monaco"},
      {"no address lines: the description", place(Scope::pointOfInterest, {}, "Casino, Monaco", "US-IL"),
       "A description"},
  };
  for (const Case& c : cases) {
    // The label names the failing row, since all rows share one assertion.
    SCOPED_TRACE(c.label);
    EXPECT_EQ(placemarkSubtitle(c.place), c.subtitle);
  }
}

// "en_GB.UTF-8" is expected to send no locale, and "fr_MC.UTF-8" to send "fr_MC" without its
// encoding suffix; the other options must be the same under both.
TEST(CarSearchOptionsTest, EnglishAsksWithoutALocaleOtherLanguagesWithTheirs) {
  for (const auto& [posix, expected] :
       std::vector<std::pair<const char*, std::string>>{{"en_GB.UTF-8", ""}, {"fr_MC.UTF-8", "fr_MC"}}) {
    SCOPED_TRACE(posix);
    // The current locale is swapped only for this iteration, through a scoped object.
    foundation::ScopedCurrentLocale locale(foundation::Locale::fromPosixName(posix));
    const auto options = makeForwardGeocodeOptions("Casino");
    EXPECT_EQ(options.query, "Casino");
    EXPECT_EQ(options.locale, expected);
    EXPECT_EQ(options.maximumResultCount, 10u);
    EXPECT_TRUE(options.includesRoutableLocations);
    EXPECT_FALSE(options.allowedScopes.contains(Scope::postalCode));
    EXPECT_EQ(options.allowedScopes, search::ScopeSet::all().without(Scope::postalCode));
  }
  // Checked once, outside the loop, because it does not depend on the locale.
  EXPECT_EQ(geocodingLocationManager().desiredAccuracy, location::accuracy::threeKilometers);
}

TEST_F(CarTest, SearchesAreCentredOnTheDevicesLastFix) {
  mapWithFixAt("port");
  const auto options = makeForwardGeocodeOptions("Casino");
  // No updates have been started, yet the focus must still come from the fix that mapWithFixAt
  // delivered.
  ASSERT_TRUE(options.focalLocation.has_value()) << "the never-started manager knows the device's last fix";
  EXPECT_NEAR(options.focalLocation->latitude, kPlaces.at("port").latitude, 1e-9);
  EXPECT_NEAR(options.focalLocation->longitude, kPlaces.at("port").longitude, 1e-9);
}

TEST_F(CarTest, SearchResultsHonourTheLimitAndPopKeepsTheRoot) {
  mapWithFixAt("port");
  connectCar();
  std::vector<carplay::ListItemPtr> five;
  for (int i = 0; i < 5; ++i)
    five.push_back(std::make_shared<carplay::ListItem>(std::to_string(i), std::nullopt));
  nav::CarPlaySearchControllerDelegate& answers = *app->delegate();
  // A limit of 3 keeps the first three items in order; no limit, or a limit of 9 that is above the
  // five items, returns the list unchanged.
  EXPECT_EQ(answers.searchResults(five, 3),
            std::vector<carplay::ListItemPtr>(five.begin(), five.begin() + 3));
  EXPECT_EQ(answers.searchResults(five, std::nullopt), five);
  EXPECT_EQ(answers.searchResults(five, 9), five);

  // Popping with only the root on the stack must leave the one root template.
  answers.popTemplate(false);
  EXPECT_EQ(interfaceController->templates().size(), 1u);
  answers.pushTemplate(std::make_shared<carplay::SearchTemplate>(), false);
  EXPECT_EQ(interfaceController->templates().size(), 2u);
  answers.popTemplate(false);
  EXPECT_EQ(interfaceController->templates().size(), 1u);
}

TEST_F(CarTest, TheCarMapWearsTheSelectedStylesPuck) {
  struct Case {
    std::optional<std::string> selected;
    std::string url;
    std::string image;
    double scale;
  };
  // With no stored selection the car uses the first style and "puck" at scale 3.0; with the fourth
  // style stored it uses "cyber_puck" at 0.06.
  const Case cases[] = {{std::nullopt, allStyles()[0].url, "puck", 3.0},
                        {allStyles()[3].url, allStyles()[3].url, "cyber_puck", 0.06}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // The selection is stored before launch so that the car map reads it when it is built.
    if (c.selected) env.defaults().set(settings_key::kSelectedMapStyle, *c.selected);
    mapWithFixAt("port");
    connectCar();
    const auto& carMap = manager().carPlayMapViewController()->navigationMapView();
    EXPECT_EQ(carMap->mapView()->map().requestedStyleURI(), c.url);
    ASSERT_TRUE(carMap->puckType());
    EXPECT_EQ(carMap->puckType()->topImage, ui::Image::named(c.image));
    EXPECT_EQ(carMap->puckType()->bearingImage, ui::Image::named(c.image));
    EXPECT_DOUBLE_EQ(carMap->puckType()->scale, c.scale);
    // The car is disconnected, the app dropped and the queue emptied, so the next case launches
    // anew and reads its own stored style.
    disconnectCar();
    app.reset();
    queue().clear();
  }
}

}  // namespace
}  // namespace vendrosk::testing
