// What the car screen asks of the phone's map screen.
#include "app/MapScreen/advanced_view_controller.h"

namespace vendrosk {

void AdvancedViewController::startNavigationFromCar() {
  if (startButton) tappedStartButton(*startButton);
}

}  // namespace vendrosk
