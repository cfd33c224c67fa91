/*
 * Builds a list of rows in sections and lays out the cells that fill them. TableView keeps rows_
 * as one vector of cells per section. reloadData fills it from the weakly held data source, and
 * placeRows stacks the cells under the header, asks the delegate for each height and sets the
 * scroll content size to the total. The first layout pass loads the rows if a data source is alive
 * and nothing has loaded since setDataSource. A tap is matched against the cell frames and becomes
 * didSelectRow. Swipe-to-delete goes through the data source, and deleteRows checks the remaining
 * row counts against the model.
 */
#include "platform/ui/table_view.h"

#include "platform/foundation/log.h"
#include "platform/ui/gesture_recognizer.h"

namespace ui {

// --- cell ---

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : style_(style),
      reuseIdentifier_(std::move(reuseIdentifier)),
      textLabel_(std::make_shared<Label>()),
      imageView_(std::make_shared<ImageView>()) {
  // The starting frame is 320 wide, and 58 tall for subtitle or 44 otherwise; placeRows sets the
  // real frame once the cell is in a table.
  setFrame(Rect::make(0, 0, 320, style == TableViewCellStyle::subtitle ? kSubtitleHeight : kDefaultHeight));
  imageView_->setContentMode(ContentMode::scaleAspectFit);
  addSubview(imageView_);
  addSubview(textLabel_);
  // Only the subtitle style creates a detail label. Basic cells keep it null, and layoutSubviews
  // checks for that.
  if (style == TableViewCellStyle::subtitle) {
    detailTextLabel_ = std::make_shared<Label>();
    detailTextLabel_->setFont(Font::system(12));
    detailTextLabel_->setTextColor(Color::rgba(0.6, 0.6, 0.6));
    addSubview(detailTextLabel_);
  }
}

void TableViewCell::layoutSubviews() {
  View::layoutSubviews();
  Rect b = bounds();
  double x = 16;
  // The image keeps its natural size, sits 16 from the left and is centred vertically; the text
  // starts 12 past it. For example, a 40-wide image puts the text at x = 68.
  if (imageView_->image()) {
    Size s = imageView_->image()->size();
    imageView_->setFrame(Rect::make(x, b.midY() - s.height / 2, s.width, s.height));
    x += s.width + 12;
  } else {
    // Without an image, an empty frame leaves no room for it and the text starts at x = 16.
    imageView_->setFrame({});
  }
  // The text gets what is left after a 16-point right margin, clamped at 0 for very narrow cells.
  double width = std::max(0.0, b.width() - x - 16);
  double titleH = textLabel_->intrinsicContentSize().height;
  double detailH = detailTextLabel_ ? detailTextLabel_->intrinsicContentSize().height : 0;
  // The 2-point gap between title and detail exists only when there is a detail line with height.
  double gap = detailH > 0 ? 2 : 0;
  // Title and detail are centred as one block. For example, a height of 58 with a 20 title, a 2
  // gap and a 15 detail gives a 37 block, so y = 29 − 18.5 = 10.5.
  double y = b.midY() - (titleH + gap + detailH) / 2;
  textLabel_->setFrame(Rect::make(x, y, width, titleH));
  if (detailTextLabel_) detailTextLabel_->setFrame(Rect::make(x, y + titleH + gap, width, detailH));
}

// --- table ---

TableView::TableView() {
  setupTable();
}

TableView::TableView(const Rect& frame) : ScrollView(frame) {
  setupTable();
}

void TableView::setupTable() {
  setBackgroundColor(Color::black());
  auto tap = std::make_shared<TapGestureRecognizer>();
  // The tap does not cancel touches, so controls inside cells still get their own touches.
  tap->setCancelsTouchesInView(false);
  tap->addTarget([this](GestureRecognizer& r) {
    // The point is in the table's own coordinates, which is where the cell frames live. A row of
    // -1 means the tap missed every row, for example on the header.
    Point p = r.location(this);
    IndexPath path = indexPathAt(p);
    if (path.row >= 0) simulateSelectRow(path);
  });
  addGestureRecognizer(tap);
}

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
  dataSource_ = std::move(dataSource);
  // Clearing loaded_ makes the next layout pass call reloadData.
  loaded_ = false;
  setNeedsLayout();
}

int TableView::numberOfRows(int section) const {
  // An out-of-range section counts as 0 rows, so cellForRow's single row check also covers a bad
  // section.
  if (section < 0 || section >= numberOfSections()) return 0;
  return static_cast<int>(rows_[static_cast<std::size_t>(section)].size());
}

std::shared_ptr<TableViewCell> TableView::cellForRow(IndexPath p) const {
  if (p.row < 0 || p.row >= numberOfRows(p.section)) return nullptr;
  return rows_[static_cast<std::size_t>(p.section)][static_cast<std::size_t>(p.row)];
}

void TableView::reloadData() {
  // The count includes reloads started by layout and by an inconsistent deleteRows.
  ++reloadCount_;
  loaded_ = true;
  // Old cells are detached before rows_ is cleared, so no cell from an earlier load stays in the
  // view tree.
  for (auto& section : rows_) {
    for (auto& cell : section) cell->removeFromSuperview();
  }
  rows_.clear();
  // With no live data source, rows_ stays empty and placeRows only places the header.
  auto source = dataSource_.lock();
  if (source) {
    // Negative counts from the data source are treated as 0.
    int sections = std::max(0, source->numberOfSections(*this));
    for (int s = 0; s < sections; ++s) {
      std::vector<std::shared_ptr<TableViewCell>> cells;
      int count = std::max(0, source->numberOfRows(*this, s));
      for (int r = 0; r < count; ++r) {
        auto cell = source->cellForRow(*this, {s, r});
        if (!cell) cell = std::make_shared<TableViewCell>();  // a row without a cell stays blank
        cells.push_back(cell);
      }
      rows_.push_back(std::move(cells));
    }
  }
  placeRows();
}

