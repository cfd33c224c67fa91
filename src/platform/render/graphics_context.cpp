/*
 * Wraps a cairo context and turns drawing calls in points into cairo operations. Each drawing call
 * first notes a DrawCommand when a DrawCapture is live, then draws. Layers form a stack in
 * layers_, each backed by a cairo group; endLayer pops the top one, optionally draws a blurred
 * shadow of the group's alpha, and composites it with its opacity. Shadows and material fills blur
 * through ShadowMaskCache and blur::gaussianInPlace. Text is laid out and drawn under
 * fonts::textMutex. Images go through paintImage, which snaps unrotated pictures to whole device
 * pixels.
 */
#include "platform/render/graphics_context.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>

#include "platform/render/blur.h"
#include "platform/render/cairo_util.h"
#include "platform/render/draw_capture.h"
#include "platform/render/font_system.h"
#include "platform/render/shadow_mask_cache.h"
#include "platform/render/text_layout.h"

namespace ui {
namespace {

using cairo_util::setColor;
using cairo_util::setPath;

// Returns at once when nothing captures; callers whose bounds are costly (a path's bounds, the
// clip extents) also check active() before calling, so they skip that work.
void note(DrawCommand::Kind kind, const Rect& bounds, const Color& color, double lineWidth = 0) {
  if (!DrawCapture::active()) return;
  DrawCommand command;
  command.kind = kind;
  command.bounds = bounds;
  command.color = color;
  command.lineWidth = lineWidth;
  DrawCapture::record(std::move(command));
}

void noteText(const std::string& text, const Font& font, const Color& color, const Rect& bounds) {
  if (!DrawCapture::active()) return;
  DrawCommand command;
  command.kind = DrawCommand::Kind::text;
  command.bounds = bounds;
  command.color = color;
  command.text = text;
  command.font = font;
  DrawCapture::record(std::move(command));
}

// Unlike note, this does not check for a capture; callers check active() first, and record drops
// the command when no capture is live.
void noteImage(Size imageSize, const Rect& rect, const Color& paint) {
  DrawCommand command;
  command.kind = DrawCommand::Kind::image;
  command.bounds = rect;
  command.color = paint;
  command.imageSize = imageSize;
  DrawCapture::record(std::move(command));
}

// Locations are clamped into the gradient's range: -0.2 becomes 0 and 1.3 becomes 1.
void addStops(cairo_pattern_t* pattern, const std::vector<GradientStop>& stops) {
  for (const auto& stop : stops)
    cairo_pattern_add_color_stop_rgba(pattern, std::clamp(stop.location, 0.0, 1.0), stop.color.red,
                                      stop.color.green, stop.color.blue, stop.color.alpha);
}

// Pixels per point of the current transform (its area scale).
double deviceScale(cairo_t* cr) {
  // The square root of the absolute determinant: a uniform scale of 2 gives 2 even after a 90°
  // rotation, and a scale of 3 by 1 gives about 1.73.
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  return std::sqrt(std::abs(m.xx * m.yy - m.xy * m.yx));
}

cairo_fill_rule_t cairoFillRule(FillRule rule) {
  return rule == FillRule::evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
}

cairo_antialias_t cairoAntialias(Antialias antialias) {
  switch (antialias) {
    case Antialias::automatic:
      return CAIRO_ANTIALIAS_DEFAULT;
    case Antialias::fast:
      return CAIRO_ANTIALIAS_FAST;
    case Antialias::none:
      return CAIRO_ANTIALIAS_NONE;
  }
  return CAIRO_ANTIALIAS_DEFAULT;
}

// Fills the current path with the rule, leaving the context's own rule as it was.
void fillWithRule(cairo_t* cr, FillRule rule) {
  // Relies on the context's rule being winding, cairo's default, which every function here puts
  // back after changing it.
  if (rule == FillRule::nonZero) return cairo_fill(cr);
  const cairo_fill_rule_t previous = cairo_get_fill_rule(cr);
  cairo_set_fill_rule(cr, cairoFillRule(rule));
  cairo_fill(cr);
  cairo_set_fill_rule(cr, previous);
}

cairo_line_cap_t cairoCap(LineCap cap) {
  switch (cap) {
    case LineCap::butt:
      return CAIRO_LINE_CAP_BUTT;
    case LineCap::round:
      return CAIRO_LINE_CAP_ROUND;
    case LineCap::square:
      return CAIRO_LINE_CAP_SQUARE;
  }
  return CAIRO_LINE_CAP_BUTT;
}

cairo_line_join_t cairoJoin(LineJoin join) {
  switch (join) {
    case LineJoin::miter:
      return CAIRO_LINE_JOIN_MITER;
    case LineJoin::round:
      return CAIRO_LINE_JOIN_ROUND;
    case LineJoin::bevel:
      return CAIRO_LINE_JOIN_BEVEL;
  }
  return CAIRO_LINE_JOIN_MITER;
}

// Takes ownership of a freshly created pattern and destroys it once the path is filled.
void fillWithPattern(cairo_t* cr, const Path& p, cairo_pattern_t* pattern,
                     const std::vector<GradientStop>& stops) {
  addStops(pattern, stops);
  setPath(cr, p);
  cairo_set_source(cr, pattern);
  cairo_fill(cr);
  cairo_pattern_destroy(pattern);
}

// Shadow of whatever a group drew: its alpha, blurred, offset and tinted.
void drawGroupShadow(cairo_t* cr, cairo_surface_t* group, const Color& color, Point offset,
                     double blurRadius) {
  // Example: blurRadius 8 at 2 pixels per point gives a deviation of 8 device pixels; a negative
  // radius counts as 0.
  const double sigma = std::max(0.0, blurRadius) / 2 * deviceScale(cr);
  double ox = 0, oy = 0;  // group pixel = device + offset
  cairo_surface_get_device_offset(group, &ox, &oy);
  int x = 0, y = 0;
  cairo_surface_t* mask = ShadowMaskCache::shared().mask(group, sigma, x, y);
  double dx = offset.x, dy = offset.y;
  // Only the offset's length and direction are converted, not a position, so translations of the
  // transform do not shift the shadow.
  cairo_user_to_device_distance(cr, &dx, &dy);
  cairo_save(cr);
  // Under the identity matrix the mask is placed in device pixels: x minus the group's device
  // offset takes a group pixel back to device space, and dx shifts it by the shadow offset.
  cairo_identity_matrix(cr);
  setColor(cr, color);
  cairo_mask_surface(cr, mask, dx - ox + x, dy - oy + y);
  cairo_restore(cr);
  cairo_surface_destroy(mask);
}

}  // namespace

// A zero or negative image size returns the rectangle unchanged. Example: a 100×50 image in a
// 200×200 rectangle has sx 2 and sy 4; aspect fit takes 2 and gives 200×100 placed 50 points down,
// while aspect fill takes 4 and gives 400×200 placed 100 points to the left, overflowing the
// rectangle.
Rect imageRect(Size imageSize, const Rect& rect, ContentMode mode) {
  if (imageSize.width <= 0 || imageSize.height <= 0) return rect;
  switch (mode) {
    case ContentMode::scaleToFill:
      return rect;
    case ContentMode::scaleAspectFit:
    case ContentMode::scaleAspectFill: {
      const double sx = rect.width() / imageSize.width, sy = rect.height() / imageSize.height;
      const double s = mode == ContentMode::scaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
      const double w = imageSize.width * s, h = imageSize.height * s;
      return Rect::make(rect.midX() - w / 2, rect.midY() - h / 2, w, h);
    }
    case ContentMode::center:
      return Rect::make(rect.midX() - imageSize.width / 2, rect.midY() - imageSize.height / 2,
                        imageSize.width, imageSize.height);
  }
  return rect;
}

// Borrowed: the destructor leaves this cairo context alive.
GraphicsContext::GraphicsContext(cairo_t* cr) : cr_(cr), owns_(false) {}

// Owned. The scale makes callers draw in points, with scale pixels to each point.
GraphicsContext::GraphicsContext(PixelBuffer& target, double scale) : owns_(true) {
  if (target.surface()) {
    cr_ = cairo_create(target.surface());
  } else {
    // Nothing to draw on: a 1-pixel scratch surface keeps every call valid.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cr_ = cairo_create(scratch);
    // The cairo context keeps its own reference to the surface, so this only drops the creating
    // reference.
    cairo_surface_destroy(scratch);
  }
  cairo_scale(cr_, scale, scale);
}

GraphicsContext::~GraphicsContext() {
  // Layers left open still reach the canvas, and a borrowed cairo context gets its state back.
  while (!layers_.empty()) endLayer();
  if (owns_) cairo_destroy(cr_);
}

void GraphicsContext::save() {
  cairo_save(cr_);
}
void GraphicsContext::restore() {
  cairo_restore(cr_);
}
void GraphicsContext::translate(double dx, double dy) {
  cairo_translate(cr_, dx, dy);
}
void GraphicsContext::scale(double sx, double sy) {
  cairo_scale(cr_, sx, sy);
}

// cairo_matrix_t's fields run xx, yx, xy, yy, x0, y0, so a, b, c and d land in that order;
// transform() reads them back the same way.
void GraphicsContext::concat(const AffineTransform& t) {
  cairo_matrix_t m{t.a, t.b, t.c, t.d, t.tx, t.ty};
  cairo_transform(cr_, &m);
}

double GraphicsContext::pixelsPerPoint() const {
  return deviceScale(cr_);
}

AffineTransform GraphicsContext::transform() const {
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

void GraphicsContext::setAntialias(Antialias antialias) {
  cairo_set_antialias(cr_, cairoAntialias(antialias));
}

// The new path keeps any leftover path from being added to the clip; the clip intersects with the
// existing one.
void GraphicsContext::clip(const Rect& r) {
  cairo_new_path(cr_);
  cairo_rectangle(cr_, r.minX(), r.minY(), r.width(), r.height());
  cairo_clip(cr_);
}

// The extents are in current user space, so they change with the transform.
Rect GraphicsContext::clipBounds() const {
  double x0, y0, x1, y1;
  cairo_clip_extents(cr_, &x0, &y0, &x1, &y1);
  return Rect::make(x0, y0, x1 - x0, y1 - y0);
}

// The rule applies only to this clip; the context's own fill rule is put back afterwards.
void GraphicsContext::clip(const Path& p, FillRule rule) {
  setPath(cr_, p);
  const cairo_fill_rule_t previous = cairo_get_fill_rule(cr_);
  cairo_set_fill_rule(cr_, cairoFillRule(rule));
  cairo_clip(cr_);
  cairo_set_fill_rule(cr_, previous);
}

void GraphicsContext::beginTransparencyLayer(double opacity) {
  layers_.push_back(LayerEntry{std::clamp(opacity, 0.0, 1.0)});
  cairo_push_group(cr_);
}

void GraphicsContext::endTransparencyLayer() {
  endLayer();
}

void GraphicsContext::beginShadowLayer(const Color& color, Point offset, double blurRadius,
                                       const Rect& contentBounds) {
  // Marked clipped so that endLayer undoes the save, and the clip to contentBounds with it, after
  // popping the group.
  layers_.push_back(LayerEntry{1, color, offset, blurRadius, true});
  // The group surface is as large as the clip: keep it to the content so the blur stays small.
  cairo_save(cr_);
  clip(contentBounds);
  cairo_push_group(cr_);
}

void GraphicsContext::endShadowLayer() {
  endLayer();
}

void GraphicsContext::endLayer() {
  if (layers_.empty()) return;
  const LayerEntry layer = layers_.back();
  layers_.pop_back();
  cairo_pattern_t* group = cairo_pop_group(cr_);
  // The group was pushed inside the saved state, so it has to be popped before that state is
  // restored.
  if (layer.clipped) cairo_restore(cr_);
  cairo_surface_t* surface = nullptr;
  // Only groups that came back as ARGB32 image surfaces get a shadow; any other group is still
  // composited, just without one.
  if (layer.shadowColor.alpha > 0 && cairo_pattern_get_surface(group, &surface) == CAIRO_STATUS_SUCCESS &&
      cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE &&
      cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32) {
    drawGroupShadow(cr_, surface, layer.shadowColor, layer.shadowOffset, layer.shadowBlur);
  }
  // The contents are painted after their shadow, so they lie above it.
  cairo_set_source(cr_, group);
  cairo_paint_with_alpha(cr_, layer.opacity);
  cairo_pattern_destroy(group);
}

void GraphicsContext::paint(const Color& c) {
  // A paint covers the whole clip, so the clip bounds are noted as its area.
  if (DrawCapture::active()) note(DrawCommand::Kind::fill, clipBounds(), c);
  setColor(cr_, c);
  cairo_paint(cr_);
}

void GraphicsContext::replace(const Color& c) {
  if (DrawCapture::active()) note(DrawCommand::Kind::fill, clipBounds(), c);
  cairo_save(cr_);
  setColor(cr_, c);
  // SOURCE overwrites the pixels, alpha included, instead of blending; the save and restore put
  // the operator back.
  cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr_);
  cairo_restore(cr_);
}

void GraphicsContext::fillRect(const Rect& r, const Color& c) {
  note(DrawCommand::Kind::fill, r, c);
  cairo_new_path(cr_);
  cairo_rectangle(cr_, r.minX(), r.minY(), r.width(), r.height());
  setColor(cr_, c);
  cairo_fill(cr_);
}

void GraphicsContext::fillRoundedRect(const Rect& r, double radius, const Color& c) {
  fill(Path::roundedRect(r, radius), c);
}

void GraphicsContext::strokeRoundedRect(const Rect& r, double radius, const Color& c, double lineWidth) {
  // Noted even when the width is zero and nothing is drawn.
  note(DrawCommand::Kind::stroke, r, c, lineWidth);
  if (lineWidth <= 0) return;
  // The ring between two rounded rectangles: the same pixels as a stroke, at a fraction of the cost.
  const double h = lineWidth / 2;
  // Example: a 10×10 rectangle with radius 4 and line width 2 gives an outer 12×12 with radius 5
  // and an inner 8×8 with radius 3; even-odd filling leaves the band between them. When the inner
  // rectangle is empty, only the outer one is filled, as a solid shape.
  Path ring = Path::roundedRect(r.inset({-h, -h, -h, -h}), radius + h);
  const Rect inner = r.inset({h, h, h, h});
  if (!inner.isEmpty()) ring.append(Path::roundedRect(inner, std::max(0.0, radius - h)));
  setPath(cr_, ring);
  setColor(cr_, c);
  fillWithRule(cr_, FillRule::evenOdd);
}

void GraphicsContext::fill(const Path& p, const Color& c, FillRule rule) {
  if (DrawCapture::active()) note(DrawCommand::Kind::fill, p.bounds(), c);
  setPath(cr_, p);
  setColor(cr_, c);
  fillWithRule(cr_, rule);
}

void GraphicsContext::stroke(const Path& p, const Color& c, const StrokeStyle& style) {
  if (DrawCapture::active()) note(DrawCommand::Kind::stroke, p.bounds(), c, style.width);
  // A zero or negative width draws nothing, but is still noted above.
  if (style.width <= 0) return;
  // cairo refuses negative lengths and patterns of nothing (and stops drawing altogether).
  std::vector<double> dash = style.dash;
  for (double& d : dash) d = std::max(0.0, d);
  // Example: {-1, 0} becomes {0, 0}, which has no positive length, so nothing is drawn.
  if (!dash.empty() && std::none_of(dash.begin(), dash.end(), [](double d) { return d > 0; })) return;
  setPath(cr_, p);
  setColor(cr_, c);
  cairo_set_line_width(cr_, style.width);
  cairo_set_line_cap(cr_, cairoCap(style.cap));
  cairo_set_line_join(cr_, cairoJoin(style.join));
  // Width, cap, join and miter limit stay set on the context after the stroke; only the dash is
  // reset, so later strokes are solid unless they set one.
  cairo_set_miter_limit(cr_, style.miterLimit);
  cairo_set_dash(cr_, dash.data(), static_cast<int>(dash.size()), style.dashPhase);
  cairo_stroke(cr_);
  cairo_set_dash(cr_, nullptr, 0, 0);
}

void GraphicsContext::fillLinearGradient(const Path& p, const std::vector<GradientStop>& stops, Point start,
                                         Point end) {
  if (DrawCapture::active())
    note(DrawCommand::Kind::gradient, p.bounds(), stops.empty() ? Color::clear() : stops.front().color);
  fillWithPattern(cr_, p, cairo_pattern_create_linear(start.x, start.y, end.x, end.y), stops);
}

void GraphicsContext::fillRadialGradient(const Path& p, const std::vector<GradientStop>& stops, Point center,
                                         double startRadius, double endRadius) {
  if (DrawCapture::active())
    note(DrawCommand::Kind::gradient, p.bounds(), stops.empty() ? Color::clear() : stops.front().color);
  // Both circles share one centre, so the gradient runs outward from startRadius to endRadius.
  fillWithPattern(cr_, p,
                  cairo_pattern_create_radial(center.x, center.y, startRadius, center.x, center.y, endRadius),
                  stops);
}

void GraphicsContext::drawShadow(const Path& p, const Color& color, Point offset, double blurRadius) {
  if (DrawCapture::active()) note(DrawCommand::Kind::shadow, p.bounds(), color);
  // A transparent colour or an empty path draws nothing but has already been noted.
  if (color.alpha <= 0 || p.empty()) return;
  setPath(cr_, p);
  // A layer's shadow radius reads as roughly twice the gaussian's deviation.
  const double sigma = std::max(0.0, blurRadius) / 2 * deviceScale(cr_);
  int x = 0, y = 0;
  // The cache returns the mask and its device-pixel origin in x and y; this function destroys the
  // mask once it is drawn.
  cairo_surface_t* mask = ShadowMaskCache::shared().mask(cr_, p, sigma, x, y);
  double dx = offset.x, dy = offset.y;
  cairo_user_to_device_distance(cr_, &dx, &dy);
  cairo_save(cr_);
  cairo_identity_matrix(cr_);
  setColor(cr_, color);
  cairo_mask_surface(cr_, mask, x + dx, y + dy);
  cairo_surface_destroy(mask);
  cairo_restore(cr_);
  // Masking does not consume the path set above, so it is cleared here.
  cairo_new_path(cr_);
}

// Frosts what lies below the path: a blurred copy of the pixels under it replaces them inside the
// path, then the tint is filled on top.
void GraphicsContext::fillMaterial(const Path& p, const Color& tint, double blurRadius) {
  if (DrawCapture::active()) note(DrawCommand::Kind::material, p.bounds(), tint);
  // What lies below: the final target, plus what an open layer (a fading parent) has drawn so far.
  cairo_surface_t* base = cairo_get_target(cr_);
  // This equals the target when no group is open, which the check before the second copy relies
  // on.
  cairo_surface_t* layer = cairo_get_group_target(cr_);
  setPath(cr_, p);
  const double sigma = std::max(0.0, blurRadius) / 2 * deviceScale(cr_);
  // A target that is not an image, or a deviation below half a pixel, gets the tint alone.
  if (cairo_surface_get_type(base) == CAIRO_SURFACE_TYPE_IMAGE && sigma >= 0.5) {
    // Work in device pixels, kept to the target (its pixel = device + offset).
    double offX = 0, offY = 0;
    cairo_surface_get_device_offset(base, &offX, &offY);
    const auto box = cairo_util::deviceBounds(cr_, 0);
    // The box is clamped to the target's pixels in device space. Example: with no offset, a box
    // from x −5 that is 50 wide over a 40-pixel-wide target gives x0 0 and x1 40.
    const int x0 = std::max(box.x, static_cast<int>(-offX));
    const int y0 = std::max(box.y, static_cast<int>(-offY));
    const int x1 = std::min(box.x + box.width, cairo_image_surface_get_width(base) - static_cast<int>(offX));
    const int y1 =
        std::min(box.y + box.height, cairo_image_surface_get_height(base) - static_cast<int>(offY));
    if (x1 > x0 && y1 > y0) {
      // Blur a reduced copy: the result is soft anyway and this keeps large panels cheap.
      const int factor = std::clamp(static_cast<int>(sigma / 3), 1, 4);
      // Rounds up: 100 pixels at factor 3 give 34, so the copy covers the whole box.
      const int w = (x1 - x0 + factor - 1) / factor, h = (y1 - y0 + factor - 1) / factor;
      cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
      cairo_t* ccr = cairo_create(copy);
      cairo_scale(ccr, 1.0 / factor, 1.0 / factor);
      // Source surfaces honour their device offsets, so both land in device space.
      auto paintFrom = [&](cairo_surface_t* source, cairo_operator_t op) {
        cairo_set_operator(ccr, op);
        // Offsetting by −x0 and −y0 puts device pixel (x0, y0) at the copy's origin.
        cairo_set_source_surface(ccr, source, -x0, -y0);
        cairo_pattern_set_filter(cairo_get_source(ccr), CAIRO_FILTER_BILINEAR);  // the blur smooths it
        cairo_paint(ccr);
      };
      // SOURCE fills the new copy from the target; the open layer is then blended OVER it, as it
      // would be when composited.
      paintFrom(base, CAIRO_OPERATOR_SOURCE);
      if (layer != base) paintFrom(layer, CAIRO_OPERATOR_OVER);
      cairo_destroy(ccr);
      // The copy is factor times smaller, so the deviation shrinks by the same factor.
      blur::gaussianInPlace(copy, sigma / factor);
      cairo_save(cr_);
      // Clips to the material's path, still set from above and still in the caller's user space,
      // before switching to device pixels.
      cairo_clip(cr_);
      cairo_identity_matrix(cr_);
      cairo_translate(cr_, x0, y0);
      cairo_scale(cr_, factor, factor);
      cairo_set_source_surface(cr_, copy, 0, 0);
      // PAD repeats the copy's edge pixels, so the scaled-up image does not fade to transparent at
      // its rim.
      cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
      cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_BILINEAR);
      // SOURCE replaces what lies below inside the clip instead of blending over it.
      cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
      cairo_paint(cr_);
      cairo_restore(cr_);
      cairo_surface_destroy(copy);
    }
  }
  // Also notes a fill command, so a capture sees the material followed by its tint fill.
  fill(p, tint);
}

