#pragma once

#include <memory>

#include "kits/navigation/route.h"
#include "kits/navigation/ui/kit_views.h"

namespace nav {

// The trip overview before departure (the car screen's preview): travel time, distance and
// arrival time, with the start, back and preview buttons.
class RoutePreviewPanelView : public ui::View {
 public:
  explicit RoutePreviewPanelView(ui::UserInterfaceIdiom idiom);
  void setRoute(const Route& route);

  const std::shared_ptr<KitLabel>& remainingTimeLabel() const { return time_; }
  const std::shared_ptr<KitLabel>& remainingDistanceLabel() const { return distance_; }
  const std::shared_ptr<KitLabel>& arrivalTimeLabel() const { return arrival_; }
  const std::shared_ptr<KitButton>& startButton() const { return start_; }
  const std::shared_ptr<KitButton>& backButton() const { return back_; }
  const std::shared_ptr<KitButton>& previewButton() const { return preview_; }
  void layoutSubviews() override;

 private:
  std::shared_ptr<KitLabel> time_;
  std::shared_ptr<KitLabel> distance_;
  std::shared_ptr<KitLabel> arrival_;
  std::shared_ptr<KitButton> start_;
  std::shared_ptr<KitButton> back_;
  std::shared_ptr<KitButton> preview_;
};

// A manoeuvre card (the car screen's guidance card): body, arrow, instruction texts, and the
// exit number and road shield when the step has them.
class InstructionCardView : public ui::View {
 public:
  explicit InstructionCardView(ui::UserInterfaceIdiom idiom);
  void setStep(const RouteStep& step, double distance);
  // The card of the manoeuvre being driven shows the highlighted background.
  void setHighlighted(bool highlighted);

  const std::shared_ptr<KitPanel>& body() const { return body_; }
  const std::shared_ptr<ManeuverView>& maneuverView() const { return maneuver_; }
  const std::shared_ptr<KitLabel>& primaryLabel() const { return primary_; }
  const std::shared_ptr<KitLabel>& secondaryLabel() const { return secondary_; }
  const std::shared_ptr<RoadShieldView>& exitBadge() const { return exit_; }
  const std::shared_ptr<RoadShieldView>& roadShield() const { return shield_; }
  void layoutSubviews() override;

 private:
  std::shared_ptr<KitPanel> body_;
  std::shared_ptr<ManeuverView> maneuver_;
  std::shared_ptr<KitLabel> primary_;
  std::shared_ptr<KitLabel> secondary_;
  std::shared_ptr<RoadShieldView> exit_;
  std::shared_ptr<RoadShieldView> shield_;
  std::shared_ptr<ui::View> separator_;
};

// The car screen's compass: the heading's cardinal letters in a badge.
class CarPlayCompassView : public KitPanel {
 public:
  explicit CarPlayCompassView(ui::UserInterfaceIdiom idiom = ui::UserInterfaceIdiom::carPlay);
  void setBearing(double degrees);
  const std::shared_ptr<ui::Label>& headingLabel() const { return heading_; }
  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::Label> heading_;
};

}  // namespace nav
