/*
 * Embeds a map view and draws navigation content on it: route lines with casings, waypoint pins, a
 * manoeuvre arrow, and travel-time callouts painted by a non-interactive overlay stacked above the
 * map. Every style source and layer it adds is recorded in addedSources_, addedLayers_ or
 * arrowLayers_, so removeRoutes can take them off again, layers before their sources. drawRoutes
 * always clears first and then adds alternatives, main route, waypoints, arrow and callouts, in
 * that order. The drawn set, annotation kinds and drawn-routes choice are remembered, so
 * appearance changes and style reloads can redraw the same routes. Route progress refreshes
 * waypoint completion and the arrow, and taps resolve to an alternative's callout or line before
 * reaching the delegate.
 */
#include "kits/navigation/ui/navigation_map_view.h"

#include <algorithm>
#include <cmath>

#include "kits/navigation/ui/formatting.h"
#include "kits/navigation/ui/route_divergence.h"
#include "platform/location/geodesy.h"
#include "platform/render/graphics_context.h"
#include "platform/render/path.h"
#include "platform/render/text.h"
#include "platform/ui/renderer.h"

namespace nav {

namespace {

// Each route's source id is this prefix plus "main" or "alt<i>". Its casing and line layers append
// ".casing" and ".line", so only the main route's ids contain "main".
constexpr const char* kSourcePrefix = "navigation.route.";
// The fixed id means there is one waypoint source per style. handleProgress looks for it in
// addedSources_ before replacing its features.
constexpr const char* kWaypointSource = "navigation.waypoints";
constexpr const char* kWaypointSymbolLayer = "navigation.waypoints.symbol";
constexpr const char* kWaypointCircleLayer = "navigation.waypoints.circle";
constexpr const char* kArrowSource = "navigation.maneuver-arrow";
// The pin is registered on the style under this name once and reused. reloadAppearance removes it
// so it is rendered again in new colours.
constexpr const char* kWaypointImage = "navigation.waypoint-pin";
// How close (points) a tap must come to an alternative's line to select it.
constexpr double kRouteTapTolerance = 18;
// Length of the manoeuvre arrow on each side of the manoeuvre, in metres.
constexpr double kArrowReach = 30;
// How far the waypoint pin rises above its point, and how far a puck or pin spreads sideways.
constexpr double kPinHeight = 34;
// Also used as the bottom margin in showcaseFitInsets, because only the puck spreads below a
// route's points.
constexpr double kMarkReach = 16;

const ui::Font kCalloutTextFont = ui::Font::system(15, ui::FontWeight::semibold);
const ui::Font kCalloutCaptionFont = ui::Font::system(11, ui::FontWeight::regular);
// Space between the bubble's edge and its text, on all four sides.
constexpr double kCalloutPadding = 6;
// Height of the tail from the bubble's bottom edge down to the point. It is also the width of the
// tail's base.
constexpr double kCalloutTail = 8;
constexpr double kCalloutGap = 4;  // between bubbles lifted apart

// Not completed: the filter every kit waypoint layer uses.
mapkit::Json pendingWaypointsFilter() {
  // Keeps only features whose "waypointCompleted" is not true, so a stop's marker disappears once
  // waypointFeatures marks it completed.
  return mapkit::Json::array({"!=", mapkit::Json::array({"get", "waypointCompleted"}), true});
}

// The kit's destination pin: a disc on a short stem, in the waypoint colours.
ui::ImagePtr makeWaypointPin(const NavigationMapViewAppearance& look) {
  // Canvas of 24 by 34 points at scale 2. The 3-point stem is centred at x 12 and runs from y 16
  // to the bottom edge, so a bottom-anchored icon stands on its coordinate. The 22-point outer
  // disc leaves a 3-point ring around the 16-point inner disc.
  ui::ImageRenderer renderer({24, kPinHeight}, 2);
  return renderer.image([&](ui::GraphicsContext& context) {
    context.fillRect({{10.5, 16}, {3, 18}}, look.waypointStrokeColor);
    context.fillRoundedRect({{1, 1}, {22, 22}}, 11, look.waypointStrokeColor);
    context.fillRoundedRect({{4, 4}, {16, 16}}, 8, look.waypointColor);
  });
}

}  // namespace

// --- delegate: the kit's answers -------------------------------------------------------------

std::optional<mapkit::LineLayer> NavigationMapViewDelegate::routeLineLayer(
    NavigationMapView& mapView, const std::string& identifier, const std::string& sourceIdentifier) {
  // The base answers build the view's default layers. An override that returns nullopt makes
  // addLayer add nothing.
  return mapView.defaultRouteLineLayer(identifier, sourceIdentifier);
}

std::optional<mapkit::LineLayer> NavigationMapViewDelegate::routeCasingLineLayer(
    NavigationMapView& mapView, const std::string& identifier, const std::string& sourceIdentifier) {
  return mapView.defaultRouteCasingLineLayer(identifier, sourceIdentifier);
}

std::optional<mapkit::SymbolLayer> NavigationMapViewDelegate::waypointSymbolLayer(
    NavigationMapView& mapView, const std::string& identifier, const std::string& sourceIdentifier) {
  return mapView.defaultWaypointSymbolLayer(identifier, sourceIdentifier);
}

std::optional<mapkit::CircleLayer> NavigationMapViewDelegate::waypointCircleLayer(
    NavigationMapView& mapView, const std::string& identifier, const std::string& sourceIdentifier) {
  return mapView.defaultWaypointCircleLayer(identifier, sourceIdentifier);
}

// --- callouts --------------------------------------------------------------------------------

// Draws the route callouts where the camera puts their coordinates now.
class NavigationMapView::CalloutOverlay : public ui::View {
 public:
  // Touches go to the map view under it, whose gesture handlers do the hit-testing.
  explicit CalloutOverlay(const NavigationMapView& owner) : owner_(owner) {
    setUserInteractionEnabled(false);
  }

