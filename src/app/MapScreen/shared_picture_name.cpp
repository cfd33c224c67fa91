/*
 * Builds shared-picture file names from name parts reduced to alphanumeric runs, a time stamp and
 * an identifier prefix.
 */
#include "app/MapScreen/shared_picture_name.h"

#include "platform/foundation/text.h"

namespace vendrosk {

std::string fileNameComponent(std::string_view text) {
  return foundation::join(foundation::alphanumericRuns(text), "-");
}

std::string sharedPictureFileName(std::string_view appName, std::string_view styleName, foundation::Date date,
                                  const foundation::UUID& id) {
  const std::string stamp = foundation::DateFormatter("yyyyMMdd-HHmmss").string(date);
  // The first six characters of the UUID text, e.g. "3F2504" from "3F2504E0-…", make names from
  // one second differ.
  return fileNameComponent(appName) + "-" + fileNameComponent(styleName) + "-" + stamp + "-" +
         id.uuidString().substr(0, 6) + ".png";
}

}  // namespace vendrosk
