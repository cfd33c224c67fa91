/*
 * Drives synthetic touches through a phone window and checks what controls and gesture recognizers
 * report, with time moved only by advance(). Screen puts a RecordingControl at (100, 100, 100, 40)
 * and logs each control action in the order it fires; GestureBoard covers the window with one view
 * holding a tap, long-press, pan and pinch recognizer and logs their state changes. Each test
 * builds its own scene, then plays down, move, up or cancel through TouchInjector, or calls
 * simulateTap, and compares the logs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/event_dispatch.h"
#include "platform/ui/gesture_recognizer.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/window.h"
#include "ui_fixture.h"

namespace {

using namespace ui;
using uitest::UiTest;

// A pill-like control that records its highlight changes through the overridable setter.
class RecordingControl : public Control {
 public:
  // One entry per setHighlighted call, so tests can see both that highlighting happened and how it
  // ended.
  std::vector<bool> highlights;
  void setHighlighted(bool h) override {
    Control::setHighlighted(h);
    highlights.push_back(h);
  }
};

// Four targets whose names show the firing order: "inside-1" and "inside-2" bracket a target that
// listens to all three ways a touch can end.
struct Screen {
  std::shared_ptr<Window> window = std::make_shared<Window>(ui::DisplayEnvironment::phone());
  std::shared_ptr<RecordingControl> control = std::make_shared<RecordingControl>();
  std::vector<std::string> events;

  Screen() {
    control->setFrame(Rect::make(100, 100, 100, 40));
    window->addSubview(control);
    // The outer lambda makes a handler per name; the names are string literals, so the captured
    // pointers stay valid for the Screen's life.
    auto record = [this](const char* name) { return [this, name](Control&) { events.push_back(name); }; };
    control->addTarget(ControlEvent::touchDown, record("down"));
    control->addTarget(ControlEvent::touchUpInside, record("inside-1"));
    // One target bound to three events by a mask; it fires at its own registration slot, between
    // the two touchUpInside-only targets.
    control->addTarget(ControlEvent::touchUpInside | ControlEvent::touchUpOutside | ControlEvent::touchCancel,
                       record("up"));
    control->addTarget(ControlEvent::touchUpInside, record("inside-2"));
  }
};

// Lifting inside the control's frame gives touchUpInside, lifting at y 400 (the frame ends at 140)
// gives touchUpOutside and cancel gives touchCancel; in the last two only the masked "up" target
// fires after "down".
TEST_F(UiTest, ControlEventsFollowWhereTheFingerLifts) {
  struct Case {
    const char* name;
    Point lift;
    bool cancel;
    std::vector<std::string> expected;
  };
  for (const Case& c : {
           Case{"inside", {150, 120}, false, {"down", "inside-1", "up", "inside-2"}},
           Case{"outside", {150, 400}, false, {"down", "up"}},
           Case{"cancelled", {150, 120}, true, {"down", "up"}},
       }) {
    SCOPED_TRACE(c.name);
    Screen s;
    TouchInjector touches(*s.window);
    touches.down({150, 120});
    EXPECT_TRUE(s.control->isHighlighted());
    touches.move(c.lift);
    if (c.cancel)
      touches.cancel();
    else
      touches.up(c.lift);
    EXPECT_EQ(s.events, c.expected);
    EXPECT_FALSE(s.control->isHighlighted());
    // Only the first and last entries are checked; moving out and back may add entries in between.
    EXPECT_EQ(s.control->highlights.front(), true);
    EXPECT_EQ(s.control->highlights.back(), false);
  }
}

// A disabled control stays silent however the touch arrives: injected tap, direct sendActions, or
// simulateTap; highlights stays empty, so setHighlighted is never even called.
TEST_F(UiTest, DisabledControlSendsNothing) {
  Screen s;
  s.control->setEnabled(false);
  TouchInjector(*s.window).tap({150, 120});
  s.control->sendActions(ControlEvent::touchUpInside);
  simulateTap(*s.control);
  EXPECT_TRUE(s.events.empty());
  EXPECT_TRUE(s.control->highlights.empty());
}

TEST_F(UiTest, TouchesMissHiddenNonInteractiveAndTransparentViews) {
  Screen s;
  // Each variant turns off exactly one condition and restores the other two: 0 hidden, 1 not
  // interactive, 2 alpha 0. The same Screen is reused, so events must stay empty across all three.
  for (int variant = 0; variant < 3; ++variant) {
    SCOPED_TRACE(variant);
    s.control->setHidden(variant == 0);
    s.control->setUserInteractionEnabled(variant != 1);
    s.control->setAlpha(variant == 2 ? 0 : 1);
    TouchInjector(*s.window).tap({150, 120});
    EXPECT_TRUE(s.events.empty());
  }
}

TEST_F(UiTest, SimulateTapRunsDownThenUpInsideAndFiresTapRecognizers) {
  Screen s;
  simulateTap(*s.control);
  EXPECT_EQ(s.events, (std::vector<std::string>{"down", "inside-1", "up", "inside-2"}));

  // A container whose content does not take touches: the tap reaches its recognizer,
  // on screen and off screen alike.
  auto container = std::make_shared<View>(Rect::make(16, 700, 358, 56));
  // The content fills the container but refuses touches, so only the container's recognizer can
  // take the tap.
  auto content = std::make_shared<View>(container->bounds());
  content->setUserInteractionEnabled(false);
  container->addSubview(content);
  int taps = 0;
  auto tap = std::make_shared<TapGestureRecognizer>();
  tap->addTarget([&](GestureRecognizer&) { ++taps; });
  container->addGestureRecognizer(tap);
  // The first call runs before the container is in any window, the second after; both must count,
  // giving 2.
  simulateTap(*container);
  s.window->addSubview(container);
  simulateTap(*container);
  EXPECT_EQ(taps, 2);
}

// The map's frame equals the window's bounds, so locations in map coordinates match window points.
struct GestureBoard {
  std::shared_ptr<Window> window = std::make_shared<Window>(ui::DisplayEnvironment::phone());
  std::shared_ptr<View> map = std::make_shared<View>(window->bounds());
  std::shared_ptr<TapGestureRecognizer> tap = std::make_shared<TapGestureRecognizer>();
  std::shared_ptr<LongPressGestureRecognizer> press = std::make_shared<LongPressGestureRecognizer>();
  std::shared_ptr<PanGestureRecognizer> pan = std::make_shared<PanGestureRecognizer>();
  std::shared_ptr<PinchGestureRecognizer> pinch = std::make_shared<PinchGestureRecognizer>();
  std::vector<std::string> log;
  Point lastPressLocation;

  GestureBoard() {
    window->addSubview(map);
    auto name = [](GestureState s) {
      switch (s) {
        case GestureState::began:
          return "began";
        case GestureState::changed:
          return "changed";
        case GestureState::ended:
          return "ended";
        case GestureState::cancelled:
          return "cancelled";
        default:
          return "other";
      }
    };
    tap->addTarget([this](GestureRecognizer&) { log.push_back("tap"); });
    press->addTarget([this, name](GestureRecognizer& r) {
      log.push_back(std::string("press ") + name(r.state()));
      lastPressLocation = r.location(map.get());
    });
    // Pan and pinch skip changed so their logs hold only the begin and end of each gesture.
    pan->addTarget([this, name](GestureRecognizer& r) {
      if (r.state() != GestureState::changed) log.push_back(std::string("pan ") + name(r.state()));
    });
    pinch->addTarget([this, name](GestureRecognizer& r) {
      if (r.state() != GestureState::changed) log.push_back(std::string("pinch ") + name(r.state()));
    });
    for (std::shared_ptr<GestureRecognizer> r :
         {std::shared_ptr<GestureRecognizer>(tap), std::shared_ptr<GestureRecognizer>(press),
          std::shared_ptr<GestureRecognizer>(pan), std::shared_ptr<GestureRecognizer>(pinch)}) {
      map->addGestureRecognizer(r);
    }
  }
};

// Nothing fires by 0.49 s and the press has begun by 0.51 s, so the minimum duration lies between
// them.
TEST_F(UiTest, LongPressBeginsAfterItsMinimumDurationOnTheClock) {
  GestureBoard b;
  TouchInjector touches(*b.window);
  touches.down({200, 300});
  advance(0.49);
  EXPECT_TRUE(b.log.empty());
  advance(0.02);
  EXPECT_EQ(b.log, (std::vector<std::string>{"press began"}));
  EXPECT_EQ(b.lastPressLocation, (Point{200, 300}));
  touches.up({200, 300});
  // The long press won: the tap never fires.
  EXPECT_EQ(b.log, (std::vector<std::string>{"press began", "press ended"}));
}

// The lift lands 2 points right and 1 down of the touch, well inside the pan threshold, and 0.2 s
// is short of the long press, so only the tap fires.
TEST_F(UiTest, ShortPressIsATapAndMovingFingerIsAPan) {
  GestureBoard b;
  TouchInjector touches(*b.window);
  touches.down({200, 300});
  advance(0.2);
  touches.up({202, 301});
  advance(1);
  EXPECT_EQ(b.log, (std::vector<std::string>{"tap"}));

  b.log.clear();
  touches.drag({200, 300}, {200, 420});
  advance(1);
  EXPECT_EQ(b.log, (std::vector<std::string>{"pan began", "pan ended"}));
  EXPECT_EQ(b.pan->translation(), (Point{}));  // reset once the fingers lifted
}

// An extra target alongside the board's own one records the translation on every callback.
TEST_F(UiTest, PanReportsTranslationWhileMoving) {
  GestureBoard b;
  std::vector<Point> translations;
  b.pan->addTarget([&](GestureRecognizer&) { translations.push_back(b.pan->translation()); });
  TouchInjector touches(*b.window);
  touches.down({100, 100});
  touches.move({100, 105});
  EXPECT_TRUE(translations.empty());  // under the 10-point threshold
  touches.move({100, 130});
  touches.move({80, 160});
  touches.up({80, 160});
  ASSERT_EQ(translations.size(), 3u);
  // Translation is measured from the touch-down point: 130 - 100 = 30, then (80 - 100, 160 - 100)
  // = (-20, 60).
  EXPECT_EQ(translations[0], (Point{0, 30}));
  EXPECT_EQ(translations[1], (Point{-20, 60}));
}

// Pinch may run alongside the board's other recognizers; the expected scale 2.0 is the ratio of
// the two spans passed to pinch, 200 / 100.
TEST_F(UiTest, TwoFingersSpreadingArePinchWithScale) {
  GestureBoard b;
  b.pinch->setRecognizesSimultaneously(true);
  double lastScale = 0;
  b.pinch->addTarget([&](GestureRecognizer&) { lastScale = b.pinch->scale(); });
  TouchInjector(*b.window).pinch({195, 400}, 100, 200);
  EXPECT_NEAR(lastScale, 2.0, 1e-9);
  ASSERT_FALSE(b.log.empty());
  EXPECT_EQ(b.log.front(), "pinch began");
  EXPECT_EQ(b.log.back(), "pinch ended");
}

// A tap on the button is the button's; a drag that starts on it lets the map's pan win, and the
// button is told touchCancel and drops its highlight.
TEST_F(UiTest, RecognizerOnAncestorCancelsTheControlWhenItWins) {
  GestureBoard b;
  auto button = std::make_shared<Button>();
  button->setFrame(Rect::make(100, 100, 100, 50));
  b.map->addSubview(button);
  std::vector<std::string> events;
  button->addTarget(ControlEvent::touchUpInside, [&](Control&) { events.push_back("inside"); });
  button->addTarget(ControlEvent::touchCancel, [&](Control&) { events.push_back("cancel"); });
  TouchInjector touches(*b.window);
  touches.tap({150, 125});
  EXPECT_EQ(events, (std::vector<std::string>{"inside"}));
  EXPECT_TRUE(b.log.empty());  // the map's tap leaves the button's tap alone

  touches.drag({150, 125}, {150, 300});
  EXPECT_EQ(events, (std::vector<std::string>{"inside", "cancel"}));
  EXPECT_FALSE(button->isHighlighted());
}

// Dragging 100 points up from the button scrolls the content by 325 - 225 = 100 and ends the
// button's touch with a cancel, never an up-inside.
TEST_F(UiTest, ScrollingAwayFromAButtonCancelsItsTouch) {
  auto window = std::make_shared<Window>(ui::DisplayEnvironment::phone());
  auto scroll = std::make_shared<ScrollView>(window->bounds());
  scroll->setContentSize({390, 2000});
  window->addSubview(scroll);
  auto button = std::make_shared<Button>();
  button->setFrame(Rect::make(100, 300, 100, 50));
  scroll->addSubview(button);
  std::vector<std::string> events;
  button->addTarget(ControlEvent::touchUpInside, [&](Control&) { events.push_back("inside"); });
  button->addTarget(ControlEvent::touchCancel, [&](Control&) { events.push_back("cancel"); });
  TouchInjector(*window).drag({150, 325}, {150, 225});
  EXPECT_EQ(events, (std::vector<std::string>{"cancel"}));
  EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 100);
}

}  // namespace
