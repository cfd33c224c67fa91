/*
 * Keeps the camera, any running ease and the style, and reports every change through changed().
 * Every camera target passes through normalized(). An ease stores its end point in camera_ while
 * ease_ lets cameraState() interpolate by the main queue's clock, and a delayed task ends it.
 * Style files are read and parsed at once but installed on a later main-queue turn; a token lets
 * only the newest load install. Queued tasks hold a weak_ptr to alive_ so they do nothing once the
 * map is gone.
 */
#include "kits/map/map.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "kits/map/style_url.h"
#include "platform/location/angles.h"

namespace mapkit {

struct Map::Ease {
  CameraState from;
  CameraState to;
  double start = 0;
  double duration = 0;
  ui::AnimationCurve curve = ui::AnimationCurve::easeOut;
  std::function<void(bool)> completion;
  foundation::TaskId endTask = 0;

  CameraState at(double now) const {
    // Fraction of the duration elapsed, clamped to [0,1]. Example: start 10, duration 2, now 11
    // gives 0.5. A zero duration jumps straight to the end.
    const double t = duration <= 0 ? 1 : std::clamp((now - start) / duration, 0.0, 1.0);
    const double k = ui::curveProgress(curve, t);
    // The centre moves in a straight line on the flat map; bearing takes the short way round.
    const geo::WorldPoint a = geo::toWorld(from.center), b = geo::toWorld(to.center);
    const double turn = location::signedTurnDegrees(from.bearing, to.bearing);
    CameraState c;
    c.center = geo::toCoordinate({a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k});
    c.zoom = from.zoom + (to.zoom - from.zoom) * k;
    c.bearing = location::normalizedBearing(from.bearing + turn * k);
    c.pitch = from.pitch + (to.pitch - from.pitch) * k;
    // At the end this returns `to` exactly, so interpolation rounding never leaves the camera
    // slightly off.
    return t >= 1 ? to : c;
  }
};

Map::Map(std::shared_ptr<const geo::Region> region, ui::Size viewSize)
    : region_(std::move(region)), viewSize_(viewSize), style_(std::make_unique<Style>()) {
  style_->setChangeHandler([this] { changed(); });
  // The camera centres on the region's bounds only when there is a region with non-empty bounds.
  if (region_ && !region_->bounds().isEmpty()) camera_.center = geo::toCoordinate(region_->bounds().center());
  camera_ = normalized(camera_);
}

Map::~Map() {
  *alive_ = false;
  // A pending end task would otherwise fire after the map is gone.
  if (ease_ && ease_->endTask) foundation::MainQueue::main().cancel(ease_->endTask);
}

void Map::setViewSize(ui::Size size) {
  if (size == viewSize_) return;
  viewSize_ = size;
  changed();
}

CameraState Map::cameraState() const {
  return ease_ ? ease_->at(foundation::MainQueue::main().now()) : camera_;
}

CameraState Map::targetCameraState() const {
  return ease_ ? ease_->to : camera_;
}

bool Map::isCameraAnimating() const {
  return ease_ != nullptr;
}

void Map::setCamera(const CameraOptions& options) {
  // Reads the on-screen camera before cancelling, so options with unset members keep what is
  // visible now.
  const CameraState now = cameraState();
  cancelCameraAnimations();
  camera_ = normalized(options.appliedTo(now));
  changed();
}

void Map::easeCamera(const CameraOptions& options, double duration, ui::AnimationCurve curve,
                     std::function<void(bool)> completion) {
  const CameraState now = cameraState();
  cancelCameraAnimations();
  auto ease = std::make_unique<Ease>();
  ease->from = now;
  ease->to = normalized(options.appliedTo(now));
  ease->start = foundation::MainQueue::main().now();
  ease->duration = std::max(0.0, duration);
  ease->curve = curve;
  ease->completion = std::move(completion);
  // camera_ already holds the destination, so the camera ends there once ease_ goes away.
  camera_ = ease->to;  // the model value; cameraState() follows the curve until the end
  std::weak_ptr<bool> alive = alive_;
  // Fires when the duration has passed. The weak `alive` stops it from touching a destroyed map.
  ease->endTask = foundation::MainQueue::main().asyncAfter(ease->duration, [this, alive] {
    if (alive.expired()) return;
    // The task has run, so its id is cleared before finishing.
    if (ease_) ease_->endTask = 0;
    finishEase(true);
  });
  ease_ = std::move(ease);
  changed();
}

void Map::cancelCameraAnimations() {
  if (!ease_) return;
  // Freezes the camera mid-curve instead of jumping to the ease's end.
  camera_ = ease_->at(foundation::MainQueue::main().now());
  if (ease_->endTask) foundation::MainQueue::main().cancel(ease_->endTask);
  finishEase(false);
}

void Map::finishEase(bool finished) {
  if (!ease_) return;
  // Moving ease_ out first means changed() and the completion see no running ease. A completion
  // that starts a new ease can therefore install it into ease_.
  auto ease = std::move(ease_);
  if (finished) camera_ = ease->to;
  changed();
  if (ease->completion) {
    // Interrupted eases hear about it on a later turn, like finished ones.
    if (finished)
      ease->completion(true);
    else
      foundation::MainQueue::main().async([completion = std::move(ease->completion)] { completion(false); });
  }
}

CameraOptions Map::camera(const std::vector<location::Coordinate>& coordinates, const ui::EdgeInsets& padding,
                          std::optional<double> bearing, std::optional<double> pitch) const {
  // cameraFitting always returns pitch 0, so the requested pitch is applied afterwards.
  CameraState fitted = cameraFitting(coordinates, viewSize_, padding, bearing.value_or(0), cameraState());
  fitted.pitch = pitch.value_or(0);
  return CameraOptions{fitted.center, fitted.zoom, fitted.bearing, fitted.pitch};
}

void Map::loadStyle(const std::string& uri, StyleCompletion completion) {
  requestedURI_ = uri;
  // Each load gets a new token. The queued install compares it with loadToken_, so only the latest
  // request installs and earlier ones report being superseded.
  const std::uint64_t token = ++loadToken_;
  std::string error;
  std::shared_ptr<const StyleSheet> sheet;
  // When the address does not resolve, resolveStyleURI supplies `error` and `sheet` stays null.
  if (auto file = resolveStyleURI(uri, error)) {
    std::ifstream in(*file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The stream is in a failed state when, for example, the file could not be opened.
    if (!in) {
      error = "cannot read the style file for '" + uri + "'";
    } else if (auto parsed = parseStyleSheet(text.str(), error)) {
      sheet = std::make_shared<const StyleSheet>(std::move(*parsed));
    } else {
      error = "style '" + uri + "' is malformed: " + error;
    }
  }
  std::weak_ptr<bool> alive = alive_;
  // Installing on a later turn, even though parsing has finished, keeps the completion
  // asynchronous as promised.
  foundation::MainQueue::main().async(
      [this, alive, token, uri, sheet, error, completion = std::move(completion)] {
        if (alive.expired()) return;
        if (token != loadToken_) {
          if (completion) completion("the load of '" + uri + "' was superseded by a later style load");
          return;
        }
        if (sheet) {
          // A new Style object replaces the old one, dropping runtime additions. It needs its own
          // change handler.
          style_ = std::make_unique<Style>(uri, sheet);
          style_->setChangeHandler([this] { changed(); });
          changed();
          // Runs before the completion so the owner can restore runtime layers first.
          if (onStyleLoaded_) onStyleLoaded_();
        }
        if (completion) completion(sheet ? std::nullopt : std::optional<std::string>(error));
      });
}

void Map::changed() {
  if (onChange_) onChange_();
}

}  // namespace mapkit
