#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"

namespace ui {

class TableView;

struct IndexPath {
  int section = 0;
  int row = 0;
  friend bool operator==(const IndexPath&, const IndexPath&) = default;
};

enum class TableViewCellStyle { basic, subtitle };

// One row: an image on the left, a title and (subtitle style) a detail line under it.
class TableViewCell : public View {
 public:
  explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::basic,
                         std::string reuseIdentifier = "");

  TableViewCellStyle style() const { return style_; }
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  const std::shared_ptr<Label>& textLabel() const { return textLabel_; }
  // Null for the basic style.
  const std::shared_ptr<Label>& detailTextLabel() const { return detailTextLabel_; }
  const std::shared_ptr<ImageView>& imageView() const { return imageView_; }

  static constexpr double kDefaultHeight = 44;
  static constexpr double kSubtitleHeight = 58;
  void layoutSubviews() override;

 private:
  TableViewCellStyle style_;
  std::string reuseIdentifier_;
  std::shared_ptr<Label> textLabel_;
  std::shared_ptr<Label> detailTextLabel_;
  std::shared_ptr<ImageView> imageView_;
};

class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  virtual int numberOfSections(TableView&) { return 1; }
  virtual int numberOfRows(TableView& table, int section) = 0;
  virtual std::shared_ptr<TableViewCell> cellForRow(TableView& table, IndexPath indexPath) = 0;
  // Swipe to delete: rows that can be edited show a Delete action; committing it calls
  // commitDelete, which updates the model and calls deleteRows.
  virtual bool canEditRow(TableView&, IndexPath) { return false; }
  virtual void commitDelete(TableView&, IndexPath) {}
};

class TableViewDelegate {
 public:
  virtual ~TableViewDelegate() = default;
  virtual void didSelectRow(TableView&, IndexPath) {}
  // Negative: the table's row height.
  virtual double heightForRow(TableView&, IndexPath) { return -1; }
};

// A vertical list of rows asked from its data source. Cells are made fresh for every row on each
// reload (no reuse) and stacked under the optional header view.
class TableView : public ScrollView {
 public:
  TableView();
  explicit TableView(const Rect& frame);

  void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
  void setDelegate(std::weak_ptr<TableViewDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
  std::shared_ptr<TableViewDelegate> delegate() const { return delegate_.lock(); }

  // Asks the data source again for every row.
  void reloadData();
  int reloadCount() const { return reloadCount_; }
  int numberOfSections() const { return static_cast<int>(rows_.size()); }
  int numberOfRows(int section = 0) const;
  // The cell shown for the row (null when out of range).
  std::shared_ptr<TableViewCell> cellForRow(IndexPath indexPath) const;

  // Removes rows the data source has already dropped from its model.
  void deleteRows(const std::vector<IndexPath>& indexPaths);

  const std::shared_ptr<View>& tableHeaderView() const { return header_; }
  // Keeps the header's height; it spans the table's width.
  void setTableHeaderView(std::shared_ptr<View> header);
  double rowHeight() const { return rowHeight_; }
  void setRowHeight(double height);

  // A user's tap on the row (the delegate hears didSelectRow).
  void simulateSelectRow(IndexPath indexPath);
  // A user's swipe on the row and tap on Delete; false when the row cannot be edited.
  bool simulateSwipeToDelete(IndexPath indexPath);

  void layoutSubviews() override;

 private:
  void setupTable();
  void placeRows();
  IndexPath indexPathAt(Point contentPoint) const;

  std::weak_ptr<TableViewDataSource> dataSource_;
  std::weak_ptr<TableViewDelegate> delegate_;
  std::vector<std::vector<std::shared_ptr<TableViewCell>>> rows_;
  std::shared_ptr<View> header_;
  double rowHeight_ = TableViewCell::kDefaultHeight;
  int reloadCount_ = 0;
  bool loaded_ = false;
};

}  // namespace ui
