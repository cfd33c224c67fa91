// Street names along their roads: where they go on a line, that they read upright and never
// cover each other, and that a drawn frame shows them on the named roads.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "kits/map/label_placement.h"
#include "kits/map/map_renderer.h"
#include "map_test_support.h"
#include "platform/render/draw_capture.h"

namespace {

using mapkit::LabelBox;
using mapkit::placeAlongLine;
constexpr double kPi = std::numbers::pi;

TEST(RoadLabelPlacementTest, LabelsTurnWithTheRoadButNeverReadUpsideDown) {
  // Straight lines in every direction: the label sits mid-line, turned to it or half a turn more.
  for (int step = 0; step < 16; ++step) {
    const double heading = step * kPi / 8;
    const ui::Point a{200, 200}, b{200 + 100 * std::cos(heading), 200 + 100 * std::sin(heading)};
    const auto at = placeAlongLine({a, b}, 60);
    ASSERT_TRUE(at) << step;
    EXPECT_GT(at->angle, -kPi / 2 - 1e-9) << step;
    EXPECT_LE(at->angle, kPi / 2 + 1e-9) << step;
    EXPECT_NEAR(std::sin(at->angle - heading), 0, 1e-9) << step;  // along the line, either way
    EXPECT_NEAR(at->center.x, (a.x + b.x) / 2, 1e-9);
    EXPECT_NEAR(at->center.y, (a.y + b.y) / 2, 1e-9);
  }
  const std::pair<double, double> angles[] = {
      {0, 0},
      {kPi, 0},
      {-kPi / 2, kPi / 2},
      {kPi / 2, kPi / 2},
      {3 * kPi / 4, -kPi / 4},
      {-3 * kPi / 4, kPi / 4},
      {2 * kPi + 0.1, 0.1},
  };
  for (auto [angle, readable] : angles) EXPECT_NEAR(mapkit::readableAngle(angle), readable, 1e-9) << angle;
}

TEST(RoadLabelPlacementTest, TheLabelTakesTheLongestStraightStretchThatFitsIt) {
  // A short leg, a sharp bend, then a long straight made of several nodes.
  const std::vector<ui::Point> bent = {{0, 0}, {30, 0}, {30, 40}, {30, 90}, {30.5, 140}, {30, 190}};
  const auto at = placeAlongLine(bent, 100);
  ASSERT_TRUE(at);
  EXPECT_NEAR(at->center.x, 30, 0.1);
  EXPECT_NEAR(at->center.y, 95, 0.1);
  EXPECT_NEAR(std::abs(at->angle), kPi / 2, 0.01);
  EXPECT_NEAR(at->length, 190, 0.1);
  // A zig-zag with no straight stretch as long as the text: no label rather than one across corners.
  EXPECT_FALSE(placeAlongLine({{0, 0}, {20, 20}, {40, 0}, {60, 20}, {80, 0}}, 40));
  EXPECT_FALSE(placeAlongLine({{0, 0}}, 1));
}

TEST(RoadLabelPlacementTest, OnlyTheOnScreenPartsOfARoadCarryItsName) {
  const ui::Rect screen = ui::Rect::make(0, 0, 100, 100);
  using Line = std::vector<ui::Point>;
  // In, out and back in: two pieces, cut where the road crosses the edge.
  const auto pieces = mapkit::clipLine({{50, 50}, {150, 50}, {150, 80}, {50, 80}}, screen);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0], (Line{{50, 50}, {100, 50}}));
  EXPECT_EQ(pieces[1], (Line{{100, 80}, {50, 80}}));
  // A road crossing the whole screen between two far nodes keeps the crossing.
  EXPECT_EQ(mapkit::clipLine({{-100, 10}, {300, 10}}, screen), std::vector<Line>{(Line{{0, 10}, {100, 10}})});
  EXPECT_TRUE(mapkit::clipLine({{-100, -10}, {300, -10}}, screen).empty());
}

TEST(RoadLabelPlacementTest, TurnedBoxesOverlapOnlyWhereTheyReallyMeet) {
  struct Case {
    LabelBox a, b;
    bool overlap;
  };
  const Case cases[] = {
      {{{0, 0}, {100, 10}, 0}, {{50, 0}, {100, 10}, 0}, true},
      {{{0, 0}, {100, 10}, 0}, {{0, 10}, {100, 10}, 0}, false},      // edges touch
      {{{0, 0}, {100, 10}, 0}, {{0, 0}, {100, 10}, kPi / 2}, true},  // a cross
      // Two parallel diagonal labels: their upright bounding boxes overlap, the labels do not.
      {{{0, 0}, {100, 10}, kPi / 4}, {{10, -10}, {100, 10}, kPi / 4}, false},
      {{{0, 0}, {100, 10}, kPi / 4}, {{4, -4}, {100, 10}, kPi / 4}, true},
      {{{0, 0}, {20, 10}, 0.3}, {{300, 300}, {20, 10}, 0.3}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mapkit::overlap(c.a, c.b), c.overlap);
    EXPECT_EQ(mapkit::overlap(c.b, c.a), c.overlap);
  }
  mapkit::LabelCollisions collisions;
  EXPECT_TRUE(collisions.place(cases[0].a));
  EXPECT_FALSE(collisions.place(cases[0].b));
  EXPECT_TRUE(collisions.place(cases[1].b));
  EXPECT_EQ(collisions.placed().size(), 2u);
}

