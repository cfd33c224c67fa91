/*
 * Checks what happens when a car connects and disconnects: the order of log lines, when the two
 * delegates are wired relative to the root template, the connection notification and when it is
 * posted, the free drive session, and which views appear or hide. It also checks that a later
 * reconnect reuses the same manager and search controller. Two edge cases are covered: a connect
 * with no window gets an unanimated fallback map template, and a scene delegate built outside the
 * fixture only logs.
 */
#include <gtest/gtest.h>

#include "carplay/car_fixture.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification_center.h"

namespace vendrosk::testing {
namespace {

// Sees, when the manager installs its root template, whether both delegates were already wired.
class RootWatcher : public carplay::InterfaceController::Observer {
 public:
  explicit RootWatcher(AppDelegate& delegate) : delegate_(delegate) {}
  // Takes its snapshot at the moment the root is set. A delegate wired only after this call would
  // leave wiredAtRoot false.
  void didSetRootTemplate(const carplay::TemplatePtr&, bool animated) override {
    wiredAtRoot = delegate_.carPlayManager()->delegate().get() ==
                      static_cast<nav::CarPlayManagerDelegate*>(&delegate_) &&
                  delegate_.carPlaySearchController()->delegate().get() ==
                      static_cast<nav::CarPlaySearchControllerDelegate*>(&delegate_);
    rootAnimated = animated;
    ++roots;
  }
  AppDelegate& delegate_;
  bool wiredAtRoot = false;
  // Starts true so that the fallback test's false can only come from a reported unanimated set.
  bool rootAnimated = true;
  int roots = 0;
};

TEST_F(CarTest, ConnectingWiresTheDelegatesFirstLogsInOrderAndAnnouncesLast) {
  mapWithFixAt("port");
  auto watcher = std::make_shared<RootWatcher>(*app->delegate());
  interfaceController->addObserver(watcher);
  std::vector<std::string> linesWhenAnnounced;
  std::vector<bool> announced;
  foundation::LogCapture log;
  auto token = foundation::NotificationCenter::defaultCenter().addObserver(
      kCarPlayConnectionChanged, [&](const foundation::Notification& note) {
        announced.push_back(std::any_cast<bool>(note.object));
        // The log is copied when the notification arrives. If it equals the full log after
        // connecting, both log lines came before the announcement.
        linesWhenAnnounced = log.systemLog();
      });
  // Baseline count, because connecting must start exactly one more free drive.
  const int drives = AppDelegate::navigationProvider()->tripSession().freeDriveStartCount();

  connectCar();
  EXPECT_EQ(log.systemLog(), (std::vector<std::string>{"[CarPlay] didConnect called",
                                                       "[CarPlay] Root template: CPMapTemplate"}));
  EXPECT_TRUE(watcher->wiredAtRoot);
  EXPECT_EQ(watcher->roots, 1);  // no fallback
  EXPECT_EQ(announced, std::vector<bool>{true});
  EXPECT_EQ(linesWhenAnnounced, log.systemLog());
  EXPECT_EQ(AppDelegate::navigationProvider()->tripSession().freeDriveStartCount(), drives + 1);
  auto mapScreen = manager().carPlayMapViewController();
  ASSERT_NE(mapScreen, nullptr);
  EXPECT_EQ(window->rootViewController(), mapScreen);
  EXPECT_EQ(mapScreen->navigationMapView()->delegate().get(),
            static_cast<nav::NavigationMapViewDelegate*>(app->delegate().get()));
  EXPECT_FALSE(mapScreen->navigationMapView()->mapView()->ornaments().compassView()->isVisibleOnMap());
  EXPECT_FALSE(AdvancedViewControllerTestApi(screen()).carPlayIndicatorView()->isHidden());

  // The objects are kept across the disconnect to prove that the later reconnect reuses them
  // rather than making new ones.
  const auto managerBefore = app->delegate()->carPlayManager();
  const auto searchBefore = app->delegate()->carPlaySearchController();
  log.clear();
  announced.clear();
  disconnectCar();
  EXPECT_EQ(log.systemLog(), std::vector<std::string>{"[CarPlay] didDisconnect called"});
  EXPECT_EQ(announced, std::vector<bool>{false});
  // Disconnecting must clear both delegates, while the objects themselves stay owned by the app
  // delegate.
  EXPECT_EQ(managerBefore->delegate(), nullptr);
  EXPECT_EQ(searchBefore->delegate(), nullptr);
  EXPECT_TRUE(AdvancedViewControllerTestApi(screen()).carPlayIndicatorView()->isHidden());

  connectCar();
  EXPECT_EQ(app->delegate()->carPlayManager(), managerBefore);
  EXPECT_EQ(app->delegate()->carPlaySearchController(), searchBefore);
  EXPECT_NE(managerBefore->delegate(), nullptr);
}

TEST_F(CarTest, ACarWithoutAWindowGetsTheFallbackRootTemplate) {
  mapWithFixAt("port");
  auto watcher = std::make_shared<RootWatcher>(*app->delegate());
  interfaceController->addObserver(watcher);
  foundation::LogCapture log;
  // A null window: the manager cannot build its map screen, so it logs the nil root and installs a
  // fallback.
  sceneDelegate.didConnect(scene, interfaceController, nullptr);
  EXPECT_EQ(log.systemLog(),
            (std::vector<std::string>{"[CarPlay] didConnect called", "[CarPlay] Root template is nil",
                                      "[CarPlay] Fallback root CPMapTemplate set"}));
  ASSERT_NE(interfaceController->rootTemplate(), nullptr);
  EXPECT_EQ(interfaceController->rootTemplate()->typeName(), "CPMapTemplate");
  EXPECT_EQ(watcher->roots, 1);
  EXPECT_FALSE(watcher->rootAnimated);
  // The fallback template has no map view controller behind it.
  EXPECT_EQ(manager().carPlayMapViewController(), nullptr);
}

TEST_F(CarTest, WithoutThePublishedDelegateAConnectionOnlyLogsTwoLines) {
  // A scene delegate built here is expected to find no shared app delegate. It then stops after
  // two log lines, posts nothing and sets no root.
  CarPlaySceneDelegate delegate;
  int announcements = 0;
  auto token = foundation::NotificationCenter::defaultCenter().addObserver(
      kCarPlayConnectionChanged, [&](const foundation::Notification&) { ++announcements; });
  foundation::LogCapture log;
  delegate.didConnect(scene, interfaceController, window);
  EXPECT_EQ(log.systemLog(),
            (std::vector<std::string>{"[CarPlay] didConnect called", "[CarPlay] AppDelegate.shared is nil"}));
  EXPECT_EQ(announcements, 0);
  EXPECT_EQ(interfaceController->rootTemplate(), nullptr);
}

}  // namespace
}  // namespace vendrosk::testing
