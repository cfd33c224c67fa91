/*
 * Drives a map view in a phone-sized window with injected touches. It checks what each gesture
 * does to the camera, what the gesture manager reports to its delegate, and what reaches the tap
 * and long-press handlers. The fixture puts a zoom-17 map view in the window, attaches a Recorder
 * as delegate, and collects the coordinate and point from each handler call. The main queue's
 * clock, moved by advance, decides when deferred gestures such as a single tap resolve.
 */
#include <cmath>
#include <functional>

#include "map_test_support.h"
#include "platform/ui/event_dispatch.h"
#include "platform/ui/window.h"

using mapkit::GestureType;
using maptest::MapTest;

namespace {

// Turns each delegate call into a string so that a whole gesture's reports compare as one vector.
// An ended report adds " animating" when the gesture hands off to an animation.
struct Recorder : mapkit::GestureManagerDelegate {
  std::vector<std::string> events;
  void gestureBegan(GestureType type) override {
    events.push_back("began " + std::string(mapkit::toString(type)));
  }
  void gestureEnded(GestureType type, bool willAnimate) override {
    events.push_back("ended " + std::string(mapkit::toString(type)) + (willAnimate ? " animating" : ""));
  }
  void animationEnded(GestureType type) override {
    events.push_back("animation ended " + std::string(mapkit::toString(type)));
  }
};

}  // namespace

class GesturesTest : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    window = std::make_shared<ui::Window>(ui::DisplayEnvironment::phone());
    view = makeMapView(17);
    // The view fills the window, so the points the injector touches are the view points the checks
    // read.
    view->setFrame(window->bounds());
    window->addSubview(view);
    recorder = std::make_shared<Recorder>();
    // The fixture's shared_ptr is what keeps the recorder alive; the wheel test shows the manager
    // holds no strong reference.
    view->gestures().setDelegate(recorder);
    view->gestures().addSingleTapHandler([this](location::Coordinate c, ui::Point p) {
      taps.push_back({c, p});
    });
    view->gestures().addLongPressHandler([this](location::Coordinate c, ui::Point p) {
      presses.push_back({c, p});
    });
    // The injector is built from the window, and TearDown drops it before the window.
    touches = std::make_unique<ui::TouchInjector>(*window);
  }
  void TearDown() override {
    touches.reset();
    window.reset();
    MapTest::TearDown();
  }
  // Moves the clock one second so that pending taps resolve and gesture animations report their
  // end.
  void settle() { foundation::MainQueue::main().advance(1); }
  mapkit::CameraState camera() { return view->map().cameraState(); }

  // Two fingers from `from` to `to` in `steps` moves.
  void twoFingers(std::pair<ui::Point, ui::Point> from, std::pair<ui::Point, ui::Point> to, int steps = 10) {
    touches->down(from.first, 0);
    touches->down(from.second, 1);
    // Each step advances the clock 1/60 s and moves both fingers to fraction i/steps of the way.
    // The last step therefore lands exactly on to before the fingers lift.
    for (int i = 1; i <= steps; ++i) {
      const double k = static_cast<double>(i) / steps;
      foundation::MainQueue::main().advance(1.0 / 60);
      touches->move(
          {from.first.x + (to.first.x - from.first.x) * k, from.first.y + (to.first.y - from.first.y) * k},
          0);
      touches->move({from.second.x + (to.second.x - from.second.x) * k,
                     from.second.y + (to.second.y - from.second.y) * k},
                    1);
    }
    touches->up(to.first, 0);
    touches->up(to.second, 1);
  }

  std::shared_ptr<ui::Window> window;
  std::shared_ptr<mapkit::MapView> view;
  std::shared_ptr<Recorder> recorder;
  std::unique_ptr<ui::TouchInjector> touches;
  std::vector<std::pair<location::Coordinate, ui::Point>> taps, presses;
};