void GraphicsContext::drawText(const std::string& text, const Font& font, const Color& color,
                               const Rect& rect, TextAlignment alignment, int maxLines) {
  // Noted before the early returns, so empty or invisible text is captured too.
  noteText(text, font, color, rect);
  if (text.empty() || color.alpha <= 0 || rect.isEmpty()) return;
  // The lock is held while the layout is built and drawn, since this mutex guards the font map,
  // the measuring context and cached layouts.
  std::lock_guard lock(fonts::textMutex());
  auto laid = text::layout(text, font, TextLayoutSpec{rect.width(), maxLines, alignment});
  cairo_save(cr_);
  // The laid-out lines are centred vertically: a 40-point rectangle with 20 points of visible text
  // starts 10 points down.
  const double top = rect.minY() + (rect.height() - laid.visibleHeight) / 2;
  cairo_new_path(cr_);
  // The clip reaches one font size past each side, so glyphs extending past the rectangle's edges
  // are kept, while lines beyond the visible height are cut off.
  cairo_rectangle(cr_, rect.minX() - font.size, top, std::max(0.0, rect.width()) + 2 * font.size,
                  laid.visibleHeight);
  cairo_clip(cr_);
  setColor(cr_, color);
  cairo_move_to(cr_, rect.minX(), top);
  pango_cairo_show_layout(cr_, laid.layout);
  cairo_restore(cr_);
}

