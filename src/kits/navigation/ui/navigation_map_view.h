#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kits/map/layers.h"
#include "kits/map/map_view.h"
#include "kits/map/puck.h"
#include "kits/navigation/publisher.h"
#include "kits/navigation/route.h"
#include "kits/navigation/route_progress.h"
#include "kits/navigation/ui/navigation_map_view_appearance.h"
#include "platform/location/location.h"
#include "platform/ui/device.h"
#include "platform/ui/view.h"

namespace nav {

class NavigationMapView;

// Which callouts accompany the drawn routes.
enum class RouteAnnotationKind {
  // Each alternative's travel time relative to the main route, on the stretch where it differs.
  relativeDurationsOnAlternative,
};

// What showcase draws and whether it moves the camera to fit it.
struct RoutesPresentationStyle {
  enum class Routes { main, all };
  Routes routes = Routes::all;
  bool fitsCamera = true;
};

// A callout drawn over the map next to a route.
struct RouteAnnotation {
  enum class Placement { divergentStretch, branchPoint };
  location::Coordinate coordinate;
  std::string text;       // "12 min", "+3 min"
  std::string caption;    // "fastest", "slower", "faster", "same time"
  bool selected = false;  // the main route's callout
  Placement placement = Placement::divergentStretch;
  std::optional<std::size_t> alternativeIndex;  // none for the main route's callout
  friend bool operator==(const RouteAnnotation&, const RouteAnnotation&) = default;
};

// Told about the user's touches on the map and asked, before each route or waypoint layer is
// added, for the layer to add. Held weakly by the map view.
//
// The base answers are the kit's own layers (built by the asking map view); an override that
// returns nullopt adds nothing for that question.
class NavigationMapViewDelegate {
 public:
  virtual ~NavigationMapViewDelegate() = default;

  // The line of one route; the main route's identifier contains "main", the alternatives' do not.
  virtual std::optional<mapkit::LineLayer> routeLineLayer(NavigationMapView& mapView,
                                                          const std::string& identifier,
                                                          const std::string& sourceIdentifier);
  // The casing drawn under one route's line.
  virtual std::optional<mapkit::LineLayer> routeCasingLineLayer(NavigationMapView& mapView,
                                                                const std::string& identifier,
                                                                const std::string& sourceIdentifier);
  // The waypoint icons; features carry "waypointCompleted".
  virtual std::optional<mapkit::SymbolLayer> waypointSymbolLayer(NavigationMapView& mapView,
                                                                 const std::string& identifier,
                                                                 const std::string& sourceIdentifier);
  // The discs under the waypoint icons.
  virtual std::optional<mapkit::CircleLayer> waypointCircleLayer(NavigationMapView& mapView,
                                                                 const std::string& identifier,
                                                                 const std::string& sourceIdentifier);

  // A single tap or a long press away from any alternative route, with the coordinate under it.
  virtual void didReceiveSingleTap(NavigationMapView& /*mapView*/, location::Coordinate /*coordinate*/) {}
  virtual void didReceiveLongPress(NavigationMapView& /*mapView*/, location::Coordinate /*coordinate*/) {}
  // A tap on an alternative route's line or callout.
  virtual void didSelectAlternativeRoute(NavigationMapView& /*mapView*/,
                                         const AlternativeRoute& /*alternative*/) {}
};

// A map view for navigation: it follows the navigation provider's map-matched locations and route
// progress, draws route sets (main route over its alternatives, casings, waypoints, callouts) and
// reports taps. Create it with std::make_shared and install it like any view.
class NavigationMapView : public ui::View {
 public:
  // `locations`: the map-matched fixes (they move the puck and the latest location);
  // `routeProgress`: progress along the route under guidance (completes waypoints, moves the
  // manoeuvre arrow). The appearance for `idiom` (the idiom of the window the view will be shown
  // in; a phone's when not given) is read now.
  NavigationMapView(Publisher<location::Location> locations, Publisher<RouteProgress> routeProgress,
                    const ui::Rect& frame = {}, ui::UserInterfaceIdiom idiom = ui::UserInterfaceIdiom::phone);
  ~NavigationMapView() override;

  // The embedded map view (camera, style, annotations, gestures, puck, ornaments).
  const std::shared_ptr<mapkit::MapView>& mapView() const { return mapView_; }

  std::shared_ptr<NavigationMapViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<NavigationMapViewDelegate> delegate) { delegate_ = std::move(delegate); }

  const mapkit::PuckType& puckType() const;
  void setPuckType(mapkit::PuckType puck);
  // The most recent map-matched fix; none before the first.
  const std::optional<location::Location>& latestLocation() const;

  // The colours this view draws with: read when it is created and again at reloadAppearance.
  const NavigationMapViewAppearance& appearance() const { return appearance_; }
  // Reads the appearance settings of the view's idiom again (a navigation style was applied) and
  // redraws what wears them: routes, waypoints, manoeuvre arrow and callouts.
  void reloadAppearance();

