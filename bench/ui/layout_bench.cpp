/*
 * Builds a constraint-laid-out phone map overlay inside a phone window and times one full layout
 * pass of it. constrained makes views placed only by explicit anchors, and textButton and
 * symbolButton are helpers used while the tree is built. The PhoneScreen constructor assembles the
 * tree, activates all constraints in one call and lays out once. markAll then marks every view
 * dirty before each timed pass. The benchmark puts the main queue on a virtual clock before
 * building and clears the queue afterwards.
 */
#include <benchmark/benchmark.h>

#include <initializer_list>

#include "platform/foundation/main_queue.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_constraint.h"
#include "platform/ui/search_bar.h"
#include "platform/ui/stack_view.h"
#include "platform/ui/window.h"

namespace {

using namespace ui;

template <typename T = View>
std::shared_ptr<T> constrained() {
  auto v = std::make_shared<T>();
  // Turns off autoresizing-mask translation, so the view's place comes only from the anchors
  // activated later.
  v->setTranslatesAutoresizingMaskIntoConstraints(false);
  return v;
}

std::shared_ptr<Button> textButton(const char* title) {
  auto b = constrained<Button>();
  b->setTitle(title);
  b->titleLabel()->setFont(Font::system(17, FontWeight::bold));
  // The insets pad the title, which widens the button's own size; the row's equal widths then come
  // from the stack.
  b->setContentEdgeInsets({14, 24, 14, 24});
  return b;
}

std::shared_ptr<Button> symbolButton(const char* symbol) {
  auto b = constrained<Button>();
  b->setImage(Image::symbol(symbol, 20));
  // A fixed 50 by 50 size, so the action column's width does not depend on the symbol.
  LayoutConstraint::activate({b->widthAnchor().equalToConstant(50), b->heightAnchor().equalToConstant(50)});
  return b;
}

// The phone map screen's overlay: start/cancel/save row, action column, search bar, style pill,
// head-up display, CarPlay badge and centre cursor.
struct PhoneScreen {
  // Members initialise in declaration order, so the window exists before root reads its bounds.
  std::shared_ptr<Window> window = std::make_shared<Window>(DisplayEnvironment::phone());
  std::shared_ptr<View> root = std::make_shared<View>(window->bounds());

