/*
 * Renders a map view after style edits and checks chosen pixels. It covers route line width, dash
 * and opacity, layer order, symbol filters, anchors and overlap, circles, annotations, the
 * location puck, the compass, base-map caching and redraw requests. The fixture makes one map view
 * per test, and at and point turn view points into coordinates and point features, so geometry
 * lands where the pixels are read. The puck checks rely on kCasinoSquare being drawn at the view
 * centre, 195, 422.
 */
#include <cstring>

#include "map_test_support.h"
#include "platform/graphics/system_colors.h"

using maptest::MapTest;

namespace {
const ui::Color kMagenta = ui::Color::rgba(1, 0, 1);
const ui::Color kRed = ui::Color::rgba(1, 0, 0);
const ui::Color kGreen = ui::Color::rgba(0, 1, 0);
}  // namespace

class LayersTest : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    view = makeMapView();
  }
  mapkit::Style& style() { return view->map().style(); }
  // The coordinate drawn at that view point under the current camera.
  location::Coordinate at(double x, double y) { return view->map().coordinate({x, y}); }
  mapkit::Feature point(double x, double y, mapkit::Json properties = mapkit::Json::object()) {
    // Builds a feature with an empty id at that coordinate. Properties default to an empty object,
    // so a filter sees no flags.
    return mapkit::Feature{"", at(x, y), std::move(properties)};
  }
  std::shared_ptr<mapkit::MapView> view;
};

TEST_F(LayersTest, RouteLinePropertiesReachThePixels) {
  // A horizontal route across the middle of the screen.
  ASSERT_TRUE(
      style().addSource("route", {{mapkit::Feature{"r", mapkit::LineString{at(0, 422), at(390, 422)}}}}));
  mapkit::LineLayer line{"route-line", "route"};
  line.lineColor = kMagenta;
  line.lineWidth = 10;
  line.lineDasharray = std::vector<double>{2, 2};  // 20 points on, 20 off (in line widths)
  ASSERT_TRUE(style().addLayer(line));
  auto pixels = render(*view);
  // With dashes of 20 on and 20 off from x 0, x 10 and 50 fall in dashes and x 30 in a gap. y 440
  // is 18 below the line, outside its half-width of 5.
  EXPECT_TRUE(near(pixels.pixel(10, 422), kMagenta));
  EXPECT_TRUE(near(pixels.pixel(50, 425), kMagenta));
  EXPECT_FALSE(near(pixels.pixel(30, 422), kMagenta)) << "a dash gap";
  EXPECT_FALSE(near(pixels.pixel(10, 440), kMagenta)) << "outside the 10-point width";

  // Unset dash: solid; half opacity blends with the map below.
  line.lineDasharray.reset();
  // Half opacity mixes magenta with the map below, so red and blue stay high without reaching
  // full.
  line.lineOpacity = 0.5;
  ASSERT_TRUE(style().updateLayer(line));
  pixels = render(*view);
  const ui::Color blended = pixels.pixel(30, 422);
  EXPECT_FALSE(near(blended, kMagenta));
  EXPECT_GT(blended.red, 0.6);
  EXPECT_GT(blended.blue, 0.35);

  // The observable layer list carries every property as set.
  const auto* stored = std::get_if<mapkit::LineLayer>(style().layer("route-line"));
  ASSERT_NE(stored, nullptr);
  // The stored copy equals the edited one, including the reset dash array.
  EXPECT_EQ(*stored, line);
  EXPECT_EQ(style().allLayers().back(), (mapkit::LayerInfo{"route-line", "line", true}));
}

TEST_F(LayersTest, LayerOrderDecidesWhatIsOnTop) {
  ASSERT_TRUE(
      style().addSource("route", {{mapkit::Feature{"r", mapkit::LineString{at(0, 300), at(390, 300)}}}}));
  mapkit::LineLayer casing{"casing", "route"}, top{"line", "route"};
  casing.lineColor = kGreen, casing.lineWidth = 20;
  top.lineColor = kMagenta, top.lineWidth = 6;
  ASSERT_TRUE(style().addLayer(top));
  // The casing is added second but placed under the line.
  ASSERT_TRUE(style().addLayer(casing, mapkit::LayerPosition::below("line")));
  EXPECT_FALSE(style().addLayer(casing)) << "ids are unique";
  EXPECT_FALSE(style().addLayer(mapkit::LineLayer{"orphan", "nosource"})) << "the source must exist";
  auto pixels = render(*view);
  // On the route the thin magenta line wins. 8 points off it, only the 20-point green casing
  // reaches.
  EXPECT_TRUE(near(pixels.pixel(100, 300), kMagenta));
  EXPECT_TRUE(near(pixels.pixel(100, 308), kGreen));
  // An empty position moves the casing to the top, so its green now covers the line.
  ASSERT_TRUE(style().moveLayer("casing", {}));
  EXPECT_TRUE(near(render(*view).pixel(100, 300), kGreen));
  ASSERT_TRUE(style().removeLayer("casing"));
  EXPECT_FALSE(style().layerExists("casing"));
  EXPECT_TRUE(near(render(*view).pixel(100, 300), kMagenta));
}