  // --- routes ---
  // Draws the routes (asking the delegate for every layer) and, when the style says so, fits the
  // camera to them inside `showcaseEdgeInsets`: at once, or eased over `duration` seconds.
  void showcase(const RouteSet& routes, RoutesPresentationStyle style = {},
                std::set<RouteAnnotationKind> annotationKinds = {}, bool animated = false,
                double duration = 1.0);
  // Draws every route of the set without moving the camera.
  void show(const RouteSet& routes, std::set<RouteAnnotationKind> annotationKinds = {});
  // Removes every route, waypoint and callout layer this view added.
  void removeRoutes();
  // The route set drawn now.
  const std::optional<RouteSet>& routes() const { return routes_; }
  // From now on every design loaded into the map, whoever asked for it, gets the drawn routes
  // back: for a map whose design others change, as the car's maps.
  void keepRoutesAcrossStyleLoads();
  const std::vector<RouteAnnotation>& routeAnnotations() const { return annotations_; }

  // Room kept free inside the safe area around fitted routes (for banners and controls).
  const ui::EdgeInsets& showcaseEdgeInsets() const { return showcaseInsets_; }
  void setShowcaseEdgeInsets(const ui::EdgeInsets& insets) { showcaseInsets_ = insets; }
  // Where a showcase keeps the routes, their ends (pin and puck) and their callouts: the bounds
  // less the safe area and the showcase insets.
  ui::Rect showcaseArea() const;
  // A route callout's bubble, tail included, in this view's coordinates for the camera of now.
  ui::Rect calloutFrame(const RouteAnnotation& annotation) const;

  // Callouts of each alternative's relative travel time at the point where it branches off the
  // main route, shown while guidance runs.
  bool showsRelativeDurationsOnAlternativeBranches() const { return branchCallouts_; }
  void setShowsRelativeDurationsOnAlternativeBranches(bool shows);
  // Set by the navigation view while it guides along the drawn routes.
  bool isGuiding() const { return guiding_; }
  void setGuiding(bool guiding);

  // --- the kit's own layers (what the delegate's base answers return) ---
  mapkit::LineLayer defaultRouteLineLayer(const std::string& identifier,
                                          const std::string& sourceIdentifier) const;
  mapkit::LineLayer defaultRouteCasingLineLayer(const std::string& identifier,
                                                const std::string& sourceIdentifier) const;
  // Registers the kit's waypoint pin image on the current style first.
  mapkit::SymbolLayer defaultWaypointSymbolLayer(const std::string& identifier,
                                                 const std::string& sourceIdentifier);
  mapkit::CircleLayer defaultWaypointCircleLayer(const std::string& identifier,
                                                 const std::string& sourceIdentifier) const;

  void layoutSubviews() override;

 private:
  class CalloutOverlay;

  void drawRoutes(const RouteSet& routes, std::set<RouteAnnotationKind> kinds,
                  RoutesPresentationStyle::Routes which);
  void addRouteLayers(const Route& route, const std::string& name);
  void addWaypointLayers();
  std::vector<mapkit::Feature> waypointFeatures() const;
  void updateManeuverArrow();
  void removeManeuverArrow();
  void rebuildAnnotations();
  void handleTap(location::Coordinate coordinate, ui::Point point);
  void handleLongPress(location::Coordinate coordinate);
  void handleProgress(const RouteProgress& progress);
  // The bubbles of routeAnnotations(), in order: none covers another.
  std::vector<ui::Rect> calloutFrames() const;
  // The alternative whose callout or line lies under a point of this view.
  std::optional<std::size_t> alternativeAt(ui::Point point) const;
  // The showcase area as insets of the bounds, grown by what is drawn beyond a route's points.
  ui::EdgeInsets showcaseFitInsets() const;
  void addLayer(const std::optional<mapkit::RuntimeLayer>& layer);
  mapkit::Style& style();

  std::shared_ptr<mapkit::MapView> mapView_;
  std::shared_ptr<CalloutOverlay> callouts_;
  std::weak_ptr<NavigationMapViewDelegate> delegate_;
  ui::UserInterfaceIdiom idiom_;
  NavigationMapViewAppearance appearance_;
  std::optional<RouteSet> routes_;
  std::set<RouteAnnotationKind> annotationKinds_;
  std::vector<std::string> addedLayers_;
  std::vector<std::string> addedSources_;
  std::vector<RouteAnnotation> annotations_;
  RoutesPresentationStyle::Routes drawnRoutes_ = RoutesPresentationStyle::Routes::all;
  std::optional<RouteProgress> progress_;
  std::vector<std::string> arrowLayers_;
  ui::EdgeInsets showcaseInsets_{80, 40, 80, 40};
  bool branchCallouts_ = false;
  bool guiding_ = false;
  CancellableSet subscriptions_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace nav
