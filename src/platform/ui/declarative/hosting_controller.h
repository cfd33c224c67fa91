#pragma once

#include <memory>

#include "platform/ui/declarative/animation_presets.h"
#include "platform/ui/declarative/color_scheme.h"
#include "platform/ui/view_controller.h"

namespace ui::declarative {

// How hosted content sits in its host.
struct Placement {
  bool ignoresSafeArea = false;  // fill the whole view, under the status bar and home indicator
  ColorScheme colorScheme = ColorScheme::light;
  friend bool operator==(const Placement&, const Placement&) = default;
};

// Shows one piece of declarative content at a time in a controller's view: a plain view, or the
// view of a hosted controller (a representable), which then hears when it appears.
// Replacing the content inside an animation block cross-fades: the new content fades in over
// the old, which leaves when the fade ends. Outside a block the swap is immediate.
class HostingController : public ViewController {
 public:
  void setRootView(std::shared_ptr<View> content, Placement placement);
  void setRootController(std::shared_ptr<ViewController> controller, Placement placement);

  const std::shared_ptr<View>& rootView() const { return content_; }
  const std::shared_ptr<ViewController>& rootController() const { return child_; }
  const Placement& placement() const { return placement_; }

  void loadView() override;
  void viewDidAppear(bool animated) override;

 private:
  void install(std::shared_ptr<View> content, Placement placement);
  void childAppearedIfOnScreen();

  std::shared_ptr<View> content_;
  std::shared_ptr<ViewController> child_;
  bool childAppeared_ = false;
  bool appeared_ = false;
  Placement placement_;
};

}  // namespace ui::declarative