void GraphicsContext::drawText(const std::string& text, const Font& font, const Color& color, Point at) {
  // The noted bounds come from measuring the text, so they are computed only when a capture is
  // live.
  if (DrawCapture::active()) noteText(text, font, color, Rect{at, measureText(text, font)});
  if (text.empty() || color.alpha <= 0) return;
  std::lock_guard lock(fonts::textMutex());
  // The default spec lays the text out without a width, and it is drawn with its top-left corner
  // at `at`.
  auto laid = text::layout(text, font, TextLayoutSpec{});
  cairo_save(cr_);
  setColor(cr_, color);
  cairo_move_to(cr_, at.x, at.y);
  pango_cairo_show_layout(cr_, laid.layout);
  cairo_restore(cr_);
}

void GraphicsContext::setImageOpacity(double opacity) {
  // A member of this object, not cairo state, so save and restore leave it alone; it applies to
  // every later drawImage call.
  imageOpacity_ = std::clamp(opacity, 0.0, 1.0);
}

void GraphicsContext::drawImage(const Image& image, const Rect& rect, ContentMode mode,
                                std::optional<Color> tint) {
  // A tint is applied only to images that render as templates; any other image is drawn with its
  // own colours.
  const bool tinted = tint && image.rendersAsTemplate();
  if (DrawCapture::active()) noteImage(image.size(), rect, tinted ? *tint : Color::clear());
  if (!tinted) return paintImage(image, rect, mode, nullptr);
  cairo_pattern_t* paint =
      cairo_pattern_create_rgba(tint->red, tint->green, tint->blue, tint->alpha * imageOpacity_);
  paintImage(image, rect, mode, paint);
  cairo_pattern_destroy(paint);
}

