#pragma once

#include <memory>
#include <vector>

#include "kits/navigation/routing_provider.h"

namespace testsupport {

// The options of every route request made through one provider while the recorder lives,
// oldest first.
class RouteRequestRecorder final : public nav::RoutingProvider::Observer {
 public:
  static std::shared_ptr<RouteRequestRecorder> attachTo(nav::RoutingProvider& provider) {
    auto recorder = std::make_shared<RouteRequestRecorder>();
    provider.addObserver(recorder);
    return recorder;
  }

  void requestStarted(const nav::RouteFetchTask& task) override { requests_.push_back(task.options()); }

  const std::vector<nav::RouteOptions>& requests() const { return requests_; }

 private:
  std::vector<nav::RouteOptions> requests_;
};

}  // namespace testsupport
