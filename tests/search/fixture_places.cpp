/*
 * Writes the OpenStreetMap fixture to a temporary file, reads it back with geo::readExtract,
 * deletes the file and returns the resulting region. The fixture's nodes, ways and relations are
 * shaped for the search tests: repeated names in several pieces, a border relation fully present
 * beside one that refers to ways outside the extract, and a footway lying nearer the museum than a
 * private service road. Callers build their search index from the region this returns.
 */
#include "search/fixture_places.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kits/geo/osm/extract_reader.h"

namespace searchtest {

namespace {

// Nodes of the fixture; the roads below use nodes 100-107. The bus stop, the station with its
// entrances and Rue Grimaldi come in several pieces each. The country's border (relation 400,
// every way present) shares a way with a neighbour's (401, mostly outside the extract). Beside the
// museum run a footway and, a little further, a private service road.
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
<node id="10" lat="43.7392" lon="7.4262"><tag k="public_transport" v="platform"/><tag k="bus" v="yes"/>
  <tag k="highway" v="bus_stop"/><tag k="name" v="Place d'Armes"/></node>
<node id="11" lat="43.7394" lon="7.4264"><tag k="public_transport" v="stop_position"/><tag k="bus" v="yes"/>
  <tag k="name" v="Place d'Armes"/></node>
<node id="12" lat="43.7380" lon="7.4200"><tag k="railway" v="station"/><tag k="name" v="Gare de Monaco"/>
  <tag k="wikidata" v="Q1"/></node>
<node id="13" lat="43.7350" lon="7.4190"><tag k="railway" v="subway_entrance"/><tag k="name" v="Gare de Monaco"/></node>
<node id="14" lat="43.7400" lon="7.4150"><tag k="railway" v="subway_entrance"/><tag k="name" v="Gare de Monaco"/></node>
<node id="15" lat="43.7388" lon="7.4268"><tag k="shop" v="convenience"/><tag k="name" v="Spar"/>
  <tag k="addr:postcode" v="98000"/></node>
<node id="16" lat="43.7386" lon="7.4266"><tag k="historic" v="yes"/><tag k="name" v="Vieux Mur"/></node>
<node id="100" lat="43.7330" lon="7.4170"/>
<node id="101" lat="43.7335" lon="7.4180"/>
<node id="102" lat="43.7340" lon="7.4190"/>
<node id="103" lat="43.7360" lon="7.4300"/>
<node id="104" lat="43.7365" lon="7.4310"/>
<node id="105" lat="43.7370" lon="7.4320"/>
<node id="106" lat="43.7345" lon="7.4195"/>
<node id="107" lat="43.7350" lon="7.4200"/>
<way id="200"><nd ref="100"/><nd ref="101"/><tag k="highway" v="residential"/><tag k="name" v="Rue Grimaldi"/></way>
<way id="201"><nd ref="101"/><nd ref="102"/><tag k="highway" v="residential"/><tag k="name" v="Rue Grimaldi"/></way>
<way id="202"><nd ref="103"/><nd ref="104"/><nd ref="105"/><tag k="highway" v="residential"/>
  <tag k="name" v="Rue Grimaldi"/></way>
<way id="203"><nd ref="106"/><nd ref="107"/><tag k="highway" v="residential"/><tag k="name" v="Rue Grimaldi"/></way>
<node id="110" lat="43.7300" lon="7.4100"/>
<node id="111" lat="43.7400" lon="7.4100"/>
<node id="112" lat="43.7400" lon="7.4400"/>
<way id="300"><nd ref="110"/><nd ref="111"/><tag k="boundary" v="administrative"/></way>
<way id="301"><nd ref="111"/><nd ref="112"/><tag k="boundary" v="administrative"/></way>
<relation id="400"><member type="way" ref="300" role="outer"/><member type="way" ref="301" role="outer"/>
  <tag k="type" v="boundary"/><tag k="boundary" v="administrative"/><tag k="admin_level" v="2"/>
  <tag k="ISO3166-1" v="MC"/></relation>
<relation id="401"><member type="way" ref="301" role="outer"/><member type="way" ref="990" role="outer"/>
  <member type="way" ref="991" role="outer"/><tag k="type" v="boundary"/><tag k="boundary" v="administrative"/>
  <tag k="admin_level" v="2"/><tag k="ISO3166-1" v="FR"/></relation>
<node id="120" lat="43.7309" lon="7.4240"/>
<node id="121" lat="43.7309" lon="7.4260"/>
<node id="122" lat="43.7306" lon="7.4240"/>
<node id="123" lat="43.7306" lon="7.4260"/>
<way id="310"><nd ref="120"/><nd ref="121"/><tag k="highway" v="footway"/></way>
<way id="311"><nd ref="122"/><nd ref="123"/><tag k="highway" v="service"/><tag k="access" v="private"/></way>
</osm>
)";

}  // namespace

// Records a test failure when the extract cannot be read but still returns a usable region, so
// callers go on and fail on their own expectations.
std::shared_ptr<const geo::Region> fixtureRegion() {
  // The process id in the file name keeps test processes running at the same time from writing to
  // the same file.
  const auto path =
      std::filesystem::temp_directory_path() / ("vendrosk-search-" + std::to_string(getpid()) + ".osm");
  // The temporary stream is destroyed at the end of this statement, so the file is flushed and
  // closed before it is read.
  std::ofstream(path) << kOsm;
  const auto loaded = geo::readExtract(path.string());
  // The file is removed before the result is checked, so it is deleted whether or not loading
  // succeeded.
  std::filesystem::remove(path);
  // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in functions
  // returning void.
  EXPECT_TRUE(loaded) << loaded.error;
  // On failure an empty region is returned rather than a null pointer.
  return loaded ? loaded.region : std::make_shared<geo::Region>();
}

}  // namespace searchtest