void GraphicsContext::drawImage(const Image& image, const Rect& rect, ContentMode mode,
                                const LinearGradient& gradient) {
  const bool filled = image.rendersAsTemplate() && !gradient.stops.empty();
  if (DrawCapture::active())
    noteImage(image.size(), rect, filled ? gradient.stops.front().color : Color::clear());
  if (!filled) return paintImage(image, rect, mode, nullptr);
  cairo_pattern_t* paint =
      cairo_pattern_create_linear(gradient.start.x, gradient.start.y, gradient.end.x, gradient.end.y);
  std::vector<GradientStop> stops = gradient.stops;
  // Each stop's alpha is scaled by the image opacity, so gradient-filled images fade like tinted
  // ones.
  for (auto& stop : stops) stop.color.alpha *= imageOpacity_;
  addStops(paint, stops);
  paintImage(image, rect, mode, paint);
  cairo_pattern_destroy(paint);
}

void GraphicsContext::paintImage(const Image& image, const Rect& rect, ContentMode mode,
                                 cairo_pattern_t* paint) {
  const PixelBuffer& pixels = image.pixels();
  // An image without pixels or an empty rectangle draws nothing.
  if (pixels.empty() || rect.isEmpty()) return;
  const Rect dest = imageRect(image.size(), rect, mode);
  if (dest.isEmpty()) return;
  cairo_save(cr_);
  cairo_new_path(cr_);
  // Aspect fill and center can place the picture beyond the rectangle, so only their overlap is
  // shown.
  const Rect visible =
      mode == ContentMode::scaleAspectFill || mode == ContentMode::center ? dest.intersection(rect) : dest;
  cairo_rectangle(cr_, visible.minX(), visible.minY(), visible.width(), visible.height());
  cairo_clip(cr_);
  // Set while the caller's user space is in effect, so a gradient lies where the caller put it.
  if (paint) cairo_set_source(cr_, paint);

  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  // Taken from the diagonal alone, which is meaningful only when the transform neither rotates nor
  // skews, as the next test checks.
  const double deviceWidth = dest.width() * m.xx, deviceHeight = dest.height() * m.yy;
  cairo_pattern_t* pattern = nullptr;
  std::shared_ptr<const PixelBuffer> sized;
  // A flip makes the device size negative and fails the at-least-one-pixel test, so mirrored
  // images take the general path.
  if (m.xy == 0 && m.yx == 0 && deviceWidth >= 1 && deviceHeight >= 1 && deviceWidth <= 8192 &&
      deviceHeight <= 8192) {
    // Unrotated: the picture is placed on the pixel grid at a whole number of pixels, so edges
    // stay crisp. At a steady size its pixels are resampled once and copied; at a size of the
    // moment (an animation) the original is drawn through the same scaling, which samples it
    // at the same places and gives the same pixels (to a rounding step).
    const int width = static_cast<int>(std::lround(deviceWidth));
    const int height = static_cast<int>(std::lround(deviceHeight));
    // Example: a 50.4-point width at scale 2 becomes 101 pixels, and the origin is rounded to the
    // nearest pixel as well.
    const double x = std::round(dest.minX() * m.xx + m.x0), y = std::round(dest.minY() * m.yy + m.y0);
    // Null when the image has no steady copy at this size; the branch below then resamples the
    // original.
    sized = image.steadyPixelsSized(width, height);
    cairo_identity_matrix(cr_);
    if (sized) {
      cairo_translate(cr_, x, y);
      pattern = cairo_pattern_create_for_surface(sized->surface());
      // The copy already matches the device size, so sampling needs no smoothing.
      cairo_pattern_set_filter(pattern, CAIRO_FILTER_FAST);
    } else {
      cairo_new_path(cr_);
      // Clipped to the snapped rectangle so that the padded pattern cannot spill outside it.
      cairo_rectangle(cr_, x, y, width, height);
      cairo_clip(cr_);
      cairo_translate(cr_, x, y);
      cairo_scale(cr_, static_cast<double>(width) / pixels.width(),
                  static_cast<double>(height) / pixels.height());
      pattern = cairo_pattern_create_for_surface(pixels.surface());
      cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
      cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    }
  } else {
    // Rotated, skewed, tiny or oversized: the picture is scaled in user space and resampled by
    // cairo.
    cairo_translate(cr_, dest.minX(), dest.minY());
    cairo_scale(cr_, dest.width() / pixels.width(), dest.height() / pixels.height());
    pattern = cairo_pattern_create_for_surface(pixels.surface());
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
  }
  if (paint) {
    // The image's alpha masks the tint or gradient set earlier, so only its shape shows, in the
    // paint's colours.
    cairo_mask(cr_, pattern);
  } else {
    // Copied pixels take the opacity on the way (the compositor's fast path); a resampling
    // pattern would lose its own, so it is drawn first and then faded as one.
    const bool resampling = imageOpacity_ < 1 && !sized;
    if (resampling) cairo_push_group(cr_);
    cairo_set_source(cr_, pattern);
    if (imageOpacity_ < 1 && !resampling)
      cairo_paint_with_alpha(cr_, imageOpacity_);
    else
      cairo_paint(cr_);
    if (resampling) {
      cairo_pop_group_to_source(cr_);
      cairo_paint_with_alpha(cr_, imageOpacity_);
    }
  }
  cairo_pattern_destroy(pattern);
  cairo_restore(cr_);
}

void GraphicsContext::drawImage(const Image& image, Point at) {
  // Drawn at its natural size in points.
  drawImage(image, Rect{at, image.size()}, ContentMode::scaleToFill);
}

void GraphicsContext::drawPixels(const PixelBuffer& pixels, Point at, double pixelScale) {
  if (pixels.empty() || pixelScale <= 0) return;
  // pixelScale is pixels per point: 200×100 pixels at scale 2 cover 100×50 points.
  const Size size{pixels.width() / pixelScale, pixels.height() / pixelScale};
  if (DrawCapture::active()) noteImage(size, Rect{at, size}, Color::clear());
  cairo_save(cr_);
  cairo_translate(cr_, at.x, at.y);
  cairo_scale(cr_, 1 / pixelScale, 1 / pixelScale);
  cairo_set_source_surface(cr_, pixels.surface(), 0, 0);
  // Filling the buffer's own rectangle, instead of painting, keeps the drawing to the area the
  // pixels cover.
  cairo_new_path(cr_);
  cairo_rectangle(cr_, 0, 0, pixels.width(), pixels.height());
  cairo_fill(cr_);
  cairo_restore(cr_);
}

}  // namespace ui
