#pragma once

#include <functional>

#include "platform/ui/view.h"

namespace ui::declarative {

// The environment's dismiss action: closes the presentation that shows the view calling it.
class DismissAction {
 public:
  DismissAction() = default;
  explicit DismissAction(std::function<void()> action) : action_(std::move(action)) {}
  // Does nothing when the view is not shown in a presentation.
  void operator()() const {
    if (action_) action_();
  }

 private:
  std::function<void()> action_;
};

// The view at the root of hosted declarative content; it carries what the content reads from
// its environment.
class EnvironmentView : public View {
 public:
  DismissAction dismiss;
};

// The dismiss action of the environment `view` is shown in: that of the nearest hosting view
// above it, or one that does nothing.
DismissAction environmentDismiss(const View& view);

}  // namespace ui::declarative
