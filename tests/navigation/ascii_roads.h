#pragma once

// Small road networks drawn as text, for routing tests.
//
//   A---B>>>C      letters and digits are junctions, one character is 20 m;
//   |   |   v      '-' and '|' are two-way roads, '/' and '\' diagonal ones;
//   D---E~~~F      '>' '<' 'v' '^' make the road one-way in the arrow's direction;
//                  '~' is a car ferry.
//
// Each piece between two junctions becomes an OpenStreetMap way, read back through the region
// loader, so the tags given here go through the same rules as a real map. Roads are named by
// listing their junctions: {"ABC", "Rue Grimaldi"} names A-B and B-C; classes and further tags
// ("motor_vehicle=destination maxspeed=30", space-separated, replacing what the picture implies,
// "highway=track" included) are given the same way; roads are residential otherwise. Turn
// restrictions list from-via-to junctions: {"ABE", "restriction=no_left_turn"} forbids turning
// from A-B into B-E at B; {"ABCE", ...} runs via the road B-C (and longer lists via more roads).

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kits/geo/region.h"
#include "kits/navigation/road_graph.h"
#include "platform/location/geodesy.h"

namespace navtest {

struct AsciiRoads {
  std::shared_ptr<const geo::Region> region;
  std::shared_ptr<const nav::RoadGraph> graph;
  std::map<char, location::Coordinate> at;
  location::Coordinate offset(char node, double northMetres, double eastMetres) const;
};

inline constexpr double kCellMetres = 20;

struct RoadTables {
  std::map<std::string, std::string> names;
  std::map<std::string, geo::RoadClass> classes;
  std::map<std::string, std::string> tags;
  std::vector<std::pair<std::string, std::string>> restrictions;
};

AsciiRoads drawRoads(const std::vector<std::string>& picture, const RoadTables& tables = {});

}  // namespace navtest