TEST_F(LayersTest, SymbolLayerFilterAndPlacement) {
  ASSERT_TRUE(style().addImage("waypoint", solidImage(kRed)));
  ASSERT_TRUE(style().addImage("other", solidImage(kGreen)));
  ASSERT_TRUE(
      style().addSource("waypoints", {{point(100, 200, {{"waypointCompleted", true}}),
                                       point(200, 200, {{"waypointCompleted", false}}), point(300, 200)}}));
  mapkit::SymbolLayer symbols{"waypoints", "waypoints"};
  symbols.iconImage = "waypoint";
  symbols.iconAnchor = mapkit::IconAnchor::bottom;
  // Keeps features whose flag is not true, which includes the feature without the property.
  symbols.filter = mapkit::Json::parse(R"(["!=", ["get", "waypointCompleted"], true])");
  ASSERT_TRUE(style().addLayer(symbols));
  auto pixels = render(*view);
  EXPECT_FALSE(near(pixels.pixel(100, 195), kRed)) << "completed waypoints are filtered out";
  EXPECT_TRUE(near(pixels.pixel(200, 195), kRed));
  EXPECT_TRUE(near(pixels.pixel(300, 195), kRed)) << "a missing property is not true";
  EXPECT_FALSE(near(pixels.pixel(200, 203), kRed)) << "bottom anchor: the icon sits above its point";

  // A second icon on the same spot is dropped unless it may overlap.
  ASSERT_TRUE(style().addSource("others", {{point(200, 200)}}));
  mapkit::SymbolLayer others{"others", "others"};
  others.iconImage = "other";
  others.iconAnchor = mapkit::IconAnchor::bottom;
  ASSERT_TRUE(style().addLayer(others));
  EXPECT_TRUE(near(render(*view).pixel(200, 195), kRed));
  others.iconAllowOverlap = true;
  ASSERT_TRUE(style().updateLayer(others));
  // With overlap allowed the green icon shows, because its layer is drawn above the red one.
  EXPECT_TRUE(near(render(*view).pixel(200, 195), kGreen));

  // A signed-distance-field image is a mask drawn in the icon colour (black), whatever its pixels.
  ASSERT_TRUE(style().addImage("waypoint", solidImage(kRed), true, {1, 2, 3, 4}));
  EXPECT_TRUE(style().image("waypoint")->sdf);
  EXPECT_EQ(style().image("waypoint")->contentInsets, (ui::EdgeInsets{1, 2, 3, 4}));
  // The unfiltered third point now shows the black mask instead of red.
  EXPECT_TRUE(near(render(*view).pixel(300, 195), ui::Color::black()));
  // An empty name and a null image are both refused.
  EXPECT_FALSE(style().addImage("", solidImage(kRed)));
  EXPECT_FALSE(style().addImage("empty", nullptr));
}

TEST_F(LayersTest, EachIconAnchorSitsOnTheFeaturePoint) {
  ASSERT_TRUE(style().addImage("pin", solidImage(kRed, 10)));
  ASSERT_TRUE(style().addSource("pins", {{point(200, 400)}}));
  mapkit::SymbolLayer symbols{"pins", "pins"};
  symbols.iconImage = "pin";
  ASSERT_TRUE(style().addLayer(symbols));
  using enum mapkit::IconAnchor;
  // Where the 10-point icon's top-left corner lands for each anchor.
  const struct {
    mapkit::IconAnchor anchor;
    int left, top;
  } cases[] = {{center, 195, 395},   {left, 200, 395},       {right, 190, 395},
               {top, 195, 400},      {bottom, 195, 390},     {topLeft, 200, 400},
               {topRight, 190, 400}, {bottomLeft, 200, 390}, {bottomRight, 190, 390}};
  // For a 10-point icon on point 200, 400, the anchor names the icon part placed on the point. For
  // example, bottomRight puts the top-left corner 10 up and 10 left, at 190, 390.
  for (const auto& c : cases) {
    symbols.iconAnchor = c.anchor;
    ASSERT_TRUE(style().updateLayer(symbols));
    const auto pixels = render(*view);
    const auto red = [&](int x, int y) { return near(pixels.pixel(x, y), kRed); };
    SCOPED_TRACE(static_cast<int>(c.anchor));
    // The icon must be red just inside two opposite corners and clear two points beyond each edge,
    // which fixes the box to within those margins.
    EXPECT_TRUE(red(c.left + 1, c.top + 1) && red(c.left + 8, c.top + 8));
    EXPECT_FALSE(red(c.left - 2, c.top + 5) || red(c.left + 12, c.top + 5));
    EXPECT_FALSE(red(c.left + 5, c.top - 2) || red(c.left + 5, c.top + 12));
  }
}