TEST_F(GesturesTest, EachGestureIsReportedWithItsKindAndMovesTheCamera) {
  struct Case {
    const char* name;
    std::function<void()> perform;
    std::vector<std::string> events;
    std::function<void(const mapkit::CameraState& before, const mapkit::CameraState& after)> check;
  };
  // The centre of the window, used by the tap-based cases.
  const ui::Point middle{195, 422};
  const Case cases[] = {
      {"pan",
       [&] {
         // Dragging right and down moves the map with the finger, so the centre moves west and
         // north at the same zoom.
         touches->drag({100, 400}, {200, 450});
       },
       {"began pan", "ended pan"},
       [&](auto& before, auto& after) {
         EXPECT_LT(after.center.longitude, before.center.longitude);
         EXPECT_GT(after.center.latitude, before.center.latitude);
         EXPECT_DOUBLE_EQ(after.zoom, before.zoom);
       }},
      {"double tap",
       [&] {
         // A second tap 0.1 s after the first makes a double tap, which animates one zoom level
         // in.
         touches->tap(middle);
         foundation::MainQueue::main().advance(0.1);
         touches->tap(middle);
       },
       {"began doubleTapToZoomIn", "ended doubleTapToZoomIn animating", "animation ended doubleTapToZoomIn"},
       [](auto& before, auto& after) { EXPECT_NEAR(after.zoom, before.zoom + 1, 1e-9); }},
      {"two-finger tap",
       [&] {
         // Two fingers that go down and lift together without moving zoom out one level, again
         // through an animation.
         touches->down({150, 400}, 0);
         touches->down({250, 400}, 1);
         foundation::MainQueue::main().advance(0.1);
         touches->up({150, 400}, 0);
         touches->up({250, 400}, 1);
       },
       {"began doubleTouchToZoomOut", "ended doubleTouchToZoomOut animating",
        "animation ended doubleTouchToZoomOut"},
       [](auto& before, auto& after) { EXPECT_NEAR(after.zoom, before.zoom - 1, 1e-9); }},
      {"pinch",
       [&] {
         // The finger spacing grows from 100 to 200 points about the middle, and the check expects
         // exactly one zoom level more.
         twoFingers({{145, 422}, {245, 422}}, {{95, 422}, {295, 422}});
       },
       {"began pinch", "ended pinch"},
       [](auto& before, auto& after) { EXPECT_NEAR(after.zoom, before.zoom + 1, 1e-9); }},
      {"rotation",
       [&] {
         // The pair turns from horizontal to vertical about the same centre, a quarter turn, which
         // the check reads as a 90° bearing change.
         twoFingers({{145, 422}, {245, 422}}, {{195, 372}, {195, 472}});
       },
       {"began rotation", "ended rotation"},
       [](auto& before, auto& after) {
         EXPECT_NEAR(std::fmod(before.bearing - after.bearing + 360, 360.0), 90, 1e-6);
         EXPECT_DOUBLE_EQ(after.zoom, before.zoom);
       }},
      {"pitch",
       [&] {
         // Both fingers slide up 60 points together, which the check expects as 30° more pitch.
         twoFingers({{145, 500}, {245, 500}}, {{145, 440}, {245, 440}});
       },
       {"began pitch", "ended pitch"},
       [](auto& before, auto& after) { EXPECT_NEAR(after.pitch, before.pitch + 30, 1e-6); }},
      {"quick zoom",
       [&] {
         // A tap followed by a drag down 100 points from the same spot is a quick zoom of one
         // level.
         touches->tap(middle);
         foundation::MainQueue::main().advance(0.1);
         touches->drag(middle, {195, 522}, 10);
       },
       {"began quickZoom", "ended quickZoom"},
       [](auto& before, auto& after) { EXPECT_NEAR(after.zoom, before.zoom + 1, 1e-9); }},
      {"single tap",
       [&] {
         // A lone tap reports its start and end but leaves the camera unchanged.
         touches->tap({120, 300});
       },
       {"began singleTap", "ended singleTap"},
       [](auto& before, auto& after) { EXPECT_EQ(after, before); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the same camera with earlier events cleared, so the cases do not
    // depend on their order.
    view->map().setCamera({maptest::kCasinoSquare, 17, 0, 0});
    recorder->events.clear();
    const auto before = camera();
    c.perform();
    // Lets deferred recognition and animations finish before the events are compared.
    settle();
    EXPECT_EQ(recorder->events, c.events);
    c.check(before, camera());
  }
}

TEST_F(GesturesTest, TapAndLongPressReportTheMapCoordinateUnderTheFinger) {
  const ui::Point where{120, 300};
  // The expected coordinate is taken before the tap, while the camera is still unchanged.
  const location::Coordinate expected = view->map().coordinate(where);
  touches->tap(where);
  EXPECT_TRUE(taps.empty()) << "a tap waits to see whether a second one follows";
  // 0.35 s is past the double-tap wait, so the single tap is now delivered.
  foundation::MainQueue::main().advance(0.35);
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_NEAR(taps[0].first.latitude, expected.latitude, 1e-9);
  EXPECT_NEAR(taps[0].first.longitude, expected.longitude, 1e-9);

  recorder->events.clear();
  // A press held for 0.7 s calls the handler before this call returns.
  touches->longPress({300, 600}, 0.7);
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_NEAR(presses[0].first.latitude, view->map().coordinate({300, 600}).latitude, 1e-9);
  EXPECT_TRUE(recorder->events.empty()) << "a long press does not move the map";
  settle();
  // Settling after the press must not produce a late tap.
  EXPECT_EQ(taps.size(), 1u) << "a long press is not a tap";
}

TEST_F(GesturesTest, WheelZoomsAroundThePointerAndTheDelegateIsWeak) {
  const ui::Point pointer{100, 200};
  const location::Coordinate under = view->map().coordinate(pointer);
  // Two wheel steps take zoom from 17 to 18. The coordinate under the pointer stays fixed, and the
  // manager reports the change as a pinch.
  view->gestures().scrollWheel(pointer, 2);
  EXPECT_NEAR(camera().zoom, 18, 1e-9);
  const location::Coordinate after = view->map().coordinate(pointer);
  EXPECT_NEAR(after.latitude, under.latitude, 1e-9);
  EXPECT_NEAR(after.longitude, under.longitude, 1e-9);
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"began pinch", "ended pinch"}));

  std::weak_ptr<Recorder> weak = recorder;
  // Dropping the fixture's only strong reference destroys the recorder, and gestures after that
  // still move the map.
  recorder.reset();
  EXPECT_TRUE(weak.expired()) << "the gesture manager does not keep its delegate";
  touches->drag({100, 400}, {200, 400});
  EXPECT_LT(camera().center.longitude, maptest::kCasinoSquare.longitude);
}

