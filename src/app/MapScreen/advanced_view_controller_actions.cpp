// Actions of the map screen's controls. Each one belongs to the screen or flow it opens (route
// preview and navigation, search sheet, quest list, style picker, sharing); until that flow is
// part of the screen, the control accepts the touch and nothing opens.
#include "app/MapScreen/advanced_view_controller.h"

namespace vendrosk {

void AdvancedViewController::tappedStyleButton() {}
void AdvancedViewController::tappedShareButton() {}
void AdvancedViewController::searchBarContainerTapped() {}

}  // namespace vendrosk
