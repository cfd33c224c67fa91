/*
 * Records what a CarPlay manager asks of the car screen, so tests can assert on the order and
 * arguments of those requests. attachTo registers a new recorder as an observer of one manager.
 * Each callback then appends one CarPlayRequest, and kinds() reduces the list to its sequence of
 * kinds.
 */
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "kits/navigation/ui/carplay_manager.h"

namespace testsupport {

// One request to the car screen, as its manager received it.
struct CarPlayRequest {
  // Only the field marked beside each member is set for its kind; the others stay empty or false.
  enum class Kind { previewRoutes, cancelRoutesPreview, beginNavigation, exitNavigation, setStyles };
  Kind kind;
  std::optional<nav::RouteSet> routes;             // previewRoutes
  std::optional<location::Coordinate> coordinate;  // beginNavigation
  bool byCanceling = false;                        // exitNavigation
};

// Every request one car screen manager received while the recorder lives, in order.
class CarPlayRequestRecorder final : public nav::CarPlayManager::Observer {
 public:
  static std::shared_ptr<CarPlayRequestRecorder> attachTo(nav::CarPlayManager& manager) {
    auto recorder = std::make_shared<CarPlayRequestRecorder>();
    manager.addObserver(recorder);
    return recorder;
  }

  void previewRoutesRequested(const nav::RouteSet& routes) override {
    requests_.push_back({CarPlayRequest::Kind::previewRoutes, routes, std::nullopt, false});
  }
  void cancelRoutesPreviewRequested() override {
    requests_.push_back({CarPlayRequest::Kind::cancelRoutesPreview, std::nullopt, std::nullopt, false});
  }
  void beginNavigationRequested(location::Coordinate coordinate) override {
    requests_.push_back({CarPlayRequest::Kind::beginNavigation, std::nullopt, coordinate, false});
  }
  void exitNavigationRequested(bool byCanceling) override {
    requests_.push_back({CarPlayRequest::Kind::exitNavigation, std::nullopt, std::nullopt, byCanceling});
  }
  // The styles themselves are not kept, only the fact of a change and its place in the order.
  void stylesChanged(const nav::CarPlayManager::Styles&) override {
    requests_.push_back({CarPlayRequest::Kind::setStyles, std::nullopt, std::nullopt, false});
  }

  const std::vector<CarPlayRequest>& requests() const { return requests_; }
  // Drops the arguments so a whole sequence can be compared as a plain vector of kinds.
  std::vector<CarPlayRequest::Kind> kinds() const {
    std::vector<CarPlayRequest::Kind> kinds;
    for (const auto& request : requests_) kinds.push_back(request.kind);
    return kinds;
  }

 private:
  std::vector<CarPlayRequest> requests_;
};

}  // namespace testsupport
