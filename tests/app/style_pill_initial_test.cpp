// A style without thumbnail artwork shows its initial: the first character as the user sees it.

#include <gtest/gtest.h>

#include "app/MapScreen/style_preview_pill_view.h"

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

}  // namespace
}  // namespace vendrosk
