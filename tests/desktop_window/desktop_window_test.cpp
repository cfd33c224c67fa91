// The real program in a real window: a virtual X server of its own, input the server sends on as
// a mouse and keyboard would, and what the server shows compared with golden frames.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <variant>

#include "app/App/settings_keys.h"
#include "desktop_window/analytics_log.h"
#include "desktop_window/child_process.h"
#include "desktop_window/screen_watcher.h"
#include "desktop_window/virtual_x_server.h"
#include "desktop_window/x_client.h"
#include "platform/foundation/user_defaults.h"

namespace desktop {
namespace {

const std::string kPhoneTitle = "Vendrosk";
const std::string kCarTitle = "Vendrosk — CarPlay";

// Wide enough for the phone's window and, beside it, the car's, both at scale 2.
constexpr int kScreenWidth = 4200, kScreenHeight = 1800;
// Every wait is for something to be seen or logged, and preparing the region on a fresh home
// takes many seconds on a busy machine. Once a wait has come to nothing the later ones are brief:
// the program is not where the steps expect it, and the first failure is the one to read.
constexpr std::chrono::seconds kLongWait{120}, kWaitAfterFailure{5};

// Where things are drawn, in points of the phone's (or the car's) screen.
struct PointOnScreen {
  int x, y;
};
constexpr PointOnScreen kOnboardingButton{195, 721};
constexpr PointOnScreen kStartDrivingButton{195, 747};  // the last onboarding page's
constexpr PointOnScreen kMapCentre{195, 420};
constexpr PointOnScreen kLongPressSpot{300, 250};
constexpr PointOnScreen kCancelButton{316, 757};
constexpr PointOnScreen kSearchBar{195, 761};
constexpr PointOnScreen kCarSearchButton{64, 32};

// What a long press at kLongPressSpot on the map after onboarding asks a route to: the same
// place at every scale when input lands where it is drawn.
constexpr double kLongPressLatitude = 43.735516, kLongPressLongitude = 7.421860;
// Degrees: about 2 m, two points on that map; a click mapped at the wrong scale lands hundreds of
// points away.
constexpr double kCoordinateTolerance = 2e-5;

// An onboarding page's slide in, with room to spare.
constexpr double kPageChangeSeconds = 0.45 + 0.25;

class DesktopWindow : public testing::Test {
 protected:
  void SetUp() override {
    run_ = std::filesystem::temp_directory_path() /
           ("vendrosk-window-" + std::to_string(getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(run_);
    std::filesystem::create_directories(run_);
    auto started = VirtualXServer::start(kScreenWidth, kScreenHeight, run_ / "xvfb.log");
    if (auto* whyNot = std::get_if<std::string>(&started)) GTEST_SKIP() << "no X server: " << *whyNot;
    server_ = std::move(std::get<std::unique_ptr<VirtualXServer>>(started));
    x_ = std::make_unique<XClient>(server_->displayName());
    if (!x_->connected()) GTEST_SKIP() << "no X server: cannot connect to " << server_->displayName();
    if (!x_->hasTest()) GTEST_SKIP() << "the X server has no XTEST extension for input";
    screen_ = std::make_unique<ScreenWatcher>(
        *x_, std::filesystem::path(VENDROSK_SOURCE_DIR) / "tests/golden/desktop-window",
        std::filesystem::path(VENDROSK_BINARY_DIR) / "golden-failures/desktop-window");
  }

  void TearDown() override {
    app_.reset();
    x_.reset();
    server_.reset();
    if (!HasFailure()) std::filesystem::remove_all(run_);
  }

  // The program on a fresh home folder, shown on this test's X server.
  void startApp(double scale) {
    scale_ = scale;
    const auto home = run_ / "home";
    analytics_ = std::make_unique<AnalyticsLog>(home / "analytics.jsonl");
    app_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{VENDROSK_PROGRAM, "--home", home.string(), "--scale", std::to_string(scale)},
        std::map<std::string, std::string>{
            {"DISPLAY", server_->displayName()}, {"SDL_VIDEODRIVER", "x11"}, {"WAYLAND_DISPLAY", ""}},
        run_ / "vendrosk.log");
    ASSERT_TRUE(app_->started());
  }

  std::chrono::seconds limit() const { return waitedInVain_ ? kWaitAfterFailure : kLongWait; }
  // The outcome of a wait, noted.
  bool came(bool seen) {
    waitedInVain_ = waitedInVain_ || !seen;
    return seen;
  }

  // Pixels in the window for a point on the screen drawn in it.
  int px(int points) const { return static_cast<int>(points * scale_); }

  bool waitForWindow(const std::string& title) {
    const bool shown = came(screen_->waitForWindow(title, limit()));
    EXPECT_TRUE(shown) << "no window \"" << title << "\" appeared; the program said:\n" << app_->log();
    return shown;
  }

  void expectSize(const std::string& window, int width, int height) {
    const auto size = x_->size(window);
    EXPECT_EQ(size.width, width);
    EXPECT_EQ(size.height, height);
  }

  void expectFrame(const std::string& window, const std::string& name) {
    const std::string problem = screen_->expectFrame(window, name, limit());
    EXPECT_TRUE(came(problem.empty())) << problem;
  }

  // The `count`-th event of that name, which the input just given leads to.
  nlohmann::json expectEvent(const std::string& name, int count = 1) {
    auto event = analytics_->waitForEvent(name, count, limit());
    EXPECT_TRUE(came(event.has_value())) << "no \"" << name << "\" event (number " << count << ") was logged";
    return event.value_or(nlohmann::json::object());
  }

  // The five onboarding pages walked with their buttons; each click once the page it is on has
  // come in.
  void walkOnboarding() {
    for (int page = 2; page <= 5; ++page) {
      x_->click(kPhoneTitle, px(kOnboardingButton.x), px(kOnboardingButton.y));
      const auto viewed = expectEvent("onboarding_page_viewed", page - 1);
      ASSERT_EQ(viewed.value("params", nlohmann::json::object()).value("page", 0), page);
      AnalyticsLog::waitUntilAfter(viewed, kPageChangeSeconds);
    }
    x_->click(kPhoneTitle, px(kStartDrivingButton.x), px(kStartDrivingButton.y));
    expectEvent("onboarding_completed");
  }

  // A press held until the map has answered it, as a user holds a finger until something shows:
  // a long press asks for a route while the button is still down.
  void longPressForRoute() {
    x_->press(kPhoneTitle, px(kLongPressSpot.x), px(kLongPressSpot.y));
    const auto requested = analytics_->waitForEvent("route_requested", 1, limit());
    x_->release();
    ASSERT_TRUE(came(requested.has_value())) << "the held press asked for no route while held";
    const auto params = requested->value("params", nlohmann::json::object());
    EXPECT_NEAR(params.value("destination_lat", 0.0), kLongPressLatitude, kCoordinateTolerance);
    EXPECT_NEAR(params.value("destination_lng", 0.0), kLongPressLongitude, kCoordinateTolerance);
  }

  // F2 with the phone's window focused; the car's window, checked for its size.
  bool connectCar() {
    x_->focus(kPhoneTitle);
    x_->key("F2");
    if (!waitForWindow(kCarTitle)) return false;
    expectSize(kCarTitle, px(800), px(480));
    return true;
  }

  // The first run up to the map: the phone's window, its size, its first frame, the onboarding
  // walked and the map it leads to (golden frames named with `prefix`).
  void startAndWalkOnboarding(double scale, const std::string& prefix) {
    startApp(scale);
    ASSERT_TRUE(waitForWindow(kPhoneTitle));
    expectSize(kPhoneTitle, px(390), px(844));
    expectFrame(kPhoneTitle, prefix + "01-onboarding");
    walkOnboarding();
    expectFrame(kPhoneTitle, prefix + "02-map");
  }

  // The car's window closed as a window manager closes it: the car leaves, the phone stays.
  void closeCarWindow() {
    x_->askToClose(kCarTitle);
    EXPECT_TRUE(came(screen_->waitForNoWindow(kCarTitle, limit())));
    EXPECT_TRUE(x_->shows(kPhoneTitle));
  }

  // Closing as a window manager does; the program ends well and has kept what the user did.
  void closeAndExpectCleanExit() {
    x_->askToClose(kPhoneTitle);
    const auto status = app_->waitForExit(limit());
    ASSERT_TRUE(came(status.has_value())) << "the program still runs after its window was closed";
    EXPECT_EQ(*status, 0) << app_->log();
    const auto defaults = run_ / "home/defaults.json";
    ASSERT_TRUE(std::filesystem::exists(defaults));
    foundation::UserDefaults written(defaults);
    EXPECT_TRUE(written.boolValue(vendrosk::settings_key::kHasCompletedOnboarding));
    EXPECT_TRUE(written.string(vendrosk::settings_key::kSelectedMapStyle).has_value());
  }

  std::filesystem::path run_;
  std::unique_ptr<VirtualXServer> server_;
  std::unique_ptr<XClient> x_;
  std::unique_ptr<ScreenWatcher> screen_;
  std::unique_ptr<AnalyticsLog> analytics_;
  std::unique_ptr<ChildProcess> app_;
  double scale_ = 1;
  bool waitedInVain_ = false;
};

TEST_F(DesktopWindow, FirstRunMapRoutePreviewSearchAndCarAsAUserDrivesThem) {
  ASSERT_NO_FATAL_FAILURE(startAndWalkOnboarding(1, ""));
  {
    SCOPED_TRACE("the wheel zooms the map in and back out");
    x_->wheel(kPhoneTitle, px(kMapCentre.x), px(kMapCentre.y), 3);
    expectFrame(kPhoneTitle, "03-map-zoomed");
    x_->wheel(kPhoneTitle, px(kMapCentre.x), px(kMapCentre.y), -3);
    expectFrame(kPhoneTitle, "02-map");
  }
  {
    SCOPED_TRACE("a held press previews a route to that place");
    longPressForRoute();
    expectFrame(kPhoneTitle, "04-route-preview");
    x_->click(kPhoneTitle, px(kCancelButton.x), px(kCancelButton.y));
    expectEvent("navigation_cancelled");
  }
  {
    SCOPED_TRACE("typing reaches the search field");
    x_->click(kPhoneTitle, px(kSearchBar.x), px(kSearchBar.y));
    expectEvent("search_opened");
    expectFrame(kPhoneTitle, "05-search-open");
    x_->focus(kPhoneTitle);
    x_->type("casino");
    expectFrame(kPhoneTitle, "06-search-typed");
  }
  {
    SCOPED_TRACE("F2 connects a car, whose window opens beside the phone's");
    ASSERT_TRUE(connectCar());
    expectFrame(kCarTitle, "07-car-map");

    SCOPED_TRACE("the car's window takes clicks and, with the focus, typing");
    x_->click(kCarTitle, px(kCarSearchButton.x), px(kCarSearchButton.y));
    expectFrame(kCarTitle, "08-car-search");
    x_->focus(kCarTitle);
    x_->type("casino");
    expectFrame(kCarTitle, "09-car-search-typed");

    SCOPED_TRACE("closing the car's window disconnects the car and leaves the phone's");
    closeCarWindow();
    expectFrame(kPhoneTitle, "06-search-typed");
  }
  closeAndExpectCleanExit();
}

TEST_F(DesktopWindow, AtScaleTwoTheWindowsDoubleAndInputLandsWhereDrawn) {
  ASSERT_NO_FATAL_FAILURE(startAndWalkOnboarding(2, "scale-2-"));
  longPressForRoute();
  expectFrame(kPhoneTitle, "scale-2-03-route-preview");

  ASSERT_TRUE(connectCar());
  closeCarWindow();
  closeAndExpectCleanExit();
}

}  // namespace
}  // namespace desktop
