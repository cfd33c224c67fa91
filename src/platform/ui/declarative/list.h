#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/control.h"
#include "platform/ui/gesture_recognizer.h"
#include "platform/ui/scroll_view.h"

namespace ui::declarative {

// Row positions of a list, ascending.
using IndexSet = std::set<std::size_t>;

// One row of a list: its identity, what it shows, and what a tap on it runs (none: a tap does
// nothing).
struct ListRow {
  std::string id;
  std::shared_ptr<View> content;
  std::function<void()> action;
};

// A drag that is mostly sideways: fails as soon as the finger has gone further up or down than
// across, which leaves the drag to the scrolling around it.
class HorizontalPanGestureRecognizer : public PanGestureRecognizer {
 protected:
  void moved(const Touch& touch) override;
};

// A row of a list on screen: its content on a sliding face, with the Delete button behind the
// face's trailing edge. Pulling the face left reveals the button; a tap on a revealed row closes
// it again instead of running the row's action.
class ListRowCell : public Control {
 public:
  static constexpr double kDeleteButtonWidth = 80;
  static constexpr double kContentInsetX = 20;
  static constexpr double kContentInsetY = 11;
  static constexpr double kMinimumHeight = 44;
  static constexpr double kSnapDuration = 0.25;

  ListRowCell(ListRow row, bool showsSeparator);

  // A deletable row can be swiped open.
  void setDeletable(bool deletable);

  const ListRow& row() const { return row_; }
  const std::shared_ptr<View>& face() const { return face_; }
  const std::shared_ptr<Button>& deleteButton() const { return deleteButton_; }
  // How far the face is pulled left (0: closed, kDeleteButtonWidth: Delete revealed).
  double revealedWidth() const { return -offset_; }
  bool isRevealed() const { return revealed_; }
  void setRevealed(bool revealed, bool animated);

  double heightForWidth(double width) const;
  void layoutSubviews() override;

  // Told by the cell: its Delete button was tapped, or it was opened by a swipe.
  std::function<void()> onDelete;
  std::function<void()> onReveal;

 protected:
  void stateDidChange() override;

 private:
  void handlePan();
  void keepDragsAroundOutOfTheSwipe();
  void placeFace(double offset);

  ListRow row_;
  std::shared_ptr<View> face_;
  std::shared_ptr<View> separator_;
  std::shared_ptr<Button> deleteButton_;
  std::shared_ptr<HorizontalPanGestureRecognizer> pan_;
  double offset_ = 0;  // the face's x position (0 or less)
  double panStartOffset_ = 0;
  bool revealed_ = false;
};

// A scrolling list of rows on a grouped background, the rows on one rounded card. With a delete
// action set, a row swiped left shows a Delete button; a tap on it deletes that row.
class List : public ScrollView {
 public:
  static constexpr double kCardInsetX = 16;
  static constexpr double kCardInsetTop = 20;
  static constexpr double kCardCornerRadius = 10;

  List();

  // Replaces the rows (every row is rebuilt; a revealed Delete closes).
  void setRows(std::vector<ListRow> rows);
  std::size_t rowCount() const { return cells_.size(); }
  const std::shared_ptr<ListRowCell>& cell(std::size_t position) const { return cells_.at(position); }

  // Rows can be deleted while this is set; it gets the positions deleted at once, and the owner
  // of the rows removes them.
  void setOnDelete(std::function<void(const IndexSet&)> action);
  // The user deleted these positions at once (what an edit mode does; the swipe deletes one).
  void simulateDelete(const IndexSet& positions);

  // The row whose Delete button shows, if any.
  std::optional<std::size_t> revealedRow() const;

  void layoutSubviews() override;

 private:
  void closeRevealedRows(const ListRowCell* except);

  std::shared_ptr<View> card_;
  std::vector<std::shared_ptr<ListRowCell>> cells_;
  std::function<void(const IndexSet&)> onDelete_;
};

}  // namespace ui::declarative
