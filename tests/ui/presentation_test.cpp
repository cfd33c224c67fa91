/*
 * Checks view-controller loading, presentation and dismissal through a JournalController that
 * writes each lifecycle call as a line into a vector owned by the fixture. PresentationTest
 * installs such a controller as the window's root in SetUp, runs until idle and then clears the
 * journal, so each test sees only the entries its own steps cause. Animated transitions are driven
 * with advance and unanimated ones with runUntilIdle. The journal is then compared with the exact
 * order of load, appear and disappear lines expected for each presentation style.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/log.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"
#include "ui_fixture.h"

namespace {

using namespace ui;
using uitest::UiTest;

// Records its lifecycle calls into a shared journal.
class JournalController : public ViewController {
 public:
  // The journal is held by reference, so the vector must outlive the controller; the name also
  // becomes the title.
  JournalController(std::string name, std::vector<std::string>& journal)
      : name_(std::move(name)), journal_(journal) {
    setTitle(name_);
  }
  void viewDidLoad() override { journal_.push_back(name_ + " load"); }
  void viewDidAppear(bool) override { journal_.push_back(name_ + " appear"); }
  void viewDidDisappear(bool) override { journal_.push_back(name_ + " disappear"); }
  // Layout passes are only counted, since the test relies on at least one having happened, not on
  // how many.
  void viewDidLayoutSubviews() override { ++layouts; }
  int layouts = 0;

 private:
  std::string name_;
  std::vector<std::string>& journal_;
};

class PresentationTest : public UiTest {
 protected:
  // runUntilIdle lets the root finish loading and appearing; clearing afterwards drops its lines
  // so tests see only what they cause.
  void SetUp() override {
    UiTest::SetUp();
    window->setRootViewController(root);
    runUntilIdle();
    journal.clear();
  }
  std::shared_ptr<JournalController> make(const char* name, ModalPresentationStyle style) {
    auto vc = std::make_shared<JournalController>(name, journal);
    vc->setModalPresentationStyle(style);
    return vc;
  }
  // journal is declared before root, so it is constructed before root binds a reference to it;
  // moving it below root would hand root a reference to an unconstructed vector.
  std::vector<std::string> journal;
  std::shared_ptr<Window> window = std::make_shared<Window>(DisplayEnvironment::phone());
  std::shared_ptr<JournalController> root = std::make_shared<JournalController>("root", journal);
};

TEST_F(PresentationTest, RootLoadsOnceAppearsAndLaysOut) {
  auto fresh = std::make_shared<JournalController>("fresh", journal);
  EXPECT_FALSE(fresh->isViewLoaded());
  // Calling view twice loads only once, so the journal holds a single load line.
  fresh->view();
  fresh->view();
  EXPECT_EQ(journal, (std::vector<std::string>{"fresh load"}));
  // Installing the root in SetUp sized its view to the window and ran at least one layout pass.
  EXPECT_EQ(root->view()->frame(), window->bounds());
  EXPECT_EQ(root->window(), window.get());
  EXPECT_GE(root->layouts, 1);
}

TEST_F(PresentationTest, FullScreenDismissalMakesThePresenterAppearAgainSheetsDoNot) {
  struct Case {
    ModalPresentationStyle style;
    bool animated;
    bool reappears;
  };
  for (Case c : {Case{ModalPresentationStyle::fullScreen, false, true},
                 Case{ModalPresentationStyle::fullScreen, true, true},
                 Case{ModalPresentationStyle::pageSheet, true, false},
                 Case{ModalPresentationStyle::overFullScreen, true, false}}) {
    // Each case is tagged with twice the style's numeric value plus one when animated, so a
    // failure shows which combination ran.
    SCOPED_TRACE(static_cast<int>(c.style) * 2 + c.animated);
    journal.clear();
    auto shown = make("nav", c.style);
    bool presented = false, dismissed = false;
    // The presenter and presented links are set at once, and the presented view is already in a
    // window before any animation runs.
    root->present(shown, c.animated, [&] { presented = true; });
    EXPECT_EQ(root->presentedViewController(), shown);
    EXPECT_EQ(shown->presentingViewController(), root);
    EXPECT_TRUE(shown->view()->window());
    runUntilIdle();
    // Without animation the completion runs once the loop is idle; with animation it waits for the
    // 0.3-second transition.
    EXPECT_EQ(presented, !c.animated);
    advance(c.animated ? 0.3 : 0);
    EXPECT_TRUE(presented);

    root->dismiss(c.animated, [&] { dismissed = true; });
    EXPECT_FALSE(dismissed);  // never inside the call, even without animation
    // An animated dismissal still shows the controller at 0.29 seconds and finishes at 0.30.
    if (c.animated) {
      advance(0.29);
      EXPECT_FALSE(dismissed);
      EXPECT_EQ(root->presentedViewController(), shown);
      advance(0.01);
    }
    runUntilIdle();
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(shown->view()->window(), nullptr);
    std::vector<std::string> expected{"nav load", "nav appear"};
    // Only full-screen presentation makes the root disappear and later reappear; the sheet and
    // over-full-screen styles leave it on screen, so its lines are absent.
    if (c.style == ModalPresentationStyle::fullScreen) expected.push_back("root disappear");
    expected.push_back("nav disappear");
    if (c.reappears) expected.push_back("root appear");
    EXPECT_EQ(journal, expected);
  }
}

TEST_F(PresentationTest, SecondDismissalWhileOneIsUnderWayIsIgnored) {
  auto sheet = make("sheet", ModalPresentationStyle::pageSheet);
  root->present(sheet, true);
  advance(0.3);
  int firstCompletions = 0, secondCompletions = 0;
  root->dismiss(true, [&] { ++firstCompletions; });
  // The sheet's own dismiss arrives while the root's is under way; it is ignored and its
  // completion never runs, even after a full second.
  sheet->dismiss(true, [&] { ++secondCompletions; });
  EXPECT_TRUE(sheet->isBeingDismissed());
  advance(1);
  EXPECT_EQ(firstCompletions, 1);
  EXPECT_EQ(secondCompletions, 0);
  EXPECT_EQ(root->presentedViewController(), nullptr);
  // The sheet can be presented again afterwards.
  root->present(sheet, false);
  runUntilIdle();
  EXPECT_EQ(root->presentedViewController(), sheet);
}

TEST_F(PresentationTest, SheetOpensAtItsFirstDetentWithGrabberAndRadius) {
  auto sheet = make("search", ModalPresentationStyle::pageSheet);
  auto* settings = sheet->sheetPresentationController();
  ASSERT_NE(settings, nullptr);
  // The detents list is ordered and the sheet opens at its first entry, medium, which on the
  // 844-point phone is the lower half: y 422, height 422.
  settings->detents = {SheetDetent::medium, SheetDetent::large};
  settings->prefersGrabberVisible = true;
  settings->preferredCornerRadius = 16;
  root->present(sheet, true);
  // Halfway through the 0.3-second transition the presented frame's top is still below its final
  // edge at 422.
  advance(0.15);
  // Sliding up from below the screen.
  EXPECT_GT(sheet->view()->presented().frame.minY(), 422);
  advance(0.15);
  EXPECT_EQ(sheet->view()->frame(), Rect::make(0, 422, 390, 422));
  EXPECT_EQ(sheet->view()->layer().cornerRadius(), 16);
  // Only sheet styles get a sheet presentation controller; a full-screen controller returns null.
  EXPECT_EQ(make("full", ModalPresentationStyle::fullScreen)->sheetPresentationController(), nullptr);

  // An interactive dismissal ends like an animated one and clears the presented link after 0.3
  // seconds.
  sheet->simulateInteractiveDismiss();
  advance(0.3);
  EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(PresentationTest, CrossDissolveFadesTheOverlayIn) {
  auto picker = make("picker", ModalPresentationStyle::overFullScreen);
  picker->setModalTransitionStyle(ModalTransitionStyle::crossDissolve);
  root->present(picker, true);
  // Over-full-screen presentation places the controller's view inside an overlay whose alpha is
  // faded, and the overlay exists as soon as present returns.
  View* overlay = picker->view()->superview();
  ASSERT_NE(overlay, nullptr);
  advance(0.15);
  // Midway through the 0.3 seconds the alpha is half, so the fade advances evenly with time.
  EXPECT_NEAR(overlay->presented().alpha, 0.5, 1e-6);
  EXPECT_EQ(picker->view()->frame(), window->bounds());
  advance(0.15);
  EXPECT_EQ(overlay->presented().alpha, 1);
}

TEST_F(PresentationTest, PresentingOverAPresentationIsRefusedWithALogLine) {
  foundation::LogCapture logs;
  auto a = make("a", ModalPresentationStyle::pageSheet), b = make("b", ModalPresentationStyle::pageSheet);
  bool bDone = false;
  root->present(a, false);
  // b is refused because root already presents a; its completion never runs and exactly one line
  // goes to standard output.
  root->present(b, false, [&] { bDone = true; });
  runUntilIdle();
  EXPECT_EQ(root->presentedViewController(), a);
  EXPECT_FALSE(bDone);
  ASSERT_EQ(logs.standardOutput().size(), 1u);
  EXPECT_NE(logs.standardOutput()[0].find("already presenting"), std::string::npos);
  // The window's top controller stays a, the presentation that was accepted.
  EXPECT_EQ(window->topViewController(), a);
}

TEST_F(PresentationTest, DismissRequestedDuringPresentationWaitsForIt) {
  auto sheet = make("sheet", ModalPresentationStyle::pageSheet);
  bool dismissed = false;
  root->present(sheet, true);
  advance(0.1);
  // Dismiss requested 0.1 seconds into the presentation waits for it to end at 0.3, then takes its
  // own 0.3 seconds, so it is not done at 0.3 in total and is done by 0.6.
  root->dismiss(true, [&] { dismissed = true; });
  advance(0.2);
  EXPECT_FALSE(dismissed);
  advance(0.3);
  EXPECT_TRUE(dismissed);
  // A page sheet leaves the root on screen, so no root lines appear.
  EXPECT_EQ(journal, (std::vector<std::string>{"sheet load", "sheet appear", "sheet disappear"}));
}

}  // namespace
