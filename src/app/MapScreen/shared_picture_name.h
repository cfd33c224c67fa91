#pragma once

#include <string>
#include <string_view>

#include "platform/foundation/date.h"
#include "platform/foundation/uuid.h"

namespace vendrosk {

// `text` made safe for a file name: its runs of letters, marks and digits (any script) joined by
// "-", everything else dropped ("Spider In New York" -> "Spider-In-New-York", "8-bit" stays).
std::string fileNameComponent(std::string_view text);

// The shared picture's file name: app name, style name, the time stamp "yyyyMMdd-HHmmss" in the
// current time zone and the first six characters of `id`, joined by "-", ending ".png".
std::string sharedPictureFileName(std::string_view appName, std::string_view styleName, foundation::Date date,
                                  const foundation::UUID& id);

}  // namespace vendrosk
