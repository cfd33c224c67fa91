#include "ascii_roads.h"

#include <cctype>
#include <cmath>

#include "platform/location/geodesy.h"

namespace navtest {
namespace {

constexpr location::Coordinate kOrigin{43.7300, 7.4200};

bool isNode(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

location::Coordinate AsciiRoads::offset(char node, double northMetres, double eastMetres) const {
  return location::LocalPlane(at.at(node)).coordinate({eastMetres, northMetres});
}

AsciiRoads drawRoads(const std::vector<std::string>& picture, const std::map<std::string, std::string>& names,
                     const std::map<std::string, geo::RoadClass>& classes) {
  nav::RoadGraphBuilder builder;
  AsciiRoads roads;
  std::map<char, std::uint32_t> ids;
  const auto cell = [&](int row, int col) -> char {
    if (row < 0 || row >= static_cast<int>(picture.size())) return ' ';
    const std::string& line = picture[static_cast<std::size_t>(row)];
    return col >= 0 && col < static_cast<int>(line.size()) ? line[static_cast<std::size_t>(col)] : ' ';
  };
  const location::LocalPlane plane(kOrigin);
  for (int row = 0; row < static_cast<int>(picture.size()); ++row) {
    for (int col = 0; col < static_cast<int>(picture[static_cast<std::size_t>(row)].size()); ++col) {
      const char c = cell(row, col);
      if (!isNode(c)) continue;
      const location::Coordinate at = plane.coordinate({col * kCellMetres, -row * kCellMetres});
      roads.at[c] = at;
      ids[c] = builder.addNode(at);
    }
  }
  const auto lookUp = [](const auto& table, char a, char b, auto fallback) {
    for (const auto& [chain, value] : table) {
      for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        if ((chain[i] == a && chain[i + 1] == b) || (chain[i] == b && chain[i + 1] == a)) return value;
      }
    }
    return fallback;
  };
  struct Direction {
    int dRow, dCol;
    const char* road;  // characters of the road in this direction
    char forward, backward;
  };
  const Direction directions[] = {
      {0, 1, "-<>", '>', '<'}, {1, 0, "|v^", 'v', '^'}, {1, 1, "\\", 0, 0}, {1, -1, "/", 0, 0}};
  for (const auto& [node, id] : ids) {
    (void)id;
    const location::PlanePoint at = plane.point(roads.at.at(node));
    const int row = static_cast<int>(std::lround(-at.y / kCellMetres));
    const int col = static_cast<int>(std::lround(at.x / kCellMetres));
    for (const Direction& d : directions) {
      geo::OneWay oneWay = geo::OneWay::no;
      int r = row + d.dRow, c = col + d.dCol;
      bool any = false;
      while (std::string(d.road).find(cell(r, c)) != std::string::npos && cell(r, c) != ' ') {
        if (d.forward && cell(r, c) == d.forward) oneWay = geo::OneWay::forward;
        if (d.backward && cell(r, c) == d.backward) oneWay = geo::OneWay::backward;
        any = true;
        r += d.dRow;
        c += d.dCol;
      }
      if (!any || !isNode(cell(r, c))) continue;
      const char other = cell(r, c);
      nav::RoadAttributes attributes;
      attributes.roadClass = lookUp(classes, node, other, geo::RoadClass::residential);
      attributes.name = lookUp(names, node, other, std::string());
      attributes.oneWay = oneWay;
      builder.addRoad({ids.at(node), ids.at(other)}, attributes);
    }
  }
  roads.graph = builder.build();
  return roads;
}

}  // namespace navtest
