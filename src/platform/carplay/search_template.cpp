/*
 * Draws a search template as a field over up to six result rows. Typing reaches updateText through
 * the field delegate, which stores the text, asks the template's delegate and shows only the
 * answer for text that is still current. Row taps and the return key go back through weak pointers
 * to selectItem and pressSearchButton. The view is built from the stored text and items and
 * follows them through showItems and restore.
 */
#include "platform/carplay/search_template.h"

#include <algorithm>

#include "platform/carplay/car_controls.h"
#include "platform/carplay/car_look.h"
#include "platform/ui/text_field.h"

namespace carplay {

namespace {

constexpr double kFieldLeft = 136;  // room for the window's back button
constexpr double kFieldHeight = 48;

std::shared_ptr<ui::View> makeResultRow(const ListItem& item, std::size_t index,
                                        std::function<void()> onTap) {
  // Subviews go in a fixed order: text, detail, the optional chevron, then the touch button.
  // layoutSubviews relies on this order to place them by index.
  auto row = std::make_shared<ui::View>();
  row->setBackgroundColor(look::kPanel);
  row->layer().setCornerRadius(look::kCornerRadius);
  auto text = makeCarLabel(look::rowFont(), look::kText);
  text->setText(item.text());
  text->setDebugName("resultText");
  auto detail = makeCarLabel(look::detailFont(), look::kDimText);
  // A missing detail shows as an empty label, which keeps it the row's second subview.
  detail->setText(item.detailText().value_or(""));
  auto touch = ui::Button::make(ui::ButtonType::custom);
  touch->setDebugName("result" + std::to_string(index + 1));  // rows count from 1, as on the phone
  touch->addTarget(ui::ControlEvent::touchUpInside, [onTap = std::move(onTap)](ui::Control&) { onTap(); });
  row->addSubview(text);
  row->addSubview(detail);
  if (item.accessoryType() == ListItemAccessoryType::disclosureIndicator) {
    auto chevron = makeCarLabel(ui::Font::system(28, ui::FontWeight::bold), look::kDimText);
    chevron->setText("›");
    chevron->setDebugName("disclosureIndicator");
    row->addSubview(chevron);
  }
  // Added last, so it covers the labels and takes the tap.
  row->addSubview(touch);
  return row;
}

}  // namespace

class SearchTemplate::View : public ui::View, public ui::TextFieldDelegate {
 public:
  explicit View(std::weak_ptr<SearchTemplate> owner) : owner_(std::move(owner)) {
    setBackgroundColor(look::kBackground);
    field_ = std::make_shared<ui::TextField>();
    field_->setDebugName("searchField");
    field_->setFont(ui::Font::system(22, ui::FontWeight::semibold));
    field_->setTextColor(look::kText);
    field_->setPlaceholder("Search");
    // The car's keyboard types into this field whenever the search is shown.
    field_->setAlwaysEditing(true);
    field_->setBackgroundColor(look::kButton);
    field_->layer().setCornerRadius(look::kCornerRadius);
    // Keeps the text off the field's rounded edge.
    auto inset = std::make_shared<ui::View>(ui::Rect{{0, 0}, {14, kFieldHeight}});
    field_->setLeftView(inset);
    addSubview(field_);
  }

  // Kept out of the constructor because shared_from_this only works once a shared_ptr owns the
  // view; makeView calls it right after making one.
  void attachField() {
    field_->setDelegate(std::static_pointer_cast<View>(shared_from_this()));
    std::weak_ptr<SearchTemplate> owner = owner_;
    field_->onReturn = [owner](ui::TextField&) {
      if (auto search = owner.lock()) search->pressSearchButton();
    };
  }

  const std::shared_ptr<ui::TextField>& field() const { return field_; }

  void textFieldDidChange(ui::TextField& field) override {
    // Field changes that match the stored text are ignored, so only a real change asks the
    // delegate.
    if (auto search = owner_.lock(); search && field.text() != search->text_)
      search->updateText(field.text());
  }

