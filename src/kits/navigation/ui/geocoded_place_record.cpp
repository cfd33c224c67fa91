/*
 * Builds the car list row for a geocoded place, storing the record in the row's user info under
 * kUserInfoKey.
 */
#include "kits/navigation/ui/geocoded_place_record.h"

namespace nav {

carplay::ListItemPtr GeocodedPlaceRecord::listItem() const {
  auto item = std::make_shared<carplay::ListItem>(title, subtitle, nullptr, nullptr,
                                                  carplay::ListItemAccessoryType::disclosureIndicator);
  item->setUserInfo(carplay::UserInfoDictionary{{kUserInfoKey, *this}});
  return item;
}

}  // namespace nav
