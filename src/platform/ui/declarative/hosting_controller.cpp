#include "platform/ui/declarative/hosting_controller.h"

#include "platform/foundation/main_queue.h"
#include "platform/ui/animation_engine.h"
#include "platform/ui/declarative/environment.h"
#include "platform/ui/window.h"

namespace ui::declarative {

namespace {

// The host's own view: lays the current content out over its bounds or its safe area, and gives
// it the host's environment.
class HostView : public EnvironmentView {
 public:
  std::weak_ptr<View> content;
  bool ignoresSafeArea = false;

  void layoutSubviews() override {
    View::layoutSubviews();
    for (const auto& subview : subviews()) subview->setFrame(frameForContent());
  }
  Rect frameForContent() const { return ignoresSafeArea ? bounds() : bounds().inset(safeAreaInsets()); }
};

void dropAnimationsOfSubtree(View& view) {
  view.removeAllAnimations();
  for (const auto& child : view.subviews()) dropAnimationsOfSubtree(*child);
}

}  // namespace

void HostingController::loadView() {
  auto host = std::make_shared<HostView>();
  // Dismissing from inside the content closes the presentation that shows this host.
  host->dismiss = DismissAction([weak = weak_from_this()] {
    if (auto self = weak.lock()) self->dismiss(true);
  });
  setView(host);
}

void HostingController::setRootView(std::shared_ptr<View> content, Placement placement) {
  child_.reset();
  childAppeared_ = false;
  install(std::move(content), placement);
}

void HostingController::setRootController(std::shared_ptr<ViewController> controller, Placement placement) {
  child_ = std::move(controller);
  childAppeared_ = false;
  install(child_ ? child_->view() : nullptr, placement);
  // A hosted controller appears once its view is on screen, on the next turn like any other.
  std::weak_ptr<ViewController> weak = weak_from_this();
  foundation::MainQueue::main().async([weak] {
    if (auto self = std::static_pointer_cast<HostingController>(weak.lock())) self->childAppearedIfOnScreen();
  });
}

void HostingController::install(std::shared_ptr<View> content, Placement placement) {
  auto* host = static_cast<HostView*>(view().get());
  auto old = content_;
  content_ = std::move(content);
  placement_ = placement;
  host->ignoresSafeArea = placement.ignoresSafeArea;
  host->colorScheme = placement.colorScheme;
  host->content = content_;
  if (content_) {
    // New content appears as it will stay: what it set while being built inside an animated change
    // is not animated (its frames would grow out of a corner), nor is its first layout; only its
    // fade below is. Its own animations start once it is on screen.
    if (currentAnimationBlock()) dropAnimationsOfSubtree(*content_);
    performWithoutAnimation([&] {
      content_->setFrame(host->frameForContent());
      host->addSubview(content_);
      content_->layoutIfNeeded();
    });
  }
  if (old && old != content_) {
    if (OpenAnimationBlock* block = currentAnimationBlock(); block && content_) {
      // Fade the new content in over the old one, then let the old one go.
      performWithoutAnimation([&] { content_->setAlpha(0); });
      content_->setAlpha(1);
      old->setAlpha(0);
      std::weak_ptr<View> weakOld = old;
      std::weak_ptr<ViewController> weakSelf = weak_from_this();
      foundation::MainQueue::main().asyncAfter(block->timing.totalDuration(), [weakOld, weakSelf] {
        auto self = std::static_pointer_cast<HostingController>(weakSelf.lock());
        auto leaving = weakOld.lock();
        if (self && leaving && leaving != self->content_ && leaving->superview() == self->view().get())
          leaving->removeFromSuperview();
      });
    } else {
      old->removeFromSuperview();
    }
  }
  host->setNeedsLayout();
}

void HostingController::viewDidAppear(bool animated) {
  ViewController::viewDidAppear(animated);
  appeared_ = true;
  childAppearedIfOnScreen();
}

void HostingController::childAppearedIfOnScreen() {
  if (!child_ || childAppeared_ || !appeared_) return;
  if (!child_->view()->window()) return;
  childAppeared_ = true;
  child_->viewDidAppear(false);
}

}  // namespace ui::declarative
