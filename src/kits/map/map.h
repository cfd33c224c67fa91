#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kits/geo/region.h"
#include "kits/map/camera.h"
#include "kits/map/map_transform.h"
#include "kits/map/style.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/animation.h"

namespace mapkit {

// The map behind a map view: the region it shows, the camera and the style. Everything runs on
// the main queue; camera eases follow the main queue's clock.
class Map {
 public:
  explicit Map(std::shared_ptr<const geo::Region> region, ui::Size viewSize = {});
  ~Map();
  Map(const Map&) = delete;
  Map& operator=(const Map&) = delete;

  const std::shared_ptr<const geo::Region>& region() const { return region_; }
  ui::Size viewSize() const { return viewSize_; }
  void setViewSize(ui::Size size);

  // --- camera ---
  // The camera now: while an ease runs, its value at the clock's current time.
  CameraState cameraState() const;
  // Applies the set members at once and stops any running ease (its completion gets false).
  void setCamera(const CameraOptions& options);
  // Moves to the options over `duration` seconds along `curve`; `completion(true)` runs on the
  // main queue when it ends, `completion(false)` when a later camera change interrupts it.
  void easeCamera(const CameraOptions& options, double duration,
                  ui::AnimationCurve curve = ui::AnimationCurve::easeOut,
                  std::function<void(bool)> completion = {});
  void cancelCameraAnimations();
  bool isCameraAnimating() const;
  // The end point of the running ease, else the current camera.
  CameraState targetCameraState() const;

  MapTransform transform() const { return MapTransform(cameraState(), viewSize_); }
  location::Coordinate coordinate(ui::Point point) const { return transform().screenToCoordinate(point); }
  ui::Point point(location::Coordinate coordinate) const {
    return transform().coordinateToScreen(coordinate);
  }
  // A camera showing every coordinate inside the view inset by `padding` (bearing and pitch as
  // given, else 0).
  CameraOptions camera(const std::vector<location::Coordinate>& coordinates, const ui::EdgeInsets& padding,
                       std::optional<double> bearing = std::nullopt,
                       std::optional<double> pitch = std::nullopt) const;

  // --- style ---
  // Loads the style at `uri` (see style_url.h). The completion runs on a later main-queue turn:
  // with nullopt once the new style is in place (runtime images, sources and layers are gone),
  // with an error message when the address or the file is bad (the current style stays) or when
  // a later load superseded this one.
  using StyleCompletion = std::function<void(std::optional<std::string> error)>;
  void loadStyle(const std::string& uri, StyleCompletion completion = {});
  Style& style() { return *style_; }
  const Style& style() const { return *style_; }
  // The address of the last load asked for (whether or not it has completed).
  const std::string& requestedStyleURI() const { return requestedURI_; }

  // Called after every camera change and style change (the view redraws).
  void setChangeHandler(std::function<void()> handler) { onChange_ = std::move(handler); }
  // Called each time a loaded style has replaced the previous one, whoever asked for the load,
  // before that load's completion: the owner of the map puts its runtime layers back.
  void setStyleLoadedHandler(std::function<void()> handler) { onStyleLoaded_ = std::move(handler); }

 private:
  struct Ease;
  void finishEase(bool finished);
  void changed();

  std::shared_ptr<const geo::Region> region_;
  ui::Size viewSize_;
  CameraState camera_;
  std::unique_ptr<Ease> ease_;
  std::unique_ptr<Style> style_;
  std::string requestedURI_;
  std::uint64_t loadToken_ = 0;
  std::function<void()> onChange_;
  std::function<void()> onStyleLoaded_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace mapkit
