/*
 * Checks basic view-tree behaviour without touches: subview ordering and reparenting, one-time
 * constraint setup, hit testing and point conversion under a transform, tint inheritance,
 * per-state button titles and images, and how far a finger may wander before a control loses its
 * highlight. Each test builds its own views and reads results directly.
 */
#include <gtest/gtest.h>

#include "platform/graphics/system_colors.h"
#include "platform/ui/button.h"
#include "platform/ui/event_dispatch.h"
#include "platform/ui/image_view.h"
#include "platform/ui/window.h"
#include "ui_fixture.h"

namespace {

using namespace ui;
using uitest::UiTest;

// Subviews are listed back to front, so index 0 is the bottom; adding a view to another parent
// removes it from the old one.
TEST_F(UiTest, InsertAtIndexZeroPutsTheViewBelowAndReinsertionMovesIt) {
  auto root = std::make_shared<View>(Rect::make(0, 0, 390, 844));
  auto a = std::make_shared<View>(), b = std::make_shared<View>(), map = std::make_shared<View>();
  root->addSubview(a);
  root->addSubview(b);
  root->insertSubview(map, 0);
  EXPECT_EQ(root->subviews(), (std::vector<ViewPtr>{map, a, b}));
  // The same view handed back to another parent and then returned.
  auto other = std::make_shared<View>();
  other->addSubview(map);
  EXPECT_EQ(root->subviews().size(), 2u);
  EXPECT_EQ(map->superview(), other.get());
  root->insertSubview(map, 0);
  EXPECT_TRUE(other->subviews().empty());
  EXPECT_EQ(root->subviews().front(), map);
  root->insertSubview(map, 99);  // clamped: moves to the top
  EXPECT_EQ(root->subviews().back(), map);
  map->removeFromSuperview();
  map->removeFromSuperview();  // twice is harmless
  EXPECT_EQ(map->superview(), nullptr);
}

// A composite view whose inner constraints are made when it first joins a tree.
class Badge : public View {
 public:
  // The label opts out of autoresizing masks so that only the constraints below place it.
  Badge() {
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(label);
  }
  const std::shared_ptr<View> label = std::make_shared<View>();
  int setUps = 0;

