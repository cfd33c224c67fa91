/*
 * Runs a place search sheet. viewDidLoad puts a search bar, seeded with searchText, in the table
 * header. Each edit goes to searchQueryChanged, which either empties the list (below
 * kMinimumQueryCharacters) or asks the lazily built search engine for suggestions. The engine
 * answers through the delegate callbacks, which move to the main queue through a weak reference
 * before touching searchSuggestions_ and the table, so a released sheet ignores late answers.
 * Choosing a row asks the engine to resolve it; the resolved result goes to the weak delegate and
 * the sheet dismisses itself. The controller must be owned by a shared_ptr, because weakSelf calls
 * shared_from_this.
 */
#include "app/MapScreen/simple_search_results_view_controller.h"

#include "app/App/app_delegate.h"
#include "kits/search/location_provider.h"
#include "kits/search/shared_place_index.h"
#include "platform/foundation/localized_string.h"
#include "platform/foundation/log.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/text.h"
#include "platform/graphics/system_colors.h"
#include "platform/ui/layout_constraint.h"

namespace vendrosk {

void SimpleSearchResultsViewController::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  const auto table = tableView();
  table->setDebugName("searchResultsTable");
  table->setKeyboardDismissMode(ui::KeyboardDismissMode::onDrag);

  // The header takes the view's width at load time. The bar inside is pinned 16 from the top and 8
  // from the other sides, so the bar gets 72 - 16 - 8 = 48 of kHeaderHeight.
  auto header = std::make_shared<ui::View>(ui::Rect::make(0, 0, view()->bounds().width(), kHeaderHeight));
  header->setBackgroundColor(ui::Color::clear());

  internalSearchBar_ = std::make_shared<ui::SearchBar>();
  internalSearchBar_->setDebugName("internalSearchBar");
  internalSearchBar_->setTranslatesAutoresizingMaskIntoConstraints(false);
  internalSearchBar_->setPlaceholder(foundation::localizedString("search_placeholder"));
  // The bar's delegate is this controller, reached through weakSelf, so the controller must
  // already be held by a shared_ptr when the view loads.
  internalSearchBar_->setDelegate(std::static_pointer_cast<ui::SearchBarDelegate>(
      std::shared_ptr<SimpleSearchResultsViewController>(weakSelf())));
  internalSearchBar_->setSearchBarStyle(ui::SearchBarStyle::minimal);
  internalSearchBar_->setText(searchText.value_or(""));

  header->addSubview(internalSearchBar_);
  ui::LayoutConstraint::activate({
      internalSearchBar_->topAnchor().equalTo(header->topAnchor(), 16),
      internalSearchBar_->leadingAnchor().equalTo(header->leadingAnchor(), 8),
      internalSearchBar_->trailingAnchor().equalTo(header->trailingAnchor(), -8),
      internalSearchBar_->bottomAnchor().equalTo(header->bottomAnchor(), -8),
  });
  table->setTableHeaderView(header);

  // The bar takes focus at once, and a preset text of at least 3 characters searches straight
  // away: "caf" searches, while "ca" leaves the list empty.
  internalSearchBar_->becomeFirstResponder();
  if (searchText && foundation::characterCount(*searchText) >= kMinimumQueryCharacters)
    searchEngine().search(*searchText);
}

// Built on the first call and reused, so every query and selection goes to the one engine whose
// delegate callbacks land here.
search::SearchEngine& SimpleSearchResultsViewController::searchEngine() {
  if (!searchEngine_) searchEngine_ = makeSearchEngine();
  return *searchEngine_;
}

std::unique_ptr<search::SearchEngine> SimpleSearchResultsViewController::makeSearchEngine() {
  // Location updates are coarse: hundred-metre accuracy and a 100-metre distance filter. The
  // provider also gets a closure that reads the navigation provider's latest location each time it
  // is called.
  location::LocationManager manager;
  manager.desiredAccuracy = location::accuracy::hundredMeters;
  manager.distanceFilter = 100;
  manager.activityType = location::ActivityType::other;
  auto engine = std::make_unique<search::SearchEngine>(
      search::makeLocationProvider(manager,
                                   [] { return AppDelegate::navigationProvider()->latestLocation(); }),
      search::sharedPlaceIndexSource());
  engine->setDelegate(std::static_pointer_cast<search::SearchEngineDelegate>(
      std::shared_ptr<SimpleSearchResultsViewController>(weakSelf())));
  return engine;
}

