// The app delegate's answers to the car search: geocoding the typed text into list items,
// remembering the last search, and previewing routes to the chosen place.
#include "app/App/app_delegate.h"
#include "app/CarPlay/car_search_options.h"
#include "app/CarPlay/placemark_subtitle.h"
#include "kits/navigation/ui/geocoded_place_record.h"
#include "kits/search/shared_place_index.h"
#include "platform/foundation/text.h"

namespace vendrosk {

namespace {

// Text shorter than three characters, counted as characters and not bytes, is answered with an
// empty list and starts no request. The geocoder may return up to ten places, but the car list
// shows at most five.
constexpr std::size_t kMinimumQueryLength = 3;
constexpr std::size_t kShownResults = 5;

// This always holds a value, which is why the routable points below are dereferenced without a
// check.
std::optional<location::Location> locationOf(location::Coordinate coordinate) {
  return location::Location(coordinate.latitude, coordinate.longitude);
}

// Each found place as the kit's record turned into a list item, in the geocoder's order.
std::vector<carplay::ListItemPtr> listItems(const std::vector<search::Placemark>& places) {
  std::vector<carplay::ListItemPtr> items;
  for (const auto& place : places) {
    // The place's name becomes the record's title and placemarkSubtitle gives the subtitle; the
    // last field is left empty.
    nav::GeocodedPlaceRecord record{place.name, placemarkSubtitle(place), locationOf(place.location),
                                    std::nullopt};
    // A place without routable locations leaves the field unset rather than empty, so
    // selectedResult falls back to the place's own location.
    if (place.routableLocations) {
      record.routableLocations.emplace();
      for (const auto& point : *place.routableLocations)
        record.routableLocations->push_back(*locationOf(point));
    }
    // The kit turns the record into a list item, and selectedResult later reads the record back
    // from that item's user info.
    items.push_back(record.listItem());
  }
  return items;
}

}  // namespace

void AppDelegate::updatedSearchText(carplay::SearchTemplate&, const std::string& text,
                                    ResultsCompletion completion) {
  // The text is kept as the recent search even when it is too short to be searched.
  setRecentSearchText(text);
  if (foundation::characterCount(text) < kMinimumQueryLength) return completion({});
  // The request is not kept: a newer text never cancels it, and every answer completes its own call.
  search::ForwardGeocoder geocoder(makeForwardGeocodeOptions(text), search::sharedPlaceIndexSource());
  std::weak_ptr<AppDelegate> weak = weak_from_this();
  // The callback holds only a weak pointer, so a delegate that is gone, or a failed geocode, gives
  // an empty list. Every place found is stored as a recent item before the list is cut; with 8
  // results, 8 are stored and 5 are shown.
  geocoder.start([weak, completion = std::move(completion)](const search::GeocodeResult& result) {
    auto self = weak.lock();
    if (!self || result.error) return completion({});
    auto items = listItems(result.placemarks);
    self->setRecentSearchItems(items);
    if (items.size() > kShownResults) items.resize(kShownResults);
    completion(std::move(items));
  });
}

void AppDelegate::selectedResult(carplay::SearchTemplate&, const carplay::ListItemPtr& item,
                                 std::function<void()> completion) {
  // Three lookups in a chain: the user info must be a UserInfoDictionary, it must have the
  // record's key, and that value must be a GeocodedPlaceRecord. If any step fails, the completion
  // runs and no preview starts.
  const auto* info = item ? std::any_cast<carplay::UserInfoDictionary>(&item->userInfo()) : nullptr;
  const auto entry = info ? info->find(nav::GeocodedPlaceRecord::kUserInfoKey)
                          : carplay::UserInfoDictionary::const_iterator{};
  const auto* record =
      info && entry != info->end() ? std::any_cast<nav::GeocodedPlaceRecord>(&entry->second) : nullptr;
  if (!record) return completion();
  // The first routable location wins over the place's own location; with neither, nothing is
  // previewed.
  std::optional<location::Location> target = record->location;
  if (record->routableLocations && !record->routableLocations->empty())
    target = record->routableLocations->front();
  if (!target) return completion();
  // The waypoint is named after the record's title, and the manager now owns the completion.
  carPlayManager()->previewRoutes(nav::Waypoint(*target, std::nullopt, record->title), std::move(completion));
}

// Pressing the search button does nothing; results arrive only through updatedSearchText.
void AppDelegate::searchButtonPressed(carplay::SearchTemplate&) {}

void AppDelegate::previewRoutes(const nav::Waypoint& destination, std::function<void()> completion) {
  carPlayManager()->previewRoutes(destination, std::move(completion));
}

void AppDelegate::resetPanButtons(carplay::MapTemplate& map) {
  carPlayManager()->resetPanButtons(map);
}

void AppDelegate::pushTemplate(const carplay::TemplatePtr& pushed, bool animated) {
  // Without an interface controller the push is dropped.
  if (const auto& controller = carPlayManager()->interfaceController())
    controller->pushTemplate(pushed, animated);
}

// The pop happens only when more than one template is on the stack, so the root template stays.
void AppDelegate::popTemplate(bool animated) {
  const auto& controller = carPlayManager()->interfaceController();
  if (controller && controller->templates().size() > 1) controller->popTemplate(animated);
}

}  // namespace vendrosk
