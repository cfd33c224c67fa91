#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/activity_view_controller.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/layout_constraint.h"
#include "platform/ui/table_view_controller.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"
#include "ui_fixture.h"

namespace {

using namespace ui;
using uitest::UiTest;

// One screen's window with a bar pinned under its safe top, as an app's content would be.
struct Display {
  explicit Display(const DisplayEnvironment& environment)
      : window(std::make_shared<Window>(environment)),
        root(std::make_shared<ViewController>()),
        bar(std::make_shared<View>()) {
    window->setRootViewController(root);
    bar->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->view()->addSubview(bar);
    const auto& content = root->view();
    LayoutConstraint::activate({
        bar->topAnchor().equalTo(content->safeAreaLayoutGuide().topAnchor()),
        bar->leadingAnchor().equalTo(content->leadingAnchor()),
        bar->trailingAnchor().equalTo(content->trailingAnchor()),
        bar->heightAnchor().equalToConstant(44),
    });
  }
  std::shared_ptr<Window> window;
  std::shared_ptr<ViewController> root;
  std::shared_ptr<View> bar;
};

TEST_F(UiTest, APhoneAndACarWindowEachLayOutAndPresentForTheirOwnDisplay) {
  Display phone(DisplayEnvironment::phone());
  Display car(DisplayEnvironment::carPlay());

  // Both are live at once; each lays out against its own size and safe area.
  auto sheetOnPhone = std::make_shared<ViewController>();
  auto sheetOnCar = std::make_shared<ViewController>();
  phone.root->present(sheetOnPhone, true);
  car.root->present(sheetOnCar, true);
  auto alertOnCar = std::make_shared<AlertController>("title", "message");
  auto alertOnPhone = std::make_shared<AlertController>("title", "message");
  sheetOnCar->present(alertOnCar, true);
  sheetOnPhone->present(alertOnPhone, true);
  advance(0.3);
  runUntilIdle();

  EXPECT_EQ(phone.root->view()->frame(), Rect::make(0, 0, 390, 844));
  EXPECT_EQ(car.root->view()->frame(), Rect::make(0, 0, 800, 480));
  EXPECT_EQ(phone.bar->frame(), Rect::make(0, 47, 390, 44));
  EXPECT_EQ(car.bar->frame(), Rect::make(0, 0, 800, 44));
  EXPECT_EQ(phone.bar->displayEnvironment().idiom, UserInterfaceIdiom::phone);
  EXPECT_EQ(car.bar->displayEnvironment().idiom, UserInterfaceIdiom::carPlay);
  EXPECT_EQ(car.bar->displayEnvironment().scale(), 2);

  // A large sheet opens just below each screen's safe top.
  EXPECT_EQ(sheetOnPhone->view()->frame(), Rect::make(0, 57, 390, 787));
  EXPECT_EQ(sheetOnCar->view()->frame(), Rect::make(0, 10, 800, 470));
  // A controller presented above another takes the window's display, not a default phone's.
  EXPECT_EQ(alertOnCar->displayEnvironment().idiom, UserInterfaceIdiom::carPlay);
  EXPECT_EQ(alertOnCar->view()->bounds().size, (Size{800, 480}));
  EXPECT_EQ(alertOnPhone->view()->bounds().size, (Size{390, 844}));
}

TEST_F(UiTest, ControllersLoadTheirViewsForTheDisplayTheyWillBeShownOn) {
  // Before any window, views assume a phone.
  auto loose = std::make_shared<TableViewController>();
  EXPECT_EQ(loose->displayEnvironment().idiom, UserInterfaceIdiom::phone);
  EXPECT_EQ(loose->view()->bounds().size, (Size{390, 844}));

  // A root controller loads its view for the window it is installed in; a presented one for the
  // window of the controller presenting it.
  auto pad = std::make_shared<Window>(DisplayEnvironment::pad());
  auto root = std::make_shared<TableViewController>();
  pad->setRootViewController(root);
  EXPECT_EQ(root->tableView()->bounds().size, (Size{820, 1180}));
  auto table = std::make_shared<TableViewController>();
  table->setModalPresentationStyle(ModalPresentationStyle::fullScreen);
  root->present(table, false);
  EXPECT_EQ(table->displayEnvironment().idiom, UserInterfaceIdiom::pad);
  EXPECT_EQ(table->tableView()->bounds().size, (Size{820, 1180}));
  runUntilIdle();
  EXPECT_EQ(table->view()->window(), pad.get());
}

}  // namespace
