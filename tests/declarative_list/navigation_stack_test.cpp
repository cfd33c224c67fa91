/*
 * Tests NavigationStack's bar layout for inline and large titles, and the dismiss action it offers
 * through the environment. The layout test puts a stack of fixed size into a plain window and
 * reads frames after one layout pass; the dismissal test presents a HostingController that holds
 * the stack and calls dismiss from a view inside it. The UiTest virtual clock is advanced one
 * second after present and dismiss so their animations finish before checks.
 */
#include "platform/ui/declarative/navigation_stack.h"

#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/declarative/environment.h"
#include "platform/ui/declarative/hosting_controller.h"
#include "platform/ui/window.h"
#include "ui/ui_fixture.h"

namespace {

using namespace ui;
using namespace ui::declarative;
// Views on the virtual clock.
class NavigationStackTest : public uitest::UiTest {};

TEST_F(NavigationStackTest, TheBarCarriesTheTitleInlineOrLargeAndTheTrailingItem) {
  // Automatic mode is expected to show the large 34-point title for this stack.
  for (TitleDisplayMode mode : {TitleDisplayMode::inlineTitle, TitleDisplayMode::automatic}) {
    const bool inlineTitle = mode == TitleDisplayMode::inlineTitle;
    SCOPED_TRACE(inlineTitle ? "inline" : "large");
    auto content = std::make_shared<View>();
    auto stack = std::make_shared<NavigationStack>(content);
    auto done = Button::make();
    done->setTitle("Done");
    stack->setNavigationTitle("Quests");
    stack->setTitleDisplayMode(mode);
    stack->setTrailingToolbarItem(done);
    Window window(DisplayEnvironment::phone());
    // A fixed frame of 390 × 400 gives the expected positions below.
    stack->setFrame(Rect::make(0, 0, 390, 400));
    window.addSubview(stack);
    window.layoutNow();

    const Rect title = stack->titleLabel()->frame();
    EXPECT_EQ(stack->titleLabel()->text(), "Quests");
    EXPECT_EQ(stack->titleLabel()->font().size, inlineTitle ? 17 : 34);
    // The trailing item sits at the bar's trailing edge, centred on the bar's height.
    EXPECT_DOUBLE_EQ(done->frame().maxX(), 390 - NavigationStack::kBarMargin);
    EXPECT_DOUBLE_EQ(done->frame().midY(), NavigationStack::kBarHeight / 2);
    if (inlineTitle) {
      EXPECT_DOUBLE_EQ(title.midX(), 195);
      EXPECT_DOUBLE_EQ(title.midY(), NavigationStack::kBarHeight / 2);
      // The centred inline title must end before the Done button starts.
      EXPECT_LE(title.maxX(), done->frame().minX());
      // Content fills everything below the bar: 400 − kBarHeight points tall.
      EXPECT_EQ(content->frame(),
                Rect::make(0, NavigationStack::kBarHeight, 390, 400 - NavigationStack::kBarHeight));
    } else {
      // A large title sits under the bar, and the content begins right under the title.
      EXPECT_GE(title.minY(), NavigationStack::kBarHeight);
      EXPECT_DOUBLE_EQ(content->frame().minY(), title.maxY());
    }
  }
}

TEST_F(NavigationStackTest, TheEnvironmentsDismissClosesThePresentationShowingTheContent) {
  auto window = std::make_shared<Window>(DisplayEnvironment::phone());
  auto root = std::make_shared<ViewController>();
  window->setRootViewController(root);
  runUntilIdle();

  auto deep = std::make_shared<View>();
  auto content = std::make_shared<NavigationStack>(deep);
  // Outside any host, dismissing does nothing (and does not crash).
  environmentDismiss (*deep)();

  auto host = std::make_shared<HostingController>();
  host->setRootView(content, {});
  root->present(host, true);
  advance(1);
  ASSERT_EQ(root->presentedViewController(), host);

  // The call is made on the stack's content view, one level below the host's root, so the host has
  // to be found from there.
  environmentDismiss (*deep)();
  // Dismissal begins at once but is animated; one second later the root no longer presents the
  // host.
  EXPECT_TRUE(host->isBeingDismissed());
  advance(1);
  EXPECT_EQ(root->presentedViewController(), nullptr);
  // The root's view stays in the window after the dismissal.
  EXPECT_EQ(root->view()->window(), window.get());
}

}  // namespace