 protected:
  // Counts its calls so the test can prove setup runs once per view, not once per join.
  void setUpConstraints() override {
    ++setUps;
    LayoutConstraint::activate({label->leadingAnchor().equalTo(leadingAnchor(), 10),
                                label->widthAnchor().equalToConstant(40),
                                label->heightAnchor().equalToConstant(20)});
  }
};

TEST_F(UiTest, InnerConstraintsAreSetUpOnceWhenTheViewFirstJoinsATree) {
  auto root = std::make_shared<View>(Rect::make(0, 0, 390, 844));
  auto badge = std::make_shared<Badge>();
  EXPECT_EQ(badge->setUps, 0);
  root->addSubview(badge);
  badge->removeFromSuperview();
  root->addSubview(badge);
  // Removing and re-adding the badge does not run setup again.
  EXPECT_EQ(badge->setUps, 1);
  badge->setFrame(Rect::make(0, 0, 100, 30));
  root->layoutIfNeeded();
  // The label sits 10 from the badge's leading edge at 40 by 20.
  EXPECT_EQ(badge->label->frame(), Rect::make(10, 0, 40, 20));
}

TEST_F(UiTest, HitTestingFindsTheTopmostInteractiveViewThroughTransforms) {
  auto window = std::make_shared<Window>(DisplayEnvironment::phone());
  auto below = std::make_shared<View>(window->bounds());
  auto card = std::make_shared<View>(Rect::make(100, 100, 100, 100));
  auto label = std::make_shared<View>(Rect::make(10, 10, 80, 20));
  label->setUserInteractionEnabled(false);
  window->addSubview(below);
  window->addSubview(card);
  card->addSubview(label);
  // The label under (115, 115) ignores touches, so the card beneath it is returned.
  EXPECT_EQ(window->hitTest({115, 115}), card.get());  // non-interactive label passes the touch on
  EXPECT_EQ(window->hitTest({50, 50}), below.get());
  // Scaled to half around its centre, the card covers 125...175 only.
  card->setTransform(AffineTransform::scale(0.5, 0.5));
  EXPECT_EQ(window->hitTest({110, 110}), below.get());
  EXPECT_EQ(window->hitTest({130, 130}), card.get());
  EXPECT_EQ(card->convertTo({0, 0}, nullptr), (Point{125, 125}));
  // Back into card space: (150 - 125) / 0.5 = 50 on each axis.
  EXPECT_EQ(card->convertFrom({150, 150}, nullptr), (Point{50, 50}));
}

TEST_F(UiTest, TintIsInheritedUntilSetAndClearedAgain) {
  auto parent = std::make_shared<View>();
  auto child = std::make_shared<ImageView>(Image::symbol("location.fill"));
  parent->addSubview(child);
  // With no tint set anywhere the system blue is used; the parent's tint then flows down until the
  // child sets its own, and clearing it with nullopt inherits again.
  EXPECT_EQ(child->effectiveTintColor(), kSystemBlue);
  parent->setTintColor(Color::white());
  EXPECT_EQ(child->effectiveTintColor(), Color::white());
  child->setTintColor(Color::rgba(1, 0, 0));
  EXPECT_EQ(child->effectiveTintColor(), Color::rgba(1, 0, 0));
  child->setTintColor(std::nullopt);
  EXPECT_EQ(child->effectiveTintColor(), Color::white());
  EXPECT_EQ(child->intrinsicContentSize(), child->image()->size());
}

TEST_F(UiTest, ButtonStatesFallBackToNormalAndSystemTitlesUseTheTint) {
  auto button = std::make_shared<Button>();
  button->setTitle("Save");
  button->setTitle("Saved!", ControlState::disabled);
  button->setTintColor(Color::rgba(0, 1, 0));
  // States with no title of their own fall back to the normal title, and the title colour follows
  // the tint until one is set.
  EXPECT_EQ(button->title(ControlState::highlighted), "Save");
  EXPECT_EQ(button->titleLabel()->textColor(), Color::rgba(0, 1, 0));
  button->setTitleColor(Color::white());
  EXPECT_EQ(button->titleLabel()->textColor(), Color::white());
  button->setEnabled(false);
  EXPECT_EQ(button->currentTitle(), "Saved!");
  EXPECT_EQ(button->titleLabel()->text(), "Saved!");
  button->setEnabled(true);
  EXPECT_EQ(button->titleLabel()->text(), "Save");

  auto symbol = Image::symbol("location.fill", 20);
  button->setImage(symbol);
  button->setTitle(std::nullopt);
  button->setContentEdgeInsets({});
  // With no title and zero insets the button is exactly its image's size; the highlighted state
  // also falls back to the normal image.
  EXPECT_EQ(button->intrinsicContentSize(), symbol->size());
  EXPECT_EQ(button->image(ControlState::highlighted), symbol);
}

// The button spans y 400...450; 500 stays highlighted, 600 does not, so the slop reaches at least
// 50 but less than 150 points, and returning inside highlights it again.
TEST_F(UiTest, ControlTracksTheFingerWithSlopAroundItsBounds) {
  auto window = std::make_shared<Window>(DisplayEnvironment::phone());
  auto button = std::make_shared<Button>();
  button->setFrame(Rect::make(100, 400, 100, 50));
  window->addSubview(button);
  std::vector<bool> states;
  TouchInjector touches(*window);
  touches.down({150, 425});
  states.push_back(button->isHighlighted());
  touches.move({150, 500});  // 50 below: still inside the slop
  states.push_back(button->isHighlighted());
  touches.move({150, 600});  // far away
  states.push_back(button->isHighlighted());
  touches.move({150, 430});  // back
  states.push_back(button->isHighlighted());
  touches.up({150, 430});
  states.push_back(button->isHighlighted());
  EXPECT_EQ(states, (std::vector<bool>{true, true, false, true, false}));
}

}  // namespace
