#pragma once

#include <memory>
#include <vector>

#include "platform/ui/scroll_view.h"

namespace ui::declarative {

// A vertical scroll view holding one column of views: each as wide as the scroll view less the
// padding, as tall as it asks for (fittingSize for that width), centred, `spacing` apart. The
// content is the column plus the padding; a drag (or the desktop's wheel) scrolls it. With
// indicators shown, a thin bar at the right edge tells where the visible part is while dragging.
class VerticalScrollStack : public ScrollView {
 public:
  VerticalScrollStack(double spacing, EdgeInsets padding, bool showsIndicators);

  void addArrangedView(const std::shared_ptr<View>& view);
  const std::vector<std::shared_ptr<View>>& arrangedViews() const { return arranged_; }
  double spacing() const { return spacing_; }
  const EdgeInsets& padding() const { return padding_; }
  bool showsIndicators() const { return showsIndicators_; }

  // The indicator bar in content coordinates; empty when none is drawn now.
  Rect indicatorFrame() const;

  void layoutSubviews() override;
  void drawContent(GraphicsContext& context, const Rect& bounds) const override;

 private:
  double spacing_;
  EdgeInsets padding_;
  bool showsIndicators_;
  std::vector<std::shared_ptr<View>> arranged_;
};

}  // namespace ui::declarative
