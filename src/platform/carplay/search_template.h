#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/carplay/list_item.h"
#include "platform/carplay/template.h"
#include "platform/ui/text_field.h"

namespace carplay {

class SearchTemplate;

// Answers the search template: results for the text typed, what happens when a result is
// chosen, and the keyboard's search key. Each completion is to run exactly once, possibly later.
// Held weakly.
class SearchTemplateDelegate {
 public:
  using ResultsCompletion = std::function<void(std::vector<ListItemPtr>)>;
  virtual ~SearchTemplateDelegate() = default;
  virtual void updatedSearchText(SearchTemplate& /*search*/, const std::string& /*text*/,
                                 ResultsCompletion completion) {
    completion({});
  }
  virtual void selectedResult(SearchTemplate& /*search*/, const ListItemPtr& /*item*/,
                              std::function<void()> completion) {
    completion();
  }
  virtual void searchButtonPressed(SearchTemplate& /*search*/) {}
};

// A search field over a list of results. Typing asks the delegate for results; the list shows
// the answer for the text as it is now (answers for older text are dropped); tapping a row
// reports it.
class SearchTemplate : public Template {
 public:
  static constexpr std::size_t kVisibleRows = 6;

  std::string typeName() const override { return "CPSearchTemplate"; }

  std::shared_ptr<SearchTemplateDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<SearchTemplateDelegate> delegate) { delegate_ = std::move(delegate); }

  const std::string& text() const { return text_; }
  // The driver's text: the field shows it and the delegate is asked for results.
  void updateText(std::string text);
  // Fills the field and the list without asking the delegate (a search offered again).
  void restore(std::string text, std::vector<ListItemPtr> items);
  const std::vector<ListItemPtr>& shownItems() const { return items_; }
  // The driver taps the row of `item`.
  void selectItem(const ListItemPtr& item);
  // The keyboard's search key.
  void pressSearchButton();

  // The field the driver types into (made with the view).
  std::shared_ptr<ui::TextField> searchField();

 protected:
  std::shared_ptr<ui::View> makeView() override;

 private:
  class View;
  void showItems(std::vector<ListItemPtr> items);

  std::weak_ptr<SearchTemplateDelegate> delegate_;
  std::string text_;
  std::vector<ListItemPtr> items_;
};

}  // namespace carplay
