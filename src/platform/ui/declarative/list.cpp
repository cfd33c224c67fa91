/*
 * Builds a scrolling list whose rows sit on one rounded card and can be swiped open to show a
 * Delete button. setRows makes one ListRowCell per row and wires its onReveal to close every other
 * row and its onDelete to simulateDelete with that cell's current position; the onDelete_
 * callback's owner removes the row. In a cell, the horizontal pan slides the face between 0 and
 * -kDeleteButtonWidth, and setRevealed snaps it open or shut, hiding the button once it is closed.
 * The row recognizer gives up on mostly vertical drags, so the list can scroll.
 */
#include "platform/ui/declarative/list.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/system_colors.h"
#include "platform/ui/animation.h"

namespace ui::declarative {

namespace {

// A fling faster than this (points per second) opens or closes a row whatever its position.
constexpr double kFlingSpeed = 300;
constexpr Color kPressedRow = Color::rgba(209.0 / 255.0, 209.0 / 255.0, 214.0 / 255.0);

}  // namespace

void HorizontalPanGestureRecognizer::moved(const Touch& touch) {
  if (state() == GestureState::possible) {
    const Point moved = touch.location - touch.startLocation;
    // Judged only while the state is possible. Example: a move of (3, 12) at or past kHysteresis
    // fails, as vertical exceeds horizontal; (12, 3) carries on as a pan.
    if (std::hypot(moved.x, moved.y) >= kHysteresis && std::fabs(moved.y) > std::fabs(moved.x)) {
      setState(GestureState::failed);
      return;
    }
  }
  PanGestureRecognizer::moved(touch);
}

// --- row cell ---

ListRowCell::ListRowCell(ListRow row, bool showsSeparator)
    : row_(std::move(row)),
      face_(std::make_shared<View>()),
      separator_(std::make_shared<View>()),
      deleteButton_(Button::make(ButtonType::custom)) {
  setDebugName("listRow");
  setClipsToBounds(true);
  deleteButton_->setDebugName("deleteButton");
  deleteButton_->setTitle("Delete");
  deleteButton_->setTitleColor(Color::white());
  deleteButton_->titleLabel()->setFont(Font::system(17));
  deleteButton_->setBackgroundColor(kSystemRed);
  deleteButton_->addTarget(ControlEvent::touchUpInside, [this](Control&) {
    // Deleting rebuilds the rows, this one included.
    auto keep = shared_from_this();
    if (auto action = onDelete) action();
  });
  deleteButton_->setHidden(true);
  addSubview(deleteButton_);

  face_->setBackgroundColor(kSystemBackground);
  face_->setUserInteractionEnabled(true);
  if (row_.content) {
    row_.content->setUserInteractionEnabled(false);  // the row takes the touches, not its label
    face_->addSubview(row_.content);
  }
  separator_->setBackgroundColor(kSeparator);
  separator_->setHidden(!showsSeparator);
  face_->addSubview(separator_);
  addSubview(face_);

  // On a revealed row a tap only closes the Delete button; on a closed row it runs the row's
  // action, if any.
  addTarget(ControlEvent::touchUpInside, [this](Control&) {
    if (revealed_) {
      setRevealed(false, true);
    } else if (auto action = row_.action) {
      action();
    }
  });
}

void ListRowCell::setDeletable(bool deletable) {
  // The recognizer is made once and kept; making the row not deletable only disables it.
  if (deletable && !pan_) {
    pan_ = std::make_shared<HorizontalPanGestureRecognizer>();
    pan_->addTarget([this](GestureRecognizer&) { handlePan(); });
    addGestureRecognizer(pan_);
  }
  if (pan_) pan_->setEnabled(deletable);
  // A row that stops being deletable snaps shut without animation.
  if (!deletable && revealed_) setRevealed(false, false);
}

double ListRowCell::heightForWidth(double width) const {
  const double contentHeight =
      row_.content ? row_.content->intrinsicHeightForWidth(std::max(0.0, width - 2 * kContentInsetX)) : 0;
  // Example: content 20 tall gives 20 + 22 = 42, below 44, so the row is 44 tall.
  return std::max(kMinimumHeight, contentHeight + 2 * kContentInsetY);
}

void ListRowCell::layoutSubviews() {
  Control::layoutSubviews();
  const Rect b = bounds();
  deleteButton_->setFrame(Rect::make(b.maxX() - kDeleteButtonWidth, 0, kDeleteButtonWidth, b.height()));
  // The face keeps its current offset, so a layout does not undo a swipe.
  face_->setFrame(Rect::make(offset_, 0, b.width(), b.height()));
  if (row_.content)
    row_.content->setFrame(Rect::make(kContentInsetX, kContentInsetY,
                                      std::max(0.0, b.width() - 2 * kContentInsetX),
                                      std::max(0.0, b.height() - 2 * kContentInsetY)));
  separator_->setFrame(Rect::make(kContentInsetX, b.height() - 0.5, b.width() - kContentInsetX, 0.5));
}

void ListRowCell::placeFace(double offset) {
  offset_ = offset;
  face_->setFrame(Rect::make(offset_, 0, bounds().width(), bounds().height()));
  // Behind a closed face the button would only show as a sliver along the rounded edge.
  if (offset_ < 0) deleteButton_->setHidden(!pan_ || !pan_->isEnabled());
}

void ListRowCell::setRevealed(bool revealed, bool animated) {
  // opened is true only on a closed-to-open change, so onReveal fires once per opening.
  const bool opened = revealed && !revealed_;
  revealed_ = revealed;
  const double target = revealed ? -kDeleteButtonWidth : 0;
  auto hideWhenClosed = [weak = std::weak_ptr<View>(weak_from_this())](bool) {
    auto self = std::static_pointer_cast<ListRowCell>(weak.lock());
    // The button is hidden only if the face is still closed when the animation ends; a row
    // reopened meanwhile keeps it.
    if (self && self->offset_ == 0) self->deleteButton_->setHidden(true);
  };
  if (animated) {
    animate(
        kSnapDuration, [&] { placeFace(target); }, hideWhenClosed);
  } else {
    placeFace(target);
    hideWhenClosed(true);
  }
  if (opened && onReveal) onReveal();
}

void ListRowCell::handlePan() {
  switch (pan_->state()) {
    case GestureState::began:
      panStartOffset_ = offset_;
      keepDragsAroundOutOfTheSwipe();
      // A drag's first step moves the face too.
      [[fallthrough]];
    case GestureState::changed:
      performWithoutAnimation(
          [&] { placeFace(std::clamp(panStartOffset_ + pan_->translation().x, -kDeleteButtonWidth, 0.0)); });
      break;
    case GestureState::ended: {
      const double speed = pan_->velocity().x;
      // A fling left faster than 300 opens and one right faster than 300 closes, whatever the
      // offset; otherwise the row opens if pulled past half the button, e.g. an offset of -50
      // against -40.
      const bool open = speed < -kFlingSpeed || (speed <= kFlingSpeed && offset_ < -kDeleteButtonWidth / 2);
      // Set to the opposite of the outcome, so setRevealed counts an opening as a change and calls
      // onReveal.
      revealed_ = !open;  // so that setRevealed sees the change when the row opens
      setRevealed(open, true);
      break;
    }
    case GestureState::cancelled:
      // A cancelled drag returns to the state it started from.
      setRevealed(revealed_, true);
      break;
    default:
      break;
  }
}

void ListRowCell::keepDragsAroundOutOfTheSwipe() {
  // The row is fed each touch before the views around it, so their drags (the list's scrolling,
  // the sheet's) have not begun yet: they sit this one out.
  for (View* around = superview(); around; around = around->superview()) {
    for (const auto& recognizer : around->gestureRecognizers()) {
      // Every pan recognizer on every ancestor is made to fail, not just the nearest scroll
      // view's.
      if (dynamic_cast<PanGestureRecognizer*>(recognizer.get())) recognizer->fail();
    }
  }
}

void ListRowCell::stateDidChange() {
  // The pressed grey shows only on a closed row.
  face_->setBackgroundColor(isHighlighted() && !revealed_ ? kPressedRow : kSystemBackground);
}

// --- list ---

List::List() : card_(std::make_shared<View>()) {
  setBackgroundColor(kSystemGroupedBackground);
  card_->layer().setCornerRadius(kCardCornerRadius);
  card_->setClipsToBounds(true);
  card_->setBackgroundColor(kSystemBackground);
  addSubview(card_);
  // Scrolling puts away a revealed Delete.
  onScroll = [this](ScrollView&) {
    // Only scrolling driven by a drag closes the rows.
    if (isDragging()) closeRevealedRows(nullptr);
  };
}

void List::setRows(std::vector<ListRow> rows) {
  for (const auto& cell : cells_) cell->removeFromSuperview();
  cells_.clear();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Every row but the last shows a separator.
    auto cell = std::make_shared<ListRowCell>(std::move(rows[i]), i + 1 < rows.size());
    cell->setDeletable(static_cast<bool>(onDelete_));
    ListRowCell* raw = cell.get();
    // The raw pointer is only compared, never owned; cells_ owns the cells.
    cell->onReveal = [this, raw] { closeRevealedRows(raw); };
    cell->onDelete = [this, raw] {
      const auto found =
          std::find_if(cells_.begin(), cells_.end(), [raw](const auto& c) { return c.get() == raw; });
      // The position is looked up when Delete is tapped, so it stays right if cells were replaced
      // since.
      if (found != cells_.end()) simulateDelete({static_cast<std::size_t>(found - cells_.begin())});
    };
    card_->addSubview(cell);
    cells_.push_back(std::move(cell));
  }
  card_->setHidden(cells_.empty());
  setNeedsLayout();
}

