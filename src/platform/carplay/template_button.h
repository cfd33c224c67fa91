#pragma once

#include <functional>
#include <string>

namespace carplay {

// A button a template shows: in its navigation bar or, on a map, in the column of map buttons.
// `name` lets scripts and tests reach it ("searchButton").
struct TemplateButton {
  std::string title;
  std::string name;
  std::function<void()> handler;
};

using BarButton = TemplateButton;
using MapButton = TemplateButton;

}  // namespace carplay
