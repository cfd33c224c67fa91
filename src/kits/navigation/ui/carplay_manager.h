#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "kits/navigation/route.h"
#include "kits/navigation/ui/navigation_style.h"
#include "platform/foundation/weak_observers.h"
#include "platform/location/coordinate.h"

namespace nav {

class CarPlayManager;
class NavigationProvider;

// What the car screen is doing.
enum class CarPlayActivity {
  browsing,
  panningInBrowsingMode,
  panningInNavigationMode,
  previewing,
  navigating
};

// The car screen's turn-by-turn guidance while it is presented.
class CarPlayNavigationViewController {
 public:
  explicit CarPlayNavigationViewController(std::weak_ptr<CarPlayManager> manager)
      : manager_(std::move(manager)) {}

  // Ends guidance on the car screen and closes it.
  void exitNavigation(bool byCanceling);

 private:
  std::weak_ptr<CarPlayManager> manager_;
};

// Drives the car screen: previews the phone's routes, starts and ends guidance there, and dresses
// its screens in the given styles.
class CarPlayManager : public std::enable_shared_from_this<CarPlayManager> {
 public:
  using Styles = std::vector<std::shared_ptr<NavigationStyle>>;

  // Told of every request as the manager receives it, before it acts on it.
  class Observer {
   public:
    virtual ~Observer() = default;
    virtual void previewRoutesRequested(const RouteSet& /*routes*/) {}
    virtual void cancelRoutesPreviewRequested() {}
    virtual void beginNavigationRequested(location::Coordinate /*coordinate*/) {}
    virtual void exitNavigationRequested(bool /*byCanceling*/) {}
    virtual void stylesChanged(const Styles& /*styles*/) {}
  };

  CarPlayManager(std::shared_ptr<NavigationProvider> provider, Styles styles);

  const std::shared_ptr<NavigationProvider>& navigationProvider() const { return provider_; }

  // The day and night styles of the car screens; a new list is taken over by the screens shown.
  const Styles& styles() const { return styles_; }
  void setStyles(Styles styles);

  // Shows the routes as a trip preview. `completion` runs on a later main-queue turn.
  void previewRoutes(const RouteSet& routes, std::function<void()> completion = {});
  // Ends a trip preview. `completion` runs on a later main-queue turn.
  void cancelRoutesPreview(std::function<void()> completion = {});

  // None until the car screen has done anything.
  std::optional<CarPlayActivity> currentActivity() const { return activity_; }

  // Starts guidance on the car screen from the user's position; its navigation screen appears.
  void beginNavigationWithCarPlay(location::Coordinate coordinate);
  // The navigation screen shown now, if any (the manager's presentation owns it).
  std::shared_ptr<CarPlayNavigationViewController> carPlayNavigationViewController() const {
    return navigationScreen_;
  }

  // Held weakly: the manager never keeps an observer alive. Main thread, like the requests.
  void addObserver(std::weak_ptr<Observer> observer) { observers_.add(std::move(observer)); }

 private:
  friend class CarPlayNavigationViewController;
  void endNavigation(bool byCanceling);

  std::shared_ptr<NavigationProvider> provider_;
  Styles styles_;
  std::optional<CarPlayActivity> activity_;
  std::shared_ptr<CarPlayNavigationViewController> navigationScreen_;
  foundation::WeakObservers<Observer> observers_;
};

}  // namespace nav
