#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kits/search/place_index.h"
#include "kits/search/search_error.h"
#include "platform/location/coordinate.h"

namespace search {

// One line of the list shown while typing.
struct Suggestion {
  std::string name;
  std::string description;  // what it is: "Restaurant", "Street"
  std::string address;      // "12 Rue Grimaldi, Monaco", or "" when it has none
  location::Coordinate coordinate;
};

// What choosing a suggestion resolves to.
struct SearchResult {
  std::string name;
  location::Coordinate coordinate;
};

// Told of the engine's answers, always on the main queue. Every method does nothing by default.
class SearchEngineDelegate {
 public:
  virtual ~SearchEngineDelegate() = default;
  virtual void suggestionsUpdated(const std::vector<Suggestion>& /*suggestions*/) {}
  virtual void resultResolved(const SearchResult& /*result*/) {}
  virtual void searchErrorOccurred(const SearchError& /*error*/) {}
};

// Type-ahead place search. Calls return at once; answers come on the main queue, and the answer
// to a query that a newer one replaced is dropped. The delegate is held weakly.
class SearchEngine {
 public:
  // Where the user is, to rank nearer places first; nothing when unknown.
  using LocationProvider = std::function<std::optional<location::Coordinate>()>;
  SearchEngine(LocationProvider locationProvider, PlaceIndexSource indexSource);
  ~SearchEngine();
  SearchEngine(const SearchEngine&) = delete;
  SearchEngine& operator=(const SearchEngine&) = delete;

  void setDelegate(std::weak_ptr<SearchEngineDelegate> delegate);
  void search(std::string query);
  void select(const Suggestion& suggestion);

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace search
