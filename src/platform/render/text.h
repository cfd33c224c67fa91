#pragma once

#include <string>

#include "platform/graphics/geometry.h"
#include "platform/render/font.h"

namespace ui {

enum class TextAlignment { left, center, right };

// How text is laid out inside a width. maxWidth <= 0 means unbounded (one line per paragraph);
// maxLines <= 0 means as many lines as needed. Text cut off by maxLines ends in an ellipsis.
struct TextLayoutSpec {
  double maxWidth = 0;
  int maxLines = 0;
  TextAlignment alignment = TextAlignment::left;
  friend bool operator==(const TextLayoutSpec&, const TextLayoutSpec&) = default;
};

// Size of the laid-out text in points (width of the widest line, height of all lines).
// Empty text measures zero wide and one line high. Same text and font give the same size everywhere.
Size measureText(const std::string& text, const Font& font, double maxWidth = 0, int maxLines = 0);

// Number of lines the text takes in that width (before any line limit).
int lineCount(const std::string& text, const Font& font, double maxWidth);

// The font size at which one line of text fits `width`, shrinking from font.size in small steps
// but never below font.size * minimumScaleFactor (shrink-to-fit of a single-line label).
double fittingFontSize(const std::string& text, const Font& font, double width, double minimumScaleFactor);

// The font size at which text wrapped to `box`'s width takes at most `maxLines` lines and no more
// than `box`'s height, shrinking the same way (shrink-to-fit of a label of several lines).
double fittingFontSize(const std::string& text, const Font& font, Size box, int maxLines,
                       double minimumScaleFactor);

}  // namespace ui
