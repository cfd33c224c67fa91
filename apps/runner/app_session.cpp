#include "runner/app_session.h"

#include <filesystem>

#include "app/App/app_delegate.h"
#include "app/Onboarding/onboarding_view.h"
#include "kits/map/map_view.h"
#include "kits/search/shared_place_index.h"
#include "platform/carplay/search_template.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/first_responder.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_field.h"
#include "platform/ui/view_lookup.h"
#include "platform/ui/window.h"

namespace vendrosk::runner {

namespace {

std::shared_ptr<ui::TextField> focusedField() {
  return std::dynamic_pointer_cast<ui::TextField>(ui::firstResponder());
}

}  // namespace

AppSession::AppSession(const Options& options, SessionInputs inputs) {
  if (options.home) {
    // Everything the app writes stays inside the given home, pictures saved from the share sheet
    // too: a scripted run never touches the user's own data.
    // loadSessionInputs said so when the temporary folder cannot be made; sharing goes on
    // without files then.
    std::error_code ignored;
    std::filesystem::create_directories(*options.home / "tmp", ignored);
    paths_.emplace(foundation::paths::Overrides{.home = *options.home,
                                                .applicationSupport = *options.home / "Application Support",
                                                .temporary = *options.home / "tmp",
                                                .pictures = *options.home / "Pictures"});
    defaults_.emplace(*options.home);
  }
  const auto& provider = AppDelegate::navigationProvider();
  // Building the region's road network and its place index are the slow parts of starting;
  // they run beside the launch, and whoever needs them first waits (a search until then reports
  // that places are not indexed yet).
  preload_ = std::thread([provider] { provider->roadGraph(); });
  search::startBuildingSharedPlaceIndex();
  if (inputs.track) {
    provider->setLocationSource(std::make_shared<location::GpxReplaySource>(std::move(*inputs.track)));
  } else {
    // A phone standing still keeps reporting the same place, once a second.
    const location::Coordinate here = options.location;
    standingStill_ = foundation::Timer::scheduled(kStandingStillInterval, true, [here] {
      location::Location fix(here);
      fix.horizontalAccuracy = 5;
      fix.timestamp = foundation::MainQueue::main().now();
      AppDelegate::navigationProvider()->pushLocation(fix);
    });
  }

  app_ = std::make_unique<VendroskApp>();
  if (options.onboarding == OnboardingFlow::twoPage) {
    // The window never shows the short flow itself; this puts it in the place of the window's
    // own flow, bound to the window's state, so finishing it continues to the splash and the map.
    app_->setOnboardingContent([](ui::declarative::Binding<bool> isOnboardingComplete) {
      return std::make_shared<OnboardingView>(std::move(isOnboardingComplete));
    });
  }
  // The phone's screen has the pixels per point the frames are drawn at, so pictures the app
  // renders itself (a shared screenshot) match what is shown.
  auto phone = ui::DisplayEnvironment::phone();
  phone.screen.scale = options.effectiveScale();
  app_->launch(phone);
  touches_ = std::make_unique<ui::TouchInjector>(*app_->window());
}

AppSession::~AppSession() {
  disconnectCar();
  if (preload_.joinable()) preload_.join();
  search::waitForSharedPlaceIndex();
  standingStill_.invalidate();
  touches_.reset();
  app_.reset();
  AppDelegate::navigationProvider()->setLocationSource(nullptr);
}

std::shared_ptr<ui::View> AppSession::findView(const std::string& name) {
  return ui::findVisibleView(window(), name);
}

bool AppSession::type(const std::string& text) {
  auto field = focusedField();
  if (!field) return false;
  field->simulateTyping(field->text() + text);
  return true;
}

bool AppSession::pressKey(const std::string& name) {
  auto field = focusedField();
  if (!field) return false;
  if (name == "return" || name == "enter" || name == "search") {
    field->simulateReturnKey();
  } else if (name == "backspace") {
    field->deleteBackward();
  } else if (name == "escape") {
    field->resignFirstResponder();
  } else {
    return false;
  }
  return true;
}

void AppSession::scroll(ui::Point at, double delta) {
  // The wheel scrolls the innermost scroll view under the pointer that has room to move, and
  // over the map zooms it, as it would on a desktop; elsewhere it does nothing.
  for (ui::View* v = window().hitTest(at); v; v = v->superview()) {
    if (auto* scrollView = dynamic_cast<ui::ScrollView*>(v);
        scrollView && scrollView->isScrollEnabled() && scrollView->maximumContentOffset().y > 0) {
      const ui::Point offset = scrollView->contentOffset();
      scrollView->setContentOffset({offset.x, offset.y - delta * kWheelStep});
      return;
    }
    if (auto* mapView = dynamic_cast<mapkit::MapView*>(v)) {
      mapView->gestures().scrollWheel(mapView->convertFrom(at, nullptr), delta);
      return;
    }
  }
}

void AppSession::deliverLocation(const location::Location& fix) {
  // From now on the fixes given here are where the phone is.
  standingStill_.invalidate();
  const auto& provider = AppDelegate::navigationProvider();
  if (provider->locationSource()) provider->setLocationSource(nullptr);
  provider->pushLocation(fix);
}

}  // namespace vendrosk::runner

namespace vendrosk::runner {

bool AppSession::connectCar() {
  if (car_) return false;
  auto car = std::make_unique<CarConnection>();
  const auto configuration = app_->delegate()->configurationForConnecting(car->scene.session);
  if (configuration.name == AppDelegate::kCarPlayConfiguration)
    car->delegate = std::make_shared<CarPlaySceneDelegate>();
  car->window = std::make_shared<carplay::CarWindow>();
  car->interfaceController = std::make_shared<carplay::InterfaceController>(car->window);
  car->touches = std::make_unique<ui::TouchInjector>(*car->window);
  car_ = std::move(car);
  if (car_->delegate) car_->delegate->didConnect(car_->scene, car_->interfaceController, car_->window);
  return true;
}

bool AppSession::disconnectCar() {
  if (!car_) return false;
  auto car = std::move(car_);
  if (car->delegate) car->delegate->didDisconnect(car->scene, car->interfaceController, car->window);
  return true;
}

std::shared_ptr<ui::View> AppSession::findCarView(const std::string& name) {
  return car_ ? ui::findVisibleView(*car_->window, name) : nullptr;
}

std::shared_ptr<carplay::SearchTemplate> AppSession::carSearch() const {
  return car_ ? std::dynamic_pointer_cast<carplay::SearchTemplate>(car_->interfaceController->topTemplate())
              : nullptr;
}

bool AppSession::pressKeyInCar(const std::string& name) {
  auto search = carSearch();
  if (!search) return false;
  if (name == "return") {
    search->searchField()->simulateReturnKey();
  } else if (name == "backspace") {
    search->searchField()->deleteBackward();
  } else {
    return false;
  }
  return true;
}

bool AppSession::typeInCar(const std::string& text) {
  auto search = carSearch();
  if (!search) return false;
  // Typing is answered from the index: it must be there, as it is a moment after launch.
  search::waitForSharedPlaceIndex();
  auto field = search->searchField();
  field->simulateTyping(field->text() + text);
  return true;
}

}  // namespace vendrosk::runner
