#pragma once

#include <memory>

#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace ui {

enum class TableViewStyle { plain, grouped };

// A controller whose view is a table; it is the table's data source and delegate, so a subclass
// overrides the row methods it needs.
class TableViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
 public:
  explicit TableViewController(TableViewStyle style = TableViewStyle::plain) : style_(style) {}

  // Loads the view on first access.
  std::shared_ptr<TableView> tableView();
  TableViewStyle style() const { return style_; }

  void loadView() override;
  int numberOfRows(TableView&, int) override { return 0; }
  std::shared_ptr<TableViewCell> cellForRow(TableView&, IndexPath) override { return nullptr; }

 private:
  TableViewStyle style_;
};

}  // namespace ui
