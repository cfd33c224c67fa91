/*
 * Measures text and finds shrink-to-fit font sizes from the cached layouts of text::layout. Every
 * lookup takes fonts::textMutex(), because the cache and the layouts it hands out are shared. The
 * fitting overloads never lock themselves; they lock only through measureText and lineCount, one
 * call at a time.
 */
#include "platform/render/text.h"

#include <cmath>
#include <mutex>

#include "platform/render/font_system.h"
#include "platform/render/text_layout.h"

namespace ui {

Size measureText(const std::string& text, const Font& font, double maxWidth, int maxLines) {
  std::lock_guard lock(fonts::textMutex());
  return text::layout(text, font, TextLayoutSpec{maxWidth, maxLines, TextAlignment::left}).size;
}

// A line limit of 0 gives the full wrapped count, before any ellipsis shortens it.
int lineCount(const std::string& text, const Font& font, double maxWidth) {
  std::lock_guard lock(fonts::textMutex());
  return pango_layout_get_line_count(
      text::layout(text, font, TextLayoutSpec{maxWidth, 0, TextAlignment::left}).layout);
}

double fittingFontSize(const std::string& text, const Font& font, double width, double minimumScaleFactor) {
  const double minimum = font.size * std::clamp(minimumScaleFactor, 0.0, 1.0);
  const double natural = measureText(text, font).width;
  // Text that is already narrow enough, or empty text that measures zero wide, keeps its own size.
  if (natural <= width || natural <= 0) return font.size;
  // Width grows in proportion to the size (metrics are unhinted); start from that guess and
  // step down by half points for the rounding of measured sizes.
  double size = std::floor(font.size * width / natural * 2) / 2;
  while (size > minimum && measureText(text, font.withSize(size)).width > width) size -= 0.5;
  // A first guess below the minimum is lifted back up: size 20, width 50 and natural width 200
  // guess 5, which is clamped to 10 at factor 0.5.
  return std::clamp(size, minimum, font.size);
}

double fittingFontSize(const std::string& text, const Font& font, Size box, int maxLines,
                       double minimumScaleFactor) {
  const double minimum = font.size * std::clamp(minimumScaleFactor, 0.0, 1.0);
  const auto fits = [&](double size) {
    const Font f = font.withSize(size);
    return lineCount(text, f, box.width) <= maxLines &&
           measureText(text, f, box.width, maxLines).height <= box.height;
  };
  // Steps down from the full size in half points until both the line count and the height fit, or
  // the minimum is reached.
  double size = font.size;
  while (size > minimum && !fits(size)) size -= 0.5;
  return std::clamp(size, minimum, font.size);
}

}  // namespace ui