  PhoneScreen() {
    window->addSubview(root);
    auto safe = root->safeAreaLayoutGuide();
    auto map = constrained();
    // Inserting at index 0 keeps the map behind every overlay view added later.
    root->insertSubview(map, 0);

    auto row = constrained<StackView>();
    // fillEqually gives the three text buttons equal widths across the row.
    row->setDistribution(StackDistribution::fillEqually);
    row->setSpacing(16);
    for (auto* t : {"Save", "Start", "Cancel"}) row->addArrangedSubview(textButton(t));

    auto actions = constrained<StackView>();
    actions->setAxis(LayoutAxis::vertical);
    actions->setSpacing(16);
    actions->setAlignment(StackAlignment::trailing);
    for (auto* s : {"square.and.arrow.up.fill", "bookmark.fill", "mappin.and.ellipse", "location.fill"}) {
      actions->addArrangedSubview(symbolButton(s));
    }

    auto search = constrained();
    auto bar = constrained<SearchBar>();
    bar->setPlaceholder("Search for a place");
    search->addSubview(bar);

    auto pill = constrained();
    auto thumb = constrained<ImageView>();
    auto name = constrained<Label>();
    name->setText("Retro Arcade");
    // The label may shrink its font to 75% when the pill's 200-point width limit squeezes it.
    name->setAdjustsFontSizeToFitWidth(true);
    name->setMinimumScaleFactor(0.75);
    auto chevron = constrained<ImageView>();
    chevron->setImage(Image::symbol("chevron.down", 13, FontWeight::bold));
    for (auto& v : std::initializer_list<ViewPtr>{thumb, name, chevron}) pill->addSubview(v);

    auto hud = constrained();
    auto hudStack = constrained<StackView>();
    hudStack->setAxis(LayoutAxis::vertical);
    hudStack->setSpacing(2);
    hudStack->setAlignment(StackAlignment::leading);
    // These labels are made directly rather than through constrained, unlike the other views here.
    for (auto* t : {"42 km/h", "NE 45°", "48.8566, 2.3522"})
      hudStack->addArrangedSubview(std::make_shared<Label>(t));
    hud->addSubview(hudStack);

    auto badge = constrained();
    auto icon = constrained<ImageView>();
    auto badgeLabel = constrained<Label>();
    badgeLabel->setText("CarPlay");
    badge->addSubview(icon);
    badge->addSubview(badgeLabel);

    auto cursor = constrained<ImageView>();
    for (auto& v : std::initializer_list<ViewPtr>{row, actions, search, pill, hud, badge, cursor})
      root->addSubview(v);

    // All constraints are activated in one call, after every view is in the tree, so each anchor
    // refers to views that share root as an ancestor. For example, the pill is held 20 points from
    // the right edge, at most 200 wide, with thumb, name and chevron chained from left to right
    // inside it.
    LayoutConstraint::activate({
        map->leadingAnchor().equalTo(root->leadingAnchor()),
        map->trailingAnchor().equalTo(root->trailingAnchor()),
        map->topAnchor().equalTo(root->topAnchor()),
        map->bottomAnchor().equalTo(root->bottomAnchor()),
        row->bottomAnchor().equalTo(safe.bottomAnchor(), -24),
        row->leadingAnchor().equalTo(root->leadingAnchor(), 20),
        row->trailingAnchor().equalTo(root->trailingAnchor(), -20),
        row->heightAnchor().equalToConstant(56),
        actions->trailingAnchor().equalTo(root->trailingAnchor(), -20),
        actions->bottomAnchor().equalTo(safe.bottomAnchor(), -100),
        search->leadingAnchor().equalTo(root->leadingAnchor(), 16),
        search->trailingAnchor().equalTo(root->trailingAnchor(), -16),
        search->bottomAnchor().equalTo(safe.bottomAnchor(), -20),
        search->heightAnchor().equalToConstant(56),
        bar->leadingAnchor().equalTo(search->leadingAnchor()),
        bar->trailingAnchor().equalTo(search->trailingAnchor()),
        bar->topAnchor().equalTo(search->topAnchor()),
        bar->bottomAnchor().equalTo(search->bottomAnchor()),
        pill->topAnchor().equalTo(safe.topAnchor(), 20),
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
        hud->topAnchor().equalTo(safe.topAnchor(), 20),
        hud->leadingAnchor().equalTo(root->leadingAnchor(), 16),
        hud->widthAnchor().greaterThanOrEqualToConstant(140),
        hudStack->topAnchor().equalTo(hud->topAnchor(), 8),
        hudStack->bottomAnchor().equalTo(hud->bottomAnchor(), -8),
        hudStack->leadingAnchor().equalTo(hud->leadingAnchor(), 12),
        hudStack->trailingAnchor().equalTo(hud->trailingAnchor(), -12),
        icon->leadingAnchor().equalTo(badge->leadingAnchor(), 10),
        icon->centerYAnchor().equalTo(badge->centerYAnchor()),
        icon->widthAnchor().equalToConstant(18),
        icon->heightAnchor().equalToConstant(14),
        badgeLabel->leadingAnchor().equalTo(icon->trailingAnchor(), 6),
        badgeLabel->trailingAnchor().equalTo(badge->trailingAnchor(), -10),
        badgeLabel->centerYAnchor().equalTo(badge->centerYAnchor()),
        badge->heightAnchor().equalToConstant(30),
        cursor->centerXAnchor().equalTo(root->centerXAnchor()),
        cursor->centerYAnchor().equalTo(root->centerYAnchor()),
        cursor->widthAnchor().equalToConstant(64),
        cursor->heightAnchor().equalToConstant(64),
    });
    // One initial pass, so the benchmark starts from a tree that is already laid out.
    root->layoutIfNeeded();
  }

  // Marks v and then every descendant, depth first, so the next layoutIfNeeded visits the whole
  // tree.
  static void markAll(View& v) {
    v.setNeedsLayout();
    for (auto& child : v.subviews()) markAll(*child);
  }
};

// A full layout pass of every view of the screen (all marked dirty, as after a theme change).
void BM_PhoneScreenFullLayout(benchmark::State& state) {
  // The virtual clock is set before the screen is built, so any main-queue work the views schedule
  // runs on it.
  foundation::MainQueue::main().useVirtualClock(0);
  PhoneScreen screen;
  for (auto _ : state) {
    // Without marking everything again, the second and later passes would find nothing dirty and
    // time almost nothing.
    PhoneScreen::markAll(*screen.root);
    screen.root->layoutIfNeeded();
    benchmark::ClobberMemory();
  }
  // Empties the main queue so work left by this screen does not reach later benchmarks.
  foundation::MainQueue::main().clear();
}
BENCHMARK(BM_PhoneScreenFullLayout)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
