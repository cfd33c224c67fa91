#pragma once

namespace ui {

// The kind of device a display belongs to; each window's display environment names its own.
enum class UserInterfaceIdiom { phone, pad, carPlay };

}  // namespace ui