TEST_F(LayersTest, CircleLayerDrawsPointFeatures) {
  ASSERT_TRUE(style().addSource("stops", {{point(150, 500)}}));
  mapkit::CircleLayer circles{"stops", "stops"};
  circles.circleColor = kGreen;
  circles.circleRadius = 8;
  ASSERT_TRUE(style().addLayer(circles));
  auto pixels = render(*view);
  // With radius 8, a pixel 5 points from the centre is inside and one 10 points away is outside.
  EXPECT_TRUE(near(pixels.pixel(150, 500), kGreen));
  EXPECT_TRUE(near(pixels.pixel(155, 500), kGreen));
  EXPECT_FALSE(near(pixels.pixel(160, 500), kGreen));
}

TEST_F(LayersTest, AnnotationsAreReplacedWholesale) {
  ASSERT_TRUE(style().addImage("quest-pin", solidImage(kRed, 10)));
  auto pins = view->annotations().makePointAnnotationManager();
  // These flags belong to the manager and survive when its annotations are replaced.
  pins->setIconAllowOverlap(true);
  pins->setIconIgnorePlacement(true);
  auto pin = [&](double x, double y) {
    mapkit::PointAnnotation a(at(x, y));
    a.iconImage = "quest-pin";
    a.iconSize = 1.2;
    a.iconAnchor = mapkit::IconAnchor::bottom;
    return a;
  };
  pins->setAnnotations({pin(100, 600), pin(250, 600)});
  auto pixels = render(*view);
  EXPECT_TRUE(near(pixels.pixel(100, 595), kRed));
  EXPECT_TRUE(near(pixels.pixel(250, 595), kRed));

  const auto replacement = pin(180, 700);
  // setAnnotations replaces the whole set, so the old pins disappear from the next render.
  pins->setAnnotations({replacement});
  ASSERT_EQ(pins->annotations().size(), 1u);
  EXPECT_EQ(pins->annotations()[0], replacement);
  // Two annotations built by the same helper still get different ids.
  EXPECT_NE(pins->annotations()[0].id, pin(0, 0).id) << "each annotation gets a fresh id";
  pixels = render(*view);
  EXPECT_FALSE(near(pixels.pixel(100, 595), kRed));
  EXPECT_FALSE(near(pixels.pixel(250, 595), kRed));
  EXPECT_TRUE(near(pixels.pixel(180, 695), kRed));
  EXPECT_EQ(pins->iconAllowOverlap(), true);
  EXPECT_EQ(pins->iconIgnorePlacement(), true);
}

TEST_F(LayersTest, PuckAppearsWithTheFirstFix) {
  // The puck type is set before any fix, and nothing is drawn until updateLocation.
  view->location().setPuckType(mapkit::Puck2DConfiguration::makeDefault());
  EXPECT_FALSE(view->location().latestLocation());
  EXPECT_FALSE(near(render(*view).pixel(195, 422), ui::kSystemBlue)) << "no puck before the first fix";

  view->location().updateLocation(location::Location(maptest::kCasinoSquare));
  ASSERT_TRUE(view->location().latestLocation());
  EXPECT_EQ(view->location().latestLocation()->coordinate, maptest::kCasinoSquare);
  EXPECT_TRUE(near(render(*view).pixel(195, 422), ui::kSystemBlue)) << "the default puck is a blue dot";

  mapkit::Puck2DConfiguration themed;
  themed.topImage = solidImage(kGreen, 10);
  themed.scale = 3;  // 30 points
  view->location().setPuckType(themed);
  auto pixels = render(*view);
  EXPECT_TRUE(near(pixels.pixel(195, 422), kGreen));
  // A 10-point image at scale 3 is 30 points wide, so 13 right of centre is inside and 20 right is
  // outside.
  EXPECT_TRUE(near(pixels.pixel(208, 422), kGreen));
  EXPECT_FALSE(near(pixels.pixel(215, 422), kGreen));

  view->location().setPuckType(std::nullopt);
  EXPECT_FALSE(near(render(*view).pixel(195, 422), kGreen)) << "no puck type: nothing drawn";
}

