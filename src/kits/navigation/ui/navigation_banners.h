#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kits/navigation/route_progress.h"
#include "kits/navigation/ui/banner_container_view.h"
#include "kits/navigation/ui/kit_views.h"

namespace nav {

// How far instruction and road-name texts shrink before they are cut short.
inline constexpr double kMinimumTextScale = 0.6;

// The top banners: the next manoeuvre (arrow, instruction, road, distance), the lanes to take
// when it is near, the manoeuvre after it when it follows closely, and a status line.
class TopBannerView : public BannerContainerView {
 public:
  // Lanes show this close to a turn, and the following manoeuvre when it comes this soon after.
  static constexpr double kLaneDistance = 200;
  static constexpr double kNextManeuverDistance = 150;

  explicit TopBannerView(ui::UserInterfaceIdiom idiom);

  void update(const RouteProgress& progress);
  // A short notice under the banners ("Rerouting…"); none hides it.
  void setStatus(std::optional<std::string> status);
  // Room above the content (the window's safe area).
  void setTopInset(double inset);
  double preferredHeight() const;

  const std::shared_ptr<KitPanel>& instructionBanner() const { return instructionBanner_; }
  const std::shared_ptr<ManeuverView>& maneuverView() const { return maneuverView_; }
  const std::shared_ptr<KitLabel>& primaryLabel() const { return primaryLabel_; }
  const std::shared_ptr<KitLabel>& secondaryLabel() const { return secondaryLabel_; }
  const std::shared_ptr<DistanceLabel>& distanceLabel() const { return distanceLabel_; }
  const std::shared_ptr<KitPanel>& laneStrip() const { return laneStrip_; }
  const std::vector<std::shared_ptr<LaneView>>& lanes() const { return lanes_; }
  const std::shared_ptr<KitPanel>& nextBanner() const { return nextBanner_; }
  const std::shared_ptr<ManeuverView>& nextManeuverView() const { return nextManeuverView_; }
  const std::shared_ptr<KitLabel>& nextLabel() const { return nextLabel_; }
  const std::shared_ptr<KitPanel>& statusBanner() const { return statusBanner_; }
  const std::shared_ptr<KitLabel>& statusLabel() const { return statusLabel_; }

  void layoutSubviews() override;

 private:
  void showLanes(const RouteStep* step, double distance);

  double topInset_ = 0;
  std::shared_ptr<KitPanel> instructionBanner_;
  std::shared_ptr<ManeuverView> maneuverView_;
  std::shared_ptr<KitLabel> primaryLabel_;
  std::shared_ptr<KitLabel> secondaryLabel_;
  std::shared_ptr<DistanceLabel> distanceLabel_;
  std::shared_ptr<KitPanel> laneStrip_;
  std::vector<std::shared_ptr<LaneView>> lanes_;
  std::shared_ptr<KitPanel> nextBanner_;
  std::shared_ptr<ManeuverView> nextManeuverView_;
  std::shared_ptr<KitLabel> nextLabel_;
  std::shared_ptr<KitPanel> statusBanner_;
  std::shared_ptr<KitLabel> statusLabel_;
};

// The bottom banner: remaining time, remaining distance and arrival time, the cancel button and
// the handle that pulls the step list open.
class BottomBannerView : public BannerContainerView {
 public:
  explicit BottomBannerView(ui::UserInterfaceIdiom idiom);

  void update(const RouteProgress& progress);
  void setBottomInset(double inset);
  double preferredHeight() const;

  const std::shared_ptr<KitPanel>& tripProgressBanner() const { return tripBanner_; }
  const std::shared_ptr<KitLabel>& remainingTimeLabel() const { return timeLabel_; }
  const std::shared_ptr<KitLabel>& remainingDistanceLabel() const { return distanceLabel_; }
  const std::shared_ptr<KitLabel>& arrivalTimeLabel() const { return arrivalLabel_; }
  const std::shared_ptr<KitButton>& cancelButton() const { return cancelButton_; }
  const std::shared_ptr<PullHandleView>& pullHandle() const { return pullHandle_; }

