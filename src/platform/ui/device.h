#pragma once

namespace ui {

enum class UserInterfaceIdiom { phone, pad, carPlay };

// The kind of device the app runs on (tests switch it to exercise the pad's popovers).
UserInterfaceIdiom deviceIdiom();
void setDeviceIdiom(UserInterfaceIdiom idiom);

}  // namespace ui
