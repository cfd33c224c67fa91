#include "kits/search/shared_place_index.h"

#include <mutex>
#include <thread>

namespace search {
namespace {

struct SharedIndex {
  std::mutex mutex;
  std::shared_ptr<const PlaceIndex> index;
  std::thread builder;
  bool started = false;
};

SharedIndex& sharedIndex() {
  static SharedIndex shared;
  return shared;
}

}  // namespace

void startBuildingSharedPlaceIndex() {
  auto& shared = sharedIndex();
  std::lock_guard lock(shared.mutex);
  if (shared.started) return;
  shared.started = true;
  shared.builder = std::thread([&shared] {
    auto index = std::make_shared<const PlaceIndex>(PlaceIndex::fromRegion(*geo::Region::shared()));
    std::lock_guard lock(shared.mutex);
    shared.index = std::move(index);
  });
}

PlaceIndexSource sharedPlaceIndexSource() {
  return [] {
    auto& shared = sharedIndex();
    std::lock_guard lock(shared.mutex);
    return shared.index;
  };
}

void waitForSharedPlaceIndex() {
  auto& shared = sharedIndex();
  std::thread builder;
  {
    std::lock_guard lock(shared.mutex);
    builder = std::move(shared.builder);
  }
  if (builder.joinable()) builder.join();
}

}  // namespace search
