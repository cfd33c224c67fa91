#include "platform/ui/view_lookup.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/foundation/main_queue.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"
#include "ui_fixture.h"

namespace {

using namespace ui;
using uitest::UiTest;

std::shared_ptr<View> named(const char* name, Rect frame) {
  auto view = std::make_shared<View>(frame);
  view->setDebugName(name);
  return view;
}

// A phone window whose root screen holds a "button" at the back and another, in a panel, in front
// of it at the same place.
struct Scene {
  Scene() {
    window->setRootViewController(root);
    foundation::MainQueue::main().runUntilIdle();
    root->view()->addSubview(back);
    root->view()->addSubview(panel);
    panel->addSubview(front);
  }
  std::shared_ptr<Window> window = std::make_shared<Window>(DisplayEnvironment::phone());
  std::shared_ptr<ViewController> root = std::make_shared<ViewController>();
  std::shared_ptr<View> back = named("button", Rect::make(100, 300, 80, 40));
  std::shared_ptr<View> panel = named("panel", Rect::make(100, 300, 80, 40));
  std::shared_ptr<View> front = named("button", Rect::make(0, 0, 80, 40));
};

TEST_F(UiTest, TheFrontMostViewThatCanBeSeenAndTouchedWins) {
  enum class Found { front, back, none };
  struct Case {
    const char* label;
    std::function<void(Scene&)> change;
    Found found;
  };
  // While the panel is there it covers the back button, so skipping the front one finds nothing.
  const Case cases[] = {
      {"both shown", [](Scene&) {}, Found::front},
      {"front hidden", [](Scene& s) { s.front->setHidden(true); }, Found::none},
      {"front transparent", [](Scene& s) { s.front->setAlpha(0); }, Found::none},
      {"clipped out of its panel",
       [](Scene& s) {
         s.panel->setClipsToBounds(true);
         s.front->setFrame(Rect::make(0, 60, 80, 40));
       },
       Found::none},
      {"panel outside the window", [](Scene& s) { s.panel->setFrame(Rect::make(100, 900, 80, 40)); },
       Found::back},
      {"panel hidden", [](Scene& s) { s.panel->setHidden(true); }, Found::back},
      {"panel transparent", [](Scene& s) { s.panel->setAlpha(0); }, Found::back},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Scene s;
    c.change(s);
    const auto expected = c.found == Found::front ? s.front : c.found == Found::back ? s.back : nullptr;
    EXPECT_EQ(findVisibleView(*s.window, "button"), expected);
  }
}

TEST_F(UiTest, AViewCoveredByAnotherOrUnknownIsNotFound) {
  Scene s;
  // The panel covers the back button and takes its touches; without the front button there,
  // the back one cannot be reached.
  s.front->removeFromSuperview();
  EXPECT_EQ(findVisibleView(*s.window, "button"), nullptr);
  s.panel->setUserInteractionEnabled(false);  // touches now pass through to the back button
  EXPECT_EQ(findVisibleView(*s.window, "button"), s.back);
  EXPECT_EQ(findVisibleView(*s.window, "noSuchView"), nullptr);
}

TEST_F(UiTest, APresentedScreenHidesTheScreensBelowIt) {
  Scene s;
  struct Case {
    ModalPresentationStyle style;
    bool withButton;
  };
  for (const Case& c :
       {Case{ModalPresentationStyle::fullScreen, true}, Case{ModalPresentationStyle::fullScreen, false},
        Case{ModalPresentationStyle::pageSheet, false}}) {
    SCOPED_TRACE(static_cast<int>(c.style) * 2 + c.withButton);
    auto presented = std::make_shared<ViewController>();
    presented->setModalPresentationStyle(c.style);
    auto own = named("button", Rect::make(20, 700, 80, 40));
    if (c.withButton) presented->view()->addSubview(own);
    s.root->present(presented, false);
    runUntilIdle();
    EXPECT_EQ(findVisibleView(*s.window, "button"), c.withButton ? own : nullptr);
    s.root->dismiss(false);
    runUntilIdle();
    EXPECT_EQ(findVisibleView(*s.window, "button"), s.front) << "the root's button is back in reach";
  }
}

TEST_F(UiTest, ATapLandsAtTheViewsCentreInWindowPoints) {
  Scene s;
  EXPECT_EQ(tapPoint(*s.front), (Point{140, 320}));
  s.panel->setBounds(Rect::make(10, 20, 80, 40));  // scrolled content
  EXPECT_EQ(tapPoint(*s.front), (Point{130, 300}));
}

}  // namespace
