#pragma once

#include <functional>
#include <memory>

namespace foundation {

// A one-shot or repeating timer on the main queue (and so on its clock). The handle owns the
// timer: destroying it or calling invalidate() stops it. Repeating timers fire at fixed
// multiples of the interval from the start, so late turns do not make them drift; fires missed
// while the queue was busy are skipped. Move-only.
class Timer {
 public:
  using Block = std::function<void()>;

  Timer() = default;
  [[nodiscard]] static Timer scheduled(double interval, bool repeats, Block block);

  ~Timer() { invalidate(); }
  Timer(Timer&&) noexcept = default;
  Timer& operator=(Timer&& other) noexcept;
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  void invalidate();
  bool isValid() const;

 private:
  struct State;
  explicit Timer(std::shared_ptr<State> state) : state_(std::move(state)) {}
  static void schedule(const std::shared_ptr<State>& state);
  std::shared_ptr<State> state_;
};

}  // namespace foundation
