/*
 * Builds buttons and labels in the car look's font, colours and corner radius. The template
 * overload fills its button with look::kButton and passes on the template's handler.
 */
#include "platform/carplay/car_controls.h"

#include "platform/carplay/car_look.h"

namespace carplay {

std::shared_ptr<ui::Button> makeCarButton(const std::string& title, const std::string& name, ui::Color fill,
                                          std::function<void()> handler) {
  auto button = ui::Button::make(ui::ButtonType::custom);
  button->setTitle(title);
  button->setTitleColor(look::kText);
  button->titleLabel()->setFont(look::buttonFont());
  button->setBackgroundColor(fill);
  button->layer().setCornerRadius(look::kCornerRadius);
  button->layer().setBorderWidth(1);
  // A white border at a quarter opacity sets the button off from any fill.
  button->layer().setBorderColor(ui::Color::rgba(1, 1, 1, 0.25));
  button->setContentEdgeInsets({8, 18, 8, 18});
  button->setDebugName(name);
  // An empty handler adds no target, so tapping the button does nothing.
  if (handler) {
    button->addTarget(ui::ControlEvent::touchUpInside,
                      [handler = std::move(handler)](ui::Control&) { handler(); });
  }
  return button;
}

std::shared_ptr<ui::Button> makeCarButton(const TemplateButton& button) {
  return makeCarButton(button.title, button.name, look::kButton, button.handler);
}

std::shared_ptr<ui::Label> makeCarLabel(const ui::Font& font, ui::Color color) {
  auto label = std::make_shared<ui::Label>();
  label->setFont(font);
  label->setTextColor(color);
  return label;
}

}  // namespace carplay