  void showItems(const std::vector<ListItemPtr>& items) {
    for (const auto& row : rows_) row->removeFromSuperview();
    rows_.clear();
    std::weak_ptr<SearchTemplate> owner = owner_;
    // At most kVisibleRows rows are made; items past the sixth stay in the template's list but are
    // not shown.
    for (std::size_t i = 0; i < items.size() && i < kVisibleRows; ++i) {
      // Each row holds its item weakly, so if the item is gone the tap does nothing.
      std::weak_ptr<ListItem> weakItem = items[i];
      rows_.push_back(makeResultRow(*items[i], i, [owner, weakItem] {
        auto search = owner.lock();
        auto item = weakItem.lock();
        if (search && item) search->selectItem(item);
      }));
      addSubview(rows_.back());
    }
    setNeedsLayout();
  }

  void layoutSubviews() override {
    const double width = bounds().size.width;
    // The field starts past the back button; on an 800-wide screen it runs from x 136 and is 654
    // wide.
    field_->setFrame({{kFieldLeft, look::kMargin}, {width - kFieldLeft - look::kMargin, kFieldHeight}});
    // Rows start at y 68 and step by 64, each 60 tall, so the sixth row ends at 448 on a 480-tall
    // screen.
    double y = look::kMargin * 2 + kFieldHeight;
    for (const auto& row : rows_) {
      const double rowWidth = width - 2 * look::kMargin;
      row->setFrame({{look::kMargin, y}, {rowWidth, look::kRowHeight - 4}});
      const auto& parts = row->subviews();
      parts[0]->setFrame({{16, 6}, {rowWidth - 64, 28}});
      parts[1]->setFrame({{16, 34}, {rowWidth - 64, 22}});
      for (const auto& part : parts) {
        if (part->debugName() == "disclosureIndicator") part->setFrame({{rowWidth - 40, 12}, {24, 36}});
      }
      parts.back()->setFrame({{0, 0}, {rowWidth, look::kRowHeight - 4}});
      y += look::kRowHeight;
    }
    ui::View::layoutSubviews();
  }

 private:
  std::weak_ptr<SearchTemplate> owner_;
  std::shared_ptr<ui::TextField> field_;
  std::vector<std::shared_ptr<ui::View>> rows_;
};

std::shared_ptr<ui::View> SearchTemplate::makeView() {
  auto view = std::make_shared<View>(std::static_pointer_cast<SearchTemplate>(shared_from_this()));
  view->attachField();
  // The new view copies the template's current text and results.
  view->field()->setText(text_);
  view->showItems(items_);
  return view;
}

std::shared_ptr<ui::TextField> SearchTemplate::searchField() {
  // Calling view() here makes the view if it does not exist yet.
  return std::static_pointer_cast<View>(view())->field();
}

void SearchTemplate::showItems(std::vector<ListItemPtr> items) {
  items_ = std::move(items);
  if (hasView()) std::static_pointer_cast<View>(view())->showItems(items_);
}

void SearchTemplate::restore(std::string text, std::vector<ListItemPtr> items) {
  // Setting text_ first means any change report from the field matches it and asks the delegate
  // nothing.
  text_ = std::move(text);
  if (hasView()) searchField()->setText(text_);
  showItems(std::move(items));
}

void SearchTemplate::updateText(std::string text) {
  text_ = std::move(text);
  if (hasView() && searchField()->text() != text_) searchField()->setText(text_);
  auto delegate = delegate_.lock();
  // With no delegate, the list is emptied instead.
  if (!delegate) return showItems({});
  std::weak_ptr<SearchTemplate> weak = std::static_pointer_cast<SearchTemplate>(shared_from_this());
  // The answer is shown only if the text is unchanged when it arrives. Results for "ca" that
  // arrive after "caf" was typed are dropped, and a template that is gone by then drops them too.
  const std::string asked = text_;
  delegate->updatedSearchText(*this, asked, [weak, asked](std::vector<ListItemPtr> items) {
    auto self = weak.lock();
    if (self && self->text_ == asked) self->showItems(std::move(items));
  });
}

void SearchTemplate::selectItem(const ListItemPtr& item) {
  // The delegate gets a completion that does nothing.
  if (auto delegate = delegate_.lock()) delegate->selectedResult(*this, item, [] {});
}

void SearchTemplate::pressSearchButton() {
  if (auto delegate = delegate_.lock()) delegate->searchButtonPressed(*this);
}

}  // namespace carplay