class RoadLabelFrameTest : public maptest::MapTest {
 protected:
  // The base map of the view's camera, and the labels it drew.
  static std::pair<ui::PixelBuffer, std::vector<mapkit::PlacedLabel>> paint(const mapkit::Map& map,
                                                                            const mapkit::Style& style) {
    ui::PixelBuffer pixels(390, 844);
    auto labels = mapkit::paintBaseMap(pixels, 1, map.transform(), style, *map.region());
    return {std::move(pixels), std::move(labels)};
  }

  // Screen distance from `p` to the nearest road called `name`.
  static double distanceToRoadNamed(const mapkit::Map& map, const std::string& name, ui::Point p) {
    double best = INFINITY;
    const auto& region = *map.region();
    const auto transform = map.transform();
    for (const auto& road : region.roads()) {
      if (road.name != name) continue;
      for (std::size_t i = 0; i + 1 < road.nodes.size(); ++i) {
        const ui::Point a = transform.worldToScreen(region.nodes()[road.nodes[i]].world);
        const ui::Point b = transform.worldToScreen(region.nodes()[road.nodes[i + 1]].world);
        const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
        const double t =
            length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0;
        best = std::min(best, std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y));
      }
    }
    return best;
  }
};

TEST_F(RoadLabelFrameTest, StreetNamesAreDrawnOnTheirRoadsUprightAndApart) {
  auto view = makeMapView(17);
  // Fontvieille's grid of straight streets below the rock.
  view->map().setCamera({location::Coordinate{43.7347, 7.4206}, 17, 0, 0});
  const mapkit::Map& map = view->map();
  ASSERT_TRUE(map.region());
  const auto [pixels, labels] = paint(map, map.style());

  // The same frame without the design's street names.
  auto sheet = std::make_shared<mapkit::StyleSheet>(map.style().sheet());
  std::erase_if(sheet->layers, [](const mapkit::BaseLayer& l) { return l.id == "road-label"; });
  const mapkit::Style withoutNames(map.style().uri(), sheet);
  const auto [plain, plainLabels] = paint(map, withoutNames);

  // Street labels are those the plain frame lacks; every one lies on a road of its name.
  std::vector<mapkit::PlacedLabel> streets(labels.begin() + static_cast<std::ptrdiff_t>(plainLabels.size()),
                                           labels.end());
  ASSERT_GE(streets.size(), 2u);
  for (const auto& label : streets) {
    EXPECT_LT(distanceToRoadNamed(map, label.text, label.box.center), 2) << label.text;
    EXPECT_GT(label.box.angle, -kPi / 2) << label.text;
    EXPECT_LE(label.box.angle, kPi / 2) << label.text;
  }
  for (std::size_t i = 0; i < labels.size(); ++i)
    for (std::size_t j = i + 1; j < labels.size(); ++j)
      EXPECT_FALSE(mapkit::overlap(labels[i].box, labels[j].box))
          << labels[i].text << " / " << labels[j].text;

  // The pixels the names change are on the names, and there are many of them.
  int changed = 0, stray = 0;
  for (int y = 0; y < pixels.height(); ++y)
    for (int x = 0; x < pixels.width(); ++x) {
      if (near(pixels.pixel(x, y), plain.pixel(x, y), 0.02)) continue;
      ++changed;
      const ui::Point p{x + 0.5, y + 0.5};
      const bool onAName = std::any_of(streets.begin(), streets.end(), [&](const mapkit::PlacedLabel& l) {
        LabelBox haloed = l.box;
        haloed.size.width += 6, haloed.size.height += 6;
        return mapkit::overlap(haloed, LabelBox{p, {0.01, 0.01}, 0});
      });
      if (!onAName) ++stray;
    }
  EXPECT_GT(changed, 200);
  EXPECT_EQ(stray, 0);
}