  // The bubble of a callout in this view's coordinates: above its point, tail down.
  static ui::Rect bubbleRect(const RouteAnnotation& annotation, ui::Point at) {
    // Example: text measuring 60 by 18 with no caption gives a bubble 72 wide and 30 high. At
    // point (100, 200) its origin is (64, 162), which leaves 8 points of tail below it.
    const ui::Size text = ui::measureText(annotation.text, kCalloutTextFont);
    const ui::Size caption = annotation.caption.empty()
                                 ? ui::Size{0, 0}
                                 : ui::measureText(annotation.caption, kCalloutCaptionFont);
    const double width = std::max(text.width, caption.width) + 2 * kCalloutPadding;
    const double height = text.height + caption.height + 2 * kCalloutPadding;
    return {{at.x - width / 2, at.y - kCalloutTail - height}, {width, height}};
  }

  // Positions are recomputed from the camera on every draw. The overlay must be marked for display
  // whenever annotations_ change, which every method that changes them does.
  void drawContent(ui::GraphicsContext& context, const ui::Rect& /*bounds*/) const override {
    const auto& look = owner_.appearance();
    const auto& map = owner_.mapView()->map();
    // calloutFrames returns one rect per annotation in the same order, so index i pairs each
    // bubble with its annotation.
    const std::vector<ui::Rect> bubbles = owner_.calloutFrames();
    for (std::size_t i = 0; i < bubbles.size(); ++i) {
      const RouteAnnotation& annotation = owner_.routeAnnotations()[i];
      const ui::Point at = map.point(annotation.coordinate);
      const ui::Rect& bubble = bubbles[i];
      const ui::Color fill =
          annotation.selected ? look.selectedRouteAnnotationColor : look.routeAnnotationColor;
      const ui::Color text =
          annotation.selected ? look.selectedRouteAnnotationTextColor : look.routeAnnotationTextColor;
      const ui::Color caption =
          annotation.selected ? look.selectedRouteAnnotationCaptionColor : look.routeAnnotationCaptionColor;
      // The tail's base sits 1 point inside the bubble's bottom edge so the two fills join without
      // a seam. A lifted bubble gets a long tail reaching down to its point.
      ui::Path tail;
      tail.moveTo({at.x - kCalloutTail / 2, bubble.origin.y + bubble.size.height - 1});
      tail.lineTo({at.x + kCalloutTail / 2, bubble.origin.y + bubble.size.height - 1});
      tail.lineTo(at);
      tail.close();
      // The tail is filled first, and the rounded bubble then covers its base.
      context.fill(tail, fill);
      context.fillRoundedRect(bubble, 6, fill);
      const ui::Size textSize = ui::measureText(annotation.text, kCalloutTextFont);
      context.drawText(annotation.text, kCalloutTextFont, text,
                       ui::Rect{{bubble.origin.x, bubble.origin.y + kCalloutPadding},
                                {bubble.size.width, textSize.height}},
                       ui::TextAlignment::center, 1);
      if (!annotation.caption.empty()) {
        // The caption takes the space from under the text line down to the bottom padding.
        const double top = bubble.origin.y + kCalloutPadding + textSize.height;
        context.drawText(
            annotation.caption, kCalloutCaptionFont, caption,
            ui::Rect{{bubble.origin.x, top},
                     {bubble.size.width, bubble.origin.y + bubble.size.height - kCalloutPadding - top}},
            ui::TextAlignment::center, 1);
      }
    }
  }

