#pragma once

#include <memory>
#include <string>

#include "platform/carplay/template_button.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace carplay {

// A rounded, high-contrast button in the car look that runs the template button's handler.
std::shared_ptr<ui::Button> makeCarButton(const TemplateButton& button);
// A filled button of the given colour (the trip preview's Go).
std::shared_ptr<ui::Button> makeCarButton(const std::string& title, const std::string& name, ui::Color fill,
                                          std::function<void()> handler);
std::shared_ptr<ui::Label> makeCarLabel(const ui::Font& font, ui::Color color);

}  // namespace carplay
