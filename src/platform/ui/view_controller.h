#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/view.h"

namespace ui {

class SheetPanGestureRecognizer;
class Window;

enum class ModalPresentationStyle { pageSheet, fullScreen, overFullScreen, popover };
enum class ModalTransitionStyle { coverVertical, crossDissolve };
enum class SheetDetent { medium, large };

// Settings of a page sheet: the heights it may rest at (the first is where it opens), the
// grabber and the corner radius. The user drags a shown sheet between its detents and swipes it
// down to close it.
struct SheetPresentationController {
  std::vector<SheetDetent> detents{SheetDetent::large};
  // Where the sheet rests now; none: at its first detent. A drag that settles sets it.
  std::optional<SheetDetent> selectedDetent;
  bool prefersGrabberVisible = false;
  std::optional<double> preferredCornerRadius;
};

// Where a popover points. Only a pad shows popovers; elsewhere the controller comes up as a
// sheet with the adaptive sheet's settings.
struct PopoverPresentationController {
  std::weak_ptr<View> sourceView;
  Rect sourceRect;
  SheetPresentationController adaptiveSheet;
};

// Owns a view (loaded on first access) and presents other controllers modally above itself.
// Animated presentations and dismissals take kTransitionDuration on the main queue's clock;
// non-animated ones complete on the next turn of the main queue.
class ViewController : public std::enable_shared_from_this<ViewController> {
 public:
  static constexpr double kTransitionDuration = 0.3;

  ViewController();
  virtual ~ViewController();
  ViewController(const ViewController&) = delete;
  ViewController& operator=(const ViewController&) = delete;

  // Loads the view on first access (loadView, then viewDidLoad once).
  const std::shared_ptr<View>& view();
  bool isViewLoaded() const { return view_ != nullptr; }

  // Lifecycle hooks.
  virtual void loadView();
  virtual void viewDidLoad() {}
  virtual void viewDidAppear(bool /*animated*/) {}
  virtual void viewDidDisappear(bool /*animated*/) {}
  virtual void viewDidLayoutSubviews() {}

  // Presentation.
  void present(const std::shared_ptr<ViewController>& controller, bool animated,
               std::function<void()> completion = {});
  // Dismisses what this controller presents or, when it presents nothing, this controller
  // itself. A request while that dismissal is already under way is ignored.
  void dismiss(bool animated, std::function<void()> completion = {});
  const std::shared_ptr<ViewController>& presentedViewController() const { return presented_; }
  std::shared_ptr<ViewController> presentingViewController() const { return presenting_.lock(); }
  bool isBeingPresented() const { return phase_ == Phase::presenting; }
  bool isBeingDismissed() const { return phase_ == Phase::dismissing; }

  ModalPresentationStyle modalPresentationStyle() const { return style_; }
  void setModalPresentationStyle(ModalPresentationStyle style) { style_ = style; }
  ModalTransitionStyle modalTransitionStyle() const { return transition_; }
  void setModalTransitionStyle(ModalTransitionStyle style) { transition_ = style; }
  // Present for page sheets, else null.
  SheetPresentationController* sheetPresentationController();
  // Present for popovers, else null.
  PopoverPresentationController* popoverPresentationController();

  // The user swipes a presented sheet down: it is dismissed (animated) with no app callback.
  void simulateInteractiveDismiss();

  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }

  // The window the controller's view is in (null when none).
  Window* window() const;
  // The display environment the controller is shown in: its window's, else that of the window
  // it is being presented in; a phone's before it is in either.
  DisplayEnvironment displayEnvironment() const;
  // The window shows this controller as its root (set by Window).
  void attachAsRoot(Window* window);

 protected:
  void setView(std::shared_ptr<View> view);

 private:
  enum class Phase { idle, presenting, shown, dismissing };
  void finishPresentation(bool animated, const std::function<void()>& completion);
  void dismissPresented(bool animated, std::function<void()> completion);
  void finishDismissal(bool animated, const std::function<void()>& completion);
  // The sheet settings this controller is shown with in `environment` (null: not a sheet).
  const SheetPresentationController* shownSheet(const DisplayEnvironment& environment) const;
  SheetPresentationController* shownSheet(const DisplayEnvironment& environment) {
    return const_cast<SheetPresentationController*>(std::as_const(*this).shownSheet(environment));
  }
  bool showsAsPopover() const;
  Rect presentedFrame(const Window& window) const;
  void buildContainer(Window& window);
  // --- dragging a shown sheet (view_controller_sheet.cpp) ---
  // Top edge of a sheet resting at `detent`: half the screen, or just below the safe top.
  static double detentTop(SheetDetent detent, const DisplayEnvironment& environment, const Rect& bounds);
  // Where `sheet` rests now.
  static double sheetTop(const SheetPresentationController& sheet, const DisplayEnvironment& environment,
                         const Rect& bounds);
  void addSheetDrag(const SheetPresentationController& sheet);
  void handleSheetPan(SheetPanGestureRecognizer& pan);
  // Moves the presented view (and a sheet's grabber with it) down by `dy`, keeping its size.
  void slideBy(double dy);
  // Moves the sheet (and its grabber) so that its top edge is at `top` in window coordinates.
  void placeSheet(double top);
  void settleSheet(double top, double velocity);

  std::shared_ptr<View> view_;
  std::shared_ptr<View> container_;          // what this controller's presentation adds to the window
  std::shared_ptr<View> grabber_;            // of a sheet that shows one
  std::optional<double> sheetDragStartTop_;  // while the user drags the sheet
  std::shared_ptr<ViewController> presented_;
  std::weak_ptr<ViewController> presenting_;
  Window* rootOf_ = nullptr;
  Phase phase_ = Phase::idle;
  std::function<void()> afterPresentation_;
  ModalPresentationStyle style_ = ModalPresentationStyle::pageSheet;
  ModalTransitionStyle transition_ = ModalTransitionStyle::coverVertical;
  SheetPresentationController sheet_;
  PopoverPresentationController popover_;
  std::string title_;
};

using ViewControllerPtr = std::shared_ptr<ViewController>;

}  // namespace ui