TEST_F(LayersTest, CompassShowsOnlyWhenAllowed) {
  const ui::Color compassRed = ui::Color::rgba(0.9, 0.2, 0.15);
  // Renders afresh and counts pixels near the compass red inside the compass frame.
  auto compassPixels = [&] {
    auto pixels = render(*view);
    const ui::Rect frame = view->ornaments().compassView()->frame();
    int red = 0;
    for (int y = static_cast<int>(frame.minY()); y < frame.maxY(); ++y)
      for (int x = static_cast<int>(frame.minX()); x < frame.maxX(); ++x)
        red += near(pixels.pixel(x, y), compassRed, 0.1);
    return red;
  };
  EXPECT_EQ(compassPixels(), 0) << "adaptive: hidden while north is up";
  // Bearing 45 turns the map off north, so the adaptive compass shows.
  view->map().setCamera({std::nullopt, std::nullopt, 45, std::nullopt});
  EXPECT_GT(compassPixels(), 20);
  // Hiding the view hides the compass. Then, with the view shown again, visibility hidden in the
  // options also hides it.
  view->ornaments().compassView()->setHidden(true);
  EXPECT_EQ(compassPixels(), 0);
  view->ornaments().compassView()->setHidden(false);
  auto options = view->ornaments().options();
  options.compass.visibility = mapkit::OrnamentVisibility::hidden;
  view->ornaments().setOptions(options);
  EXPECT_EQ(compassPixels(), 0);
  EXPECT_FALSE(view->ornaments().compassView()->isVisibleOnMap());
}

TEST_F(LayersTest, OverlayChangesReuseTheCachedDesign) {
  render(*view);
  // The base-map render count before any overlay edits.
  const auto baseRenders = view->baseMapRenderCount();
  view->location().setPuckType(mapkit::Puck2DConfiguration::makeDefault());
  view->location().updateLocation(location::Location(maptest::kCasinoSquare));
  ASSERT_TRUE(style().addSource("route", {}));
  ASSERT_TRUE(style().addLayer(mapkit::LineLayer{"route", "route"}));
  render(*view);
  // Puck, source and layer edits reuse the cached base map; only the camera change below repaints
  // it, once.
  EXPECT_EQ(view->baseMapRenderCount(), baseRenders);
  view->map().setCamera({std::nullopt, 16.5, std::nullopt, std::nullopt});
  render(*view);
  EXPECT_EQ(view->baseMapRenderCount(), baseRenders + 1);
}

// The design is painted again into the buffer of the last picture: nothing of that one may show.
TEST_F(LayersTest, ARedrawnDesignLeavesNothingOfThePreviousPicture) {
  // A camera that moves, turns and tilts the map, so the whole design is repainted.
  const mapkit::CameraOptions moved{location::Coordinate{43.7372, 7.4240}, 16, 30, 45};
  render(*view);
  view->map().setCamera(moved);
  const ui::PixelBuffer redrawn = render(*view);
  // A fresh view with the same camera gives a reference picture with no earlier frame behind it.
  auto fresh = makeMapView();
  fresh->map().setCamera(moved);
  const ui::PixelBuffer expected = render(*fresh);
  ASSERT_EQ(redrawn.width(), expected.width());
  ASSERT_EQ(redrawn.height(), expected.height());
  int differing = 0;
  // Rows are compared over width × 4 bytes only, since stride may add padding past the visible
  // pixels.
  for (int y = 0; y < expected.height(); ++y)
    differing += std::memcmp(redrawn.data() + y * redrawn.stride(), expected.data() + y * expected.stride(),
                             static_cast<std::size_t>(expected.width()) * 4) != 0;
  EXPECT_EQ(differing, 0) << "rows differ";
}

