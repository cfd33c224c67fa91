#pragma once

#include <memory>

#include "platform/ui/view.h"

namespace mapkit {

enum class OrnamentVisibility { adaptive, hidden, visible };

struct CompassOptions {
  // adaptive: shown only while the map is rotated away from north.
  OrnamentVisibility visibility = OrnamentVisibility::adaptive;
  ui::Point margins{8, 8};  // from the top-right corner of the map's safe area
  friend bool operator==(const CompassOptions&, const CompassOptions&) = default;
};

struct OrnamentOptions {
  CompassOptions compass;
  friend bool operator==(const OrnamentOptions&, const OrnamentOptions&) = default;
};

// A north arrow in a disc that turns with the map's bearing. Drawn only when its own hidden flag
// is off and the ornament options let it show.
class CompassView : public ui::View {
 public:
  static constexpr double kDiameter = 40;
  CompassView();
  void setBearing(double bearing);
  double bearing() const { return bearing_; }
  void setShownByOptions(bool shown);
  // True when it would draw: not hidden by its flag nor by the options.
  bool isVisibleOnMap() const { return !isHidden() && shownByOptions_; }
  void drawContent(ui::GraphicsContext& context, const ui::Rect& bounds) const override;

 private:
  double bearing_ = 0;
  bool shownByOptions_ = false;
};

class OrnamentsManager {
 public:
  OrnamentsManager();
  const OrnamentOptions& options() const { return options_; }
  void setOptions(const OrnamentOptions& options);
  // Takes the compass off the map for good: its own flag and the options both say hidden, so
  // neither a later bearing nor an options change brings it back.
  void hideCompass();
  const std::shared_ptr<CompassView>& compassView() const { return compass_; }
  // Places the compass in `bounds` and decides its visibility for the map's bearing.
  void update(const ui::Rect& safeBounds, double bearing);

 private:
  OrnamentOptions options_;
  std::shared_ptr<CompassView> compass_;
  ui::Rect safeBounds_;
  double bearing_ = 0;
};

}  // namespace mapkit
