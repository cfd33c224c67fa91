// Drives the fastest route between two points of the bundled region and prints it as a GPX track,
// one point per `interval` seconds at a steady `speed`: example drives that keep to real roads.
//
//   route_to_gpx FROM_LAT,FROM_LON TO_LAT,TO_LON [SPEED_M_S [INTERVAL_S [NAME]]]
#include <cstdio>
#include <string>
#include <variant>

#include "kits/geo/region.h"
#include "kits/navigation/router.h"

namespace {

std::optional<location::Coordinate> parseCoordinate(const std::string& text) {
  double latitude = 0, longitude = 0;
  if (std::sscanf(text.c_str(), "%lf,%lf", &latitude, &longitude) != 2) return std::nullopt;
  return location::Coordinate{latitude, longitude};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s FROM_LAT,FROM_LON TO_LAT,TO_LON [SPEED_M_S [INTERVAL_S [NAME]]]\n",
                 argv[0]);
    return 2;
  }
  const auto from = parseCoordinate(argv[1]), to = parseCoordinate(argv[2]);
  const double speed = argc > 3 ? std::stod(argv[3]) : 12;
  const double interval = argc > 4 ? std::stod(argv[4]) : 3;
  const std::string name = argc > 5 ? argv[5] : "Example drive";
  if (!from || !to || speed <= 0 || interval <= 0) {
    std::fprintf(stderr, "coordinates are LAT,LON in degrees; speed and interval are positive\n");
    return 2;
  }
  const auto region = geo::Region::shared();
  if (region->roads().empty()) {
    std::fprintf(stderr, "no region: %s\n", geo::Region::sharedLoadError().c_str());
    return 1;
  }
  nav::Router router(nav::RoadGraph::fromRegion(*region));
  const auto result = router.calculate(nav::RouteOptions({nav::Waypoint(*from), nav::Waypoint(*to)}));
  const auto* routes = std::get_if<nav::RouteSet>(&result);
  if (!routes) {
    std::fprintf(stderr, "no route between those points\n");
    return 1;
  }
  const nav::Route& route = *routes->mainRoute();
  // The roads driven, for the person choosing the ends.
  for (const auto& leg : route.legs) {
    for (const auto& step : leg.steps) std::fprintf(stderr, "%s\n", step.roadName.c_str());
  }
  std::printf("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  std::printf("<gpx version=\"1.1\" creator=\"vendrosk\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n");
  std::printf("  <trk>\n    <name>%s</name>\n    <trkseg>\n", name.c_str());
  for (double t = 0;; t += interval) {
    const double along = std::min(route.distance, t * speed);
    const location::Coordinate c = route.pointAt(along);
    const int seconds = static_cast<int>(t);
    std::printf("      <trkpt lat=\"%.5f\" lon=\"%.5f\"><time>2026-06-01T10:%02d:%02dZ</time></trkpt>\n",
                c.latitude, c.longitude, seconds / 60, seconds % 60);
    if (along >= route.distance) break;
  }
  std::printf("    </trkseg>\n  </trk>\n</gpx>\n");
  return 0;
}
