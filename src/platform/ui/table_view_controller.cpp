/*
 * Makes the controller's view a table the size of the display bounds, with the controller as its
 * data source and delegate, and returns that view cast to TableView.
 */
#include "platform/ui/table_view_controller.h"

namespace ui {

std::shared_ptr<TableView> TableViewController::tableView() {
  return std::static_pointer_cast<TableView>(view());
}

void TableViewController::loadView() {
  auto table = std::make_shared<TableView>(displayEnvironment().bounds());
  auto self = std::static_pointer_cast<TableViewController>(shared_from_this());
  // The table holds both roles weakly, so the controller and its view do not own each other.
  table->setDataSource(std::static_pointer_cast<TableViewDataSource>(self));
  table->setDelegate(std::static_pointer_cast<TableViewDelegate>(self));
  setView(table);
}

}  // namespace ui
