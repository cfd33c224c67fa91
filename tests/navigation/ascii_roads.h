#pragma once

// Small road networks drawn as text, for routing tests.
//
//   A---B>>>C      letters and digits are junctions, one character is 20 m;
//   |   |   v      '-' and '|' are two-way roads, '/' and '\' diagonal ones;
//   D---E---F      '>' '<' 'v' '^' make the road one-way in the arrow's direction.
//
// Roads are named by listing their junctions: {"ABC", "Rue Grimaldi"} names A-B and B-C; road
// classes are given the same way (residential otherwise).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kits/navigation/road_graph.h"

namespace navtest {

struct AsciiRoads {
  std::shared_ptr<const nav::RoadGraph> graph;
  std::map<char, location::Coordinate> at;
  location::Coordinate offset(char node, double northMetres, double eastMetres) const;
};

inline constexpr double kCellMetres = 20;

AsciiRoads drawRoads(const std::vector<std::string>& picture,
                     const std::map<std::string, std::string>& names = {},
                     const std::map<std::string, geo::RoadClass>& classes = {});

}  // namespace navtest
