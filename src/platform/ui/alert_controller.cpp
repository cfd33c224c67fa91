/*
 * Builds and runs the alert card. The constructor asks for a full-screen, cross-dissolving
 * presentation. loadView sizes a centred card from the measured title and message plus the button
 * rows. Every button routes through simulateTapAction, which accepts only the first tap, dismisses
 * the alert and then runs the chosen action's handler.
 */
#include "platform/ui/alert_controller.h"

#include <algorithm>

#include "platform/graphics/system_colors.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace ui {

namespace {
constexpr double kCardWidth = 270;
constexpr double kButtonHeight = 44;
}  // namespace

AlertController::AlertController(std::string title, std::string message, AlertControllerStyle style)
    : message_(std::move(message)), style_(style) {
  setTitle(std::move(title));
  setModalPresentationStyle(ModalPresentationStyle::overFullScreen);
  setModalTransitionStyle(ModalTransitionStyle::crossDissolve);
}

void AlertController::addAction(AlertAction action) {
  actions_.push_back(std::move(action));
}

bool AlertController::simulateTapAction(std::size_t index) {
  // Every tap after the first is refused, including taps that arrive while the dismissal runs.
  if (index >= actions_.size() || tapped_) return false;
  tapped_ = true;  // one answer per alert
  // A copy of the action goes into the completion, so the handler runs without reaching back into
  // actions_.
  AlertAction action = actions_[index];
  dismiss(true, [action] {
    if (action.handler) action.handler(action);
  });
  return true;
}

bool AlertController::simulateTapAction(const std::string& title) {
  auto it =
      std::find_if(actions_.begin(), actions_.end(), [&](const AlertAction& a) { return a.title == title; });
  // With duplicate titles, the first matching action is the one tapped.
  return it != actions_.end() && simulateTapAction(static_cast<std::size_t>(it - actions_.begin()));
}

void AlertController::loadView() {
  const Rect screen = displayEnvironment().bounds();
  auto root = std::make_shared<View>(screen);
  root->setBackgroundColor(Color::black().withAlpha(0.4));

  auto titleLabel = std::make_shared<Label>(title());
  titleLabel->setFont(Font::system(17, FontWeight::semibold));
  titleLabel->setTextAlignment(TextAlignment::center);
  titleLabel->setNumberOfLines(0);
  auto messageLabel = std::make_shared<Label>(message_);
  messageLabel->setFont(Font::system(13));
  messageLabel->setTextAlignment(TextAlignment::center);
  messageLabel->setNumberOfLines(0);
  double inner = kCardWidth - 32;
  double titleH = titleLabel->intrinsicHeightForWidth(inner),
         messageH = messageLabel->intrinsicHeightForWidth(inner);
  // 20 points above the title and below the text, with a 4 point gap only when the message has
  // height. For example, title 22 and message 32 give 98.
  double textH = 20 + titleH + (messageH > 0 ? 4 + messageH : 0) + 20;
  // Zero, one or two actions take one row; more take one row each, so three actions add 132
  // points.
  std::size_t buttonRows = actions_.size() > 2 ? actions_.size() : 1;
  double cardH = textH + kButtonHeight * static_cast<double>(buttonRows);

  auto card = std::make_shared<View>(
      Rect::make(screen.midX() - kCardWidth / 2, screen.midY() - cardH / 2, kCardWidth, cardH));
  card->setDebugName("alertCard");
  card->setBackgroundColor(Color::rgba(0.17, 0.17, 0.18, 1));
  card->layer().setCornerRadius(14);
  card->setClipsToBounds(true);
  titleLabel->setFrame(Rect::make(16, 20, inner, titleH));
  // The message sits 4 points under the title, matching the gap counted in textH.
  messageLabel->setFrame(Rect::make(16, 24 + titleH, inner, messageH));
  card->addSubview(titleLabel);
  card->addSubview(messageLabel);

  // Two actions sit side by side; one or more than two are stacked.
  bool sideBySide = actions_.size() == 2;
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    auto button = std::make_shared<Button>();
    button->setTitle(actions_[i].title);
    button->titleLabel()->setFont(Font::system(
        17, actions_[i].style == AlertActionStyle::cancel ? FontWeight::semibold : FontWeight::regular));
    if (actions_[i].style == AlertActionStyle::destructive) button->setTitleColor(kSystemRed);
    double w = sideBySide ? kCardWidth / 2 : kCardWidth;
    // Side by side, the second button starts at 135, half the card width.
    double x = sideBySide ? w * static_cast<double>(i) : 0;
    double y = textH + (sideBySide ? 0 : kButtonHeight * static_cast<double>(i));
    button->setFrame(Rect::make(x, y, w, kButtonHeight));
    std::weak_ptr<ViewController> weak = weak_from_this();
    button->addTarget(ControlEvent::touchUpInside, [weak, i](Control&) {
      if (auto self = weak.lock()) std::static_pointer_cast<AlertController>(self)->simulateTapAction(i);
    });
    card->addSubview(button);
  }
  root->addSubview(card);
  setView(root);
}

}  // namespace ui
