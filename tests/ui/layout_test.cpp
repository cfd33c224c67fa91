/*
 * Exercises the constraint layout engine on a phone-sized map screen and on small content-sized
 * arrangements. The constrained() helper opts a view into constraint layout and gives it a debug
 * name, which then appears in conflict log lines. MapScreen builds its hierarchy, activates its
 * whole constraint table and lays out once in its constructor, so each test starts from placed
 * frames. Tests then change constants, hidden state or arranged subviews and relayout, either with
 * layoutIfNeeded or by letting the main queue run. The remaining cases cover stack views,
 * intrinsic sizes, label wrapping and font shrinking, priority conflicts, and degenerate or
 * non-finite input.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/foundation/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_constraint.h"
#include "platform/ui/stack_view.h"
#include "platform/ui/window.h"
#include "ui_fixture.h"

namespace {

using namespace ui;
using uitest::UiTest;

template <typename T = View>
std::shared_ptr<T> constrained(const char* name) {
  auto v = std::make_shared<T>();
  // With autoresizing translation off, only the activated constraints decide this view's frame.
  v->setTranslatesAutoresizingMaskIntoConstraints(false);
  // The debug name is what a conflict log line prints, as in "box.width == 80 @500" below.
  v->setDebugName(name);
  return v;
}

// A button fixed at 50 × 50, so the stack sizes below add up exactly.
std::shared_ptr<Button> squareButton(const char* name) {
  auto b = constrained<Button>(name);
  LayoutConstraint::activate({b->widthAnchor().equalToConstant(50), b->heightAnchor().equalToConstant(50)});
  return b;
}

// The phone map screen's controls, placed by their constraint table.
struct MapScreen {
  std::shared_ptr<Window> window = std::make_shared<Window>(DisplayEnvironment::phone());
  // Members initialise in declaration order, so the window exists before root copies its bounds.
  std::shared_ptr<View> root = std::make_shared<View>(window->bounds());
  std::shared_ptr<View> map = constrained("map");
  std::shared_ptr<StackView> buttonStack = constrained<StackView>("buttonStack");
  std::shared_ptr<Button> start = constrained<Button>("start");
  std::shared_ptr<Button> cancel = constrained<Button>("cancel");
  std::shared_ptr<StackView> actions = constrained<StackView>("actions");
  std::shared_ptr<Button> share = squareButton("share"), quests = squareButton("quests"),
                          waypoint = squareButton("waypoint"), locate = squareButton("locate");
  std::shared_ptr<View> searchContainer = constrained("searchContainer");
  std::shared_ptr<View> searchBar = constrained("searchBar");
  std::shared_ptr<View> cursor = constrained("cursor");
  // Both size constraints are kept so tests can change their constants after activation.
  ConstraintPtr cursorWidth, cursorHeight;

  MapScreen() {
    window->addSubview(root);
    // Inserting the map at index 0 keeps it behind every control added afterwards.
    root->insertSubview(map, 0);
    for (auto& v : std::initializer_list<ViewPtr>{buttonStack, actions, searchContainer, cursor})
      root->addSubview(v);
    searchContainer->addSubview(searchBar);
    // fillEqually splits the 350-wide stack into (350 − 16) / 2 = 167 per button.
    buttonStack->setDistribution(StackDistribution::fillEqually);
    buttonStack->setSpacing(16);
    buttonStack->addArrangedSubview(start);
    buttonStack->addArrangedSubview(cancel);
    actions->setAxis(LayoutAxis::vertical);
    actions->setSpacing(16);
    // The trailing alignment lines the buttons up on the stack's right edge.
    actions->setAlignment(StackAlignment::trailing);
    for (auto& b : {share, quests, waypoint, locate}) actions->addArrangedSubview(b);
    auto safe = root->safeAreaLayoutGuide();
    cursorWidth = cursor->widthAnchor().equalToConstant(336);
    cursorHeight = cursor->heightAnchor().equalToConstant(336);
    LayoutConstraint::activate({
        map->leadingAnchor().equalTo(root->leadingAnchor()),
        map->trailingAnchor().equalTo(root->trailingAnchor()),
        map->topAnchor().equalTo(root->topAnchor()),
        map->bottomAnchor().equalTo(root->bottomAnchor()),
        buttonStack->bottomAnchor().equalTo(safe.bottomAnchor(), -24),
        buttonStack->leadingAnchor().equalTo(root->leadingAnchor(), 20),
        buttonStack->trailingAnchor().equalTo(root->trailingAnchor(), -20),
        buttonStack->heightAnchor().equalToConstant(56),
        actions->trailingAnchor().equalTo(root->trailingAnchor(), -20),
        actions->bottomAnchor().equalTo(safe.bottomAnchor(), -100),
        searchContainer->leadingAnchor().equalTo(root->leadingAnchor(), 16),
        searchContainer->trailingAnchor().equalTo(root->trailingAnchor(), -16),
        searchContainer->bottomAnchor().equalTo(safe.bottomAnchor(), -20),
        searchContainer->heightAnchor().equalToConstant(56),
        searchBar->leadingAnchor().equalTo(searchContainer->leadingAnchor()),
        searchBar->trailingAnchor().equalTo(searchContainer->trailingAnchor()),
        searchBar->topAnchor().equalTo(searchContainer->topAnchor()),
        searchBar->bottomAnchor().equalTo(searchContainer->bottomAnchor()),
        cursor->centerXAnchor().equalTo(root->centerXAnchor()),
        cursor->centerYAnchor().equalTo(root->centerYAnchor()),
        cursorWidth,
        cursorHeight,
    });
    // Layout runs here so the frames are final by the time the constructor returns.
    root->layoutIfNeeded();
  }
};

TEST_F(UiTest, MapScreenConstraintTablePlacesEveryControl) {
  MapScreen s;
  // 844 - 34 safe bottom = 810.
  EXPECT_EQ(s.map->frame(), Rect::make(0, 0, 390, 844));
  // The button stack is 390 − 2 × 20 = 350 wide, its bottom at 810 − 24 = 786 and its top at 786 −
  // 56 = 730.
  EXPECT_EQ(s.buttonStack->frame(), Rect::make(20, 730, 350, 56));
  EXPECT_EQ(s.start->frame(), Rect::make(0, 0, 167, 56));
  EXPECT_EQ(s.cancel->frame(), Rect::make(183, 0, 167, 56));
  // The actions stack's bottom sits at 810 − 100 = 710, and its height is 4 × 50 + 3 × 16 = 248.
  EXPECT_EQ(s.actions->frame(), Rect::make(320, 710 - 248, 50, 248));
  // The fourth button is at 3 × (50 + 16) = 198.
  EXPECT_EQ(s.locate->frame(), Rect::make(0, 198, 50, 50));
  // The search container's bottom is at 810 − 20 = 790, so its top is 734; its width is 390 − 32 =
  // 358.
  EXPECT_EQ(s.searchContainer->frame(), Rect::make(16, 734, 358, 56));
  EXPECT_EQ(s.searchBar->frame(), Rect::make(0, 0, 358, 56));
  // The cursor is centred: (390 − 336) / 2 = 27 and (844 − 336) / 2 = 254.
  EXPECT_EQ(s.cursor->frame(), Rect::make(27, 254, 336, 336));
}

TEST_F(UiTest, ChangedConstantAndHiddenArrangedViewRelayout) {
  MapScreen s;
  s.cursorWidth->setConstant(64);
  s.cursorHeight->setConstant(64);
  s.waypoint->setHidden(true);
  s.root->layoutIfNeeded();
  // The 64-point cursor is centred at (390 − 64) / 2 = 163 and (844 − 64) / 2 = 390.
  EXPECT_EQ(s.cursor->frame(), Rect::make(163, 390, 64, 64));
  // Three visible buttons: 3 × 50 + 2 × 16, still bottom-anchored.
  EXPECT_EQ(s.actions->frame(), Rect::make(320, 710 - 182, 50, 182));
  // With the waypoint hidden, locate moves up to 2 × 66 = 132.
  EXPECT_EQ(s.locate->frame(), Rect::make(0, 132, 50, 50));
}

TEST_F(UiTest, ArrangedSubviewInsertedAtFrontAndRemovedThroughSuperview) {
  MapScreen s;
  auto save = constrained<Button>("save");
  s.buttonStack->insertArrangedSubview(save, 0);
  s.root->layoutIfNeeded();
  ASSERT_EQ(s.buttonStack->arrangedSubviews().front(), save);
  // (350 - 2 × 16) / 3 = 106 each.
  EXPECT_EQ(save->frame(), Rect::make(0, 0, 106, 56));
  // The third of three equal buttons starts at 2 × (106 + 16) = 244.
  EXPECT_EQ(s.cancel->frame(), Rect::make(244, 0, 106, 56));

  // Removing a view from its superview also takes it out of the arranged list, so the two buttons
  // are back at 167 each.
  save->removeFromSuperview();
  s.root->layoutIfNeeded();
  EXPECT_EQ(s.buttonStack->arrangedSubviews().size(), 2u);
  EXPECT_EQ(s.start->frame(), Rect::make(0, 0, 167, 56));
}

TEST_F(UiTest, LayoutRunsOnTheNextMainQueueTurnInsideAWindow) {
  MapScreen s;
  s.cursorWidth->setConstant(100);
  // Inside a window, a constant change only schedules layout; the frame stays 336 until the main
  // queue runs.
  EXPECT_EQ(s.cursor->frame().width(), 336);
  runUntilIdle();
  EXPECT_EQ(s.cursor->frame().width(), 100);
}

// A badge sized by its content: icon 18 × 14 at +10, label after it +6, trailing −10, height 30.
TEST_F(UiTest, UnderConstrainedBadgeTakesItsContentSizeAtTheOrigin) {
  // The badge has no horizontal position or width constraint, so it stays at x 0 and takes its
  // width from its content.
  auto root = std::make_shared<View>(Rect::make(0, 0, 390, 844));
  auto badge = constrained("badge");
  auto icon = constrained<ImageView>("icon");
  auto label = constrained<Label>("label");
  label->setText("CarPlay");
  root->addSubview(badge);
  badge->addSubview(icon);
  badge->addSubview(label);
  LayoutConstraint::activate({
      icon->leadingAnchor().equalTo(badge->leadingAnchor(), 10),
      icon->centerYAnchor().equalTo(badge->centerYAnchor()),
      icon->widthAnchor().equalToConstant(18),
      icon->heightAnchor().equalToConstant(14),
      label->leadingAnchor().equalTo(icon->trailingAnchor(), 6),
      label->trailingAnchor().equalTo(badge->trailingAnchor(), -10),
      label->centerYAnchor().equalTo(badge->centerYAnchor()),
      badge->heightAnchor().equalToConstant(30),
  });
  root->layoutIfNeeded();
  Size text = label->intrinsicContentSize();
  ASSERT_GT(text.width, 0);
  EXPECT_EQ(badge->frame(), Rect::make(0, 0, 10 + 18 + 6 + text.width + 10, 30));
  // The icon is centred vertically at (30 − 14) / 2 = 8.
  EXPECT_EQ(icon->frame(), Rect::make(10, 8, 18, 14));
  // The label starts at 10 + 18 + 6 = 34.
  EXPECT_DOUBLE_EQ(label->frame().minX(), 34);
  EXPECT_DOUBLE_EQ(label->frame().width(), text.width);
  EXPECT_DOUBLE_EQ(label->frame().midY(), 15);
}

// A head-up display: stack of labels pinned inside with 12/8 margins, width at least 140.
TEST_F(UiTest, ContentSizedContainerHonoursMinimumWidthAndGrowsWithText) {
  auto window = std::make_shared<Window>(DisplayEnvironment::phone());
  auto hud = constrained("hud");
  auto stack = constrained<StackView>("hudStack");
  stack->setAxis(LayoutAxis::vertical);
  stack->setSpacing(2);
  stack->setAlignment(StackAlignment::leading);
  auto a = std::make_shared<Label>("12 km/h"), b = std::make_shared<Label>("N"),
       c = std::make_shared<Label>("");
  for (auto& l : {a, b, c}) stack->addArrangedSubview(l);
  window->addSubview(hud);
  hud->addSubview(stack);
  LayoutConstraint::activate({
      hud->topAnchor().equalTo(window->safeAreaLayoutGuide().topAnchor(), 20),
      hud->leadingAnchor().equalTo(window->leadingAnchor(), 16),
      hud->widthAnchor().greaterThanOrEqualToConstant(140),
      stack->topAnchor().equalTo(hud->topAnchor(), 8),
      stack->bottomAnchor().equalTo(hud->bottomAnchor(), -8),
      stack->leadingAnchor().equalTo(hud->leadingAnchor(), 12),
      stack->trailingAnchor().equalTo(hud->trailingAnchor(), -12),
  });
  window->layoutIfNeeded();
  // The empty third label adds no height, but the 2-point spacing before it still counts.
  double lines = a->intrinsicContentSize().height + 2 + b->intrinsicContentSize().height + 2 + 0;
  // The top is the safe-area top plus 20, and the leading edge is 16.
  EXPECT_EQ(hud->frame().origin, (Point{16, 67}));
  EXPECT_DOUBLE_EQ(hud->frame().width(), 140);
  EXPECT_DOUBLE_EQ(hud->frame().height(), lines + 16);
  // With the minimum width of 140 and margins of 12 on each side, the stack is 140 − 24 = 116
  // wide.
  EXPECT_DOUBLE_EQ(stack->frame().width(), 116);

  a->setText("A much longer speed line that is wider than the minimum");
  window->layoutIfNeeded();
  // Once the text is wider than the minimum allows, the HUD grows to the text width plus the two
  // 12-point margins.
  EXPECT_DOUBLE_EQ(hud->frame().width(), a->intrinsicContentSize().width + 24);
}

// A pill capped at 200 wide: its name label takes what is left and shrinks its font.
TEST_F(UiTest, CappedWidthSqueezesTheFlexibleLabel) {
  auto root = std::make_shared<View>(Rect::make(0, 0, 390, 844));
  auto pill = constrained("pill");
  auto thumb = constrained("thumb");
  auto name = constrained<Label>("name");
  auto chevron = constrained("chevron");
  name->setAdjustsFontSizeToFitWidth(true);
  name->setMinimumScaleFactor(0.75);
  root->addSubview(pill);
  for (auto& v : std::initializer_list<ViewPtr>{thumb, name, chevron}) pill->addSubview(v);
  LayoutConstraint::activate({
      pill->topAnchor().equalTo(root->topAnchor(), 67),
      pill->trailingAnchor().equalTo(root->trailingAnchor(), -20),
      pill->heightAnchor().equalToConstant(40),
      pill->widthAnchor().lessThanOrEqualToConstant(200),
      thumb->leadingAnchor().equalTo(pill->leadingAnchor(), 6),
      thumb->centerYAnchor().equalTo(pill->centerYAnchor()),
      thumb->widthAnchor().equalToConstant(26),
      thumb->heightAnchor().equalToConstant(26),
      name->leadingAnchor().equalTo(thumb->trailingAnchor(), 8),
      name->centerYAnchor().equalTo(pill->centerYAnchor()),
      chevron->leadingAnchor().equalTo(name->trailingAnchor(), 6),
      chevron->trailingAnchor().equalTo(pill->trailingAnchor(), -10),
      chevron->centerYAnchor().equalTo(pill->centerYAnchor()),
      chevron->widthAnchor().equalToConstant(16),
      chevron->heightAnchor().equalToConstant(16),
  });
  struct Case {
    const char* text;
    bool capped;
  };
  for (Case c : {Case{"Retro", false}, Case{"A Very Long Adventure Style Name", true}}) {
    SCOPED_TRACE(c.text);
    name->setText(c.text);
    root->layoutIfNeeded();
    // The uncapped width is the fixed 72 plus the name's intrinsic width.
    double natural = 6 + 26 + 8 + name->intrinsicContentSize().width + 6 + 16 + 10;
    EXPECT_DOUBLE_EQ(pill->frame().width(), c.capped ? 200 : natural);
    EXPECT_DOUBLE_EQ(pill->frame().maxX(), 370);
    EXPECT_DOUBLE_EQ(chevron->frame().maxX(), pill->frame().width() - 10);
    EXPECT_DOUBLE_EQ(name->frame().width(), pill->frame().width() - 72);
    if (c.capped) {
      // In the capped case the name's font shrinks, but never below 0.75 of its set size.
      EXPECT_LT(name->effectiveFont().size, name->font().size);
      EXPECT_GE(name->effectiveFont().size, name->font().size * 0.75 - 1e-9);
    } else {
      EXPECT_EQ(name->effectiveFont(), name->font());
    }
  }
}

TEST_F(UiTest, WrappingLabelInANarrowStackGrowsTallerAndTheStackWithIt) {
  auto root = std::make_shared<View>(Rect::make(0, 0, 120, 800));
  auto stack = constrained<StackView>("column");
  stack->setAxis(LayoutAxis::vertical);
  auto text = std::make_shared<Label>("A sentence long enough to need several lines here");
  // A value of 0 lets the label use as many lines as it needs at the width it is given.
  text->setNumberOfLines(0);
  auto tail = std::make_shared<Label>("end");
  stack->addArrangedSubview(text);
  stack->addArrangedSubview(tail);
  root->addSubview(stack);
  LayoutConstraint::activate({stack->leadingAnchor().equalTo(root->leadingAnchor()),
                              stack->trailingAnchor().equalTo(root->trailingAnchor()),
                              stack->topAnchor().equalTo(root->topAnchor())});
  root->layoutIfNeeded();
  double oneLine = tail->intrinsicContentSize().height;
  // The label is stretched to the root's full 120-point width.
  EXPECT_DOUBLE_EQ(text->frame().width(), 120);
  EXPECT_GT(text->frame().height(), 2 * oneLine);
  EXPECT_DOUBLE_EQ(text->frame().height(), text->intrinsicHeightForWidth(120));
  // The stack's height is the wrapped text plus one line for the tail, with no spacing between
  // them.
  EXPECT_DOUBLE_EQ(stack->frame().height(), text->frame().height() + oneLine);
}

TEST_F(UiTest, ButtonIntrinsicSizeIsTitlePlusContentInsets) {
  auto b = std::make_shared<Button>();
  b->setTitle("Start");
  b->titleLabel()->setFont(Font::system(17, FontWeight::bold));
  // The left and right insets add 48 to the width, and the top and bottom insets add 28 to the
  // height.
  b->setContentEdgeInsets({14, 24, 14, 24});
  Size title = measureText("Start", Font::system(17, FontWeight::bold));
  EXPECT_EQ(b->intrinsicContentSize(), (Size{title.width + 48, title.height + 28}));
  // Setting nullopt clears the title entirely.
  b->setTitle(std::nullopt);
  EXPECT_FALSE(b->title().has_value());
}

TEST_F(UiTest, ConflictingConstraintLowerPriorityYieldsWithOneLogLine) {
  foundation::LogCapture logs;
  auto root = std::make_shared<View>(Rect::make(0, 0, 300, 300));
  auto v = constrained("box");
  root->addSubview(v);
  // In a 300-wide root, the 10-point leading and trailing insets force a width of 280. The width
  // of 80 at priority 500 gives way to them.
  LayoutConstraint::activate({
      v->leadingAnchor().equalTo(root->leadingAnchor(), 10),
      v->topAnchor().equalTo(root->topAnchor()),
      v->heightAnchor().equalToConstant(10),
      v->widthAnchor().equalToConstant(80)->withPriority(500),
      v->trailingAnchor().equalTo(root->trailingAnchor(), -10),
  });
  root->layoutIfNeeded();
  EXPECT_EQ(v->frame(), Rect::make(10, 0, 280, 10));
  // A second layout pass with the same conflict must not log again, so exactly one line is
  // expected.
  root->setNeedsLayout();
  root->layoutIfNeeded();
  auto lines = logs.standardOutput();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("box.width == 80 @500"), std::string::npos) << lines[0];
}

TEST_F(UiTest, DegenerateInputsKeepSaneFrames) {
  foundation::LogCapture logs;
  // The root has zero size, so the 20-point insets on both sides ask for a negative width.
  auto root = std::make_shared<View>(Rect::make(0, 0, 0, 0));
  auto empty = constrained<Label>("empty");
  auto loose = constrained("loose");
  root->addSubview(empty);
  root->addSubview(loose);
  // Both sides pinned with margins wider than a zero-size container.
  LayoutConstraint::activate({empty->leadingAnchor().equalTo(root->leadingAnchor(), 20),
                              empty->trailingAnchor().equalTo(root->trailingAnchor(), -20)});
  root->layoutIfNeeded();
  EXPECT_EQ(empty->intrinsicContentSize(), (Size{0, 0}));
  EXPECT_EQ(empty->frame(), Rect::make(20, 0, 0, 0));  // negative width clamps to zero
  // A view with no constraints gets an empty frame at the origin.
  EXPECT_EQ(loose->frame(), Rect::make(0, 0, 0, 0));
  // Clamping the width and leaving an unconstrained view empty are silent; neither writes a log
  // line.
  EXPECT_TRUE(logs.standardOutput().empty());

  // Two views whose widths chase each other, and a non-finite constant: logged, never a hang.
  auto a = constrained("a"), b = constrained("b");
  root->addSubview(a);
  root->addSubview(b);
  // A NaN height constant; after layout it reads back as 0.
  auto nan = a->heightAnchor().equalToConstant(std::nan(""));
  LayoutConstraint::activate(
      {a->widthAnchor().equalTo(b->widthAnchor()), b->widthAnchor().equalTo(a->widthAnchor(), 10), nan});
  root->layoutIfNeeded();
  EXPECT_EQ(nan->constant(), 0);
  EXPECT_TRUE(std::isfinite(a->frame().width()) && std::isfinite(b->frame().width()));
  EXPECT_EQ(logs.standardOutput().size(), 2u);
}

}  // namespace
