/*
 * Gives view controllers a lazily loaded view, a place as a window's root and modal presentation
 * of other controllers. present builds a container holding the presented view, with a dimmed
 * backdrop, rounded corners, an optional grabber and a sheet drag, adds it to the window and
 * slides or fades it in; finishPresentation then marks it shown and calls the appearance hooks.
 * Every dismissal goes through the presenter's dismissPresented, which waits out a presentation
 * still under way, animates the target out and lets finishDismissal remove the container and clear
 * both links. The phase field makes late or repeated finish steps do nothing.
 */
#include "platform/ui/view_controller.h"

#include "platform/foundation/log.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/animation.h"
#include "platform/ui/window.h"

namespace ui {

namespace {

std::string nameOf(const ViewController& vc) {
  // Example: title Settings gives "Settings" in quotes for the log line; an empty title gives the
  // generic phrase.
  return vc.title().empty() ? std::string("view controller") : "\"" + vc.title() + "\"";
}

// Runs `step` after a transition: at its end when animated, else on the next turn.
void afterTransition(bool animated, std::function<void()> step) {
  // Both branches go through the main queue, so even a non-animated step runs after the current
  // call returns, never inside it.
  auto& queue = foundation::MainQueue::main();
  if (animated)
    queue.asyncAfter(ViewController::kTransitionDuration, std::move(step));
  else
    queue.async(std::move(step));
}

}  // namespace

ViewController::ViewController() = default;

// Removing the container drops the window's reference to it, so the window stops showing this
// controller's presentation.
ViewController::~ViewController() {
  if (container_) container_->removeFromSuperview();
}

const std::shared_ptr<View>& ViewController::view() {
  if (!view_) {
    // An override of loadView may leave view_ unset; a plain view the size of the display then
    // takes its place, so view_ is non-null on return.
    loadView();
    if (!view_) setView(std::make_shared<View>(displayEnvironment().bounds()));
    // Runs only when view_ was empty on entry.
    viewDidLoad();
  }
  return view_;
}

void ViewController::loadView() {
  setView(std::make_shared<View>(displayEnvironment().bounds()));
}

void ViewController::setView(std::shared_ptr<View> view) {
  view_ = std::move(view);
  if (!view_) return;
  // Weak capture, because this controller owns the view that holds the callback; a strong one
  // would form a cycle.
  std::weak_ptr<ViewController> weak = weak_from_this();
  view_->onDidLayoutSubviews = [weak] {
    if (auto self = weak.lock()) self->viewDidLayoutSubviews();
  };
}

Window* ViewController::window() const {
  if (view_) {
    if (Window* w = view_->window()) return w;
  }
  // Before the view reaches a window, falls back to the window this controller is root of.
  return rootOf_;
}

DisplayEnvironment ViewController::displayEnvironment() const {
  if (const Window* w = window()) return w->displayEnvironment();
  // A controller that is being presented but not yet in a window uses its presenter's environment.
  if (auto presenter = presenting_.lock()) return presenter->displayEnvironment();
  return {};
}

void ViewController::attachAsRoot(Window* window) {
  Window* old = rootOf_;
  rootOf_ = window;
  if (!window) {
    // Removes the view only if it still sits directly in the old window, so a view moved elsewhere
    // stays put.
    if (view_ && old && view_->superview() == old) view_->removeFromSuperview();
    return;
  }
  auto& v = view();
  v->setFrame(window->bounds());
  // Index 0 keeps the root view below presentation containers, which are appended later with
  // addSubview.
  window->insertSubview(v, 0);
}

SheetPresentationController* ViewController::sheetPresentationController() {
  return style_ == ModalPresentationStyle::pageSheet ? &sheet_ : nullptr;
}

PopoverPresentationController* ViewController::popoverPresentationController() {
  return style_ == ModalPresentationStyle::popover ? &popover_ : nullptr;
}

const SheetPresentationController* ViewController::shownSheet(const DisplayEnvironment& environment) const {
  switch (style_) {
    case ModalPresentationStyle::pageSheet:
      return &sheet_;
    case ModalPresentationStyle::popover:
      // A popover shows as one only on a pad; elsewhere it becomes a sheet with adaptiveSheet's
      // settings.
      return environment.idiom == UserInterfaceIdiom::pad ? nullptr : &popover_.adaptiveSheet;
    default:
      return nullptr;
  }
}

bool ViewController::showsAsPopover() const {
  return style_ == ModalPresentationStyle::popover && displayEnvironment().idiom == UserInterfaceIdiom::pad;
}

Rect ViewController::presentedFrame(const Window& window) const {
  const DisplayEnvironment& environment = window.displayEnvironment();
  const Rect bounds = window.bounds();
  if (const SheetPresentationController* sheet = shownSheet(environment)) {
    const double top = sheetTop(*sheet, environment, bounds);
    // The sheet spans the full width from its resting top to the window bottom; a 390x844 window
    // with top 422 gives a 390x422 rect at y 422.
    return Rect::make(0, top, bounds.width(), bounds.height() - top);
  }
  // Full-screen and over-full-screen presentations fill the whole window.
  if (style_ != ModalPresentationStyle::popover) return bounds;
  Rect anchor = bounds;
  // Converts sourceRect to root coordinates; when the source view is gone the whole window is the
  // anchor.
  if (auto source = popover_.sourceView.lock()) anchor = source->convertRectTo(popover_.sourceRect, nullptr);
  double w = std::min(320.0, bounds.width()), h = std::min(480.0, bounds.height());
  double x = std::clamp(anchor.midX() - w / 2, 0.0, bounds.width() - w);
  // The popover is at most 320x480, centred on the anchor and clamped inside the window; it goes
  // below the anchor if it fits, else above it. Anchor 700 to 740 in an 844-high window: 740 + 480
  // > 844, so y = max(0, 700 - 480) = 220.
  double y = anchor.maxY() + h <= bounds.height() ? anchor.maxY() : std::max(0.0, anchor.minY() - h);
  return Rect::make(x, y, w, h);
}

void ViewController::buildContainer(Window& window) {
  // Covers the whole window so its backdrop can dim what lies beneath.
  container_ = std::make_shared<View>(window.bounds());
  container_->setDebugName("presentation");
  // Cleared first so a rebuild without a grabber keeps no stale one.
  grabber_.reset();
  auto& v = view();
  Rect frame = presentedFrame(window);
  v->setFrame(frame);
  const SheetPresentationController* sheet = shownSheet(window.displayEnvironment());
  // Only a frame smaller than the window gets the backdrop, rounded corners (10 unless the sheet
  // sets one) and clipping.
  if (frame != window.bounds()) {
    container_->setBackgroundColor(Color::black().withAlpha(0.4));
    v->layer().setCornerRadius(sheet && sheet->preferredCornerRadius ? *sheet->preferredCornerRadius : 10);
    v->setClipsToBounds(true);
  }
  container_->addSubview(v);
  if (sheet && sheet->prefersGrabberVisible) {
    // A 36x5 pill centred on the sheet, 5 points below its top edge.
    grabber_ = std::make_shared<View>(Rect::make(frame.midX() - 18, frame.minY() + 5, 36, 5));
    grabber_->setDebugName("grabber");
    grabber_->setBackgroundColor(Color::rgba(0.6, 0.6, 0.6, 0.7));
    grabber_->layer().setCornerRadius(2.5);
    // Hit testing then skips the grabber, so touches reach the views beneath it.
    grabber_->setUserInteractionEnabled(false);
    container_->addSubview(grabber_);
  }
  if (sheet) addSheetDrag(*sheet);
  window.addSubview(container_);
}

void ViewController::present(const std::shared_ptr<ViewController>& controller, bool animated,
                             std::function<void()> completion) {
  if (!controller || controller.get() == this) return;
  // Refuses when this controller already presents something or the target is already presented by
  // another.
  if (presented_ || controller->presenting_.lock()) {
    foundation::log("Attempt to present " + nameOf(*controller) + " on " + nameOf(*this) +
                    " which is already presenting");
    return;
  }
  presented_ = controller;
  controller->presenting_ = weak_from_this();
  controller->phase_ = Phase::presenting;
  // Loads the view before the container is built, so viewDidLoad runs before the view is placed.
  controller->view();
  Window* w = window();
  // Without a window no container is built, and the presentation just finishes on the queue.
  if (w) controller->buildContainer(*w);
  // Weak: the animation that runs `finish` lives on the controller's own container, and a strong
  // capture would keep both alive when the app goes away mid-transition.
  auto finish = [weak = std::weak_ptr<ViewController>(controller), animated,
                 completion = std::move(completion)] {
    if (auto presented = weak.lock()) presented->finishPresentation(animated, completion);
  };
  if (!animated || !controller->container_) {
    afterTransition(animated, finish);
    return;
  }
  auto container = controller->container_;
  bool dissolve =
      controller->transition_ == ModalTransitionStyle::crossDissolve || controller->showsAsPopover();
  performWithoutAnimation([&] {
    // Sets the starting state without animation: transparent, or moved down by the container's
    // height; the animation below brings it back.
    if (dissolve)
      container->setAlpha(0);
    else
      controller->slideBy(container->bounds().height());
  });
  animate(
      kTransitionDuration,
      [&] {
        if (dissolve)
          container->setAlpha(1);
        else
          controller->slideBy(-container->bounds().height());
      },
      [finish](bool) { finish(); });
}

void ViewController::finishPresentation(bool animated, const std::function<void()>& completion) {
  // A finish that arrives when the controller is no longer presenting does nothing.
  if (phase_ != Phase::presenting) return;
  phase_ = Phase::shown;
  viewDidAppear(animated);
  // Only a full-screen presentation takes the presenter off screen, so only then does it hear
  // viewDidDisappear.
  if (style_ == ModalPresentationStyle::fullScreen) {
    if (auto presenter = presenting_.lock()) presenter->viewDidDisappear(animated);
  }
  if (completion) completion();
  // Moved out so the deferred dismissal runs once, after the completion.
  if (auto next = std::move(afterPresentation_)) next();
}

void ViewController::dismiss(bool animated, std::function<void()> completion) {
  if (presented_) {
    dismissPresented(animated, std::move(completion));
  } else if (auto presenter = presenting_.lock()) {
    presenter->dismissPresented(animated, std::move(completion));
  } else if (completion) {
    // With nothing to dismiss the completion still runs, on the next turn.
    foundation::MainQueue::main().async(std::move(completion));
  }
}

void ViewController::dismissPresented(bool animated, std::function<void()> completion) {
  auto target = presented_;
  // A second dismissal while one is under way is ignored.
  if (!target || target->phase_ == Phase::dismissing) return;
  if (target->phase_ == Phase::presenting) {
    // Dismissed while still coming in: leave once the presentation has finished.
    if (target->afterPresentation_) return;
    std::weak_ptr<ViewController> weak = weak_from_this();
    target->afterPresentation_ = [weak, animated, completion = std::move(completion)]() mutable {
      if (auto self = weak.lock()) self->dismissPresented(animated, std::move(completion));
    };
    return;
  }
  // Whatever the target presents goes with it.
  if (auto above = target->presented_) {
    // The target's own presentation is torn down at once, with no animation and no finish step.
    target->presented_.reset();
    above->presenting_.reset();
    above->phase_ = Phase::idle;
    if (above->container_) above->container_->removeFromSuperview();
    above->container_.reset();
    above->viewDidDisappear(false);
  }
  target->phase_ = Phase::dismissing;
  std::weak_ptr<ViewController> weak = weak_from_this();
  auto finish = [weak, animated, completion = std::move(completion)] {
    if (auto self = weak.lock()) self->finishDismissal(animated, completion);
  };
  auto container = target->container_;
  if (!animated || !container) {
    afterTransition(animated, finish);
    return;
  }
  bool dissolve = target->transition_ == ModalTransitionStyle::crossDissolve || target->showsAsPopover();
  animate(
      kTransitionDuration,
      [&] {
        if (dissolve)
          container->setAlpha(0);
        else
          target->slideBy(container->bounds().height());
      },
      [finish](bool) { finish(); });
}

void ViewController::finishDismissal(bool animated, const std::function<void()>& completion) {
  auto target = presented_;
  // Ignores a finish whose target was already removed or is no longer dismissing.
  if (!target || target->phase_ != Phase::dismissing) return;
  if (target->container_) target->container_->removeFromSuperview();
  target->container_.reset();
  presented_.reset();
  target->presenting_.reset();
  target->phase_ = Phase::idle;
  target->viewDidDisappear(animated);
  // Only a full-screen presentation took this controller off screen.
  if (target->style_ == ModalPresentationStyle::fullScreen) viewDidAppear(animated);
  if (completion) completion();
}

void ViewController::simulateInteractiveDismiss() {
  auto presenter = presenting_.lock();
  if (!presenter || phase_ != Phase::shown) return;
  // Returns without dismissing for any other presentation style.
  if (style_ != ModalPresentationStyle::pageSheet) return;  // only sheets can be swiped away
  presenter->dismissPresented(true, {});
}

}  // namespace ui
