// A map with an opaque ground hides what lies under it, so the renderer may leave that out; the
// frame must stay the one drawn with it.
#include <gtest/gtest.h>

#include "kits/map/map_renderer.h"
#include "map/map_test_support.h"
#include "platform/render/draw_capture.h"

namespace {

std::shared_ptr<const mapkit::StyleSheet> sheet(const std::string& layers) {
  std::string error;
  auto parsed = mapkit::parseStyleSheet(R"({"layers": [)" + layers + "]}", error);
  EXPECT_TRUE(parsed) << error;
  return parsed ? std::make_shared<const mapkit::StyleSheet>(std::move(*parsed)) : nullptr;
}

TEST(BaseMapOpacity, OnlyAnOpaqueGroundFirstAtTheZoomCoversTheView) {
  const std::string fill = R"({"id": "land", "type": "fill", "source-layer": "landuse"})";
  struct Case {
    const char* name;
    std::string layers;
    bool opaque;
  };
  const Case cases[] = {
      {"opaque ground", R"({"id": "g", "type": "background", "paint": {"background-color": "#223344"}})",
       true},
      {"translucent colour",
       R"({"id": "g", "type": "background", "paint": {"background-color": "#22334480"}})", false},
      {"faded ground",
       R"({"id": "g", "type": "background", "paint": {"background-color": "#223344", "background-opacity": 0.9}})",
       false},
      {"no ground", fill, false},
      {"ground only from a closer zoom",
       R"({"id": "g", "type": "background", "minzoom": 18, "paint": {"background-color": "#223344"}}, )" +
           fill,
       false},
      {"ground after an earlier one ends",
       R"({"id": "far", "type": "background", "maxzoom": 10, "paint": {"background-color": "#22334400"}},
          {"id": "g", "type": "background", "paint": {"background-color": "#223344"}})",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const mapkit::Style style("test://ground", sheet(c.layers));
    EXPECT_EQ(mapkit::baseMapIsOpaque(style, 15), c.opaque);
  }
  EXPECT_TRUE(mapkit::baseMapIsOpaque(mapkit::Style(), 15));  // the neutral ground before a design
}

class MapOverGroundTest : public maptest::MapTest {};

// The window's red ground under a map of the Western design is left out, and the frame is the
// one drawn with it.
TEST_F(MapOverGroundTest, GroundUnderTheMapIsLeftOutWithoutChangingTheFrame) {
  const ui::Color red = ui::Color::rgba(1, 0, 0, 1);
  auto root = std::make_shared<ui::View>(ui::Rect::make(0, 0, 390, 844));
  root->setBackgroundColor(red);
  auto map = makeMapView();
  root->addSubview(map);

  ui::PixelBuffer drawn;
  {
    ui::DrawCapture capture;
    drawn = ui::renderToPixels(*root, 2);
    for (const auto& fill : capture.commands(ui::DrawCommand::Kind::fill)) EXPECT_NE(fill.color, red);
  }
  ui::PixelBuffer expected(drawn.width(), drawn.height());
  {
    ui::GraphicsContext context(expected, 2);
    context.fillRect(root->bounds(), red);
    root->setBackgroundColor(std::nullopt);
    ui::drawHierarchy(*root, context);
  }
  int differing = 0;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x)
      if (drawn.pixel(x, y) != expected.pixel(x, y)) ++differing;
  EXPECT_EQ(differing, 0);
}

}  // namespace
