/*
 * Assembles the navigation provider's parts, giving the routing provider and the trip session a
 * road graph that is loaded only when first asked for. It also forwards each fix from the current
 * location source into the trip session.
 */
#include "kits/navigation/navigation_provider.h"

#include "kits/geo/region.h"
#include "platform/location/location_manager.h"

namespace nav {
namespace {

std::optional<std::filesystem::path> historyDirectory(const CoreConfig& config) {
  if (!config.historyRecording) return std::nullopt;
  return config.historyRecording->directory;
}

}  // namespace

NavigationProvider::NavigationProvider(CoreConfig config) : NavigationProvider(std::move(config), nullptr) {}

// history_ reads config_, not the moved-from parameter; this relies on config_ being declared
// before history_.
NavigationProvider::NavigationProvider(CoreConfig config, std::shared_ptr<const RoadGraph> graph)
    : config_(std::move(config)),
      graph_(std::move(graph)),
      history_(historyDirectory(config_)),
      routing_([this] { return roadGraph(); }) {
  session_ = std::make_unique<TripSession>(
      TripSession::Parts{[this] { return roadGraph(); }, routing_, streams_, history_, voice_, events_});
}

// The source's callback holds this provider's pointer.
NavigationProvider::~NavigationProvider() {
  if (source_) source_->stop();
}

std::shared_ptr<const RoadGraph> NavigationProvider::roadGraph() {
  // call_once keeps the lazy load single even when called from several threads; a graph given to
  // the constructor is kept as is.
  std::call_once(graphOnce_, [this] {
    if (!graph_) graph_ = RoadGraph::fromRegion(*geo::Region::shared());
  });
  return graph_;
}

// Passing null only stops the current source; passing the same source again stops it, then
// restarts it.
void NavigationProvider::setLocationSource(std::shared_ptr<location::LocationSource> source) {
  if (source_) source_->stop();
  source_ = std::move(source);
  if (source_) source_->start([this](const location::Location& fix) { pushLocation(fix); });
}

void NavigationProvider::pushLocation(const location::Location& fix) {
  // The device's fix: a location manager that was never started still knows it.
  location::recordLastKnownLocation(fix);
  session_->handleLocation(fix);
}

}  // namespace nav