void List::setOnDelete(std::function<void(const IndexSet&)> action) {
  onDelete_ = std::move(action);
  for (const auto& cell : cells_) cell->setDeletable(static_cast<bool>(onDelete_));
}

void List::simulateDelete(const IndexSet& positions) {
  if (!onDelete_ || positions.empty()) return;
  // keep holds the list alive while the action runs.
  auto keep = shared_from_this();
  auto action = onDelete_;  // the action may replace the rows and this list's actions
  action(positions);
}

std::optional<std::size_t> List::revealedRow() const {
  for (std::size_t i = 0; i < cells_.size(); ++i)
    if (cells_[i]->isRevealed()) return i;
  return std::nullopt;
}

void List::closeRevealedRows(const ListRowCell* except) {
  for (const auto& cell : cells_)
    if (cell.get() != except && cell->isRevealed()) cell->setRevealed(false, true);
}

void List::layoutSubviews() {
  ScrollView::layoutSubviews();
  const double width = std::max(0.0, bounds().width() - 2 * kCardInsetX);
  double y = 0;
  for (const auto& cell : cells_) {
    const double height = cell->heightForWidth(width);
    cell->setFrame(Rect::make(0, y, width, height));
    y += height;
  }
  // The card is as tall as all the rows together.
  card_->setFrame(Rect::make(kCardInsetX, kCardInsetTop, width, y));
  // The grouped background runs under the home indicator; the last row can scroll clear of it.
  setContentSize({bounds().width(), kCardInsetTop + y + kCardInsetTop + safeAreaInsets().bottom});
}

}  // namespace ui::declarative