void TableView::deleteRows(const std::vector<IndexPath>& paths) {
  for (auto& p : paths) {
    // Cells are detached while the given indices still match rows_.
    auto cell = cellForRow(p);
    if (cell) cell->removeFromSuperview();
  }
  // Remove from the back so earlier indices stay valid.
  auto sorted = paths;
  // Sorting in descending order lets each erase leave the indices still to come unchanged. For
  // example, deleting rows 1 and 3 of section 0 erases 3 first, then 1.
  std::sort(sorted.begin(), sorted.end(), [](const IndexPath& a, const IndexPath& b) {
    return a.section != b.section ? a.section > b.section : a.row > b.row;
  });
  for (auto& p : sorted) {
    // Paths that are out of range are skipped.
    if (!cellForRow(p)) continue;
    auto& section = rows_[static_cast<std::size_t>(p.section)];
    section.erase(section.begin() + p.row);
  }
  auto source = dataSource_.lock();
  bool consistent = true;
  // Only the sections the table holds are compared. With no data source the loop does not run and
  // the rows are kept.
  for (int s = 0; source && s < numberOfSections(); ++s)
    consistent &= source->numberOfRows(*this, s) == numberOfRows(s);
  if (!consistent) {
    // The model disagrees with the rows left: show what the model says instead of stale rows.
    foundation::log("[Table] row count after deletion differs from the data source; reloading");
    // reloadData rebuilds every cell from the model and calls placeRows itself, so the function
    // returns here.
    reloadData();
    return;
  }
  placeRows();
}

void TableView::setTableHeaderView(std::shared_ptr<View> header) {
  // Replacing the header detaches the old one; a null header just removes it.
  if (header_) header_->removeFromSuperview();
  header_ = std::move(header);
  if (header_) addSubview(header_);
  placeRows();
}

void TableView::setRowHeight(double height) {
  // A negative height is clamped to 0.
  rowHeight_ = std::max(0.0, height);
  placeRows();
}

void TableView::layoutSubviews() {
  // The lazy first load happens only when a data source is still alive and no reload has run since
  // it was set.
  if (!loaded_ && !dataSource_.expired()) reloadData();
  ScrollView::layoutSubviews();
  // Rows are placed after ScrollView's layout so the width comes from the current bounds.
  placeRows();
}

void TableView::placeRows() {
  double width = bounds().width();
  double y = 0;
  if (header_) {
    // The header keeps its own height and is stretched to the table's width.
    header_->setFrame(Rect::make(0, 0, width, header_->frame().height()));
    y = header_->frame().height();
  }
  auto delegate = delegate_.lock();
  for (std::size_t s = 0; s < rows_.size(); ++s) {
    for (std::size_t r = 0; r < rows_[s].size(); ++r) {
      auto& cell = rows_[s][r];
      // A negative height from the delegate, or no delegate, falls back to rowHeight_. Subtitle
      // rows never go below 58: with rowHeight 44 a subtitle row is 58 and a basic row is 44, and
      // with rowHeight 70 both are 70.
      double h = delegate ? delegate->heightForRow(*this, {static_cast<int>(s), static_cast<int>(r)}) : -1;
      if (h < 0)
        h = cell->style() == TableViewCellStyle::subtitle
                ? std::max(rowHeight_, TableViewCell::kSubtitleHeight)
                : rowHeight_;
      // Cells made by a reload, or detached earlier, are added to the table here.
      if (cell->superview() != this) addSubview(cell);
      cell->setFrame(Rect::make(0, y, width, h));
      y += h;
    }
  }
  // The content height is the header plus every row, which is what the scroll view can reach.
  setContentSize({width, y});
}

IndexPath TableView::indexPathAt(Point p) const {
  for (std::size_t s = 0; s < rows_.size(); ++s) {
    for (std::size_t r = 0; r < rows_[s].size(); ++r) {
      // A linear scan in which the first cell frame containing the point wins.
      if (rows_[s][r]->frame().contains(p)) return {static_cast<int>(s), static_cast<int>(r)};
    }
  }
  // A row of -1 is the "no row" answer that the tap handler checks.
  return {0, -1};
}

void TableView::simulateSelectRow(IndexPath p) {
  if (!cellForRow(p)) return;
  // keep holds the table alive while the delegate's handler runs, even if that handler drops the
  // table.
  auto keep = weak_from_this().lock();
  if (auto delegate = delegate_.lock()) delegate->didSelectRow(*this, p);
}

bool TableView::simulateSwipeToDelete(IndexPath p) {
  auto source = dataSource_.lock();
  // Returns false without calling commitDelete when there is no data source, the row is out of
  // range or the data source refuses the edit.
  if (!source || !cellForRow(p) || !source->canEditRow(*this, p)) return false;
  auto keep = weak_from_this().lock();
  // The table removes nothing here itself; rows change only if commitDelete calls deleteRows.
  source->commitDelete(*this, p);
  return true;
}

}  // namespace ui