// --- table ---

int SimpleSearchResultsViewController::numberOfRows(ui::TableView&, int) {
  // Rows mirror searchSuggestions_ one to one; the section index is ignored, so every section
  // reports the same count.
  return static_cast<int>(searchSuggestions_.size());
}

std::shared_ptr<ui::TableViewCell> SimpleSearchResultsViewController::cellForRow(ui::TableView&,
                                                                                 ui::IndexPath indexPath) {
  auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::subtitle, "SearchResultCell");
  // Scripts reach the rows by number, counted from 1 as people count them.
  cell->setDebugName("searchResult" + std::to_string(indexPath.row + 1));
  // at() throws std::out_of_range if the table asks for a row past the current list.
  const search::Suggestion& suggestion = searchSuggestions_.at(static_cast<std::size_t>(indexPath.row));
  cell->textLabel()->setText(suggestion.name);
  // The subtitle falls back to the address only when the description is empty.
  cell->detailTextLabel()->setText(!suggestion.description.empty() ? suggestion.description
                                                                   : suggestion.address);
  cell->imageView()->setImage(ui::Image::symbol("mappin.circle.fill"));
  cell->imageView()->setTintColor(ui::kSystemBlue);
  return cell;
}

void SimpleSearchResultsViewController::didSelectRow(ui::TableView&, ui::IndexPath indexPath) {
  // An index outside the current list is ignored before it reaches operator[].
  if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= searchSuggestions_.size()) return;
  // This only starts resolving; the sheet closes later, in deliverResolvedResult, once the engine
  // reports resultResolved.
  searchEngine().select(searchSuggestions_[static_cast<std::size_t>(indexPath.row)]);
}

// --- search bar ---

void SimpleSearchResultsViewController::textDidChange(ui::SearchBar&, const std::string& text) {
  searchQueryChanged(text);
}

void SimpleSearchResultsViewController::searchButtonClicked(ui::SearchBar& searchBar) {
  // Submitting only hides the keyboard; searching already follows each edit.
  searchBar.resignFirstResponder();
}

void SimpleSearchResultsViewController::searchQueryChanged(const std::string& text) {
  // Below the minimum, the list is dropped and no search is sent, so deleting down to "ab" empties
  // the table.
  if (foundation::characterCount(text) < kMinimumQueryCharacters) {
    searchSuggestions_.clear();
    tableView()->reloadData();
    return;
  }
  searchEngine().search(text);
}

// --- search engine ---

void SimpleSearchResultsViewController::suggestionsUpdated(
    const std::vector<search::Suggestion>& suggestions) {
  // The suggestions are copied into the block and applied on the main queue; through the weak
  // capture, a controller that is gone by then drops them.
  foundation::MainQueue::main().async([weak = weakSelf(), suggestions] {
    if (auto self = weak.lock()) self->showSuggestions(suggestions);
  });
}

void SimpleSearchResultsViewController::resultResolved(const search::SearchResult& result) {
  // Same main-queue hop as suggestionsUpdated, with the result copied into the block.
  foundation::MainQueue::main().async([weak = weakSelf(), result] {
    if (auto self = weak.lock()) self->deliverResolvedResult(result);
  });
}

void SimpleSearchResultsViewController::searchErrorOccurred(const search::SearchError& error) {
  // The console line is written where the error is reported; the list changes on the main queue.
  foundation::log("Search error: " + error.description);
  foundation::MainQueue::main().async([weak = weakSelf()] {
    // An error empties the list, so earlier suggestions do not stay on screen.
    if (auto self = weak.lock()) self->clearSuggestions();
  });
}

void SimpleSearchResultsViewController::showSuggestions(std::vector<search::Suggestion> suggestions) {
  // The whole list is replaced, then reloaded, so numberOfRows and cellForRow read the new vector.
  searchSuggestions_ = std::move(suggestions);
  tableView()->reloadData();
}

void SimpleSearchResultsViewController::deliverResolvedResult(const search::SearchResult& result) {
  // The delegate is told first, then the sheet dismisses animated; with no live delegate it still
  // closes.
  if (auto target = delegate.lock()) target->searchResultSelected(result);
  dismiss(true);
}

void SimpleSearchResultsViewController::clearSuggestions() {
  searchSuggestions_.clear();
  tableView()->reloadData();
}

}  // namespace vendrosk
