/*
 * Shows the app's content under a pass-through layer that holds the current template's view and,
 * for any template above the root, a back button. showTemplate swaps what the layer holds.
 * layoutSubviews keeps the layer last among the window's subviews and sized to the window's
 * bounds.
 */
#include "platform/carplay/car_window.h"

#include "platform/carplay/car_controls.h"
#include "platform/carplay/car_look.h"

namespace carplay {

namespace {
constexpr double kBackWidth = 116;
}  // namespace

CarWindow::CarWindow() : ui::Window(ui::DisplayEnvironment::carPlay()) {
  setBackgroundColor(look::kBackground);
  templateLayer_ = std::make_shared<PassThroughView>();
  templateLayer_->setFrame(bounds());
  addSubview(templateLayer_);
}

void CarWindow::showTemplate(const TemplatePtr& shown, std::function<void()> back) {
  // The old template's view is taken out only while the layer still holds it.
  if (shown_ && shown_->view()->superview() == templateLayer_.get()) shown_->view()->removeFromSuperview();
  if (backButton_) backButton_->removeFromSuperview();
  backButton_.reset();
  shown_ = shown;
  if (shown_) {
    shown_->view()->setFrame(bounds());
    templateLayer_->addSubview(shown_->view());
  }
  if (shown_ && back) {
    backButton_ = makeCarButton({"‹ Back", "backButton", std::move(back)});
    // Top-left corner at 10, 10, and 116 by 48 points.
    backButton_->setFrame({{look::kMargin, look::kMargin}, {kBackWidth, look::kButtonHeight + 4}});
    templateLayer_->addSubview(backButton_);
  }
  setNeedsLayout();
}

void CarWindow::layoutSubviews() {
  // Presented controllers join the window above what was there: templates stay on top.
  if (subviews().back() != templateLayer_) {
    templateLayer_->removeFromSuperview();
    addSubview(templateLayer_);
  }
  templateLayer_->setFrame(bounds());
  if (shown_) shown_->view()->setFrame(bounds());
  ui::Window::layoutSubviews();
}

}  // namespace carplay
