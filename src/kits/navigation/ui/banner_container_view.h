#pragma once

#include <functional>

#include "kits/navigation/ui/kit_views.h"

namespace nav {

// A banner area at the top or bottom edge of the navigation view that slides in and out.
// Hiding moves it past its edge and fades it; showing brings it back. Either runs the caller's
// `animations` inside the same animation and `completion` once `duration` has passed on the main
// queue's clock (on the next turn of the main queue when not animated).
class BannerContainerView : public KitPanel {
 public:
  enum class Edge { top, bottom };

  BannerContainerView(KitAppearance appearance, Edge edge);

  Edge edge() const { return edge_; }
  // The model state: true from show() until hide().
  bool isShown() const { return shown_; }

  void show(bool animated, double duration, std::function<void()> animations = {},
            std::function<void(bool)> completion = {});
  void hide(bool animated, double duration, std::function<void()> animations = {},
            std::function<void(bool)> completion = {});

 private:
  void move(bool shown, bool animated, double duration, std::function<void()> animations,
            std::function<void(bool)> completion);

  Edge edge_;
  bool shown_ = true;
};

}  // namespace nav
