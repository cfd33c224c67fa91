#include "search/fixture_places.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace searchtest {

namespace {

// Nodes of the fixture; the roads below use nodes 100-105.
constexpr const char* kOsm = R"(<?xml version="1.0" encoding="UTF-8"?>
<osm version="0.6">
<node id="1" lat="43.7390" lon="7.4270"><tag k="place" v="suburb"/><tag k="name" v="Monte-Carlo"/></node>
<node id="2" lat="43.7395" lon="7.4280"><tag k="amenity" v="restaurant"/><tag k="name" v="Café de Paris"/>
  <tag k="addr:housenumber" v="1"/><tag k="addr:street" v="Place du Casino"/><tag k="addr:city" v="Monaco"/></node>
<node id="3" lat="43.7370" lon="7.4210"><tag k="amenity" v="place_of_worship"/>
  <tag k="name" v="Église Sainte-Dévote"/></node>
<node id="4" lat="43.7308" lon="7.4250"><tag k="tourism" v="museum"/><tag k="name" v="Musée Océanographique"/></node>
<node id="5" lat="43.7330" lon="7.4190"><tag k="amenity" v="cafe"/><tag k="name" v="Grimaldi Café"/></node>
<node id="6" lat="43.7336" lon="7.4180"><tag k="addr:housenumber" v="12"/><tag k="addr:street" v="Rue Grimaldi"/>
  <tag k="addr:city" v="Monaco"/></node>
<node id="7" lat="43.7351" lon="7.4231"><tag k="amenity" v="pharmacy"/><tag k="name" v="Pharmacie du Port"/></node>
<node id="8" lat="43.7311" lon="7.4201"><tag k="amenity" v="pharmacy"/><tag k="name" v="Pharmacie du Rocher"/></node>
<node id="9" lat="43.7340" lon="7.4200"><tag k="shop" v="bakery"/><tag k="name" v="Boulangerie Parisienne"/></node>
<node id="100" lat="43.7330" lon="7.4170"/>
<node id="101" lat="43.7335" lon="7.4180"/>
<node id="102" lat="43.7340" lon="7.4190"/>
<node id="103" lat="43.7360" lon="7.4300"/>
<node id="104" lat="43.7365" lon="7.4310"/>
<node id="105" lat="43.7370" lon="7.4320"/>
<way id="200"><nd ref="100"/><nd ref="101"/><tag k="highway" v="residential"/><tag k="name" v="Rue Grimaldi"/></way>
<way id="201"><nd ref="101"/><nd ref="102"/><tag k="highway" v="residential"/><tag k="name" v="Rue Grimaldi"/></way>
<way id="202"><nd ref="103"/><nd ref="104"/><nd ref="105"/><tag k="highway" v="residential"/>
  <tag k="name" v="Rue Grimaldi"/></way>
</osm>
)";

}  // namespace

std::shared_ptr<const geo::Region> fixtureRegion() {
  const auto path =
      std::filesystem::temp_directory_path() / ("vendrosk-search-" + std::to_string(getpid()) + ".osm");
  std::ofstream(path) << kOsm;
  const auto loaded = geo::Region::load(path.string());
  std::filesystem::remove(path);
  EXPECT_TRUE(loaded) << loaded.error;
  return loaded ? loaded.region : std::make_shared<geo::Region>();
}

}  // namespace searchtest
