#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

#include "kits/navigation/history_recorder.h"
#include "kits/navigation/navigation_events.h"
#include "kits/navigation/navigation_streams.h"
#include "kits/navigation/road_graph.h"
#include "kits/navigation/route_voice_controller.h"
#include "kits/navigation/routing_provider.h"
#include "kits/navigation/trip_session.h"
#include "platform/location/location_source.h"

namespace nav {

// Map data cached ahead of the driver. Made only when the configuration asks for it; this
// configuration has no such settings, so a provider never has one.
class PredictiveCacheManager;

// History recording: when a directory is given, each trip session writes its locations and
// events there. Unconfigured by default.
struct HistoryRecordingConfig {
  std::filesystem::path directory;
};

// The provider's configuration; every member not given keeps the kit's default.
struct CoreConfig {
  std::optional<HistoryRecordingConfig> historyRecording;
};

// The one navigation provider of the app: location stream, routing and trip session.
class NavigationProvider {
 public:
  // Routes and matches on the roads of the shared region (read on first use).
  explicit NavigationProvider(CoreConfig config);
  // Routes and matches on the given road network.
  NavigationProvider(CoreConfig config, std::shared_ptr<const RoadGraph> graph);
  ~NavigationProvider();
  NavigationProvider(const NavigationProvider&) = delete;
  NavigationProvider& operator=(const NavigationProvider&) = delete;

  const CoreConfig& config() const { return config_; }

  Navigation& navigation() { return streams_; }
  RoutingProvider& routingProvider() { return routing_; }
  TripSession& tripSession() { return *session_; }
  RouteVoiceController& routeVoiceController() { return voice_; }
  NavigationEventsManager& eventsManager() { return events_; }
  const HistoryRecorder& historyRecorder() const { return history_; }
  std::shared_ptr<PredictiveCacheManager> predictiveCacheManager() const { return nullptr; }
  std::shared_ptr<const RoadGraph> roadGraph();

  // Where fixes come from: the source starts at once and the previous one stops. None by default.
  void setLocationSource(std::shared_ptr<location::LocationSource> source);
  const std::shared_ptr<location::LocationSource>& locationSource() const { return source_; }
  // Feeds one fix as if the current source had delivered it.
  void pushLocation(const location::Location& fix);
  // The latest matched fix.
  const std::optional<location::Location>& latestLocation() const { return session_->latestLocation(); }

 private:
  CoreConfig config_;
  std::once_flag graphOnce_;
  std::shared_ptr<const RoadGraph> graph_;
  Navigation streams_;
  NavigationEventsManager events_;
  RouteVoiceController voice_;
  HistoryRecorder history_;
  RoutingProvider routing_;
  std::unique_ptr<TripSession> session_;
  std::shared_ptr<location::LocationSource> source_;
};

}  // namespace nav
