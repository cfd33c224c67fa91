#include "kits/navigation/ui/carplay_search_controller.h"

namespace nav {

namespace {
CarPlaySearchController* activeController = nullptr;  // main thread only
}  // namespace

CarPlaySearchController::CarPlaySearchController() : previous_(activeController) {
  activeController = this;
}

CarPlaySearchController::~CarPlaySearchController() {
  if (activeController == this) activeController = previous_;
}

CarPlaySearchController* CarPlaySearchController::active() {
  return activeController;
}

std::shared_ptr<carplay::SearchTemplate> CarPlaySearchController::showSearch() {
  auto answering = delegate();
  if (!answering) return nullptr;
  auto search = std::make_shared<carplay::SearchTemplate>();
  search->setDelegate(std::static_pointer_cast<carplay::SearchTemplateDelegate>(shared_from_this()));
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
