#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kits/navigation/route.h"
#include "kits/navigation/ui/kit_appearance.h"
#include "platform/ui/button.h"
#include "platform/ui/control.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"

namespace nav {

// The navigation views. Each is created for a role (and the roles of the kit views it sits in)
// and takes its colours, borders and fonts from the appearance settings when it is created.

// Makes a view, adds it to `parent`'s subviews and returns it (for building view trees).
template <typename T, typename... Args>
std::shared_ptr<T> addTo(ui::View& parent, Args&&... args) {
  auto view = std::make_shared<T>(std::forward<Args>(args)...);
  parent.addSubview(view);
  return view;
}

// What every kit view keeps: the role and containers it was dressed for.
class KitStyled {
 public:
  virtual ~KitStyled() = default;
  const KitAppearance& kitAppearance() const { return appearance_; }

 protected:
  explicit KitStyled(KitAppearance appearance) : appearance_(std::move(appearance)) {}

 private:
  KitAppearance appearance_;
};

// A surface: background colour, border colour and width, tint; cards also keep a highlighted
// background and a separator colour, fields the colour of their text.
class KitPanel : public ui::View, public KitStyled {
 public:
  explicit KitPanel(KitAppearance appearance);
  const std::optional<ui::Color>& highlightedBackgroundColor() const { return highlighted_; }
  const std::optional<ui::Color>& separatorColor() const { return separator_; }
  const std::optional<ui::Color>& textColor() const { return text_; }

 private:
  std::optional<ui::Color> highlighted_;
  std::optional<ui::Color> separator_;
  std::optional<ui::Color> text_;
};

// Text in the role's colour and font (and background, where one is set).
class KitLabel : public ui::Label, public KitStyled {
 public:
  explicit KitLabel(KitAppearance appearance, std::string text = {});
};

// A button in the role's background, tint, border and title colour.
class KitButton : public ui::Button, public KitStyled {
 public:
  explicit KitButton(KitAppearance appearance, std::string title = {});
};

// An arrow drawn in the role's primary colour over its secondary colour (the secondary one is
// white at `defaultSecondaryAlpha` where the role sets none).
class KitArrowView : public ui::View, public KitStyled {
 public:
  ui::Color primaryColor() const { return primary_; }
  ui::Color secondaryColor() const { return secondary_; }

 protected:
  KitArrowView(KitAppearance appearance, double defaultSecondaryAlpha);

 private:
  ui::Color primary_;
  ui::Color secondary_;
};

// The arrow of a manoeuvre: the way to take in the primary colour, the road left behind in the
// secondary colour.
class ManeuverView : public KitArrowView {
 public:
  explicit ManeuverView(KitAppearance appearance);
  void setManeuver(ManeuverType type, ManeuverDirection direction);
  ManeuverType maneuverType() const { return type_; }
  ManeuverDirection maneuverDirection() const { return direction_; }
  void drawContent(ui::GraphicsContext& context, const ui::Rect& bounds) const override;

 private:
  ManeuverType type_ = ManeuverType::turn;
  ManeuverDirection direction_ = ManeuverDirection::straight;
};

// One lane at a junction: an arrow for each way it is marked for, in the primary colour when the
// lane leads the way to go.
class LaneView : public KitArrowView {
 public:
  LaneView(KitAppearance appearance, Lane lane);
  const std::vector<ManeuverDirection>& indications() const { return lane_.indications; }
  bool isUsable() const { return lane_.usable; }
  void drawContent(ui::GraphicsContext& context, const ui::Rect& bounds) const override;

 private:
  Lane lane_;
};

// A round regulatory speed-limit sign; draws nothing while no limit is known.
class SpeedLimitView : public ui::View, public KitStyled {
 public:
  explicit SpeedLimitView(KitAppearance appearance);
  void setSpeedLimit(std::optional<int> kmh);
  const std::optional<int>& speedLimit() const { return limit_; }
  ui::Color signBackgroundColor() const { return background_; }
  ui::Color textColor() const { return text_; }
  ui::Color regulatoryBorderColor() const { return border_; }
  void drawContent(ui::GraphicsContext& context, const ui::Rect& bounds) const override;

 private:
  ui::Color background_;
  ui::Color text_;
  ui::Color border_;
  std::optional<int> limit_;
};

// "350 m": the value and the unit in their own colours and fonts, side by side.
class DistanceLabel : public ui::View, public KitStyled {
 public:
  explicit DistanceLabel(KitAppearance appearance);
  void setDistance(double metres);
  const std::string& valueText() const { return value_; }
  const std::string& unitText() const { return unit_; }
  ui::Color valueTextColor() const { return valueColor_; }
  ui::Color unitTextColor() const { return unitColor_; }
  const ui::Font& valueFont() const { return valueFont_; }
  const ui::Font& unitFont() const { return unitFont_; }
  ui::Size intrinsicContentSize() const override;
  void drawContent(ui::GraphicsContext& context, const ui::Rect& bounds) const override;

 private:
  ui::Color valueColor_;
  ui::Color unitColor_;
  ui::Font valueFont_;
  ui::Font unitFont_;
  std::string value_;
  std::string unit_;
};

// A road-number shield or exit-number badge.
class RoadShieldView : public ui::View, public KitStyled {
 public:
  explicit RoadShieldView(KitAppearance appearance, std::string text = {});
  void setText(std::string text);
  const std::string& text() const { return text_; }
  ui::Color foregroundColor() const { return foreground_; }
  ui::Color borderColor() const { return border_; }
  ui::Color highlightColor() const { return highlight_; }
  void setHighlighted(bool highlighted);
  void drawContent(ui::GraphicsContext& context, const ui::Rect& bounds) const override;

 private:
  ui::Color foreground_;
  ui::Color border_;
  ui::Color highlight_;
  std::string text_;
  bool highlighted_ = false;
};

// The grip that pulls the step list open: a touchable strip filled with the role's gradient.
class PullHandleView : public ui::Control, public KitStyled {
 public:
  explicit PullHandleView(KitAppearance appearance);
};

}  // namespace nav
