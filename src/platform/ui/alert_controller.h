#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/view_controller.h"

namespace ui {

enum class AlertActionStyle { defaultStyle, cancel, destructive };
enum class AlertControllerStyle { alert, actionSheet };

struct AlertAction {
  std::string title;
  AlertActionStyle style = AlertActionStyle::defaultStyle;
  std::function<void(const AlertAction&)> handler;  // may be empty
};

// A title, a message and buttons over a dimmed screen. Tapping a button dismisses the alert
// and then runs that action's handler.
class AlertController : public ViewController {
 public:
  AlertController(std::string title, std::string message,
                  AlertControllerStyle style = AlertControllerStyle::alert);

  const std::string& message() const { return message_; }
  AlertControllerStyle preferredStyle() const { return style_; }
  // Actions are added before the alert is presented.
  void addAction(AlertAction action);
  const std::vector<AlertAction>& actions() const { return actions_; }

  // The user taps the action's button; false when there is no such action.
  bool simulateTapAction(std::size_t index);
  bool simulateTapAction(const std::string& title);

  void loadView() override;

 private:
  std::string message_;
  AlertControllerStyle style_;
  std::vector<AlertAction> actions_;
  bool tapped_ = false;
};

}  // namespace ui