TEST_F(LayersTest, PuckBearingImageAccuracyRingPulseAndOpacity) {
  // A fix with a 20 m accuracy heading east.
  location::Location fix(maptest::kCasinoSquare);
  fix.horizontalAccuracy = 20;
  fix.course = 90;
  view->location().updateLocation(fix);
  // Metres per world unit at the fix's latitude, divided by the current world scale, gives metres
  // per screen point.
  const double metresPerPoint =
      geo::metresPerWorldUnit(maptest::kCasinoSquare.latitude) / view->map().transform().worldScale();
  // The 20 m accuracy converted to points.
  const double ringRadius = 20 / metresPerPoint;

  // The bearing image is a bar pointing up; a course of 90° turns it to point right.
  ui::PixelBuffer bar(4, 30);
  {
    ui::GraphicsContext context(bar, 1);
    // Only the top half of the 30-point bar is green, so after rotation green lies on the course
    // side alone.
    context.fillRect(ui::Rect::make(0, 0, 4, 15), kGreen);
  }
  mapkit::Puck2DConfiguration puck;
  puck.bearingImage = ui::Image::fromPixels(std::move(bar), 1);
  puck.showsAccuracyRing = true;
  puck.accuracyRingColor = kRed;
  view->location().setPuckType(puck);
  auto pixels = render(*view);
  // With course 90 the green half points east: 13 right of centre is green and 13 above is not.
  EXPECT_TRUE(near(pixels.pixel(195 + 13, 422), kGreen)) << "the bar points east, beyond the default dot";
  EXPECT_FALSE(near(pixels.pixel(195, 422 - 13), kGreen));
  // The ring's edge is checked within 3 points on either side along the vertical through the
  // centre.
  EXPECT_TRUE(near(pixels.pixel(195, static_cast<int>(422 + ringRadius - 3)), kRed)) << "inside the ring";
  EXPECT_FALSE(near(pixels.pixel(195, static_cast<int>(422 + ringRadius + 3)), kRed)) << "outside the ring";

  // A pulse grows from the puck over its period on the main queue's clock.
  puck.showsAccuracyRing = false;
  puck.pulsing = mapkit::PuckPulsing{kRed, 40, 2};
  view->location().setPuckType(puck);
  auto& queue = foundation::MainQueue::main();
  // Moves to 0.1 s past the next multiple of the 2 s period, so the pulse has just begun whatever
  // time earlier steps left on the clock.
  queue.advance(2.0 - std::fmod(queue.now(), 2.0) + 0.1);  // early in a pulse: 4 points wide
  const ui::Color early = render(*view).pixel(195, 422 + 20);
  queue.advance(0.9);  // halfway: 20 points
  const ui::Color half = render(*view).pixel(195, 422 + 15);
  // The early and halfway samples must differ, and the halfway one must lean red.
  EXPECT_FALSE(near(early, half, 0.05));
  EXPECT_GT(half.red, half.green);

  // Half opacity lets the map show through the whole puck.
  puck.pulsing.reset();
  // Half opacity fades the bearing bar, so the sampled pixel is no longer pure green yet still
  // more green than red.
  puck.opacity = 0.5;
  view->location().setPuckType(puck);
  const ui::Color faded = render(*view).pixel(195 + 13, 422);
  EXPECT_FALSE(near(faded, kGreen));
  EXPECT_GT(faded.green, faded.red);
}

TEST_F(LayersTest, EveryOverlayEditAsksForARedraw) {
  auto pins = view->annotations().makePointAnnotationManager();
  struct Case {
    const char* name;
    std::function<void()> edit;
  };
  const Case cases[] = {
      {"annotations", [&] { pins->setAnnotations({mapkit::PointAnnotation(maptest::kCasinoSquare)}); }},
      {"annotation flags", [&] { pins->setIconAllowOverlap(true); }},
      {"image", [&] { (void)style().addImage("x", solidImage(kRed)); }},
      {"source", [&] { (void)style().addSource("s", {}); }},
      {"features", [&] { (void)style().setSourceFeatures("s", {point(10, 10)}); }},
      {"layer",
       [&] {
         (void)style().addLayer(mapkit::CircleLayer{"c", "s"});
       }},
      {"puck", [&] { view->location().setPuckType(mapkit::Puck2DConfiguration::makeDefault()); }},
      {"fix", [&] { view->location().updateLocation(location::Location(maptest::kCasinoSquare)); }},
      {"camera",
       [&] {
         view->map().setCamera({std::nullopt, 16, std::nullopt, std::nullopt});
       }},
  };
  // The cases run in order and share state. The features and layer edits need source s from the
  // source case before them.
  for (const auto& c : cases) {
    // displayGeneration is global, and each edit must raise it.
    const auto before = ui::View::displayGeneration();
    c.edit();
    EXPECT_GT(ui::View::displayGeneration(), before) << c.name;
  }
  // A manager the app keeps after its map view is gone no longer reports to it.
  view.reset();
  // Editing the kept manager after its view is released must simply complete; nothing else is
  // checked.
  pins->setAnnotations({});
}
