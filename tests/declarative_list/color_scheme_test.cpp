// A list under a navigation bar takes the colours of the colour scheme it is hosted in.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/graphics/system_colors.h"
#include "platform/ui/declarative/hosting_controller.h"
#include "platform/ui/declarative/list.h"
#include "platform/ui/declarative/navigation_stack.h"
#include "platform/ui/label.h"
#include "platform/ui/renderer.h"
#include "platform/ui/window.h"
#include "ui/ui_fixture.h"

namespace {

using namespace ui;
using namespace ui::declarative;
// Views on the virtual clock.
class ListColorSchemeTest : public uitest::UiTest {};

// Opaque colour of a system colour drawn over `under`.
Color over(Color color, Color under) {
  // Blends a colour with alpha `a` onto an opaque one, channel by channel; for the dark separator
  // (red 84/255, alpha 0.6) over the dark row (red 28/255) the red comes to (0.6 × 84 + 0.4 × 28)
  // / 255 ≈ 0.24.
  const double a = color.alpha;
  return Color::rgba(color.red * a + under.red * (1 - a), color.green * a + under.green * (1 - a),
                     color.blue * a + under.blue * (1 - a));
}

// Only red, green and blue are compared, each within 0.02 (about five of 255 steps); alpha is
// ignored.
bool near(Color a, Color b) {
  return std::abs(a.red - b.red) < 0.02 && std::abs(a.green - b.green) < 0.02 &&
         std::abs(a.blue - b.blue) < 0.02;
}

TEST_F(ListColorSchemeTest, TheBarTheBackgroundTheRowsAndTheirSeparatorsFollowTheHostsScheme) {
  // Each case pairs a scheme with the colours expected on screen: the light case names system
  // colour constants, while the dark case gives its values directly.
  struct Case {
    ColorScheme scheme;
    Color background, groupedBackground, row, label, separator;
  };
  const Case cases[] = {
      {ColorScheme::light, kSystemBackground, kSystemGroupedBackground, kSystemBackground, kLabel,
       kSeparator},
      {ColorScheme::dark, Color::black(), Color::black(), Color::rgba(28.0 / 255, 28.0 / 255, 30.0 / 255),
       Color::white(), Color::rgba(84.0 / 255, 84.0 / 255, 88.0 / 255, 0.6)},
  };
  // A new window, root and host are built for each case, so nothing shown in the light run is on
  // screen in the dark one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scheme == ColorScheme::dark ? "dark" : "light");
    auto window = std::make_shared<Window>(DisplayEnvironment::phone());
    auto root = std::make_shared<ViewController>();
    window->setRootViewController(root);
    runUntilIdle();
    auto list = std::make_shared<List>();
    auto stack = std::make_shared<NavigationStack>(list);
    stack->setNavigationTitle("Quests");
    auto host = std::make_shared<HostingController>();
    // The scheme is given only to the host; the stack and the list are expected to take it from
    // there, as checked below.
    host->setRootView(stack, {.ignoresSafeArea = true, .colorScheme = c.scheme});
    root->present(host, true);
    // The presentation is animated, so one second on the virtual clock brings it to its end before
    // the rows are set.
    advance(1);
    // Rows given once the list is on screen take the scheme too.
    std::vector<ListRow> rows;
    for (const char* name : {"first", "second"}) rows.push_back({name, std::make_shared<Label>(name), {}});
    list->setRows(std::move(rows));
    window->layoutNow();

    EXPECT_EQ(stack->colorScheme(), c.scheme);
    EXPECT_EQ(list->colorScheme(), c.scheme);
    EXPECT_EQ(stack->titleLabel()->textColor(), c.label);
    const PixelBuffer pixels = renderToPixels(*window, 1);
    // The bar's area in window coordinates; the pixel 4 points in from its top-left corner is
    // sampled for the background.
    const Rect bar = stack->convertRectTo(Rect::make(0, 0, 390, NavigationStack::kBarHeight), nullptr);
    EXPECT_TRUE(
        near(pixels.pixel(static_cast<int>(bar.minX()) + 4, static_cast<int>(bar.minY()) + 4), c.background));
    const Rect first = list->cell(0)->convertRectTo(list->cell(0)->bounds(), nullptr);
    // 8 points left of the first cell lies the grouped background around the row, and 8 points in
    // from its right edge lies the row itself.
    EXPECT_TRUE(near(pixels.pixel(static_cast<int>(first.minX()) - 8, static_cast<int>(first.midY())),
                     c.groupedBackground));
    EXPECT_TRUE(
        near(pixels.pixel(static_cast<int>(first.maxX()) - 8, static_cast<int>(first.midY())), c.row));
    // The hairline under the first row, at twice the scale so that it covers whole pixels.
    const PixelBuffer fine = renderToPixels(*window, 2);
    // At scale 2, device row first.maxY() × 2 − 1 is the last one inside the cell, e.g. 299 for a
    // cell ending at 150, where the separator is expected blended over the row colour.
    EXPECT_TRUE(
        near(fine.pixel(static_cast<int>(first.maxX() - 8) * 2, static_cast<int>(first.maxY() * 2) - 1),
             over(c.separator, c.row)));
  }
}

}  // namespace
