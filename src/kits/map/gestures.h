#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/foundation/main_queue.h"
#include "platform/location/coordinate.h"
#include "platform/ui/gesture_recognizer.h"

namespace mapkit {

class Map;

enum class GestureType {
  pan,
  pinch,
  pitch,
  doubleTapToZoomIn,
  doubleTouchToZoomOut,
  quickZoom,
  singleTap,
  rotation
};
std::string_view toString(GestureType type);

// Told when the user starts and stops moving the map. Held weakly by the gesture manager.
class GestureManagerDelegate {
 public:
  virtual ~GestureManagerDelegate() = default;
  virtual void gestureBegan(GestureType /*type*/) {}
  // `willAnimate`: the camera keeps moving after the fingers lift (zoom taps).
  virtual void gestureEnded(GestureType /*type*/, bool /*willAnimate*/) {}
  virtual void animationEnded(GestureType /*type*/) {}
};

struct GestureOptions {
  bool panEnabled = true;
  bool pinchEnabled = true;
  bool rotateEnabled = true;
  bool pitchEnabled = true;
  bool doubleTapToZoomInEnabled = true;
  bool doubleTouchToZoomOutEnabled = true;
  bool quickZoomEnabled = true;
};

// Turns the touches on a map view into camera moves and reports them: one recogniser watches all
// fingers and decides which gesture they make.
//  - one finger: tap (reported 0.3 s later unless a second tap follows), double tap (zoom in one
//    level around the tap), tap-then-drag up/down (quick zoom), drag (pan), hold 0.5 s (long press);
//  - two fingers: spread or pinch (zoom around the centroid, which also pans), twist (rotate),
//    move up or down together (pitch), tap with both (zoom out one level).
// A mouse wheel zooms around the pointer and counts as a pinch.
class GestureManager {
 public:
  using PointHandler = std::function<void(location::Coordinate coordinate, ui::Point point)>;

  explicit GestureManager(Map& map);
  ~GestureManager();
  GestureManager(const GestureManager&) = delete;
  GestureManager& operator=(const GestureManager&) = delete;

  std::shared_ptr<GestureManagerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<GestureManagerDelegate> delegate) { delegate_ = std::move(delegate); }
  GestureOptions& options() { return options_; }
  const GestureOptions& options() const { return options_; }

  // Listeners for a recognised single tap and for the start of a long press, with the map
  // coordinate under the finger. Handlers should hold their owners weakly.
  void addSingleTapHandler(PointHandler handler) { singleTap_.push_back(std::move(handler)); }
  void addLongPressHandler(PointHandler handler) { longPress_.push_back(std::move(handler)); }

  // The recogniser the map view installs; it receives every touch on the view.
  const std::shared_ptr<ui::GestureRecognizer>& recognizer() const { return recognizer_; }
  // A wheel step at a view point: positive `delta` zooms in (one unit = half a zoom level).
  void scrollWheel(ui::Point at, double delta);

  // Used by the recogniser.
  void began(GestureType type);
  void ended(GestureType type, bool willAnimate);
  void animationEnded(GestureType type);
  void reportSingleTap(ui::Point at);
  void reportLongPress(ui::Point at);
  Map& map() { return map_; }

 private:
  Map& map_;
  std::weak_ptr<GestureManagerDelegate> delegate_;
  GestureOptions options_;
  std::vector<PointHandler> singleTap_;
  std::vector<PointHandler> longPress_;
  std::shared_ptr<ui::GestureRecognizer> recognizer_;
};

}  // namespace mapkit
