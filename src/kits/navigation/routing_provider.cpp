/*
 * Runs route requests inline or on one worker thread started on demand, and delivers each result
 * to its task on the main queue. A task keeps its result once delivered: completions registered
 * earlier are queued and run by deliver, later ones are posted. cancel stops both.
 */
#include "kits/navigation/routing_provider.h"

#include "platform/foundation/main_queue.h"

namespace nav {

void RouteFetchTask::onResult(Completion completion) {
  if (cancelled_) return;
  if (!result_) {
    completions_.push_back(std::move(completion));
    return;
  }
  // Checked again when the post runs, so a cancel in between drops it; shared_from_this keeps the
  // task alive until then.
  foundation::MainQueue::main().async([self = shared_from_this(), completion = std::move(completion)] {
    if (!self->cancelled_) completion(*self->result_);
  });
}

void RouteFetchTask::cancel() {
  cancelled_ = true;
  completions_.clear();
}

void RouteFetchTask::deliver(RoutingResult result) {
  if (cancelled_) return;
  result_ = std::move(result);
  // The list is taken first, so completions added meanwhile are posted instead; a completion that
  // cancels stops the rest.
  for (auto& completion : std::exchange(completions_, {})) {
    if (cancelled_) break;
    completion(*result_);
  }
}

RoutingProvider::RoutingProvider(GraphSource graph) : graphSource_(std::move(graph)) {}

RoutingProvider::~RoutingProvider() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

Router& RoutingProvider::router() {
  // Built once, on first use, from either path.
  std::call_once(routerOnce_, [this] { router_ = std::make_unique<Router>(graphSource_()); });
  return *router_;
}

std::shared_ptr<RouteFetchTask> RoutingProvider::calculateRoutes(const RouteOptions& options) {
  auto task = std::make_shared<RouteFetchTask>(options);
  observers_.notify([&task](Observer& observer) { observer.requestStarted(*task); });
  if (execution_ == Execution::inlineThenPost) {
    // Computed on the caller's thread; delivery still waits for the main queue.
    auto result = std::make_shared<RoutingResult>(router().calculate(options));
    foundation::MainQueue::main().async([task, result] { task->deliver(std::move(*result)); });
    return task;
  }
  {
    std::lock_guard lock(mutex_);
    pending_.push_back(task);
    // Started with the first queued request, joined on destruction.
    if (!worker_.joinable()) worker_ = std::thread([this] { workerLoop(); });
  }
  wake_.notify_one();
  return task;
}

void RoutingProvider::workerLoop() {
  for (;;) {
    std::shared_ptr<RouteFetchTask> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
      // Stopping returns at once; tasks still queued are not computed.
      if (stopping_) return;
      task = std::move(pending_.front());
      pending_.pop_front();
    }
    auto result = std::make_shared<RoutingResult>(router().calculate(task->options()));
    foundation::MainQueue::main().async([task, result] { task->deliver(std::move(*result)); });
  }
}

}  // namespace nav