TEST_F(GesturesTest, AGestureStopsARunningEase) {
  std::vector<bool> finished;
  // A one-second ease from zoom 17 towards 15.
  view->map().easeCamera({location::Coordinate{43.75, 7.44}, 15, std::nullopt, std::nullopt}, 1.0,
                         ui::AnimationCurve::easeOut, [&](bool f) { finished.push_back(f); });
  foundation::MainQueue::main().advance(0.2);
  // A drag at 0.2 s stops the ease. Its completion reports false once, and zoom stays above 15,
  // short of the target.
  touches->drag({100, 400}, {200, 400});
  settle();
  EXPECT_EQ(finished, std::vector<bool>{false});
  EXPECT_GT(camera().zoom, 15);
}

TEST_F(GesturesTest, TheAppsOwnRecognisersOnTheMapKeepWorking) {
  auto press = std::make_shared<ui::LongPressGestureRecognizer>();
  int appPresses = 0;
  // Counts only transitions to began, so one long press adds one.
  press->addTarget([&](ui::GestureRecognizer& r) { appPresses += r.state() == ui::GestureState::began; });
  view->addGestureRecognizer(press);
  touches->longPress({200, 300}, 0.7);
  // The app's recogniser and the map's long-press handler both fire for the same press.
  EXPECT_EQ(appPresses, 1);
  EXPECT_EQ(presses.size(), 1u);
  touches->drag({100, 400}, {200, 400});
  EXPECT_LT(camera().center.longitude, maptest::kCasinoSquare.longitude) << "panning still works";
}
