#include "platform/render/band_painting.h"

#include <cairo.h>

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace ui {
namespace {

// A context on the rows [y0, y1) of the target's pixels, placed as a context on all of it.
void paintBand(PixelBuffer& target, double scale, int y0, int y1,
               const std::function<void(GraphicsContext&, const Rect& band)>& paint) {
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(target.data() + static_cast<std::ptrdiff_t>(y0) * target.stride(),
                                          CAIRO_FORMAT_ARGB32, target.width(), y1 - y0, target.stride());
  cairo_t* cr = cairo_create(surface);
  cairo_translate(cr, 0, -y0);
  cairo_scale(cr, scale, scale);
  {
    GraphicsContext context(cr);
    paint(context, Rect::make(0, y0 / scale, target.width() / scale, (y1 - y0) / scale));
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
}

// Threads kept for the whole run: starting a thread for every band of every frame costs the
// caller about as much as painting a band. Jobs queue up when there are more bands than threads.
class Workers {
 public:
  static Workers& shared() {
    static Workers workers;
    return workers;
  }
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;
  ~Workers() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (auto& thread : threads_) thread.join();
  }

  // Runs every job on the workers and `meanwhile` on the calling thread; returns when all of
  // them are done.
  void run(const std::vector<std::function<void()>>& jobs, const std::function<void()>& meanwhile) {
    std::size_t remaining = jobs.size();
    std::condition_variable done;
    {
      std::lock_guard lock(mutex_);
      while (threads_.size() < std::min(jobs.size(), kMaxThreads)) threads_.emplace_back([this] { work(); });
      for (const auto& job : jobs)
        queue_.push_back([&, job] {
          job();
          std::lock_guard finished(mutex_);
          if (--remaining == 0) done.notify_one();
        });
    }
    wake_.notify_all();
    meanwhile();
    std::unique_lock lock(mutex_);
    done.wait(lock, [&] { return remaining == 0; });
  }

 private:
  static constexpr std::size_t kMaxThreads = 8;
  Workers() = default;

  void work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      auto job = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      job();
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  std::vector<std::thread> threads_;
  bool stopping_ = false;
};

}  // namespace

void paintInBands(PixelBuffer& target, double scale, int bands,
                  const std::function<void(GraphicsContext&, const Rect& band)>& paint,
                  const std::function<void()>& meanwhile) {
  if (target.empty() || scale <= 0) {
    if (meanwhile) meanwhile();
    return;
  }
  const int rows = target.height();
  bands = std::clamp(bands, 1, rows);
  // The bands write the pixels behind the buffer's own surface: settle it before, tell it after.
  cairo_surface_flush(target.surface());
  std::vector<std::function<void()>> jobs;
  for (int b = meanwhile ? 0 : 1; b < bands; ++b)
    jobs.emplace_back([&, b] { paintBand(target, scale, rows * b / bands, rows * (b + 1) / bands, paint); });
  // The caller's own part runs while the workers paint.
  Workers::shared().run(
      jobs, meanwhile ? meanwhile : [&] { paintBand(target, scale, 0, rows / bands, paint); });
  cairo_surface_mark_dirty(target.surface());
}

}  // namespace ui
