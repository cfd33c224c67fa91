/*
 * Holds one process-wide device idiom, which is phone until it is set, with a getter and a setter.
 */
#include "platform/ui/device.h"

namespace ui {

namespace {
UserInterfaceIdiom gIdiom = UserInterfaceIdiom::phone;
}

UserInterfaceIdiom deviceIdiom() { return gIdiom; }
void setDeviceIdiom(UserInterfaceIdiom idiom) { gIdiom = idiom; }

}  // namespace ui
