/*
 * Exercises the map screen's quest feature end to end, on a fixture that launches the app to the
 * map: saving a previewed destination, the Save button's feedback, the pins drawn by the quest
 * annotation manager, storage in the defaults and the quest list sheet. The QuestsTest helpers
 * inject touches and then drain the main queue, while advance() moves the clock that drives
 * animations and timers. Stored quests are read back by decoding the defaults data, pins by
 * reading the manager's annotations, and drawing is checked by comparing rendered pixel buffers.
 * QuestStorage::shared() outlives an app instance, so a test that runs several cases clears the
 * stored key and reloads it between them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/MapScreen/quest_list_view.h"
#include "app/MapScreen/quest_storage.h"
#include "main_road/main_road_fixture.h"
#include "platform/foundation/localized_string.h"
#include "platform/graphics/system_colors.h"
#include "platform/ui/declarative/hosting_controller.h"
#include "platform/ui/renderer.h"
#include "platform/ui/view_lookup.h"
#include "render/pixel_probe.h"

namespace vendrosk::testing {
namespace {

// A place far outside the bundled region (the Eiffel Tower).
constexpr location::Coordinate kParis{48.85837, 2.29448};

// Formats a coordinate to four decimals, as in the name a quest saved from a preview gets; kParis
// gives "48.8584, 2.2945".
std::string coordinateName(location::Coordinate c) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f, %.4f", c.latitude, c.longitude);
  return text;
}

// The map screen driven through its quest controls: the Save-quest button of a preview, the
// quests button and the sheet it opens.
class QuestsTest : public MainRoadTest {
 protected:
  // Built anew on each call from the current screen, so after app.reset() and launchToMap() it
  // reaches the new screen, not the old one.
  AdvancedViewControllerTestApi inside() { return AdvancedViewControllerTestApi(screen()); }

  // Previews a route to the place (a long press there) and taps Save Quest.
  void saveQuestAt(location::Coordinate place) {
    longPressOn(place);
    // An ASSERT in a void helper returns from the helper only; the calling test goes on, with the
    // failure recorded.
    ASSERT_TRUE(inside().saveWaypointButton()) << "no preview";
    tap(*inside().saveWaypointButton());
  }
  // Drains the queue so work posted by the tap has run before the caller checks, but moves no
  // clock, so timed feedback is still showing.
  void tap(ui::View& view) {
    ui::TouchInjector(window()).tap(ui::tapPoint(view));
    queue().runUntilIdle();
  }
  void cancelPreview() {
    tap(*inside().cancelButton());
    // The first test sees the title restored between 1.15 and 1.25 s after the tap, so 1.5 s
    // clears it with margin.
    advance(1.5);  // the save feedback runs out with it
  }

  // No data under the key means no quests; a skipped entry fails the test, so every stored entry
  // must decode.
  std::vector<QuestMarker> storedQuests() {
    auto data = env.defaults().data(settings_key::kSavedQuestMarkers);
    if (!data) return {};
    auto decoded = decodeQuestMarkers(*data);
    EXPECT_TRUE(decoded.skipped.empty()) << "the stored list does not decode";
    return decoded.markers;
  }
  // Yields no places, rather than failing, while the screen has no quest annotation manager.
  std::vector<location::Coordinate> pinPlaces() {
    std::vector<location::Coordinate> places;
    if (auto manager = inside().questAnnotationManager())
      for (const auto& pin : manager->annotations()) places.push_back(pin.coordinate);
    return places;
  }
  // Counts every logged event with this name, repeats included.
  int eventCount(const std::string& name) const {
    const auto names = eventNames();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }

  // Opens the quest list with the quests button and returns its content once the sheet is up.
  QuestListView& openQuestList() {
    tap(*inside().questsButton());
    // Lets the sheet's presentation finish; the layout pass then creates the rows that tapPoint
    // and cell lookups need.
    advance(1);
    window().layoutNow();
    auto host =
        std::dynamic_pointer_cast<ui::declarative::HostingController>(screen().presentedViewController());
    // EXPECT, not ASSERT, because gtest's ASSERT macros only compile in functions returning void.
    EXPECT_TRUE(host) << "no sheet";
    auto list = std::dynamic_pointer_cast<QuestListView>(host->rootView());
    EXPECT_TRUE(list);
    return *list;
  }
  // A finger swipe left across the row, then a tap on the Delete button it reveals.
  void swipeDelete(QuestListView& view, std::size_t row) {
    const ui::Point from = ui::tapPoint(*view.list()->cell(row));
    // A drag 160 points to the left from the row's tap point, far enough for the row to show its
    // swipe action.
    ui::TouchInjector(window()).drag(from, {from.x - 160, from.y}, 8, 0.04);
    // Lets the revealed action settle before it is looked up by its identifier.
    advance(0.5);
    auto button = ui::findVisibleView(window(), "deleteButton");
    ASSERT_TRUE(button) << "the swipe revealed no Delete";
    tap(*button);
    // Lays out again so the next cell lookup sees the rows left after the deletion.
    window().layoutNow();
  }
  // Pixels of the window inside a view's frame that match a colour.
  int pixelsIn(const ui::View& view, const ui::Color& colour) {
    window().layoutNow();
    // Rendered at scale 1, so the view's frame in window points indexes the pixel buffer directly.
    const auto pixels = ui::renderToPixels(window(), 1);
    const ui::Rect frame = windowFrame(view);
    return render_test::countPixels(pixels, static_cast<int>(frame.minX()), static_cast<int>(frame.minY()),
                                    static_cast<int>(frame.maxX()), static_cast<int>(frame.maxY()),
                                    [&](const ui::Color& c) { return render_test::near(c, colour, 0.03); });
  }
  // Pixels of the map changed by the pins in a pin-sized box above a place and in one below it,
  // for a pin of `image` drawn at `iconSize`; the camera is put over the place first.
  struct PinPixels {
    // Changed pixels in the box above the place and in the box below it; area is the size of one
    // box, w times h.
    int above, below, area;
  };
  PinPixels pinPixels(location::Coordinate place, const std::string& image, double iconSize) {
    auto manager = inside().questAnnotationManager();
    // Centres the camera on the place first, so both boxes lie inside the rendered map.
    map().setCamera(mapkit::CameraOptions{.center = place, .zoom = 16});
    auto pins = manager->annotations();
    // Renders once without the pins and once with them restored, so the only difference between
    // the buffers is the pins, and the map ends as it was.
    manager->setAnnotations({});
    const auto before = ui::renderToPixels(*screen().navigationMapView()->mapView(), 1);
    manager->setAnnotations(pins);
    const auto after = ui::renderToPixels(*screen().navigationMapView()->mapView(), 1);
    const ui::Point at = map().point(place);
    // Drops the six-character "quest-" prefix to load the asset itself: "quest-rdr2" gives "rdr2".
    const ui::Size icon = ui::Image::named(image.substr(6))->size();
    // The box matches the drawn pin; an image of 40 by 40 points at 0.6 would give 24 by 24, an
    // area of 576.
    const int w = static_cast<int>(icon.width * iconSize), h = static_cast<int>(icon.height * iconSize);
    auto changed = [&](int x0, int y0) {
      int count = 0;
      for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
          count += !render_test::near(after.pixel(x, y), before.pixel(x, y), 0.02);
      return count;
    };
    const int x0 = static_cast<int>(at.x) - w / 2;
    // The upper box ends on the place's row, where a bottom-anchored pin stands; the lower box
    // starts 2 pixels under it, clear of the pin's tip.
    return {changed(x0, static_cast<int>(at.y) - h), changed(x0, static_cast<int>(at.y) + 2), w * h};
  }
  // Names in the view's own list, in display order, which deletions change without touching
  // storage.
  static std::vector<std::string> rowNames(const QuestListView& view) {
    std::vector<std::string> names;
    for (const auto& quest : view.localMarkers()) names.push_back(quest.name);
    return names;
  }
};

TEST_F(QuestsTest, SavingAPreviewGivesFeedbackForAMomentAndPinsThePlaceInTheThemesImage) {
  struct Case {
    const MapStyle& style;
    std::string image;
    double iconSize;
  };
  // Each case pairs a style with the waypoint image and icon size expected for it.
  for (const Case& c :
       {Case{allStyles()[0], "quest-rdr2", 1.2}, Case{allStyles()[3], "quest-general_waypoint", 0.6}}) {
    SCOPED_TRACE(c.style.name);
    mapWithFixAt("stadium", c.style.url);
    auto& map = this->map();

    saveQuestAt(kPlaces.at("casino"));
    // The pending destination is where the long press landed, which can differ from the place's
    // listed coordinate, so later checks compare against it.
    const location::Coordinate pressed = *inside().pendingDestinationCoordinate();
    auto& button = *inside().saveWaypointButton();
    EXPECT_EQ(button.title(), "Quest Saved!");
    EXPECT_FALSE(button.isEnabled());
    // Right after the tap the button is scaled to 1.1; by 0.2 s it is back to identity.
    EXPECT_EQ(button.transform(), ui::AffineTransform::scale(1.1, 1.1)) << "the pulse swells";
    advance(0.2);
    EXPECT_EQ(button.transform(), ui::AffineTransform::identity()) << "and settles";
    // 0.2 + 0.95 = 1.15 s: still the saved title; at 1.25 s the normal title is back and the
    // button is enabled again.
    advance(0.95);
    EXPECT_EQ(button.title(), "Quest Saved!");
    advance(0.1);
    EXPECT_EQ(button.title(), "Save Quest");
    EXPECT_TRUE(button.isEnabled());

    const std::vector<QuestMarker> stored = storedQuests();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].name, coordinateName(pressed));
    EXPECT_EQ(stored[0].themeName, c.style.name);
    EXPECT_EQ(lastEvent("quest_saved"),
              (analytics::Parameters{{"duplicate", false}, {"theme", c.style.name}}));

    // One pin on the place, bottom-anchored, drawn with the theme's waypoint image.
    auto manager = inside().questAnnotationManager();
    ASSERT_TRUE(manager);
    // Both flags keep the map's collision placement from hiding a pin near labels or other icons.
    EXPECT_EQ(manager->iconAllowOverlap(), true);
    EXPECT_EQ(manager->iconIgnorePlacement(), true);
    ASSERT_EQ(manager->annotations().size(), 1u);
    const auto& pin = manager->annotations()[0];
    EXPECT_EQ(pin.coordinate, pressed);
    EXPECT_EQ(pin.iconImage, c.image);
    EXPECT_EQ(pin.iconSize, c.iconSize);
    EXPECT_EQ(pin.iconAnchor, mapkit::IconAnchor::bottom);
    EXPECT_TRUE(map.style().imageExists(c.image));

    // Without the route (whose end is drawn with the same picture), the pin still stands on it:
    // the pixels above the place change, those below it do not.
    cancelPreview();
    const PinPixels pixels = pinPixels(pressed, c.image, c.iconSize);
    // More than a third of the upper box must change and under a fiftieth of the lower one; for a
    // 576-pixel box that is over 192 and under 11.
    EXPECT_GT(pixels.above, pixels.area / 3) << "no pin above the place";
    EXPECT_LT(pixels.below, pixels.area / 50) << "the pin hangs below the place";

    // Drops the app, its pending work and the stored key, then reloads the shared storage, so the
    // next case starts with no quests.
    app.reset();
    queue().clear();
    env.defaults().remove(settings_key::kSavedQuestMarkers);
    QuestStorage::shared().load();
  }
}

TEST_F(QuestsTest, PinsComeBackInTheNewThemesImageAfterAStyleChosenWithThePill) {
  mapWithFixAt("stadium");
  for (const char* place : {"casino", "port"}) {
    saveQuestAt(kPlaces.at(place));
    cancelPreview();
  }
  const std::vector<QuestMarker> saved = storedQuests();
  ASSERT_EQ(saved.size(), 2u);
  // Saved under the first style, so the pins start with its image.
  ASSERT_EQ(inside().questAnnotationManager()->annotations()[0].iconImage, "quest-rdr2");

  choose(3);  // Night City: the general waypoint image at 0.6
  settle();
  EXPECT_EQ(map().style().uri(), allStyles()[3].url);
  const auto& pins = inside().questAnnotationManager()->annotations();
  ASSERT_EQ(pins.size(), 2u);
  for (std::size_t i = 0; i < pins.size(); ++i) {
    // Pins come back in stored order, each on its saved coordinate.
    EXPECT_EQ(pins[i].coordinate, (location::Coordinate{saved[i].latitude, saved[i].longitude}));
    EXPECT_EQ(pins[i].iconImage, "quest-general_waypoint");
    EXPECT_EQ(pins[i].iconSize, 0.6);
  }
  EXPECT_TRUE(map().style().imageExists("quest-general_waypoint"));
  // The old theme's image is gone from the new style, so the pins cannot still be drawing it.
  EXPECT_FALSE(map().style().imageExists("quest-rdr2"));
  const PinPixels pixels = pinPixels({saved[0].latitude, saved[0].longitude}, "quest-general_waypoint", 0.6);
  EXPECT_GT(pixels.above, pixels.area / 3) << "no pin drawn after the change";
  // The stored quests keep the theme they were saved in.
  EXPECT_EQ(storedQuests(), saved);
}

TEST_F(QuestsTest, TheSamePlaceTwiceIsRefusedWithTheAlreadySavedTitle) {
  mapWithFixAt("stadium");
  saveQuestAt(kPlaces.at("casino"));
  // 1.3 s is past the feedback's end, so the button is enabled for the second tap.
  advance(1.3);
  tap(*inside().saveWaypointButton());
  EXPECT_EQ(inside().saveWaypointButton()->title(), "Already Saved");
  EXPECT_FALSE(inside().saveWaypointButton()->isEnabled());
  advance(1.3);
  EXPECT_EQ(inside().saveWaypointButton()->title(), "Save Quest");

  EXPECT_EQ(storedQuests().size(), 1u);
  EXPECT_EQ(pinPlaces().size(), 1u);
  // The refused save is still logged, with duplicate set to true.
  EXPECT_EQ(eventCount("quest_saved"), 2);
  EXPECT_EQ(lastEvent("quest_saved"),
            (analytics::Parameters{{"duplicate", true}, {"theme", allStyles()[0].name}}));

  // The button is disabled while it shows the feedback: a second tap then saves nothing.
  cancelPreview();
  saveQuestAt(kPlaces.at("port"));
  tap(*inside().saveWaypointButton());
  // Two from the casino plus one from the port; the tap while disabled logs nothing.
  EXPECT_EQ(eventCount("quest_saved"), 3);
  EXPECT_EQ(storedQuests().size(), 2u);
}

TEST_F(QuestsTest, SavedQuestsComeBackAfterARestartWithTheSameHome) {
  mapWithFixAt("stadium");
  saveQuestAt(kPlaces.at("casino"));
  const auto place = *inside().pendingDestinationCoordinate();
  // Dropping the app and clearing its queued work keeps the old instance from running into the
  // restarted one.
  app.reset();
  queue().clear();

  // A new process: the defaults are read again from the home folder.
  foundation::UserDefaults::ScopedStandard restarted(env.root / "home");
  launchToMap();
  advance(1.5);  // the camera's move to a last known fix, if the process has one
  EXPECT_EQ(pinPlaces(), std::vector<location::Coordinate>{place});
  EXPECT_EQ(QuestStorage::shared().markers().size(), 1u);

  // A pin is no button: a tap on it is a tap on the map there, which asks for a route to the
  // point under the finger, with no name.
  map().setCamera(mapkit::CameraOptions{.center = place, .zoom = 16});
  window().layoutNow();
  // 20 points above the place lies on a bottom-anchored pin's image.
  const ui::Point onPin = map().point(place) - ui::Point{0, 20};
  // Where the finger lands, read before the route's preview moves the camera.
  const location::Coordinate tapped = map().coordinate(onPin);
  ui::TouchInjector(window()).tap(onPin);
  advance(1);
  EXPECT_EQ(lastEvent("route_requested"), (analytics::Parameters{{"destination_lat", tapped.latitude},
                                                                 {"destination_lng", tapped.longitude},
                                                                 {"map_style", allStyles()[0].url}}));
  // A route to a plain map point carries no destination name.
  EXPECT_FALSE(inside().pendingDestinationName());
  // The tap opens no sheet.
  EXPECT_EQ(screen().presentedViewController(), nullptr);
}

TEST_F(QuestsTest, TheListShowsQuestsOldestFirstAndSwipesDeleteThemFromStorageAndMap) {
  mapWithFixAt("stadium");
  for (const char* place : {"casino", "port", "larvotto"}) {
    saveQuestAt(kPlaces.at(place));
    cancelPreview();
  }
  const std::vector<QuestMarker> saved = storedQuests();
  ASSERT_EQ(saved.size(), 3u);

  auto& list = openQuestList();
  // The count is logged as a 64-bit integer.
  EXPECT_EQ(lastEvent("quest_list_opened"), (analytics::Parameters{{"count", std::int64_t{3}}}));
  auto host = screen().presentedViewController();
  EXPECT_EQ(host->modalPresentationStyle(), ui::ModalPresentationStyle::pageSheet);
  EXPECT_EQ(host->sheetPresentationController()->detents,
            (std::vector<ui::SheetDetent>{ui::SheetDetent::medium, ui::SheetDetent::large}));
  EXPECT_TRUE(host->sheetPresentationController()->prefersGrabberVisible);
  EXPECT_EQ(list.navigation()->navigationTitle(), "Quests");
  EXPECT_EQ(list.navigation()->titleDisplayMode(), ui::declarative::TitleDisplayMode::inlineTitle);
  EXPECT_EQ(list.doneButton()->title(), "Done");
  EXPECT_EQ(rowNames(list), (std::vector<std::string>{saved[0].name, saved[1].name, saved[2].name}));
  // Dark like the rest of the window: dark grey rows with white names on a black background.
  const auto& row = *list.list()->cell(0);
  // The row colour 28, 28, 30 out of 255; more than half the row's area must match it.
  const ui::Color rowGrey = ui::Color::rgba(28.0 / 255, 28.0 / 255, 30.0 / 255);
  EXPECT_GT(pixelsIn(row, rowGrey), row.bounds().width() * row.bounds().height() / 2);
  EXPECT_GT(pixelsIn(row, ui::Color::white()), 50);
  EXPECT_GT(pixelsIn(*list.list(), ui::Color::black()), 1000);
  char detail[64];
  // The detail is latitude and longitude to four decimals, a middle dot, then the theme name.
  std::snprintf(detail, sizeof detail, "%.4f, %.4f \u00b7 Western", saved[1].latitude, saved[1].longitude);
  EXPECT_EQ(QuestListView::detailText(saved[1]), detail);

  // Row 1 goes before row 0, so row 0 still holds saved[0] when it is deleted, leaving saved[2].
  swipeDelete(list, 1);
  swipeDelete(list, 0);
  EXPECT_EQ(eventCount("quest_deleted"), 2);
  EXPECT_EQ(rowNames(list), std::vector<std::string>{saved[2].name});
  EXPECT_EQ(storedQuests(), std::vector<QuestMarker>{saved[2]});
  EXPECT_EQ(pinPlaces(), (std::vector<location::Coordinate>{{saved[2].latitude, saved[2].longitude}}));

  swipeDelete(list, 0);
  // After the last deletion the list is gone and the empty state takes its place.
  EXPECT_FALSE(list.list());
  ASSERT_TRUE(list.emptyState()) << "the last deletion shows the empty state at once";
  EXPECT_TRUE(pinPlaces().empty());
  EXPECT_TRUE(storedQuests().empty());
}

TEST_F(QuestsTest, DeletingSeveralRowsAtOnceReportsEachInAscendingOrderThenDropsThem) {
  std::vector<QuestMarker> quests;
  for (const char* name : {"Casino", "Port", "Larvotto", "Palace"})
    quests.push_back(
        QuestMarker::create(name, 43.7, 7.4 + 0.01 * static_cast<double>(quests.size()), "Western"));
  std::vector<std::string> deleted;
  std::shared_ptr<QuestListView> view;
  view = std::make_shared<QuestListView>(
      quests, [](const QuestMarker&) {},
      [&](const QuestMarker& quest) {
        deleted.push_back(quest.name);
        // Every deletion is reported before any row goes.
        EXPECT_EQ(view->localMarkers().size(), 4u);
      });
  ui::Window window(ui::DisplayEnvironment::phone());
  view->setFrame(window.bounds());
  window.addSubview(view);  // on screen: the rows are filled from the quests
  window.layoutNow();
  ASSERT_EQ(view->list()->rowCount(), 4u);

  // Indices given as 3 then 1 are reported in ascending order, so Port comes before Palace.
  view->list()->simulateDelete({3, 1});
  EXPECT_EQ(deleted, (std::vector<std::string>{"Port", "Palace"}));
  EXPECT_EQ(rowNames(*view), (std::vector<std::string>{"Casino", "Larvotto"}));
  EXPECT_EQ(view->list()->rowCount(), 2u);

  // Coming on screen again shows the quests handed over, as the sheet does each time it appears.
  view->removeFromSuperview();
  window.addSubview(view);
  // Re-adding the view restores the quests passed to its constructor: the deletions changed only
  // its own copy.
  EXPECT_EQ(view->localMarkers(), quests);
}

TEST_F(QuestsTest, DeletingSeveralRowsFromTheSheetLeavesTheOthersStoredAndPinned) {
  mapWithFixAt("stadium");
  for (const char* place : {"casino", "port", "larvotto", "palace"}) {
    saveQuestAt(kPlaces.at(place));
    cancelPreview();
  }
  const std::vector<QuestMarker> saved = storedQuests();
  auto& list = openQuestList();
  list.list()->simulateDelete({3, 1});
  EXPECT_EQ(eventCount("quest_deleted"), 2);
  // Deleting rows 3 and 1 keeps saved[0] and saved[2], in their stored order.
  EXPECT_EQ(storedQuests(), (std::vector<QuestMarker>{saved[0], saved[2]}));
  EXPECT_EQ(rowNames(list), (std::vector<std::string>{saved[0].name, saved[2].name}));
  EXPECT_EQ(pinPlaces(), (std::vector<location::Coordinate>{{saved[0].latitude, saved[0].longitude},
                                                            {saved[2].latitude, saved[2].longitude}}));
}

TEST_F(QuestsTest, ATappedRowClosesTheSheetThenPreviewsARouteNamedAfterTheQuest) {
  mapWithFixAt("stadium");
  for (const char* place : {"casino", "larvotto"}) {
    saveQuestAt(kPlaces.at(place));
    cancelPreview();
  }
  const std::vector<QuestMarker> saved = storedQuests();
  auto& list = openQuestList();
  const auto requestsBefore = routeRequests->requests().size();

  ui::TouchInjector(window()).tap(ui::tapPoint(*list.list()->cell(1)));
  // The tap starts the dismissal; no route is asked for until it ends.
  EXPECT_TRUE(screen().presentedViewController()->isBeingDismissed());
  EXPECT_EQ(routeRequests->requests().size(), requestsBefore) << "routing starts only once the sheet is gone";
  // Lets the dismissal finish, then runs the routing work it posted.
  advance(1);
  queue().runUntilIdle();

  EXPECT_EQ(screen().presentedViewController(), nullptr);
  EXPECT_EQ(inside().pendingDestinationName(), saved[1].name);
  ASSERT_TRUE(screen().navigationRoutes());
  EXPECT_EQ(lastEvent("route_requested"), (analytics::Parameters{{"destination_lat", saved[1].latitude},
                                                                 {"destination_lng", saved[1].longitude},
                                                                 {"map_style", allStyles()[0].url}}));
  // Saving this preview again keeps the quest's name and is refused as the same place.
  tap(*inside().saveWaypointButton());
  // The preview's destination is the stored quest's own place, so saving it again is refused.
  EXPECT_EQ(inside().saveWaypointButton()->title(), "Already Saved");
}

TEST_F(QuestsTest, AnEmptyListSaysSoAndDoneClosesIt) {
  mapWithFixAt("stadium");
  auto& list = openQuestList();
  // An empty list still logs its opening, with a count of zero.
  EXPECT_EQ(lastEvent("quest_list_opened"), (analytics::Parameters{{"count", std::int64_t{0}}}));
  ASSERT_TRUE(list.emptyState());
  EXPECT_TRUE(ui::findVisibleView(window(), "questListEmptyState"));
  // White headline on black.
  EXPECT_GT(pixelsIn(*list.emptyState(), ui::Color::white()), 50);
  EXPECT_GT(pixelsIn(*list.emptyState(), ui::Color::black()), 1000);
  tap(*list.doneButton());
  advance(1);
  EXPECT_EQ(screen().presentedViewController(), nullptr);

  // Swiped down, the sheet goes the same way; it logs its opening every time.
  openQuestList();
  EXPECT_EQ(eventCount("quest_list_opened"), 2);
  // A swipe down closes the sheet, as Done does, without asking for a route.
  screen().presentedViewController()->simulateInteractiveDismiss();
  advance(1);
  EXPECT_EQ(screen().presentedViewController(), nullptr);
  EXPECT_EQ(eventCount("route_requested"), 0);
}

TEST_F(QuestsTest, AStoredListWithAnUnreadableEntryShowsTheRestAndKeepsTheOriginalAside) {
  const auto palace = QuestMarker::create("Palace", 43.7312, 7.4203, "Western");
  const std::string good = *encodeQuestMarkers({palace});
  // Replaces the closing bracket of the encoded list with a second entry that has only an id, so
  // one entry cannot decode.
  const std::string original = good.substr(0, good.size() - 1) + R"(,{"id":1}])";
  env.defaults().set(settings_key::kSavedQuestMarkers, foundation::Data(original.begin(), original.end()));
  // Loaded before launch, as a process starting with this data would.
  QuestStorage::shared().load();
  mapWithFixAt("stadium");
  EXPECT_EQ(pinPlaces(), (std::vector<location::Coordinate>{{palace.latitude, palace.longitude}}));
  auto& list = openQuestList();
  EXPECT_EQ(rowNames(list), std::vector<std::string>{"Palace"});
  tap(*list.doneButton());
  advance(1);
  // Once the sheet closes, the stored data holds only the readable quest.
  EXPECT_EQ(storedQuests(), std::vector<QuestMarker>{palace});
  std::vector<std::filesystem::path> aside;
  // The unreadable data is kept in a file beside the defaults file whose name starts with the
  // prefix below.
  for (const auto& entry : std::filesystem::directory_iterator(env.defaults().file().parent_path()))
    if (entry.path().filename().string().starts_with("savedQuestMarkers.json.corrupt-"))
      aside.push_back(entry);
  ASSERT_EQ(aside.size(), 1u);
  std::ifstream in(aside[0], std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), original);

  saveQuestAt(kPlaces.at("casino"));
  const auto stored = storedQuests();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0], palace);
  // A new save goes after the kept quest, named after its pending coordinate.
  EXPECT_EQ(stored[1].name, coordinateName(*inside().pendingDestinationCoordinate()));
}

TEST_F(QuestsTest, AQuestOutsideTheRegionStillListsAndItsRouteFailsAsUsual) {
  // A quest far outside the bundled region still stores, pins and lists normally.
  const auto quest = QuestMarker::create("Eiffel Tower", kParis.latitude, kParis.longitude, "Western");
  const std::string json = *encodeQuestMarkers({quest});
  env.defaults().set(settings_key::kSavedQuestMarkers, foundation::Data(json.begin(), json.end()));
  QuestStorage::shared().load();
  mapWithFixAt("stadium");
  EXPECT_EQ(pinPlaces(), std::vector<location::Coordinate>{kParis});
  auto& list = openQuestList();
  ASSERT_EQ(rowNames(list), std::vector<std::string>{"Eiffel Tower"});
  ui::TouchInjector(window()).tap(ui::tapPoint(*list.list()->cell(0)));
  // Time to close the sheet, run the route request and let its failure come back.
  advance(1);
  queue().runUntilIdle();
  advance(1);

  EXPECT_EQ(inside().pendingDestinationName(), "Eiffel Tower");
  EXPECT_EQ(inside().pendingDestinationCoordinate(), kParis);
  EXPECT_EQ(eventCount("route_requested"), 1);
  auto alert = presentedAlert();
  ASSERT_TRUE(alert) << "no routing error shown";
  // The failure shows the usual routing error alert.
  EXPECT_EQ(alert->title(), foundation::localizedString("route_error_title", ""));
}

}  // namespace
}  // namespace vendrosk::testing
