/*
 * Turns touches on the map view into camera moves through one private recogniser that tracks a
 * phase. `began` picks a starting phase from the finger count, `moved` promotes it to a gesture
 * once a threshold is crossed and then moves the camera, and `ended` finishes the gesture or turns
 * the touch into a tap or a zoom. Single-tap reports and long presses run on main-queue timers
 * that hold the recogniser weakly. `GestureManager` owns the recogniser, passes began and ended to
 * a weakly held delegate, and cancels camera animations whenever a gesture other than a single tap
 * starts.
 */
#include "kits/map/gestures.h"

#include <cmath>

#include "kits/map/map.h"
#include "platform/location/angles.h"
#include "platform/ui/view.h"

namespace mapkit {
namespace {

constexpr double kMoveThreshold = 10;       // points before a finger counts as moving
constexpr double kTapInterval = 0.3;        // seconds between the taps of a double tap
constexpr double kLongPressDuration = 0.5;  // seconds
constexpr double kTwoFingerTapDuration = 0.3;
constexpr double kZoomAnimation = 0.3;
constexpr double kQuickZoomPointsPerLevel = 100;
constexpr double kPitchPointsPerDegree = 2;
constexpr double kRotationThreshold = 15;  // degrees of twist before rotating
constexpr double kPinchThreshold = 20;     // points of spread change before zooming

double distance(ui::Point a, ui::Point b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// The camera with the world point under `anchor` kept under it after changing zoom, bearing and pitch.
CameraState keepingAnchor(const MapTransform& before, ui::Point anchor, const CameraState& changed) {
  // Finds the world point under `anchor` before the change and the world point that lands there
  // after it, then shifts the centre by the difference. For example, if the anchor covered world x
  // 100 before and covers x 90 after zooming, the centre moves by +10, so x 100 is under the
  // anchor again.
  const geo::WorldPoint fixed = before.screenToWorld(anchor);
  const MapTransform after(changed, before.viewSize());
  const geo::WorldPoint moved = after.screenToWorld(anchor);
  const geo::WorldPoint center = geo::toWorld(changed.center);
  CameraState result = changed;
  result.center = geo::toCoordinate({center.x + fixed.x - moved.x, center.y + fixed.y - moved.y});
  return result;
}

// A single recogniser sees every finger, so it can tell gestures apart by finger count, timing and
// movement instead of leaving that to competing recognisers.
class MapGestureRecognizer final : public ui::GestureRecognizer {
 public:
  explicit MapGestureRecognizer(GestureManager& manager) : manager_(manager) { isContinuous_ = true; }
  // Pending tasks for a destroyed recogniser already do nothing, because `after` checks a weak
  // pointer; cancelling here also drops them from the queue.
  ~MapGestureRecognizer() override {
    cancelTimer(longPressTimer_);
    cancelTimer(singleTapTimer_);
  }

 protected:
  void began(const ui::Touch&) override {
    const std::size_t count = touches().size();
    const double now = foundation::MainQueue::main().now();
    if (count == 1) {
      const ui::Point p = local(touches().begin()->second.location);
      start_ = last_ = p;
      startCamera_ = map().cameraState();
      cancelTimer(longPressTimer_);
      // A touch within 40 points and kTapInterval of a tap whose report is still pending is a
      // second tap. Cancelling the report means that tap is never reported as a single tap.
      if (singleTapTimer_ && distance(p, lastTap_) < 40 && now - lastTapTime_ < kTapInterval) {
        cancelTimer(singleTapTimer_);
        phase_ = Phase::secondTapDown;
      } else {
        // Any other touch-down reports a pending tap at once, so it is not delayed further or
        // mixed up with this touch.
        flushPendingTap();
        phase_ = Phase::oneDown;
        longPressTimer_ = after(kLongPressDuration, [this] {
          longPressTimer_ = 0;
          // Moving past the threshold or adding a finger changes the phase first, and then the
          // timer does nothing.
          if (phase_ != Phase::oneDown) return;
          phase_ = Phase::longPressing;
          manager_.reportLongPress(start_);
        });
      }
    } else if (count == 2) {
      // A second finger ends a running pan or quick zoom without animation and starts two-finger
      // tracking from the current camera. A long press or a finishing sequence keeps its phase, so
      // the extra finger is ignored.
      cancelTimer(longPressTimer_);
      if (phase_ == Phase::panning) manager_.ended(GestureType::pan, false);
      if (phase_ == Phase::quickZooming) manager_.ended(GestureType::quickZoom, false);
      if (phase_ == Phase::longPressing || phase_ == Phase::finishing) return;
      phase_ = Phase::twoDown;
      twoStartTime_ = now;
      twoStart_ = fingers();
      startCamera_ = map().cameraState();
    }
  }

  void moved(const ui::Touch&) override {
    const auto& options = manager_.options();
    switch (phase_) {
      case Phase::oneDown: {
        const ui::Point p = current();
        // When panning is disabled the phase stays oneDown, so a long press can still fire and
        // lifting still counts as a tap.
        if (distance(p, start_) <= kMoveThreshold || !options.panEnabled) return;
        cancelTimer(longPressTimer_);
        phase_ = Phase::panning;
        begin(GestureType::pan);
        // `last_` still holds the touch-down point, so the first pan step covers the whole
        // distance moved, threshold included.
        panTo(p);
        return;
      }
      case Phase::panning:
        panTo(current());
        setState(ui::GestureState::changed);
        return;
      case Phase::secondTapDown: {
        const ui::Point p = current();
        // Only vertical movement counts here. The fallthrough applies the first zoom step at once.
        if (std::abs(p.y - start_.y) <= kMoveThreshold || !options.quickZoomEnabled) return;
        phase_ = Phase::quickZooming;
        begin(GestureType::quickZoom);
        [[fallthrough]];
      }
      case Phase::quickZooming: {
        CameraState c = startCamera_;
        // Computed from the camera saved at touch-down: dragging 100 points down zooms in one
        // level, and 50 points up zooms out half a level, with the second tap's point held in
        // place.
        c.zoom = startCamera_.zoom + (current().y - start_.y) / kQuickZoomPointsPerLevel;
        map().setCamera(
            cameraOptions(keepingAnchor(MapTransform(startCamera_, map().viewSize()), start_, c)));
        setState(ui::GestureState::changed);
        return;
      }
      case Phase::twoDown:
        classifyTwoFingers();
        return;
      case Phase::pinching:
      case Phase::rotating:
      case Phase::pitching:
        applyTwoFingers();
        setState(ui::GestureState::changed);
        return;
      // idle, longPressing and finishing ignore movement.
      default:
        return;
    }
  }

  void ended(const ui::Touch&) override {
    const auto& options = manager_.options();
    const double now = foundation::MainQueue::main().now();
    switch (phase_) {
      // A lift without movement is held back for kTapInterval as a possible first half of a double
      // tap. The timer id also marks the tap as pending for `began`.
      case Phase::oneDown:
        cancelTimer(longPressTimer_);
        lastTap_ = start_;
        lastTapTime_ = now;
        singleTapTimer_ = after(kTapInterval, [this] {
          singleTapTimer_ = 0;
          manager_.reportSingleTap(lastTap_);
        });
        phase_ = Phase::idle;
        setState(ui::GestureState::failed);
        return;
      case Phase::secondTapDown:
        phase_ = Phase::idle;
        // With this option off the double tap does nothing, because the first tap's report was
        // already cancelled.
        if (options.doubleTapToZoomInEnabled) zoomAnimated(GestureType::doubleTapToZoomIn, start_, +1);
        return;
      case Phase::panning:
        finishContinuous(GestureType::pan);
        return;
      case Phase::quickZooming:
        finishContinuous(GestureType::quickZoom);
        return;
      // A finger lifted before any two-finger gesture was recognised. The sequence stays in
      // finishing until the fingers are gone, so the remaining finger cannot start a pan. If the
      // lift comes within kTwoFingerTapDuration of the second finger going down, it zooms out one
      // level around the starting midpoint.
      case Phase::twoDown: {
        const auto [a, b] = twoStart_;
        const ui::Point middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
        phase_ = Phase::finishing;
        if (now - twoStartTime_ <= kTwoFingerTapDuration && options.doubleTouchToZoomOutEnabled)
          zoomAnimated(GestureType::doubleTouchToZoomOut, middle, -1);
        return;
      }
      case Phase::pinching:
        finishContinuous(GestureType::pinch);
        return;
      case Phase::rotating:
        finishContinuous(GestureType::rotation);
        return;
      case Phase::pitching:
        finishContinuous(GestureType::pitch);
        return;
      default:
        // finishing and longPressing return to idle once at most one touch is left.
        if (touches().size() <= 1) phase_ = Phase::idle;
        return;
    }
  }

  void cancelled(const ui::Touch& touch) override {
    // Only the long-press timer is cancelled; a pending single-tap report still fires.
    cancelTimer(longPressTimer_);
    switch (phase_) {
      case Phase::panning:
        manager_.ended(GestureType::pan, false);
        break;
      case Phase::quickZooming:
        manager_.ended(GestureType::quickZoom, false);
        break;
      case Phase::pinching:
        manager_.ended(GestureType::pinch, false);
        break;
      case Phase::rotating:
        manager_.ended(GestureType::rotation, false);
        break;
      case Phase::pitching:
        manager_.ended(GestureType::pitch, false);
        break;
      default:
        break;
    }
    phase_ = Phase::idle;
    ui::GestureRecognizer::cancelled(touch);
  }

  void didReset() override {
    // Leaves the phase alone while fingers are still down, for example in finishing.
    if (phase_ != Phase::idle && touches().empty()) phase_ = Phase::idle;
  }

 private:
  // idle, then oneDown or twoDown on touch-down; oneDown leads to panning, longPressing or, on a
  // quick second touch, secondTapDown and then quickZooming. twoDown leads to pinching, rotating
  // or pitching. finishing waits for the remaining fingers to lift.
  enum class Phase {
    idle,
    oneDown,
    panning,
    secondTapDown,
    quickZooming,
    longPressing,
    twoDown,
    pinching,
    rotating,
    pitching,
    finishing
  };
  using FingerPair = std::pair<ui::Point, ui::Point>;

  Map& map() { return manager_.map(); }
  // Touch locations arrive in window coordinates; without a view they are used as they are.
  ui::Point local(ui::Point window) const { return view() ? view()->convertFrom(window, nullptr) : window; }
  // Reads the first entry of touches(); with one finger down that is the only one.
  ui::Point current() const { return local(touches().begin()->second.location); }
  // Needs at least two touches; which finger is first follows the order of touches().
  FingerPair fingers() const {
    auto it = touches().begin();
    const ui::Point a = local(it->second.location);
    ++it;
    return {a, local(it->second.location)};
  }
  static CameraOptions cameraOptions(const CameraState& c) { return {c.center, c.zoom, c.bearing, c.pitch}; }

  foundation::TaskId after(double seconds, std::function<void()> task) {
    std::weak_ptr<ui::GestureRecognizer> weak = weak_from_this();
    // The task runs only while the recogniser is still alive; the returned id lets it be
    // cancelled.
    return foundation::MainQueue::main().asyncAfter(seconds, [weak, task = std::move(task)] {
      if (weak.lock()) task();
    });
  }
  static void cancelTimer(foundation::TaskId& id) {
    if (id) foundation::MainQueue::main().cancel(id);
    // Zeroing the id lets it double as a "pending" flag, which `began` and `flushPendingTap` test.
    id = 0;
  }
  // A new touch sequence far from the last tap: that tap was a single tap after all.
  void flushPendingTap() {
    if (!singleTapTimer_) return;
    cancelTimer(singleTapTimer_);
    manager_.reportSingleTap(lastTap_);
  }

  void begin(GestureType type) {
    // The manager is told first, so camera animations stop before the state changes.
    manager_.began(type);
    setState(ui::GestureState::began);
  }
  void finishContinuous(GestureType type) {
    // If fingers remain, finishing keeps them from starting a new gesture until they all lift.
    phase_ = touches().size() > 1 ? Phase::finishing : Phase::idle;
    manager_.ended(type, false);
    setState(ui::GestureState::ended);
  }

  void panTo(ui::Point p) {
    // Moves the current camera by the world distance between the previous and the current finger
    // point, so the point under the finger follows it. Because it starts from the current camera,
    // steps add up.
    const MapTransform t = map().transform();
    const geo::WorldPoint from = t.screenToWorld(last_), to = t.screenToWorld(p);
    const geo::WorldPoint center = geo::toWorld(t.camera().center);
    last_ = p;
    map().setCamera(
        CameraOptions{geo::toCoordinate({center.x + from.x - to.x, center.y + from.y - to.y}), {}, {}, {}});
  }

  // Reports ended with willAnimate true right away, and animationEnded only when the ease finishes
  // while the recogniser is alive. Zoom is clamped, so a double tap at kMaxZoom eases in place.
  void zoomAnimated(GestureType type, ui::Point anchor, double levels) {
    manager_.began(type);
    const MapTransform t = map().transform();
    CameraState target = t.camera();
    target.zoom = std::clamp(target.zoom + levels, kMinZoom, kMaxZoom);
    target = keepingAnchor(t, anchor, target);
    GestureManager* manager = &manager_;
    std::weak_ptr<ui::GestureRecognizer> weak = weak_from_this();
    map().easeCamera(cameraOptions(target), kZoomAnimation, ui::AnimationCurve::easeOut,
                     [manager, weak, type](bool) {
                       if (weak.lock()) manager->animationEnded(type);
                     });
    manager_.ended(type, true);
    setState(ui::GestureState::ended);
  }

  static double angleOf(const FingerPair& f) {
    // Direction of the line from the first finger to the second, in degrees.
    return location::degrees(std::atan2(f.second.y - f.first.y, f.second.x - f.first.x));
  }

  // The checks run in priority order: rotation, then pitch, then pinch. Until one passes, the
  // phase stays twoDown and the map does not move. Pitch needs both fingers to move the same
  // vertical way by more than 10 points each, more vertically than horizontally, with the spread
  // changing by less than 20. For example, dy 15 and 12 with dx 3 and 2 counts as pitch. Pinch
  // also starts when the midpoint moves over 20 points, so a two-finger drag pans.
  void classifyTwoFingers() {
    const auto& options = manager_.options();
    const FingerPair now = fingers();
    const double spreadChange = distance(now.first, now.second) - distance(twoStart_.first, twoStart_.second);
    const double twist = location::signedTurnDegrees(angleOf(twoStart_), angleOf(now));
    const double dy1 = now.first.y - twoStart_.first.y, dy2 = now.second.y - twoStart_.second.y;
    const double dx1 = now.first.x - twoStart_.first.x, dx2 = now.second.x - twoStart_.second.x;
    GestureType type;
    if (options.rotateEnabled && std::abs(twist) > kRotationThreshold) {
      phase_ = Phase::rotating, type = GestureType::rotation;
    } else if (options.pitchEnabled && dy1 * dy2 > 0 &&
               std::min(std::abs(dy1), std::abs(dy2)) > kMoveThreshold &&
               std::abs(dx1) + std::abs(dx2) < std::abs(dy1) + std::abs(dy2) &&
               std::abs(spreadChange) < kPinchThreshold) {
      phase_ = Phase::pitching, type = GestureType::pitch;
    } else if (options.pinchEnabled && (std::abs(spreadChange) > kPinchThreshold ||
                                        distance(mid(now), mid(twoStart_)) > kMoveThreshold * 2)) {
      phase_ = Phase::pinching, type = GestureType::pinch;
    } else {
      return;
    }
    begin(type);
    applyTwoFingers();
  }

  static ui::Point mid(const FingerPair& f) {
    return {(f.first.x + f.second.x) / 2, (f.first.y + f.second.y) / 2};
  }

  void applyTwoFingers() {
    const FingerPair now = fingers();
    const MapTransform startTransform(startCamera_, map().viewSize());
    CameraState c = startCamera_;
    if (phase_ == Phase::pitching) {
      // Average vertical movement of the two fingers; moving up 40 points raises the pitch by 20
      // degrees, clamped to 0 through kMaxPitch.
      const double dy = (now.first.y - twoStart_.first.y + now.second.y - twoStart_.second.y) / 2;
      c.pitch = std::clamp(startCamera_.pitch - dy / kPitchPointsPerDegree, 0.0, kMaxPitch);
      map().setCamera(cameraOptions(c));
      return;
    }
    if (phase_ == Phase::rotating) {
      // Turns the bearing against the finger twist and keeps the starting midpoint fixed.
      c.bearing = startCamera_.bearing - location::signedTurnDegrees(angleOf(twoStart_), angleOf(now));
      map().setCamera(cameraOptions(keepingAnchor(startTransform, mid(twoStart_), c)));
      return;
    }
    // Pinch: zoom by the spread ratio around the starting centroid, then follow the centroid.
    const double startSpread = std::max(1.0, distance(twoStart_.first, twoStart_.second));
    c.zoom = std::clamp(
        startCamera_.zoom + std::log2(std::max(1.0, distance(now.first, now.second)) / startSpread), kMinZoom,
        kMaxZoom);
    c = keepingAnchor(startTransform, mid(twoStart_), c);
    const MapTransform zoomed(c, map().viewSize());
    // After zooming around the starting midpoint, the world point there is moved under the current
    // midpoint, which pans the map with the fingers.
    const geo::WorldPoint from = zoomed.screenToWorld(mid(twoStart_)), to = zoomed.screenToWorld(mid(now));
    const geo::WorldPoint center = geo::toWorld(c.center);
    c.center = geo::toCoordinate({center.x + from.x - to.x, center.y + from.y - to.y});
    map().setCamera(cameraOptions(c));
  }

  GestureManager& manager_;
  Phase phase_ = Phase::idle;
  // `start_` is the last one-finger touch-down point, the anchor for taps, long press and quick
  // zoom. `last_` is the previous pan point.
  ui::Point start_, last_, lastTap_;
  // Far in the past, so no earlier tap can count as the first half of a double tap.
  double lastTapTime_ = -1e9;
  double twoStartTime_ = 0;
  FingerPair twoStart_;
  CameraState startCamera_;
  foundation::TaskId longPressTimer_ = 0;
  foundation::TaskId singleTapTimer_ = 0;
};

}  // namespace

std::string_view toString(GestureType type) {
  switch (type) {
    case GestureType::pan:
      return "pan";
    case GestureType::pinch:
      return "pinch";
    case GestureType::pitch:
      return "pitch";
    case GestureType::doubleTapToZoomIn:
      return "doubleTapToZoomIn";
    case GestureType::doubleTouchToZoomOut:
      return "doubleTouchToZoomOut";
    case GestureType::quickZoom:
      return "quickZoom";
    case GestureType::singleTap:
      return "singleTap";
    case GestureType::rotation:
      return "rotation";
  }
  // Reached only for a value outside the enumerators.
  return "pan";
}

GestureManager::GestureManager(Map& map)
    : map_(map), recognizer_(std::make_shared<MapGestureRecognizer>(*this)) {
  // Recognisers the app adds to the map view keep working alongside the map's own.
  recognizer_->setRecognizesSimultaneously(true);
}

GestureManager::~GestureManager() = default;

// Every gesture except a single tap stops camera animations before the delegate hears of it.
void GestureManager::began(GestureType type) {
  // The user takes the camera over; a tap only selects.
  if (type != GestureType::singleTap) map_.cancelCameraAnimations();
  if (auto d = delegate_.lock()) d->gestureBegan(type);
}

void GestureManager::ended(GestureType type, bool willAnimate) {
  if (auto d = delegate_.lock()) d->gestureEnded(type, willAnimate);
}

void GestureManager::animationEnded(GestureType type) {
  if (auto d = delegate_.lock()) d->animationEnded(type);
}

void GestureManager::reportSingleTap(ui::Point at) {
  began(GestureType::singleTap);
  ended(GestureType::singleTap, false);
  const location::Coordinate c = map_.coordinate(at);
  // Handlers are called on a copy, so a handler that adds handlers does not disturb the loop.
  auto handlers = singleTap_;
  for (const auto& h : handlers) h(c, at);
}

void GestureManager::reportLongPress(ui::Point at) {
  const location::Coordinate c = map_.coordinate(at);
  auto handlers = longPress_;
  for (const auto& h : handlers) h(c, at);
}

void GestureManager::scrollWheel(ui::Point at, double delta) {
  // Example: a delta of 2 zooms in one level around the pointer. Reported as a pinch that begins
  // and ends in the same call.
  if (!options_.pinchEnabled || delta == 0) return;
  began(GestureType::pinch);
  const MapTransform t = map_.transform();
  CameraState c = t.camera();
  c.zoom = std::clamp(c.zoom + delta * 0.5, kMinZoom, kMaxZoom);
  c = keepingAnchor(t, at, c);
  map_.setCamera({c.center, c.zoom, c.bearing, c.pitch});
  ended(GestureType::pinch, false);
}

}  // namespace mapkit
