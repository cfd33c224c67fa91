/*
 * Runs type-ahead searches by queueing each query on the main queue, where it is matched against
 * the index the source gives and the answer goes to the delegate. Engine and queued closures share
 * State; the closures hold it weakly, so work queued before the engine is destroyed does nothing,
 * and latestQuery lets only the newest queued search answer.
 */
#include "kits/search/search_engine.h"

#include <cstdint>

#include "kits/search/address_format.h"
#include "kits/search/matching.h"
#include "platform/foundation/main_queue.h"

namespace search {

// Shared with the queued answers so that they outlive neither the engine nor a newer query.
struct SearchEngine::State {
  LocationProvider locationProvider;
  PlaceIndexSource indexSource;
  std::weak_ptr<SearchEngineDelegate> delegate;
  // Raised by each search(); a queued search answers only while its id is still this value.
  std::uint64_t latestQuery = 0;
};

namespace {

std::vector<Suggestion> suggestionsOf(const PlaceIndex& index, const std::vector<Match>& matches) {
  std::vector<Suggestion> suggestions;
  suggestions.reserve(matches.size());
  for (const Match& match : matches) {
    const IndexEntry entry = index.entry(match.entry);
    // Builds one suggestion per match, in the order the matches come.
    suggestions.push_back({entry.name, entry.description, formattedAddress(entry.address), entry.coordinate});
  }
  return suggestions;
}

}  // namespace

SearchEngine::SearchEngine(LocationProvider locationProvider, PlaceIndexSource indexSource)
    : state_(std::make_shared<State>(State{std::move(locationProvider), std::move(indexSource), {}, 0})) {}

SearchEngine::~SearchEngine() = default;

void SearchEngine::setDelegate(std::weak_ptr<SearchEngineDelegate> delegate) {
  state_->delegate = std::move(delegate);
}

void SearchEngine::search(std::string query) {
  // If a second search() comes before the first has run, the first sees a newer id and returns
  // without answering.
  const std::uint64_t id = ++state_->latestQuery;
  // The location is read when search() is called, on the caller's thread, not when the query runs.
  const auto near = state_->locationProvider ? state_->locationProvider() : std::nullopt;
  foundation::MainQueue::main().async(
      [weakState = std::weak_ptr<State>(state_), id, near, query = std::move(query)] {
        const auto state = weakState.lock();
        if (!state || state->latestQuery != id) return;
        const auto delegate = state->delegate.lock();
        if (!delegate) return;
        // A missing source and a source giving null both report indexNotReady.
        const auto index = state->indexSource ? state->indexSource() : nullptr;
        if (!index) {
          delegate->searchErrorOccurred(indexNotReadyError());
          return;
        }
        // The index is read again for each query, so a search answers from whatever index the
        // source holds when the search runs.
        const MatchResult result = findMatches(*index, query, {.near = near});
        if (result.error)
          delegate->searchErrorOccurred(*result.error);
        else
          delegate->suggestionsUpdated(suggestionsOf(*index, result.matches));
      });
}

void SearchEngine::select(const Suggestion& suggestion) {
  // select() does not check latestQuery; it resolves straight from the suggestion's name and
  // coordinate.
  foundation::MainQueue::main().async([weakState = std::weak_ptr<State>(state_),
                                       result = SearchResult{suggestion.name, suggestion.coordinate}] {
    const auto state = weakState.lock();
    if (!state) return;
    if (const auto delegate = state->delegate.lock()) delegate->resultResolved(result);
  });
}

}  // namespace search
