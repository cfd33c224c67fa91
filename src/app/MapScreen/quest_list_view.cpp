/*
 * Shows the quest markers in a list inside a navigation stack, and swaps in a centred empty-state
 * view when there are none. The handed-over markers are copied into the observable localMarkers_
 * each time the view reaches a window. Every set of that state rebuilds the content through the
 * observer registered in the constructor. A row tap goes to onSelect_. Swipe deletions go to
 * onDelete_ and are then dropped from localMarkers_ only, never from markers_. The Done button
 * dismisses the view through the declarative environment.
 */
#include "app/MapScreen/quest_list_view.h"

#include <algorithm>
#include <cstdio>

#include "platform/foundation/localized_string.h"
#include "platform/graphics/system_colors.h"
#include "platform/ui/declarative/environment.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/stack_view.h"

namespace vendrosk {

namespace {

// Symbol, headline and explanation, centred in the space the list would take.
class QuestListEmptyState : public ui::View {
 public:
  static constexpr double kSpacing = 12;
  static constexpr double kTextPadding = 32;

  QuestListEmptyState()
      : symbol_(std::make_shared<ui::ImageView>(ui::Image::symbol("bookmark.slash.fill", 48))),
        title_(std::make_shared<ui::Label>(foundation::localizedString("quest_list_empty_title", ""))),
        subtitle_(std::make_shared<ui::Label>(foundation::localizedString("quest_list_empty_subtitle", ""))) {
    setDebugName("questListEmptyState");
    symbol_->setTintColor(ui::kSecondaryLabel);
    title_->setFont(ui::Font::headline());
    title_->setTextColor(ui::kLabel);
    title_->setTextAlignment(ui::TextAlignment::center);
    subtitle_->setFont(ui::Font::subheadline());
    subtitle_->setTextColor(ui::kSecondaryLabel);
    subtitle_->setTextAlignment(ui::TextAlignment::center);
    subtitle_->setNumberOfLines(0);
    addSubview(symbol_);
    addSubview(title_);
    addSubview(subtitle_);
  }

  void layoutSubviews() override {
    ui::View::layoutSubviews();
    const ui::Rect b = bounds();
    const ui::Size symbol = symbol_->intrinsicContentSize();
    const double titleHeight = title_->intrinsicHeightForWidth(b.width());
    // The subtitle wraps inside a 32-point margin on each side, so a 375-wide view gives it 311;
    // widths under 64 clamp to 0.
    const double textWidth = std::max(0.0, b.width() - 2 * kTextPadding);
    const double subtitleHeight = subtitle_->intrinsicHeightForWidth(textWidth);
    const double total = symbol.height + kSpacing + titleHeight + kSpacing + subtitleHeight;
    // Centres the three views as one block: with 400 of height and a block of 48 + 12 + 22 + 12 +
    // 40 = 134, y starts 133 below minY; a block taller than the bounds starts above it.
    double y = b.minY() + (b.height() - total) / 2;
    symbol_->setFrame(ui::Rect::make(b.midX() - symbol.width / 2, y, symbol.width, symbol.height));
    y += symbol.height + kSpacing;
    // The title spans the full width, unlike the inset subtitle.
    title_->setFrame(ui::Rect::make(b.minX(), y, b.width(), titleHeight));
    y += titleHeight + kSpacing;
    subtitle_->setFrame(ui::Rect::make(b.minX() + kTextPadding, y, textWidth, subtitleHeight));
  }

