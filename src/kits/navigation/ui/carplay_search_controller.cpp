/*
 * Keeps a registry of the search controllers that exist, so the newest can be found, and passes
 * each search template callback on to a weakly held delegate. Construction and destruction add and
 * remove entries. showSearch builds a template restored from the delegate's recent search and has
 * the delegate push it. Each callback gives an empty answer when the delegate is gone.
 */
#include "kits/navigation/ui/carplay_search_controller.h"

namespace nav {

namespace {
// The controllers alive now, oldest first. Main thread only.
std::vector<CarPlaySearchController*>& liveControllers() {
  // A function-local static, so the list exists before the first controller registers.
  static std::vector<CarPlaySearchController*> controllers;
  return controllers;
}
}  // namespace

CarPlaySearchController::CarPlaySearchController() {
  liveControllers().push_back(this);
}

CarPlaySearchController::~CarPlaySearchController() {
  // Removes every entry equal to this, so active() never returns a destroyed controller.
  std::erase(liveControllers(), this);
}

CarPlaySearchController* CarPlaySearchController::active() {
  return liveControllers().empty() ? nullptr : liveControllers().back();
}

std::shared_ptr<carplay::SearchTemplate> CarPlaySearchController::showSearch() {
  auto answering = delegate();
  if (!answering) return nullptr;
  auto search = std::make_shared<carplay::SearchTemplate>();
  // shared_from_this requires the controller to be owned by a std::shared_ptr when this runs.
  search->setDelegate(std::static_pointer_cast<carplay::SearchTemplateDelegate>(shared_from_this()));
  // The template is restored with the recent text, or an empty string when there is none, and with
  // at most kRecentResultLimit of the recent items, cut down by the delegate's searchResults.
  search->restore(
      answering->recentSearchText().value_or(""),
      answering->searchResults(answering->recentSearchItems().value_or(std::vector<carplay::ListItemPtr>{}),
                               kRecentResultLimit));
  answering->pushTemplate(search, true);
  return search;
}

void CarPlaySearchController::updatedSearchText(carplay::SearchTemplate& search, const std::string& text,
                                                ResultsCompletion completion) {
  if (auto answering = delegate()) return answering->updatedSearchText(search, text, std::move(completion));
  // Without a delegate the template still gets its completion, with no results.
  completion({});
}

void CarPlaySearchController::selectedResult(carplay::SearchTemplate& search,
                                             const carplay::ListItemPtr& item,
                                             std::function<void()> completion) {
  if (auto answering = delegate()) return answering->selectedResult(search, item, std::move(completion));
  completion();
}

void CarPlaySearchController::searchButtonPressed(carplay::SearchTemplate& search) {
  if (auto answering = delegate()) answering->searchButtonPressed(search);
}

}  // namespace nav
