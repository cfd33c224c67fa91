/*
 * A DrawCapture records the draw commands issued while it lives: kind, colour, bounds, line width,
 * text and font. It sees commands from image renderers and from rendering a view tree. When
 * captures nest, only the innermost one records. Once it is destroyed, the enclosing capture
 * records again, and clear() empties what a capture has collected.
 */
#include "platform/render/draw_capture.h"

#include <gtest/gtest.h>

#include "platform/ui/label.h"
#include "platform/ui/renderer.h"

namespace {

using Kind = ui::DrawCommand::Kind;
using ui::Color;
using ui::Rect;

TEST(DrawCapture, RecordsACaptionCardAsDrawn) {
  ui::DrawCapture capture;
  const auto font = ui::Font::boldSystem(18);
  const auto textSize = ui::measureText("Wild West", font);
  auto image = ui::ImageRenderer({200, 100}, 2).image([&](ui::GraphicsContext& gc) {
    // The card's top is at 100 - h - 48 and its height is h + 16, so its bottom sits at 68, 32
    // points above the image's bottom.
    const Rect card =
        Rect::make(16, 100 - textSize.height - 16 - 32, textSize.width + 16, textSize.height + 16);
    gc.fill(ui::Path::roundedRect(card, card.height() / 2), Color::black().withAlpha(0.85));
    gc.stroke(ui::Path::roundedRect(card, card.height() / 2), Color::white(), ui::StrokeStyle{2});
    gc.drawText("Wild West", font, Color::rgba(1, 0.5, 0), ui::Point{card.minX() + 8, card.minY() + 8});
  });
  ASSERT_TRUE(image);

  const auto commands = capture.commands();
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(commands[0].kind, Kind::fill);
  EXPECT_EQ(commands[0].color, Color::black().withAlpha(0.85));
  EXPECT_EQ(commands[0].bounds.size, (ui::Size{textSize.width + 16, textSize.height + 16}));
  EXPECT_EQ(commands[1].kind, Kind::stroke);
  EXPECT_EQ(commands[1].lineWidth, 2);
  EXPECT_EQ(commands[2].kind, Kind::text);
  EXPECT_EQ(commands[2].text, "Wild West");
  EXPECT_EQ(commands[2].font, font);
  EXPECT_EQ(commands[2].bounds.origin, (ui::Point{24, commands[0].bounds.minY() + 8}));
}

TEST(DrawCapture, SeesTheRenderedTreeAndNestsAndStops) {
  auto root = std::make_shared<ui::View>(Rect::make(0, 0, 100, 100));
  auto label = std::make_shared<ui::Label>("Go");
  label->setFrame(Rect::make(10, 10, 80, 30));
  label->setTextColor(Color::rgba(0, 1, 0));
  root->setBackgroundColor(Color::rgba(0, 0, 1));
  root->layer().setBorderWidth(1.5);
  root->addSubview(label);

  ui::DrawCapture outer;
  {
    ui::DrawCapture inner;
    ui::renderToPixels(*root, 1);
    ASSERT_EQ(inner.commands(Kind::text).size(), 1u);
    EXPECT_EQ(inner.commands(Kind::text)[0].color, Color::rgba(0, 1, 0));
    // The label's text is recorded in its own coordinates, origin (0, 0), not in its frame at (10,
    // 10).
    EXPECT_EQ(inner.commands(Kind::text)[0].bounds, Rect::make(0, 0, 80, 30));  // in the label's bounds
    EXPECT_EQ(inner.commands(Kind::fill)[0].color, Color::rgba(0, 0, 1));
    EXPECT_EQ(inner.commands(Kind::stroke)[0].lineWidth, 1.5);
    // While the inner capture lives, the outer one records nothing.
    EXPECT_TRUE(outer.commands().empty());
  }
  // After the inner capture is destroyed, the same render reaches the outer one.
  ui::renderToPixels(*root, 1);
  EXPECT_FALSE(outer.commands().empty());
  outer.clear();
  EXPECT_TRUE(outer.commands().empty());
}

}  // namespace