 private:
  // A reference: the overlay reads the owner's appearance, map and annotations at each draw and
  // keeps no copy of them.
  const NavigationMapView& owner_;
};

// --- construction ----------------------------------------------------------------------------

NavigationMapView::NavigationMapView(Publisher<location::Location> locations,
                                     Publisher<RouteProgress> routeProgress, const ui::Rect& frame,
                                     ui::UserInterfaceIdiom idiom)
    : ui::View(frame), idiom_(idiom), appearance_(NavigationMapViewAppearance::forIdiom(idiom)) {
  // The map fills the view from its origin. layoutSubviews keeps it matched to the bounds
  // afterwards.
  mapView_ = std::make_shared<mapkit::MapView>(ui::Rect{{0, 0}, frame.size});
  mapView_->setDebugName("navigationMapView.mapView");
  addSubview(mapView_);
  // Added after the map, so it sits above it.
  callouts_ = std::make_shared<CalloutOverlay>(*this);
  callouts_->setFrame(ui::Rect{{0, 0}, frame.size});
  addSubview(callouts_);

  // Streams deliver synchronously and end with subscriptions_, before the views go.
  subscriptions_.insert(
      locations.sink([this](const location::Location& fix) { mapView_->location().updateLocation(fix); }));
  subscriptions_.insert(
      routeProgress.sink([this](const RouteProgress& progress) { handleProgress(progress); }));

  // The gesture manager belongs to the map view, which may outlive this view.
  std::weak_ptr<bool> alive = alive_;
  mapView_->gestures().addSingleTapHandler([alive, this](location::Coordinate coordinate, ui::Point point) {
    if (alive.lock()) handleTap(coordinate, point);
  });
  mapView_->gestures().addLongPressHandler([alive, this](location::Coordinate coordinate, ui::Point) {
    if (alive.lock()) handleLongPress(coordinate);
  });
}

// Members are destroyed in reverse order of declaration: alive_ goes first, then subscriptions_,
// and both go before callouts_ and mapView_.
NavigationMapView::~NavigationMapView() = default;

const mapkit::PuckType& NavigationMapView::puckType() const {
  return mapView_->location().puckType();
}

void NavigationMapView::setPuckType(mapkit::PuckType puck) {
  mapView_->location().setPuckType(std::move(puck));
}

// A reference into the embedded map view's location state, valid while mapView_ lives.
const std::optional<location::Location>& NavigationMapView::latestLocation() const {
  return mapView_->location().latestLocation();
}

// Keeps the map and the callout overlay exactly over this view's bounds.
void NavigationMapView::layoutSubviews() {
  mapView_->setFrame(bounds());
  callouts_->setFrame(bounds());
  ui::View::layoutSubviews();
}

mapkit::Style& NavigationMapView::style() {
  return mapView_->map().style();
}

// --- kit layers ------------------------------------------------------------------------------

mapkit::LineLayer NavigationMapView::defaultRouteLineLayer(const std::string& identifier,
                                                           const std::string& sourceIdentifier) const {
  // The main route is recognised by "main" in its layer id. The width goes from 8 to 11 with the
  // casing, 1.5 points of casing showing on each side; alternatives go from 6 to 9.
  const bool isMain = identifier.find("main") != std::string::npos;
  mapkit::LineLayer layer{.id = identifier, .source = sourceIdentifier};
  layer.lineColor = isMain ? kMainRouteLineColor : appearance_.alternativeRouteColor;
  layer.lineWidth = isMain ? 8 : 6;
  layer.lineCap = ui::LineCap::round;
  layer.lineJoin = ui::LineJoin::round;
  return layer;
}

mapkit::LineLayer NavigationMapView::defaultRouteCasingLineLayer(const std::string& identifier,
                                                                 const std::string& sourceIdentifier) const {
  const bool isMain = identifier.find("main") != std::string::npos;
  mapkit::LineLayer layer{.id = identifier, .source = sourceIdentifier};
  layer.lineColor = isMain ? appearance_.routeCasingColor : appearance_.alternativeRouteCasingColor;
  layer.lineWidth = isMain ? 11 : 9;
  layer.lineCap = ui::LineCap::round;
  layer.lineJoin = ui::LineJoin::round;
  return layer;
}

// Not const, because it may register the pin image on the current style.
mapkit::SymbolLayer NavigationMapView::defaultWaypointSymbolLayer(const std::string& identifier,
                                                                  const std::string& sourceIdentifier) {
  if (!style().imageExists(kWaypointImage)) style().addImage(kWaypointImage, makeWaypointPin(appearance_));
  mapkit::SymbolLayer layer{.id = identifier, .source = sourceIdentifier, .filter = pendingWaypointsFilter()};
  layer.iconImage = kWaypointImage;
  layer.iconAnchor = mapkit::IconAnchor::bottom;
  layer.iconAllowOverlap = true;
  return layer;
}

mapkit::CircleLayer NavigationMapView::defaultWaypointCircleLayer(const std::string& identifier,
                                                                  const std::string& sourceIdentifier) const {
  // A radius-8 disc with a 2-point stroke, drawn under the pin.
  mapkit::CircleLayer layer{.id = identifier, .source = sourceIdentifier, .filter = pendingWaypointsFilter()};
  layer.circleColor = appearance_.waypointColor;
  layer.circleRadius = 8;
  layer.circleStrokeColor = appearance_.waypointStrokeColor;
  layer.circleStrokeWidth = 2;
  return layer;
}

// --- routes ----------------------------------------------------------------------------------

void NavigationMapView::showcase(const RouteSet& routes, RoutesPresentationStyle presentation,
                                 std::set<RouteAnnotationKind> annotationKinds, bool animated,
                                 double duration) {
  // Drawn first, so annotations_ is already rebuilt when showcaseFitInsets reads the callout
  // sizes.
  drawRoutes(routes, std::move(annotationKinds), presentation.routes);
  if (!presentation.fitsCamera) return;
  // Alternatives' points join the fit only when they are drawn too.
  std::vector<location::Coordinate> coordinates = routes.mainRoute()->geometry;
  if (presentation.routes == RoutesPresentationStyle::Routes::all) {
    for (const auto& alternative : routes.alternatives()) {
      coordinates.insert(coordinates.end(), alternative.route->geometry.begin(),
                         alternative.route->geometry.end());
    }
  }
  // With no points there is nothing to fit, and the camera stays where it is.
  if (coordinates.empty()) return;
  // The map takes its size from this view's bounds.
  mapView_->setFrame(bounds());
  mapView_->map().setViewSize(bounds().size);
  const mapkit::CameraOptions camera = mapView_->map().camera(coordinates, showcaseFitInsets(), 0.0, 0.0);
  if (animated) {
    mapView_->map().easeCamera(camera, duration, ui::AnimationCurve::easeInOut);
  } else {
    mapView_->map().setCamera(camera);
  }
}

// Example: bounds 390 by 844, safe top 47 and bottom 34, default insets 80/40/80/40. The area runs
// from x 40 to 350 and from y 127 to 730.
ui::Rect NavigationMapView::showcaseArea() const {
  const ui::EdgeInsets safe = safeAreaInsets();
  return bounds().inset({safe.top + showcaseInsets_.top, safe.left + showcaseInsets_.left,
                         safe.bottom + showcaseInsets_.bottom, safe.right + showcaseInsets_.right});
}

// Matching is by address, so only a reference into routeAnnotations() gets its lifted frame. A
// copy gets its unlifted bubble at its own point.
ui::Rect NavigationMapView::calloutFrame(const RouteAnnotation& annotation) const {
  const std::vector<ui::Rect> frames = calloutFrames();
  for (std::size_t i = 0; i < annotations_.size(); ++i)
    if (&annotations_[i] == &annotation) return frames[i];
  return CalloutOverlay::bubbleRect(annotation, mapView_->map().point(annotation.coordinate));
}

// Example: two 30-high bubbles at the same point. The first spans y 162 to 192; the second
// overlaps it and moves to origin y 162 - 4 - 30 = 128.
std::vector<ui::Rect> NavigationMapView::calloutFrames() const {
  // Each bubble stands above its point; one that would cover a bubble placed before it is lifted
  // above that one, its tail reaching down to its point. Lifting only moves up, so it ends.
  std::vector<ui::Rect> placed;
  const auto& map = mapView_->map();
  for (const auto& annotation : annotations_) {
    ui::Rect bubble = CalloutOverlay::bubbleRect(annotation, map.point(annotation.coordinate));
    for (bool lifted = true; lifted;) {
      lifted = false;
      for (const auto& other : placed) {
        // Negative insets grow the placed bubble by the gap, so bubbles closer than 4 points also
        // count as overlapping.
        if (!bubble.intersects(other.inset({-kCalloutGap, -kCalloutGap, -kCalloutGap, -kCalloutGap})))
          continue;
        bubble.origin.y = other.minY() - kCalloutGap - bubble.height();
        lifted = true;
      }
    }
    placed.push_back(bubble);
  }
  return placed;
}

// Example: a 72 by 30 callout rises 38 points above its point (30 plus the 8-point tail), which
// beats the pin's 34, and spreads 36 points sideways. Lifting is not counted here.
ui::EdgeInsets NavigationMapView::showcaseFitInsets() const {
  // The destination pin stands above its point and the puck spreads around the origin.
  double above = kPinHeight, side = kMarkReach;
  for (const auto& annotation : annotations_) {
    // At origin (0, 0) the bubble's minY is minus its full rise, tail included.
    const ui::Rect bubble = CalloutOverlay::bubbleRect(annotation, {0, 0});
    above = std::max(above, -bubble.minY());
    side = std::max(side, bubble.width() / 2);
  }
  const ui::EdgeInsets safe = safeAreaInsets();
  return {safe.top + showcaseInsets_.top + above, safe.left + showcaseInsets_.left + side,
          safe.bottom + showcaseInsets_.bottom + kMarkReach, safe.right + showcaseInsets_.right + side};
}

// Same drawing as showcase with all routes, but the camera does not move.
void NavigationMapView::show(const RouteSet& routes, std::set<RouteAnnotationKind> annotationKinds) {
  drawRoutes(routes, std::move(annotationKinds), RoutesPresentationStyle::Routes::all);
}

void NavigationMapView::keepRoutesAcrossStyleLoads() {
  std::weak_ptr<bool> alive = alive_;
  mapView_->map().setStyleLoadedHandler([this, alive] {
    // removeRoutes clears routes_, so after a removal a later style load draws nothing.
    if (!alive.expired() && routes_) drawRoutes(*routes_, annotationKinds_, drawnRoutes_);
  });
}

void NavigationMapView::drawRoutes(const RouteSet& routes, std::set<RouteAnnotationKind> kinds,
                                   RoutesPresentationStyle::Routes which) {
  // Clears the previous drawing, including routes_ and annotations_, before the new set is stored.
  removeRoutes();
  routes_ = routes;
  annotationKinds_ = std::move(kinds);
  drawnRoutes_ = which;
  // Alternatives first, so the main route draws over them.
  if (which == RoutesPresentationStyle::Routes::all) {
    // Counting down adds the highest index first, so alternative 0 is drawn above the others and
    // the main route above all of them.
    for (std::size_t i = routes.alternatives().size(); i-- > 0;) {
      addRouteLayers(*routes.alternatives()[i].route, "alt" + std::to_string(i));
    }
  }
  addRouteLayers(*routes.mainRoute(), "main");
  // Waypoints go after the routes and the arrow after the waypoints, so each draws over what came
  // before it.
  addWaypointLayers();
  updateManeuverArrow();
  rebuildAnnotations();
}

void NavigationMapView::addRouteLayers(const Route& route, const std::string& name) {
  const std::string source = kSourcePrefix + name;
  mapkit::Feature line{.identifier = route.id, .geometry = mapkit::LineString(route.geometry)};
  // If the source is not added, neither of its layers is added and it is not recorded for removal.
  if (!style().addSource(source, mapkit::FeatureSource{{std::move(line)}})) return;
  addedSources_.push_back(source);
  const auto delegate = delegate_.lock();
  const std::string casingId = source + ".casing";
  // The casing is added before the line, so the line draws over it.
  addLayer(delegate ? delegate->routeCasingLineLayer(*this, casingId, source)
                    : std::optional(defaultRouteCasingLineLayer(casingId, source)));
  const std::string lineId = source + ".line";
  addLayer(delegate ? delegate->routeLineLayer(*this, lineId, source)
                    : std::optional(defaultRouteLineLayer(lineId, source)));
}

std::vector<mapkit::Feature> NavigationMapView::waypointFeatures() const {
  std::vector<mapkit::Feature> features;
  if (!routes_) return features;
  const Route& route = *routes_->mainRoute();
  // Progress along this route knows which stops are behind; otherwise the route's own flags.
  const bool tracked = progress_ && progress_->route == routes_->mainRoute() &&
                       progress_->waypoints.size() == route.waypoints.size();
  const auto& waypoints = tracked ? progress_->waypoints : route.waypoints;
  // The first stop is where the trip starts (the user); it gets no marker.
  // Layers filter on "waypointCompleted"; "name" is there for layers that label the stops.
  for (std::size_t i = 1; i < waypoints.size(); ++i) {
    mapkit::Json properties = {{"waypointCompleted", waypoints[i].completed}};
    if (waypoints[i].name) properties["name"] = *waypoints[i].name;
    features.push_back(mapkit::Feature{.identifier = "waypoint." + std::to_string(i),
                                       .geometry = waypoints[i].coordinate,
                                       .properties = std::move(properties)});
  }
  return features;
}

void NavigationMapView::addWaypointLayers() {
  // The features are built once here. handleProgress replaces them later with setSourceFeatures.
  if (!style().addSource(kWaypointSource, mapkit::FeatureSource{waypointFeatures()})) return;
  addedSources_.push_back(kWaypointSource);
  const auto delegate = delegate_.lock();
  // Circles go first, so the pins draw over their discs.
  addLayer(delegate ? delegate->waypointCircleLayer(*this, kWaypointCircleLayer, kWaypointSource)
                    : std::optional(defaultWaypointCircleLayer(kWaypointCircleLayer, kWaypointSource)));
  addLayer(delegate ? delegate->waypointSymbolLayer(*this, kWaypointSymbolLayer, kWaypointSource)
                    : std::optional(defaultWaypointSymbolLayer(kWaypointSymbolLayer, kWaypointSource)));
}

// Only layers the style accepted are recorded, so removal touches only what exists.
void NavigationMapView::addLayer(const std::optional<mapkit::RuntimeLayer>& layer) {
  if (!layer) return;
  if (style().addLayer(*layer)) addedLayers_.push_back(mapkit::layerId(*layer));
}

// Layers are removed newest first and before the sources they read from. The arrow's layers and
// source are tracked separately and go first.
void NavigationMapView::removeRoutes() {
  removeManeuverArrow();
  for (auto id = addedLayers_.rbegin(); id != addedLayers_.rend(); ++id) style().removeLayer(*id);
  for (const auto& source : addedSources_) style().removeSource(source);
  addedLayers_.clear();
  addedSources_.clear();
  routes_.reset();
  annotations_.clear();
  callouts_->setNeedsDisplay();
}

// An unchanged appearance costs nothing. Otherwise the routes are copied before removeRoutes
// clears routes_ and are redrawn with the new colours.
void NavigationMapView::reloadAppearance() {
  auto fresh = NavigationMapViewAppearance::forIdiom(idiom_);
  if (fresh == appearance_) return;
  appearance_ = fresh;
  std::optional<RouteSet> drawn = routes_;
  if (drawn) removeRoutes();
  // The pin image carries the old colours.
  if (style().imageExists(kWaypointImage)) style().removeImage(kWaypointImage);
  if (drawn) drawRoutes(*drawn, annotationKinds_, drawnRoutes_);
  callouts_->setNeedsDisplay();
}

// Branch callouts also need guiding_, so this may leave the callouts unchanged.
void NavigationMapView::setShowsRelativeDurationsOnAlternativeBranches(bool shows) {
  branchCallouts_ = shows;
  rebuildAnnotations();
}

// Leaving guidance drops the stored progress, so waypoint features fall back to the route's own
// flags. The arrow and any branch callouts also go.
void NavigationMapView::setGuiding(bool guiding) {
  guiding_ = guiding;
  if (!guiding) {
    progress_.reset();
    removeManeuverArrow();
  }
  rebuildAnnotations();
}

void NavigationMapView::rebuildAnnotations() {
  annotations_.clear();
  // Callouts exist only while alternatives are drawn and the set has some.
  if (routes_ && drawnRoutes_ == RoutesPresentationStyle::Routes::all && !routes_->alternatives().empty()) {
    const Route& main = *routes_->mainRoute();
    std::vector<const Route*> alternatives;
    for (const auto& alternative : routes_->alternatives()) alternatives.push_back(alternative.route.get());
    // Each alternative's time against the main route's, at the point of it `place` picks.
    const auto addAlternativeCallouts = [&](const auto& place, RouteAnnotation::Placement placement) {
      for (std::size_t i = 0; i < routes_->alternatives().size(); ++i) {
        const auto& alternative = routes_->alternatives()[i];
        const auto point = place(*alternative.route, stretchesApart(*alternative.route, {&main}));
        if (!point) continue;
        annotations_.push_back(
            RouteAnnotation{.coordinate = *point,
                            .text = formatDurationDelta(alternative.expectedTravelTimeDelta),
                            .caption = formatDurationDeltaCaption(alternative.expectedTravelTimeDelta),
                            .placement = placement,
                            .alternativeIndex = i});
      }
    };

    if (annotationKinds_.count(RouteAnnotationKind::relativeDurationsOnAlternative)) {
      // The main callout sits midway along the main route's longest stretch apart from every
      // alternative. Failing that, it falls back to the point halfway along by distance.
      const auto mainRuns = stretchesApart(main, alternatives);
      const auto mainPoint = middleOfLongestStretch(main, mainRuns);
      // Pushed before the alternatives, so its bubble is placed first and theirs are lifted above
      // it.
      annotations_.push_back(
          RouteAnnotation{.coordinate = mainPoint.value_or(main.pointAt(main.distance / 2)),
                          .text = formatDuration(main.expectedTravelTime),
                          .caption = formatDistance(main.distance),
                          .selected = true});
      addAlternativeCallouts(middleOfLongestStretch, RouteAnnotation::Placement::divergentStretch);
    }
    // Independent of annotationKinds_: branch callouts need only the setting and running guidance.
    if (branchCallouts_ && guiding_)
      addAlternativeCallouts(branchPoint, RouteAnnotation::Placement::branchPoint);
  }
  callouts_->setNeedsDisplay();
}

// --- guidance --------------------------------------------------------------------------------

void NavigationMapView::handleProgress(const RouteProgress& progress) {
  // Stored even when it belongs to another route. Its users compare the route pointer themselves.
  progress_ = progress;
  if (!routes_ || progress.route != routes_->mainRoute()) return;
  // Refreshed only if this view added the waypoint source, so completed stops drop out through the
  // layers' filter.
  if (std::find(addedSources_.begin(), addedSources_.end(), kWaypointSource) != addedSources_.end()) {
    style().setSourceFeatures(kWaypointSource, waypointFeatures());
  }
  updateManeuverArrow();
}

void NavigationMapView::removeManeuverArrow() {
  for (auto id = arrowLayers_.rbegin(); id != arrowLayers_.rend(); ++id) style().removeLayer(*id);
  // The source is removed only when arrow layers existed.
  if (!arrowLayers_.empty()) style().removeSource(kArrowSource);
  arrowLayers_.clear();
}

void NavigationMapView::updateManeuverArrow() {
  // The arrow shows only while guiding, with progress along the drawn main route, before arrival.
  if (!guiding_ || !progress_ || !routes_ || progress_->route != routes_->mainRoute() || progress_->arrived) {
    removeManeuverArrow();
    return;
  }
  const RouteStep* next = progress_->upcomingStep();
  if (!next) {
    removeManeuverArrow();
    return;
  }
  // The stretch of route around the next manoeuvre.
  const Route& route = *progress_->route;
  // Distance from the route's start: the leg's offset plus the step's offset within that leg.
  // Example: 1200 + 350 = 1550 m, giving an arrow from 1520 to 1580 m, clamped to the route's
  // ends.
  const double at = progress_->currentLeg().routeOffset + next->routeOffset;
  std::vector<location::Coordinate> arrow;
  const double from = std::max(0.0, at - kArrowReach);
  const double to = std::min(route.distance, at + kArrowReach);
  arrow.push_back(route.pointAt(from));
  // Keeps the route's own vertices strictly between the two ends so the arrow follows the route's
  // bends. Both arrays bound the index.
  for (std::size_t i = 0; i < route.geometry.size() && i < route.cumulativeDistance.size(); ++i) {
    if (route.cumulativeDistance[i] > from && route.cumulativeDistance[i] < to)
      arrow.push_back(route.geometry[i]);
  }
  arrow.push_back(route.pointAt(to));
  std::vector<mapkit::Feature> features{
      mapkit::Feature{.identifier = "maneuver", .geometry = mapkit::LineString(arrow)}};
  // Once the layers exist, only the line moves.
  if (!arrowLayers_.empty()) {
    style().setSourceFeatures(kArrowSource, std::move(features));
    return;
  }
  if (!style().addSource(kArrowSource, mapkit::FeatureSource{std::move(features)})) return;
  mapkit::LineLayer stroke{.id = std::string(kArrowSource) + ".stroke", .source = kArrowSource};
  stroke.lineColor = appearance_.maneuverArrowStrokeColor;
  stroke.lineWidth = 10;
  stroke.lineCap = ui::LineCap::round;
  stroke.lineJoin = ui::LineJoin::round;
  mapkit::LineLayer fill = stroke;
  fill.id = std::string(kArrowSource) + ".fill";
  fill.lineColor = appearance_.maneuverArrowColor;
  fill.lineWidth = 6;
  // The 10-point stroke lies under the 6-point fill, showing 2 points on each side.
  for (const auto& layer : {stroke, fill}) {
    if (style().addLayer(layer)) arrowLayers_.push_back(layer.id);
  }
}

// --- touches ---------------------------------------------------------------------------------

std::optional<std::size_t> NavigationMapView::alternativeAt(ui::Point point) const {
  // Alternatives can be hit only while they are drawn.
  if (!routes_ || drawnRoutes_ != RoutesPresentationStyle::Routes::all) return std::nullopt;
  const auto& map = mapView_->map();
  const std::vector<ui::Rect> bubbles = calloutFrames();
  // Callouts take precedence over lines. The main route's callout has no index and never matches.
  for (std::size_t i = 0; i < annotations_.size(); ++i) {
    if (annotations_[i].alternativeIndex && bubbles[i].contains(point))
      return annotations_[i].alternativeIndex;
  }
  std::optional<std::size_t> nearest;
  // Starting at the tolerance keeps only lines within 18 points. With `<=`, a later alternative at
  // an equal distance wins the tie.
  double best = kRouteTapTolerance;
  for (std::size_t i = 0; i < routes_->alternatives().size(); ++i) {
    std::vector<location::PlanePoint> line;
    for (const auto& c : routes_->alternatives()[i].route->geometry) {
      const ui::Point p = map.point(c);
      line.push_back({p.x, p.y});
    }
    const double distance = location::distanceToPolyline({point.x, point.y}, line);
    if (distance <= best) {
      best = distance;
      nearest = i;
    }
  }
  return nearest;
}

void NavigationMapView::handleTap(location::Coordinate coordinate, ui::Point point) {
  const auto delegate = delegate_.lock();
  // Without a delegate, taps are ignored, including the alternative hit test.
  if (!delegate) return;
  if (const auto index = alternativeAt(point)) {
    // A copy, so the delegate's argument stays valid even if the delegate redraws or removes
    // routes during the call.
    const AlternativeRoute alternative = routes_->alternatives()[*index];
    delegate->didSelectAlternativeRoute(*this, alternative);
    return;
  }
  delegate->didReceiveSingleTap(*this, coordinate);
}

void NavigationMapView::handleLongPress(location::Coordinate coordinate) {
  // Long presses are never hit-tested against alternatives.
  if (const auto delegate = delegate_.lock()) delegate->didReceiveLongPress(*this, coordinate);
}

}  // namespace nav