  void layoutSubviews() override;

 private:
  double bottomInset_ = 0;
  std::shared_ptr<KitPanel> tripBanner_;
  std::shared_ptr<PullHandleView> pullHandle_;
  std::shared_ptr<KitLabel> timeLabel_;
  std::shared_ptr<KitLabel> distanceLabel_;
  std::shared_ptr<KitLabel> arrivalLabel_;
  std::shared_ptr<KitButton> cancelButton_;
  std::shared_ptr<KitPanel> separator_;
};

// One row of the step list.
class StepListCell : public KitPanel {
 public:
  StepListCell(const KitAppearance& table, const RouteStep& step);
  const std::shared_ptr<ManeuverView>& maneuverView() const { return maneuver_; }
  const std::shared_ptr<KitLabel>& primaryLabel() const { return primary_; }
  const std::shared_ptr<KitLabel>& secondaryLabel() const { return secondary_; }
  const std::shared_ptr<DistanceLabel>& distanceLabel() const { return distance_; }
  void layoutSubviews() override;

 private:
  std::shared_ptr<ManeuverView> maneuver_;
  std::shared_ptr<KitLabel> primary_;
  std::shared_ptr<KitLabel> secondary_;
  std::shared_ptr<DistanceLabel> distance_;
  std::shared_ptr<KitPanel> separator_;
};

// The manoeuvres still ahead, one row each.
class StepListView : public KitPanel {
 public:
  static constexpr double kRowHeight = 64;
  explicit StepListView(ui::UserInterfaceIdiom idiom);

  void update(const RouteProgress& progress);
  const std::vector<std::shared_ptr<StepListCell>>& cells() const { return cells_; }
  const std::shared_ptr<KitPanel>& tableView() const { return table_; }
  void layoutSubviews() override;

 private:
  std::shared_ptr<KitPanel> background_;
  std::shared_ptr<KitPanel> table_;
  std::vector<std::shared_ptr<StepListCell>> cells_;
  std::pair<const Route*, std::pair<std::size_t, std::size_t>> shownFrom_{nullptr, {0, 0}};
};

// The panel shown on arrival: where, a title, a caption, a comment field and the Done button.
class EndOfRouteView : public KitPanel {
 public:
  explicit EndOfRouteView(ui::UserInterfaceIdiom idiom);
  void setDestination(const std::string& name);
  const std::shared_ptr<KitLabel>& destinationLabel() const { return destination_; }
  const std::shared_ptr<KitLabel>& titleLabel() const { return title_; }
  const std::shared_ptr<KitLabel>& captionLabel() const { return caption_; }
  const std::shared_ptr<KitPanel>& commentField() const { return comment_; }
  const std::shared_ptr<KitButton>& doneButton() const { return done_; }
  static constexpr double kHeight = 250;
  void layoutSubviews() override;

 private:
  std::shared_ptr<KitLabel> destination_;
  std::shared_ptr<KitLabel> title_;
  std::shared_ptr<KitLabel> caption_;
  std::shared_ptr<KitPanel> comment_;
  std::shared_ptr<ui::Label> commentText_;
  std::shared_ptr<KitButton> done_;
};

// The problem-report sheet: a prompt and a dismiss button.
class FeedbackSheetView : public ui::View {
 public:
  explicit FeedbackSheetView(ui::UserInterfaceIdiom idiom);
  const std::shared_ptr<KitLabel>& promptLabel() const { return prompt_; }
  const std::shared_ptr<KitButton>& dismissButton() const { return dismiss_; }
  void layoutSubviews() override;

 private:
  std::shared_ptr<KitLabel> prompt_;
  std::shared_ptr<KitButton> dismiss_;
};

}  // namespace nav
