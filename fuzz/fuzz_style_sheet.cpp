// Reading a map design, then evaluating every filter and value the way drawing does.
#include <cstdint>
#include <string>

#include "kits/map/style.h"
#include "kits/map/style_sheet.h"

// Results of every call below are thrown away: the run only checks that parsing, filtering,
// evaluation and style building do not crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto sheet = mapkit::parseStyleSheet(std::string(reinterpret_cast<const char*>(data), size), error);
  // A sheet that fails to parse ends the run; the error text is never inspected.
  if (!sheet) return 0;
  // Three features (a named road with a number, a park with a category, an empty object) so
  // filters meet present, differing and missing properties.
  const mapkit::Json features[] = {
      {{"class", "primary"}, {"name", "Rue Grimaldi"}, {"lanes", 2}},
      {{"class", "park"}, {"category", "leisure"}},
      mapkit::Json::object(),
  };
  for (const auto& layer : sheet->layers) {
    // Four zooms, one of them fractional, exercise every layer at several levels.
    for (double zoom : {0.0, 7.5, 14.0, 22.0}) {
      for (const auto& feature : features) mapkit::passesFilter(layer.filter, {&feature, zoom});
      for (const auto* group : {&layer.paint, &layer.layout}) {
        for (const auto& [name, value] : group->items()) {
          // Each paint and layout name is read both as a number and as a color, whatever its real
          // type, with a fallback for each.
          layer.number(name, zoom, 1);
          layer.color(name, zoom, ui::Color::black());
          mapkit::evaluate(value, {&features[0], zoom});
        }
      }
    }
  }
  // The sheet is moved into the Style, so `sheet` is not touched after this line.
  mapkit::Style style("fuzz://style", std::make_shared<const mapkit::StyleSheet>(std::move(*sheet)));
  style.shows3DObjects();
  style.allLayers();
  return 0;
}
