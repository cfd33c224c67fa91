/*
 * Keeps one process-wide index behind a mutex and builds it at most once on an async task. The
 * source and the waiter read that state under the same mutex.
 */
#include "kits/search/shared_place_index.h"

#include <future>
#include <mutex>

#include "kits/search/place_index_file.h"

namespace search {
namespace {

struct SharedIndex {
  std::mutex mutex;
  std::shared_ptr<const PlaceIndex> index;
  // Shared, so that several waiters can wait on one build.
  std::shared_future<void> build;  // valid once started
};

SharedIndex& sharedIndex() {
  static SharedIndex shared;
  return shared;
}

}  // namespace

void startBuildingSharedPlaceIndex() {
  auto& shared = sharedIndex();
  std::lock_guard lock(shared.mutex);
  // A second start does nothing, even after the build has finished.
  if (shared.build.valid()) return;
  shared.build = std::async(std::launch::async, [&shared] {
                   auto region = geo::Region::shared();
                   // A region that failed to load is empty: nothing to search, never ready.
                   if (region->places().empty() && region->roads().empty()) return;
                   auto index = std::make_shared<const PlaceIndex>(placeIndexOf(std::move(region)));
                   std::lock_guard lock(shared.mutex);
                   shared.index = std::move(index);
                 }).share();
}

PlaceIndexSource sharedPlaceIndexSource() {
  return [] {
    auto& shared = sharedIndex();
    std::lock_guard lock(shared.mutex);
    return shared.index;
  };
}

void waitForSharedPlaceIndex() {
  std::shared_future<void> build;
  {
    auto& shared = sharedIndex();
    std::lock_guard lock(shared.mutex);
    // The future is copied under the lock but waited on after release, since the build takes the
    // same lock to publish its index.
    build = shared.build;
  }
  if (build.valid()) build.wait();
}

}  // namespace search