// Over the densest part of the region, zoomed out to in: every name on the map is whole on the
// screen, and no name (halo included) lies over another or over a street's name.
TEST_F(RoadLabelFrameTest, EveryLabelIsWholeOnScreenAndClearOfTheOthers) {
  auto view = makeMapView(17);
  const ui::Rect screen = ui::Rect::make(0, 0, 390, 844);
  int labelled = 0, nearEdge = 0;
  for (double zoom : {15.0, 16.0, 16.6, 17.0, 18.0}) {
    for (int step = 0; step < 12; ++step) {
      const location::Coordinate centre{43.7300 + 0.0022 * (step / 4), 7.4150 + 0.0045 * (step % 4)};
      view->map().setCamera({centre, zoom, 0, 0});
      const mapkit::Map& map = view->map();
      const auto [pixels, labels] = paint(map, map.style());
      for (const auto& label : labels) {
        SCOPED_TRACE(label.text + " at zoom " + std::to_string(zoom));
        ++labelled;
        for (const ui::Point corner : label.box.corners()) {
          EXPECT_GE(corner.x, screen.minX());
          EXPECT_LE(corner.x, screen.maxX());
          EXPECT_GE(corner.y, screen.minY());
          EXPECT_LE(corner.y, screen.maxY());
          if (corner.x < 12 || corner.x > screen.maxX() - 12) ++nearEdge;
        }
      }
      // Each name with its halo around it.
      const auto haloed = [](LabelBox box) {
        box.size.width += 2, box.size.height += 2;
        return box;
      };
      for (std::size_t i = 0; i < labels.size(); ++i)
        for (std::size_t j = i + 1; j < labels.size(); ++j)
          EXPECT_FALSE(mapkit::overlap(haloed(labels[i].box), haloed(labels[j].box)))
              << labels[i].text << " / " << labels[j].text << " at zoom " << zoom;
    }
  }
  EXPECT_GT(labelled, 200);
  EXPECT_GT(nearEdge, 0);  // names do reach close to the edges
}

// A camera easing in changes the zoom by a hair each frame: the street names keep their fonts,
// so the text system reuses what it laid out and turned for the frame before.
TEST_F(RoadLabelFrameTest, NamesKeepTheirFontsWhileTheZoomMovesByAHair) {
  auto view = makeMapView(17);
  // The size each name is drawn in (names only; upright labels come from kept pictures).
  const auto sizesAt = [&](double zoom) {
    view->map().setCamera({location::Coordinate{43.7347, 7.4206}, zoom, 0, 0});
    ui::DrawCapture capture;
    paint(view->map(), view->map().style());
    std::map<std::string, double> sizes;
    for (const auto& text : capture.commands(ui::DrawCommand::Kind::text)) sizes[text.text] = text.font->size;
    return sizes;
  };
  const auto before = sizesAt(16.6);
  const auto sizesOfCommonNames = [&](const std::map<std::string, double>& after) {
    std::vector<std::pair<double, double>> pairs;
    for (const auto& [name, size] : after)
      if (auto found = before.find(name); found != before.end()) pairs.emplace_back(found->second, size);
    return pairs;
  };
  const auto hairAway = sizesOfCommonNames(sizesAt(16.6 + 1e-4));
  ASSERT_GE(hairAway.size(), 3u);
  for (const auto& [was, is] : hairAway) EXPECT_EQ(is, was);
  // A step the eye can tell still changes them.
  const auto stepAway = sizesOfCommonNames(sizesAt(16.9));
  ASSERT_GE(stepAway.size(), 3u);
  for (const auto& [was, is] : stepAway) EXPECT_GT(is, was);
}

// Each band of the picture draws the names over its own rows: a name across the line between two
// bands shows on both sides of it.
TEST_F(RoadLabelFrameTest, NamesAcrossTheLineBetweenBandsShowOnBothSides) {
  auto view = makeMapView(17);
  const int seams[] = {844 / 3, 844 * 2 / 3};  // a 844-pixel picture is painted in three bands
  int crossing = 0;
  for (int step = 0; step < 40 && crossing < 3; ++step) {
    view->map().setCamera(
        {location::Coordinate{43.7300 + 0.0011 * (step / 8), 7.4170 + 0.0017 * (step % 8)}, 17, 0, 0});
    const mapkit::Map& map = view->map();
    const auto [pixels, labels] = paint(map, map.style());
    auto sheet = std::make_shared<mapkit::StyleSheet>(map.style().sheet());
    std::erase_if(sheet->layers, [](const mapkit::BaseLayer& l) { return l.id == "road-label"; });
    const auto [plain, plainLabels] = paint(map, mapkit::Style(map.style().uri(), sheet));
    for (std::size_t i = plainLabels.size(); i < labels.size(); ++i) {
      const LabelBox& box = labels[i].box;
      const auto corners = box.corners();
      const auto [top, bottom] = std::minmax_element(corners.begin(), corners.end(),
                                                     [](ui::Point a, ui::Point b) { return a.y < b.y; });
      for (int seam : seams) {
        if (top->y > seam - 4 || bottom->y < seam + 4) continue;
        // Pixels the name changes in the three rows above the line and the three below it.
        const auto changedIn = [&](int y0, int y1) {
          int changed = 0;
          for (int y = y0; y < y1; ++y)
            for (int x = 0; x < pixels.width(); ++x)
              if (mapkit::overlap(box, LabelBox{{x + 0.5, y + 0.5}, {0.01, 0.01}, 0}) &&
                  !near(pixels.pixel(x, y), plain.pixel(x, y), 0.02))
                ++changed;
          return changed;
        };
        SCOPED_TRACE(labels[i].text);
        EXPECT_GT(changedIn(seam - 3, seam), 0);
        EXPECT_GT(changedIn(seam, seam + 3), 0);
        ++crossing;
      }
    }
  }
  EXPECT_GE(crossing, 3);
}

}  // namespace
