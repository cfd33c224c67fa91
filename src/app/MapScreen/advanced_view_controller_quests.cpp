// Quests on the map screen: the pins of the saved quests, saving the previewed destination from
// the Save-quest button, deleting, and the quest list sheet with its way back to a route.
#include <cstdio>

#include "app/MapScreen/advanced_view_controller.h"
#include "app/MapScreen/quest_list_view.h"
#include "app/MapScreen/quest_storage.h"
#include "app/Styles/style_catalogue.h"
#include "kits/analytics/analytics.h"
#include "platform/foundation/localized_string.h"
#include "platform/foundation/main_queue.h"
#include "platform/render/image.h"
#include "platform/ui/animation.h"
#include "platform/ui/declarative/hosting_controller.h"

namespace vendrosk {

namespace {

// The save button grows to 110% at the top of its pulse.
constexpr double kPulseScale = 1.1;
// Each of the pulse's two steps, up and back, lasts this long, 0.3 s in all.
constexpr double kPulseStepSeconds = 0.15;
// How long the save button shows its feedback title and stays disabled.
constexpr double kSaveFeedbackSeconds = 1.2;

// The id follows the theme's waypoint image name, e.g. "star" gives "quest-star", so each theme's
// pin image is registered under its own id.
std::string questImageIdentifier(const StyleTheme& theme) {
  return "quest-" + theme.waypointImageName;
}

// The name of the style the user has chosen, as quests record it.
std::string selectedThemeName() {
  // A URL not in the catalogue is recorded as "Default".
  const MapStyle* style = styleWithURL(selectedStyleURL());
  return style ? style->name : "Default";
}

}  // namespace

// Does nothing without a map view. The annotation manager is made once; the theme's image is
// registered and every pin rebuilt on each call.
void AdvancedViewController::refreshQuestAnnotations() {
  if (!navigationMapView_) return;
  auto& mapView = *navigationMapView_->mapView();
  if (!questAnnotationManager) {
    questAnnotationManager = mapView.annotations().makePointAnnotationManager();
    // Pins always show, and never push labels or other symbols out of the way.
    questAnnotationManager->setIconAllowOverlap(true);
    questAnnotationManager->setIconIgnorePlacement(true);
  }

  const StyleTheme& theme = currentTheme();
  const std::string imageId = questImageIdentifier(theme);
  // If the image is not found, nothing is registered, yet the pins still name imageId.
  if (auto image = ui::Image::named(theme.waypointImageName)) {
    // A refused registration still leaves the pins naming the image; nothing to report.
    (void)mapView.map().style().addImage(imageId, image, /*sdf=*/false, ui::EdgeInsets{});
  }

  // Built afresh from storage and set as the whole set, so a deleted quest's pin disappears.
  std::vector<mapkit::PointAnnotation> pins;
  for (const QuestMarker& quest : QuestStorage::shared().markers()) {
    mapkit::PointAnnotation pin(location::Coordinate{quest.latitude, quest.longitude});
    pin.iconImage = imageId;
    pin.iconSize = theme.waypointIconSize;
    // The icon's bottom edge sits on the quest's coordinate.
    pin.iconAnchor = mapkit::IconAnchor::bottom;
    pins.push_back(std::move(pin));
  }
  questAnnotationManager->setAnnotations(std::move(pins));
}

void AdvancedViewController::tappedSaveQuestButton() {
  saveQuest();
}

// Needs a pending coordinate. Without a pending name, the name is the coordinate to four decimals:
// 48.85661, 2.35222 gives "48.8566, 2.3522".
void AdvancedViewController::saveQuest() {
  if (!pendingDestinationCoordinate) return;
  const location::Coordinate place = *pendingDestinationCoordinate;
  std::string name;
  if (pendingDestinationName) {
    name = *pendingDestinationName;
  } else {
    char formatted[64];
    std::snprintf(formatted, sizeof formatted, "%.4f, %.4f", place.latitude, place.longitude);
    name = formatted;
  }
  const std::string themeName = selectedThemeName();
  // A false result is logged as a duplicate and shown with the already-saved title.
  const bool stored = QuestStorage::shared().add(
      QuestMarker::create(std::move(name), place.latitude, place.longitude, themeName));
  analytics::Analytics::logEvent("quest_saved",
                                 analytics::Parameters{{"duplicate", !stored}, {"theme", themeName}});
  // The pins are refreshed and the button pulses whether or not the quest was stored.
  refreshQuestAnnotations();
  pulseSaveQuestButton();
  showSaveQuestFeedback(stored);
}

// Two chained animations: scale up, then the first one's completion scales back to identity. Each
// step looks up the button through the weak screen, so a step is skipped once the screen or the
// button is gone.
void AdvancedViewController::pulseSaveQuestButton() {
  auto weak = weakSelf();
  auto scaleTo = [weak](const ui::AffineTransform& transform, std::function<void(bool)> then) {
    auto self = weak.lock();
    if (!self || !self->saveWaypointButton) return;
    auto button = self->saveWaypointButton;
    ui::animate(
        kPulseStepSeconds, [&] { button->setTransform(transform); }, std::move(then));
  };
  scaleTo(ui::AffineTransform::scale(kPulseScale, kPulseScale),
          [scaleTo](bool) { scaleTo(ui::AffineTransform::identity(), {}); });
}

// The normal title is read before it is swapped. The button is held weakly, so if
// updateRoutePreview has removed it in the meantime, nothing is restored.
void AdvancedViewController::showSaveQuestFeedback(bool stored) {
  if (!saveWaypointButton) return;
  const auto normalTitle = saveWaypointButton->title();
  saveWaypointButton->setTitle(
      foundation::localizedString(stored ? "quest_saved_label" : "quest_already_saved_label", ""));
  // While disabled, the button cannot fire another save until the feedback ends.
  saveWaypointButton->setEnabled(false);
  std::weak_ptr<ui::Button> weakButton = saveWaypointButton;
  foundation::MainQueue::main().asyncAfter(kSaveFeedbackSeconds, [weakButton, normalTitle] {
    auto button = weakButton.lock();
    if (!button) return;
    button->setTitle(normalTitle);
    button->setEnabled(true);
  });
}

// The removal and the event happen even if the screen is gone; only the pin refresh needs the
// screen.
void AdvancedViewController::deleteQuest(const std::weak_ptr<AdvancedViewController>& screen,
                                         const QuestMarker& quest) {
  QuestStorage::shared().remove(quest.id);
  if (auto self = screen.lock()) self->refreshQuestAnnotations();
  analytics::Analytics::logEvent("quest_deleted");
}

void AdvancedViewController::tappedQuestsButton() {
  presentQuestList();
}

void AdvancedViewController::presentQuestList() {
  // The list is built from the markers read at opening, and the logged count is of these.
  const auto markers = QuestStorage::shared().markers();
  analytics::Analytics::logEvent("quest_list_opened",
                                 analytics::Parameters{{"count", static_cast<std::int64_t>(markers.size())}});
  auto weak = weakSelf();
  // Both callbacks hold the screen weakly, so an open list does not keep the screen alive.
  auto list = std::make_shared<QuestListView>(
      markers, [weak](const QuestMarker& quest) { selectQuestFromList(weak, quest); },
      [weak](const QuestMarker& quest) { deleteQuest(weak, quest); });
  auto host = std::make_shared<ui::declarative::HostingController>();
  // Like every declarative background, the list's runs on under the home indicator.
  host->setRootView(list, {.ignoresSafeArea = true});
  host->setModalPresentationStyle(ui::ModalPresentationStyle::pageSheet);
  if (auto* sheet = host->sheetPresentationController()) {
    sheet->detents = {ui::SheetDetent::medium, ui::SheetDetent::large};
    sheet->prefersGrabberVisible = true;
  }
  present(host, true);
}

// The sheet is closed first and the route is asked for in its completion, so the preview and any
// error alert come once the sheet is gone.
void AdvancedViewController::selectQuestFromList(const std::weak_ptr<AdvancedViewController>& screen,
                                                 const QuestMarker& quest) {
  auto self = screen.lock();
  if (!self) return;
  self->dismiss(true, [screen, quest] {
    if (auto self = screen.lock()) self->routeToQuest(quest);
  });
}

// The quest's name is kept as the pending name, so saving this preview again uses it rather than
// coordinates; requestRoute sets the coordinate once more.
void AdvancedViewController::routeToQuest(const QuestMarker& quest) {
  pendingDestinationName = quest.name;
  pendingDestinationCoordinate = location::Coordinate{quest.latitude, quest.longitude};
  requestRoute(quest.latitude, quest.longitude);
}

}  // namespace vendrosk
