// The style pill's thumbnail: a style without artwork shows its initial (the first character as
// the user sees it), and every thumbnail stands out from the pill it sits on.

#include <gtest/gtest.h>

#include <cmath>

#include "app/MapScreen/style_preview_pill_view.h"
#include "app/Styles/style_catalogue.h"
#include "platform/ui/layout_constraint.h"
#include "platform/ui/renderer.h"

namespace vendrosk {
namespace {

TEST(StylePillInitialTest, TheInitialIsTheFirstWholeCharacterUpperCased) {
  const std::pair<const char*, const char*> cases[] = {
      {"western", "W"},
      {"8-bit", "8"},
      {"\u00e9t\u00e9", "\u00c9"},                             // precomposed é
      {"e\u0301cran", "E\u0301"},                              // e and a combining accent
      {"\U0001F1EB\U0001F1F7 Paris", "\U0001F1EB\U0001F1F7"},  // a flag, both halves
      {"\u03c9mega", "\u03a9"},
  };
  StylePreviewPillView pill(ui::Rect::make(0, 0, 200, 44));
  for (const auto& [name, initial] : cases) {
    MapStyle style;
    style.name = name;
    style.assetName = "no-such-artwork";
    pill.updateStylePill(style);
    EXPECT_FALSE(pill.thumbnailPlaceholderLabel->isHidden()) << name;
    EXPECT_EQ(pill.thumbnailPlaceholderLabel->text(), initial) << name;
  }
}

// Dark artwork on a dark pill has no edge of its own: the thumbnail's rim is the theme's accent,
// in every style, light or dark.
TEST(StylePillThumbnailTest, TheThumbnailIsRingedInTheThemesAccentOnEveryPill) {
  const auto near = [](ui::Color a, ui::Color b) {
    return std::abs(a.red - b.red) < 0.08 && std::abs(a.green - b.green) < 0.08 &&
           std::abs(a.blue - b.blue) < 0.08;
  };
  for (const MapStyle& style : allStyles()) {
    SCOPED_TRACE(style.name);
    // Placed by constraints, as on the map screen.
    auto holder = std::make_shared<ui::View>(ui::Rect::make(0, 0, 200, 40));
    auto shared = std::make_shared<StylePreviewPillView>(ui::Rect{});
    holder->addSubview(shared);
    ui::LayoutConstraint::activate({
        shared->leadingAnchor().equalTo(holder->leadingAnchor()),
        shared->topAnchor().equalTo(holder->topAnchor()),
        shared->widthAnchor().equalToConstant(180),
        shared->heightAnchor().equalToConstant(40),
    });
    StylePreviewPillView& pill = *shared;
    pill.updateStylePill(style);
    pill.apply(style.theme);
    holder->layoutIfNeeded();
    ASSERT_FALSE(pill.thumbnail->isHidden());
    const ui::Rect thumb = pill.thumbnail->frame();
    ASSERT_EQ(thumb.size, (ui::Size{26, 26}));
    const auto pixels = ui::renderToPixels(pill, 2);
    // Half a point inside the thumbnail's left, right, top and bottom edges, at their middles.
    const ui::Point rim[] = {{thumb.minX() + 0.5, thumb.midY()},
                             {thumb.maxX() - 0.5, thumb.midY()},
                             {thumb.midX(), thumb.minY() + 0.5},
                             {thumb.midX(), thumb.maxY() - 0.5}};
    for (const ui::Point p : rim) {
      const ui::Color seen = pixels.pixel(static_cast<int>(p.x * 2), static_cast<int>(p.y * 2));
      EXPECT_TRUE(near(seen, style.theme.uiAccentColor))
          << "at " << p.x << "," << p.y << ": " << seen.red << " " << seen.green << " " << seen.blue;
    }
  }
}

}  // namespace
}  // namespace vendrosk
