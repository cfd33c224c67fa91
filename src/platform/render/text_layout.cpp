/*
 * Builds pango layouts for a text, font and spec and keeps them in one process-wide map keyed on
 * all of these, so measuring and drawing the same label share one layout. layout() looks the key
 * up and builds only on a miss. build() sets wrapping, alignment and the line limit, then measures
 * only the lines within that limit. The map holds one reference to each layout and releases all of
 * them when it is cleared.
 */
#include "platform/render/text_layout.h"

#include <cmath>
#include <string>
#include <unordered_map>

#include "platform/render/font_system.h"

namespace ui::text {
namespace {

// Enough for every label on a few screens (two maps guiding at once name some hundreds of streets
// and places each frame); when full the cache starts over rather than tracking age.
constexpr std::size_t kCacheLimit = 2048;

struct Cached {
  PangoLayout* layout;
  Size size;
  double visibleHeight;
};

std::unordered_map<std::string, Cached>& cache() {
  // The map is allocated on the heap and never deleted, so no destructor runs for it at exit.
  static auto* entries = new std::unordered_map<std::string, Cached>();
  return *entries;
}

// The unit separator keeps neighbouring fields from running together into the same key.
// std::to_string keeps six decimals, so sizes or widths that differ only below that share a key.
std::string cacheKey(const std::string& text, const Font& font, const TextLayoutSpec& spec) {
  std::string key = text;
  key += '\x1f';
  key += font.name + '\x1f' + font.family + '\x1f' + std::to_string(font.size) + '\x1f' +
         std::to_string(static_cast<int>(font.weight)) + (font.condensed ? "c" : "n") + '\x1f' +
         std::to_string(spec.maxWidth) + '\x1f' + std::to_string(spec.maxLines) + '\x1f' +
         std::to_string(static_cast<int>(spec.alignment));
  return key;
}

PangoAlignment pangoAlignment(TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::left:
      return PANGO_ALIGN_LEFT;
    case TextAlignment::center:
      return PANGO_ALIGN_CENTER;
    case TextAlignment::right:
      return PANGO_ALIGN_RIGHT;
  }
  return PANGO_ALIGN_LEFT;
}

Cached build(const std::string& text, const Font& font, const TextLayoutSpec& spec) {
  PangoLayout* layout = pango_layout_new(fonts::layoutContext());
  pango_layout_set_font_description(layout, fonts::description(font));
  pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
  if (spec.maxWidth > 0) {
    // Wrapping, alignment and the line limit apply only with a positive width; an unbounded layout
    // keeps one line per paragraph.
    pango_layout_set_width(layout, static_cast<int>(spec.maxWidth * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, pangoAlignment(spec.alignment));
    if (spec.maxLines > 0) {
      pango_layout_set_height(layout, -spec.maxLines);
      pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    }
  }
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  double width = 0;
  double height = 0;
  // The height limit above counts lines per paragraph; the limit is on the whole text.
  const int lines = pango_layout_get_line_count(layout);
  const int visible = spec.maxLines > 0 ? std::min(lines, spec.maxLines) : lines;
  for (int i = 0; i < visible; ++i) {
    PangoRectangle lineRect;
    pango_layout_line_get_extents(pango_layout_get_line_readonly(layout, i), nullptr, &lineRect);
    width = std::max(width, static_cast<double>(lineRect.width) / PANGO_SCALE);
  }
  // When no line was cut, the logical extents give the height. Otherwise the height runs from the
  // layout's top to the bottom of the last visible line. For example, with maxLines 2 of 5 lines
  // the iterator stops at line index 1.
  if (visible == lines) {
    height = static_cast<double>(logical.height) / PANGO_SCALE;
  } else {
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    for (int i = 0; i < visible - 1; ++i) pango_layout_iter_next_line(iter);
    int y0 = 0;
    int y1 = 0;
    pango_layout_iter_get_line_yrange(iter, &y0, &y1);
    pango_layout_iter_free(iter);
    height = static_cast<double>(y1 - logical.y) / PANGO_SCALE;
  }
  // Whole points, with a hair of slack so float noise never adds a point.
  Size size{std::ceil(width - 1e-6), std::ceil(height - 1e-6)};
  return Cached{layout, size, height};
}

}  // namespace

LaidOut layout(const std::string& text, const Font& font, const TextLayoutSpec& spec) {
  auto& entries = cache();
  std::string key = cacheKey(text, font, spec);
  auto it = entries.find(key);
  if (it == entries.end()) {
    // A miss on a full cache drops every entry before inserting, so the new entry always finds
    // room.
    if (entries.size() >= kCacheLimit) clearCache();
    it = entries.emplace(std::move(key), build(text, font, spec)).first;
  }
  return LaidOut{it->second.layout, it->second.size, it->second.visibleHeight};
}

void clearCache() {
  auto& entries = cache();
  // Releases the one reference the map took from pango_layout_new in build().
  for (auto& [unused, cached] : entries) g_object_unref(cached.layout);
  entries.clear();
}

}  // namespace ui::text
