/*
 * Builds an in-memory road graph of a side × side street grid. Each junction becomes a node, and
 * its id is stored row-major in `ids`. Then one road runs along each row and one along each column
 * through those ids. Each road's class, one-way direction and name come from its line index alone.
 */
#include "grid_network.h"

#include <vector>

#include "platform/location/geodesy.h"

namespace navbench {

std::shared_ptr<const nav::RoadGraph> makeGridNetwork(int side) {
  constexpr double kSpacing = 100;
  const location::LocalPlane plane({43.0, 7.0});
  nav::RoadGraphBuilder builder;
  // Row-major: junction (r, c) sits at r * side + c. With side 3, (1, 2) is at index 5.
  std::vector<std::uint32_t> ids(static_cast<std::size_t>(side) * side);
  for (int r = 0; r < side; ++r) {
    for (int c = 0; c < side; ++c) {
      ids[static_cast<std::size_t>(r) * side + c] =
          builder.addNode(plane.coordinate({c * kSpacing, r * kSpacing}));
    }
  }
  // Rows and columns share this numbering, so row r and column r get identical attributes.
  const auto attributes = [](int line) {
    nav::RoadAttributes road;
    road.roadClass = line % 50 == 0   ? geo::RoadClass::primary
                     : line % 10 == 0 ? geo::RoadClass::secondary
                                      : geo::RoadClass::residential;
    if (line % 7 == 3) road.oneWay = (line / 7) % 2 ? geo::OneWay::forward : geo::OneWay::backward;
    road.name = "Street " + std::to_string(line);
    return road;
  };
  for (int r = 0; r < side; ++r) {
    std::vector<std::uint32_t> row(ids.begin() + static_cast<long>(r) * side,
                                   ids.begin() + static_cast<long>(r + 1) * side);
    builder.addRoad(std::move(row), attributes(r));
  }
  for (int c = 0; c < side; ++c) {
    std::vector<std::uint32_t> column;
    for (int r = 0; r < side; ++r) column.push_back(ids[static_cast<std::size_t>(r) * side + c]);
    builder.addRoad(std::move(column), attributes(c));
  }
  return builder.build();
}

}  // namespace navbench
