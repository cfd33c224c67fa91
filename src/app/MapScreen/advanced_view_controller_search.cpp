// The place search sheet: opened from the search bar, closed by a chosen place, whose route is
// then previewed under the place's name.
#include "app/MapScreen/advanced_view_controller.h"
#include "kits/analytics/analytics.h"

namespace vendrosk {

void AdvancedViewController::searchBarContainerTapped() {
  presentSearch();
}

// The sheet is kept in simpleSearchViewController, so searchResultSelected can close it; the
// search bar's text is carried over only when it is not empty.
void AdvancedViewController::presentSearch() {
  analytics::Analytics::logEvent("search_opened", analytics::Parameters{});
  auto sheet = std::make_shared<SimpleSearchResultsViewController>();
  sheet->delegate = weakAs<SimpleSearchResultsDelegate>();
  if (auto* presentation = sheet->sheetPresentationController()) {
    presentation->detents = {ui::SheetDetent::medium, ui::SheetDetent::large};
    presentation->prefersGrabberVisible = true;
    presentation->preferredCornerRadius = 16;
  }
  simpleSearchViewController = sheet;
  if (searchBar && !searchBar->text().empty()) sheet->searchText = searchBar->text();
  present(sheet, true);
}

void AdvancedViewController::searchResultSelected(const search::SearchResult& result) {
  analytics::Analytics::logEvent("simple_search_result_selected",
                                 analytics::Parameters{{"result_name", result.name}});
  // A result that arrives with no open sheet is logged but goes no further.
  if (!simpleSearchViewController) return;
  simpleSearchViewController->dismiss(true, [weak = weakSelf(), result] {
    auto self = weak.lock();
    if (!self) return;
    self->simpleSearchViewController.reset();
    // The name is set before the request so the preview keeps the place's name; map taps, by
    // contrast, clear it.
    self->pendingDestinationName = result.name;
    self->pendingDestinationCoordinate = result.coordinate;
    self->requestRoute(result.coordinate.latitude, result.coordinate.longitude);
  });
}

}  // namespace vendrosk
