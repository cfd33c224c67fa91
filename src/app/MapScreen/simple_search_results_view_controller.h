#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kits/search/search_engine.h"
#include "platform/ui/search_bar.h"
#include "platform/ui/table_view_controller.h"

namespace vendrosk {

// Told which place the user chose in the search sheet.
class SimpleSearchResultsDelegate {
 public:
  virtual ~SimpleSearchResultsDelegate() = default;
  virtual void searchResultSelected(const search::SearchResult& result) = 0;
};

// The place search sheet: a search bar over the places the search kit suggests as the user types.
// Choosing a row resolves it; the resolved place goes to the delegate and the sheet closes.
// Create it with std::make_shared.
class SimpleSearchResultsViewController : public ui::TableViewController,
                                          public ui::SearchBarDelegate,
                                          public search::SearchEngineDelegate {
 public:
  // Queries shorter than this (in characters as the user sees them) search nothing.
  static constexpr std::size_t kMinimumQueryCharacters = 3;
  static constexpr double kHeaderHeight = 72;

  SimpleSearchResultsViewController() : ui::TableViewController(ui::TableViewStyle::plain) {}

  // Held weakly; set by the presenter.
  std::weak_ptr<SimpleSearchResultsDelegate> delegate;
  // Put into the search bar when the view loads; set by the presenter before presenting.
  std::optional<std::string> searchText;

  const std::vector<search::Suggestion>& searchSuggestions() const { return searchSuggestions_; }
  const std::shared_ptr<ui::SearchBar>& internalSearchBar() const { return internalSearchBar_; }

  void viewDidLoad() override;

  // --- table ---
  int numberOfRows(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, ui::IndexPath indexPath) override;
  void didSelectRow(ui::TableView& table, ui::IndexPath indexPath) override;

  // --- search bar ---
  void textDidChange(ui::SearchBar& searchBar, const std::string& text) override;
  void searchButtonClicked(ui::SearchBar& searchBar) override;

  // --- search engine ---
  void suggestionsUpdated(const std::vector<search::Suggestion>& suggestions) override;
  void resultResolved(const search::SearchResult& result) override;
  void searchErrorOccurred(const search::SearchError& error) override;

 private:
  // Created on first use and kept for the sheet's life.
  search::SearchEngine& searchEngine();
  std::unique_ptr<search::SearchEngine> makeSearchEngine();
  void searchQueryChanged(const std::string& text);
  void showSuggestions(std::vector<search::Suggestion> suggestions);
  void deliverResolvedResult(const search::SearchResult& result);
  void clearSuggestions();
  std::weak_ptr<SimpleSearchResultsViewController> weakSelf() {
    return std::static_pointer_cast<SimpleSearchResultsViewController>(shared_from_this());
  }

  std::vector<search::Suggestion> searchSuggestions_;
  std::shared_ptr<ui::SearchBar> internalSearchBar_;
  std::unique_ptr<search::SearchEngine> searchEngine_;
};

}  // namespace vendrosk
