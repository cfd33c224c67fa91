#pragma once

#include <functional>
#include <memory>

#include "platform/carplay/template.h"
#include "platform/ui/button.h"
#include "platform/ui/window.h"

namespace carplay {

// The car's screen (800 x 480 points, the car idiom). The app's root controller fills it; the
// template on top of the interface controller's stack is drawn above everything else, with a
// back button when it is not the root.
class CarWindow : public ui::Window {
 public:
  CarWindow();

  // Shows `shown` over the window; `back` (none for the root template) pops it.
  void showTemplate(const TemplatePtr& shown, std::function<void()> back);
  const TemplatePtr& shownTemplate() const { return shown_; }

  void layoutSubviews() override;

 private:
  std::shared_ptr<PassThroughView> templateLayer_;
  std::shared_ptr<ui::Button> backButton_;
  TemplatePtr shown_;
};

}  // namespace carplay
