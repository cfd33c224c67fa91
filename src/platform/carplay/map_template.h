#pragma once

#include <any>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/carplay/template.h"
#include "platform/carplay/template_button.h"

namespace carplay {

class MapTemplate;

// One way to drive a previewed trip: "Fastest" over "12 min · 4.3 km".
struct RouteChoice {
  std::string summary;
  std::string detail;
};

// A trip offered in the preview panel: where it goes and the routes to choose from.
struct Trip {
  std::string destinationName;
  std::vector<RouteChoice> routeChoices;
};

// Told when the driver picks a route of a previewed trip or sets off on it. Held weakly.
class MapTemplateDelegate {
 public:
  virtual ~MapTemplateDelegate() = default;
  virtual void selectedPreview(MapTemplate& /*map*/, const Trip& /*trip*/, std::size_t /*routeChoice*/) {}
  virtual void startedTrip(MapTemplate& /*map*/, const Trip& /*trip*/, std::size_t /*routeChoice*/) {}
};

// The template over the app's own map: navigation-bar buttons along the top, map buttons down
// the trailing edge and, while trips are previewed, a panel listing their routes with Go.
class MapTemplate : public Template {
 public:
  std::string typeName() const override { return "CPMapTemplate"; }

  const std::vector<BarButton>& leadingNavigationBarButtons() const { return leading_; }
  void setLeadingNavigationBarButtons(std::vector<BarButton> buttons);
  const std::vector<BarButton>& trailingNavigationBarButtons() const { return trailing_; }
  void setTrailingNavigationBarButtons(std::vector<BarButton> buttons);
  const std::vector<MapButton>& mapButtons() const { return mapButtons_; }
  void setMapButtons(std::vector<MapButton> buttons);

  // Shows the first trip's routes in the preview panel, its first route chosen.
  void showTripPreviews(std::vector<Trip> trips);
  void hideTripPreviews();
  const std::optional<Trip>& previewedTrip() const { return trip_; }
  std::size_t selectedRouteChoice() const { return selected_; }
  // The driver taps a route row or Go; the delegate hears of it.
  void selectRouteChoice(std::size_t index);
  void startSelectedTrip();

  std::shared_ptr<MapTemplateDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<MapTemplateDelegate> delegate) { delegate_ = std::move(delegate); }

 protected:
  std::shared_ptr<ui::View> makeView() override;

 private:
  class View;
  void refresh();

  std::vector<BarButton> leading_;
  std::vector<BarButton> trailing_;
  std::vector<MapButton> mapButtons_;
  std::optional<Trip> trip_;
  std::size_t selected_ = 0;
  std::weak_ptr<MapTemplateDelegate> delegate_;
};

}  // namespace carplay
