#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kits/navigation/route.h"
#include "platform/carplay/map_template.h"
#include "platform/carplay/search_template.h"

namespace nav {

// Answers the car search on the search controller's behalf: the search template's questions
// (inherited) and what the controller needs of the car screen and of the recent search.
class CarPlaySearchControllerDelegate : public carplay::SearchTemplateDelegate {
 public:
  virtual void previewRoutes(const Waypoint& /*destination*/, std::function<void()> completion) {
    completion();
  }
  virtual void resetPanButtons(carplay::MapTemplate& /*map*/) {}
  virtual void pushTemplate(const carplay::TemplatePtr& /*pushed*/, bool /*animated*/) {}
  virtual void popTemplate(bool /*animated*/) {}
  virtual std::optional<std::vector<carplay::ListItemPtr>> recentSearchItems() const { return std::nullopt; }
  virtual void setRecentSearchItems(std::optional<std::vector<carplay::ListItemPtr>> /*items*/) {}
  virtual std::optional<std::string> recentSearchText() const { return std::nullopt; }
  virtual void setRecentSearchText(std::optional<std::string> /*text*/) {}
  // The items to show of a list: all of them, or the first `limit`.
  virtual std::vector<carplay::ListItemPtr> searchResults(const std::vector<carplay::ListItemPtr>& items,
                                                          std::optional<std::size_t> limit) {
    if (!limit || *limit >= items.size()) return items;
    return {items.begin(), items.begin() + static_cast<std::ptrdiff_t>(*limit)};
  }
};

// The car's place search: opens a search template (offering the recent search again) and
// forwards the template's questions to its delegate. Main thread only.
class CarPlaySearchController : public carplay::SearchTemplateDelegate,
                                public std::enable_shared_from_this<CarPlaySearchController> {
 public:
  // Rows offered again from the recent search.
  static constexpr std::size_t kRecentResultLimit = 5;

  CarPlaySearchController();
  ~CarPlaySearchController() override;
  CarPlaySearchController(const CarPlaySearchController&) = delete;
  CarPlaySearchController& operator=(const CarPlaySearchController&) = delete;

  // The controller made last that still exists (the car map's Search button opens it); null
  // when there is none.
  static CarPlaySearchController* active();

  std::shared_ptr<CarPlaySearchControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<CarPlaySearchControllerDelegate> delegate) {
    delegate_ = std::move(delegate);
  }

  // Makes a search template and has the delegate push it; none without a delegate.
  std::shared_ptr<carplay::SearchTemplate> showSearch();

  void updatedSearchText(carplay::SearchTemplate& search, const std::string& text,
                         ResultsCompletion completion) override;
  void selectedResult(carplay::SearchTemplate& search, const carplay::ListItemPtr& item,
                      std::function<void()> completion) override;
  void searchButtonPressed(carplay::SearchTemplate& search) override;

 private:
  std::weak_ptr<CarPlaySearchControllerDelegate> delegate_;
};

}  // namespace nav
