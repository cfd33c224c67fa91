#pragma once

#include <memory>

#include "app/MapScreen/advanced_view_controller.h"

namespace vendrosk {

// How the window shows the map screen: made once when the map branch first appears; updates
// change nothing.
struct AdvancedViewControllerRepresentable {
  std::shared_ptr<AdvancedViewController> makeViewController() const {
    return std::make_shared<AdvancedViewController>();
  }
  void updateViewController(AdvancedViewController&) const {}
};

}  // namespace vendrosk
