#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "kits/navigation/router.h"
#include "platform/foundation/weak_observers.h"

namespace nav {

// One route request in flight. Its result arrives on the main queue; callbacks registered later
// still run on the main queue.
class RouteFetchTask : public std::enable_shared_from_this<RouteFetchTask> {
 public:
  using Completion = std::function<void(const RoutingResult&)>;

  explicit RouteFetchTask(RouteOptions options) : options_(std::move(options)) {}

  const RouteOptions& options() const { return options_; }
  bool isFinished() const { return result_.has_value(); }
  bool isCancelled() const { return cancelled_; }
  const std::optional<RoutingResult>& result() const { return result_; }

  // Runs `completion` with the result on the main queue (never synchronously).
  void onResult(Completion completion);
  // Drops the result and every completion not yet run.
  void cancel();

 private:
  friend class RoutingProvider;
  void deliver(RoutingResult result);

  RouteOptions options_;
  std::optional<RoutingResult> result_;
  std::vector<Completion> completions_;
  bool cancelled_ = false;
};

// The routing service: `calculateRoutes` returns at once; each result is applied on the main
// queue in the order results arrive.
class RoutingProvider {
 public:
  // Inline: the route is computed during the call and its result posted to the main queue
  // (deterministic, the default). Worker: computed on a background thread.
  enum class Execution { inlineThenPost, workerThread };

  // Told of every request as it is made.
  class Observer {
   public:
    virtual ~Observer() = default;
    // Runs on the caller's thread before the route is computed.
    virtual void requestStarted(const RouteFetchTask& /*task*/) {}
  };

  using GraphSource = std::function<std::shared_ptr<const RoadGraph>()>;
  explicit RoutingProvider(GraphSource graph);
  ~RoutingProvider();
  RoutingProvider(const RoutingProvider&) = delete;
  RoutingProvider& operator=(const RoutingProvider&) = delete;

  std::shared_ptr<RouteFetchTask> calculateRoutes(const RouteOptions& options);

  void setExecution(Execution execution) { execution_ = execution; }
  Execution execution() const { return execution_; }
  // Held weakly: the provider never keeps an observer alive. Same thread as calculateRoutes.
  void addObserver(std::weak_ptr<Observer> observer) { observers_.add(std::move(observer)); }

 private:
  Router& router();
  void workerLoop();

  GraphSource graphSource_;
  std::once_flag routerOnce_;
  std::unique_ptr<Router> router_;
  Execution execution_ = Execution::inlineThenPost;
  foundation::WeakObservers<Observer> observers_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<RouteFetchTask>> pending_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace nav
