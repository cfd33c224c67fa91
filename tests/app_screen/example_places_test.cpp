// The places the program and its examples put the phone are on real roads of the bundled region.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "kits/geo/region.h"
#include "kits/navigation/road_graph.h"
#include "platform/location/gpx_track.h"
#include "runner/options.h"

namespace vendrosk::testing {
namespace {

// A fix this close to a road's centre line is on the road.
constexpr double kOnRoadMeters = 8;

const std::filesystem::path kExamples = std::filesystem::path(VENDROSK_SOURCE_DIR) / "examples";

struct Place {
  std::string where;
  location::Coordinate coordinate;
};

// Every fix of the example tracks and every `location LAT LON ...` line of the example scripts.
std::vector<Place> examplePlaces() {
  std::vector<Place> places;
  for (const auto& entry : std::filesystem::directory_iterator(kExamples)) {
    const auto& path = entry.path();
    if (path.extension() == ".gpx") {
      const auto track = location::GpxTrack::load(path);
      for (std::size_t i = 0; i < track.points.size(); ++i) {
        places.push_back(
            {path.filename().string() + " point " + std::to_string(i), track.points[i].coordinate});
      }
    } else if (path.extension() == ".txt") {
      std::ifstream file(path);
      std::string line;
      for (int number = 1; std::getline(file, line); ++number) {
        std::istringstream words(line);
        std::string command;
        location::Coordinate c;
        if (words >> command && command == "location" && words >> c.latitude >> c.longitude) {
          places.push_back({path.filename().string() + ":" + std::to_string(number), c});
        }
      }
    }
  }
  return places;
}

TEST(ExamplePlacesTest, TheDefaultLocationAndEveryExampleFixLieOnARoad) {
  const auto region = geo::Region::shared();
  ASSERT_FALSE(region->roads().empty()) << geo::Region::sharedLoadError();
  const auto graph = nav::RoadGraph::fromRegion(*region);

  std::vector<Place> places = examplePlaces();
  EXPECT_GT(places.size(), 10u);
  places.push_back({"the default location", runner::kDefaultLocation});
  // The default is beside the harbour, on the boulevard along its quays.
  const auto home = graph->snap(runner::kDefaultLocation, kOnRoadMeters);
  ASSERT_TRUE(home);
  EXPECT_EQ(graph->roadName(home->arc), "Boulevard Albert 1er");
  for (const Place& place : places) {
    const auto snapped = graph->snap(place.coordinate, 250);
    ASSERT_TRUE(snapped) << place.where << " is nowhere near a road";
    EXPECT_LE(snapped->distance, kOnRoadMeters)
        << place.where << " is " << snapped->distance << " m from " << graph->roadName(snapped->arc);
  }
}

}  // namespace
}  // namespace vendrosk::testing