 private:
  std::shared_ptr<ui::ImageView> symbol_;
  std::shared_ptr<ui::Label> title_;
  std::shared_ptr<ui::Label> subtitle_;
};

}  // namespace

QuestListView::QuestListView(std::vector<QuestMarker> markers, QuestAction onSelect, QuestAction onDelete)
    : markers_(std::move(markers)),
      onSelect_(std::move(onSelect)),
      onDelete_(std::move(onDelete)),
      navigation_(std::make_shared<ui::declarative::NavigationStack>(nullptr)),
      doneButton_(ui::Button::make(ui::ButtonType::system)) {
  setDebugName("questListView");
  navigation_->setNavigationTitle(foundation::localizedString("quest_list_title", ""));
  navigation_->setTitleDisplayMode(ui::declarative::TitleDisplayMode::inlineTitle);
  doneButton_->setDebugName("questListDoneButton");
  doneButton_->setTitle(foundation::localizedString("quest_list_done", ""));
  doneButton_->setTintColor(ui::kSystemBlue);
  doneButton_->titleLabel()->setFont(ui::Font::system(17));
  doneButton_->addTarget(ui::ControlEvent::touchUpInside,
                         [this](ui::Control&) { ui::declarative::environmentDismiss (*this)(); });
  navigation_->setTrailingToolbarItem(doneButton_);
  addSubview(navigation_);
  // Deletions and the refresh on reaching a window both reach the screen through this one
  // observer.
  localMarkers_.observe([this](const std::vector<QuestMarker>&) { rebuildContent(); });
  // Builds the first content from whatever localMarkers_ holds before the view is on screen.
  rebuildContent();
}

std::string QuestListView::detailText(const QuestMarker& marker) {
  char coordinates[64];
  std::snprintf(coordinates, sizeof coordinates, "%.4f, %.4f", marker.latitude, marker.longitude);
  // E.g. latitude 48.85661, longitude 2.35222 and theme "Noir" give "48.8566, 2.3522 · Noir".
  return std::string(coordinates) + " \u00b7 " + marker.themeName;
}

void QuestListView::didMoveToWindow() {
  ui::View::didMoveToWindow();
  // Each arrival in a window resets the rows to the handed-over markers, and the observer turns
  // that into a rebuild; leaving a window (null) changes nothing.
  if (window()) localMarkers_.set(markers_);
}

void QuestListView::layoutSubviews() {
  ui::View::layoutSubviews();
  navigation_->setFrame(bounds());
}

std::shared_ptr<ui::View> QuestListView::makeRowLabel(const QuestMarker& marker) const {
  auto name = std::make_shared<ui::Label>(marker.name);
  name->setFont(ui::Font::system(16, ui::FontWeight::semibold));
  name->setTextColor(ui::kLabel);
  auto detail = std::make_shared<ui::Label>(detailText(marker));
  detail->setFont(ui::Font::system(12));
  detail->setTextColor(ui::kSecondaryLabel);
  auto stack = std::make_shared<ui::StackView>(std::vector<std::shared_ptr<ui::View>>{name, detail});
  stack->setAxis(ui::LayoutAxis::vertical);
  stack->setAlignment(ui::StackAlignment::leading);
  stack->setSpacing(4);
  return stack;
}

void QuestListView::rebuildContent() {
  const auto& markers = localMarkers_.get();
  // With no rows, the list is dropped and a fresh empty-state view replaces the content.
  if (markers.empty()) {
    list_.reset();
    emptyState_ = std::make_shared<QuestListEmptyState>();
    navigation_->setContent(emptyState_);
    return;
  }
  emptyState_.reset();
  // The list is created once per non-empty stretch, so its delete handler and its place in the
  // navigation stack survive row updates; only the rows are replaced.
  if (!list_) {
    list_ = std::make_shared<ui::declarative::List>();
    list_->setDebugName("questList");
    list_->setOnDelete([this](const ui::declarative::IndexSet& positions) { deleteRows(positions); });
    navigation_->setContent(list_);
  }
  std::vector<ui::declarative::ListRow> rows;
  for (const QuestMarker& marker : markers) {
    // Each row is keyed by the marker's UUID text, and its tap closure captures its own copy of
    // the marker, so a later change to localMarkers_ does not alter what an existing row reports.
    rows.push_back({marker.id.uuidString(), makeRowLabel(marker), [this, marker] {
                      if (onSelect_) onSelect_(marker);
                    }});
  }
  list_->setRows(std::move(rows));
}

void QuestListView::deleteRows(const ui::declarative::IndexSet& positions) {
  // Every deletion is reported first, in ascending order, with the rows as they were.
  std::vector<QuestMarker> remaining = localMarkers_.get();
  for (std::size_t position : positions) {
    if (position < remaining.size() && onDelete_) onDelete_(remaining[position]);
  }
  // Erasing from the highest position down keeps the lower positions valid: for rows A–E and
  // positions {1, 3}, D goes first, then B, leaving A, C, E. Out-of-range positions are skipped in
  // both loops.
  for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
    if (*it < remaining.size()) remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(*it));
  }
  // Storing the shortened list triggers the rebuild, and with no rows left the empty state
  // appears.
  localMarkers_.set(remaining);
}

}  // namespace vendrosk
