#include "platform/ui/renderer.h"

#include <cmath>
#include <optional>

#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace ui {
namespace {

bool visible(const Color& c) {
  return c.alpha > 0;
}

Rect unite(const Rect& a, const Rect& b) {
  if (a.isEmpty()) return b;
  if (b.isEmpty()) return a;
  const double x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
  return Rect::make(x0, y0, std::max(a.maxX(), b.maxX()) - x0, std::max(a.maxY(), b.maxY()) - y0);
}

Rect transformedBounds(const Rect& r, const AffineTransform& t) {
  const Point corners[] = {t.apply(r.origin), t.apply({r.maxX(), r.minY()}), t.apply({r.minX(), r.maxY()}),
                           t.apply({r.maxX(), r.maxY()})};
  double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const auto& c : corners) {
    x0 = std::min(x0, c.x), x1 = std::max(x1, c.x), y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
  }
  return Rect::make(x0, y0, x1 - x0, y1 - y0);
}

// Colour of a layer's shadow, clear when it casts none (a masking layer clips its shadow away).
Color shadowColor(const View& view, const AnimatableValues& p) {
  if (view.layerStyle().masksToBounds) return Color::clear();
  return p.shadowColor.withAlpha(p.shadowColor.alpha * std::clamp(p.shadowOpacity, 0.0, 1.0));
}

// Where a view and its visible subviews can draw, in its bounds coordinates: content and borders
// stay inside bounds (as a layer's contents do); shadows reach three deviations beyond theirs.
// Without `ownShadow` it is what the view's own shadow is cast from: the subviews' shadows are
// part of that drawing (a glow inside a drop shadow).
Rect drawnExtent(const View& view, const AnimatableValues& p, bool ownShadow = true) {
  Rect extent = p.bounds();
  if (ownShadow && visible(shadowColor(view, p))) {
    const double reach = 1.5 * std::max(0.0, p.shadowRadius) + 1;
    Rect cast = extent;
    cast.origin = cast.origin + Point{p.shadowOffset.width, p.shadowOffset.height};
    extent = unite(extent, cast.inset({-reach, -reach, -reach, -reach}));
  }
  if (view.layerStyle().masksToBounds) return extent;
  for (const auto& subview : view.subviews()) {
    if (subview->isHidden()) continue;
    const AnimatableValues sp = subview->presented();
    if (sp.alpha <= 0) continue;
    extent =
        unite(extent, transformedBounds(drawnExtent(*subview, sp), subview->presentedTransformToSuperview()));
  }
  return extent;
}

// Whether a fading view draws nothing but one image, which can then take its opacity directly.
bool drawsOnlyItsImage(const View& view, const AnimatableValues& p) {
  return view.drawsOneImage() && view.subviews().empty() && !visible(p.backgroundColor) &&
         view.layerStyle().gradientColors.empty() && !(p.borderWidth > 0 && visible(p.borderColor)) &&
         !visible(shadowColor(view, p));
}

bool encloses(const Rect& outer, const Rect& inner) {
  return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY() &&
         inner.maxY() <= outer.maxY();
}

// The offset of a transform that only moves, none when it also turns or scales.
std::optional<Point> translationOf(const AffineTransform& t) {
  if (t.a != 1 || t.b != 0 || t.c != 0 || t.d != 1) return std::nullopt;
  return Point{t.tx, t.ty};
}

bool coversBounds(const View& view, const AnimatableValues& p);

// A subview drawn over every point of `bounds` (the view's, in its coordinates) with opaque paint.
bool subviewCovers(const View& view, const Rect& bounds) {
  for (const auto& subview : view.subviews()) {
    if (subview->isHidden()) continue;
    const auto offset = translationOf(subview->presentedTransformToSuperview());
    if (!offset) continue;
    const AnimatableValues sp = subview->presented();
    Rect frame = sp.bounds();
    frame.origin = frame.origin + *offset;
    if (encloses(frame, bounds) && coversBounds(*subview, sp)) return true;
  }
  return false;
}

// Whether the view paints every point of its bounds opaquely: its fill, its content or a
// subview does. False whenever that is not certain.
bool coversBounds(const View& view, const AnimatableValues& p) {
  if (p.alpha < 1) return false;
  if (p.cornerRadius > 0) {
    // Rounded: the corners stay open unless content or subviews, unclipped, reach into them.
    if (view.layerStyle().masksToBounds) return false;
  } else if (p.backgroundColor.alpha >= 1) {
    return true;
  }
  return view.contentCoversBounds() || subviewCovers(view, p.bounds());
}

// Whether the view's own fill would be painted over entirely by its subviews: every device
// pixel it touches, its smoothed edges included, lies whole inside an opaque subview.
bool fillIsHidden(const View& view, const AnimatableValues& p, const GraphicsContext& gc) {
  const auto toDevice = gc.transform();
  if (toDevice.b != 0 || toDevice.c != 0 || view.subviews().empty()) return false;
  const Point a = toDevice.apply(p.bounds().origin),
              b = toDevice.apply({p.bounds().maxX(), p.bounds().maxY()});
  // The fill's pixels, grown to whole pixels, taken back to points.
  const double x0 = std::floor(std::min(a.x, b.x)), x1 = std::ceil(std::max(a.x, b.x));
  const double y0 = std::floor(std::min(a.y, b.y)), y1 = std::ceil(std::max(a.y, b.y));
  // Subviews clipped to the view's outline cover its smoothed edges no more than the fill does.
  if (view.layerStyle().masksToBounds &&
      (p.cornerRadius > 0 || x0 != std::min(a.x, b.x) || x1 != std::max(a.x, b.x) ||
       y0 != std::min(a.y, b.y) || y1 != std::max(a.y, b.y)))
    return false;
  const Point q0{(x0 - toDevice.tx) / toDevice.a, (y0 - toDevice.ty) / toDevice.d};
  const Point q1{(x1 - toDevice.tx) / toDevice.a, (y1 - toDevice.ty) / toDevice.d};
  const Rect touched =
      Rect::make(std::min(q0.x, q1.x), std::min(q0.y, q1.y), std::abs(q1.x - q0.x), std::abs(q1.y - q0.y));
  return subviewCovers(view, touched);
}

void drawView(const View& view, GraphicsContext& gc, bool isRoot) {
  if (view.isHidden()) return;
  const AnimatableValues p = view.presented();
  if (p.alpha <= 0) return;
  const Rect bounds = p.bounds();

  gc.save();
  const bool fadingImage = p.alpha < 1 && drawsOnlyItsImage(view, p);
  const bool translucent = p.alpha < 1 && !fadingImage;
  if (!isRoot) {
    gc.concat(view.presentedTransformToSuperview());
    // Nothing of it can show: skip the subtree (scrolled-away content, off-screen cards).
    const Rect extent = drawnExtent(view, p);
    if (!extent.intersects(gc.clipBounds())) {
      gc.restore();
      return;
    }
    // A layer is as large as the clip: keep a fading view's to what it can draw.
    if (p.alpha < 1) gc.clip(extent);
  }
  if (translucent) gc.beginTransparencyLayer(p.alpha);

  const auto& style = view.layerStyle();
  const Path outline = Path::roundedRect(bounds, p.cornerRadius);
  const bool hasFill = visible(p.backgroundColor) || !style.gradientColors.empty();
  // An opaque view on top hides the fill: the window's ground under a map, say.
  const bool fillShows = hasFill && !fillIsHidden(view, p, gc);
  const Color shadow = shadowColor(view, p);
  const Point shadowOffset{p.shadowOffset.width, p.shadowOffset.height};
  // A filled layer casts its outline, anything else casts the shape of what it draws.
  const bool castsShadow = visible(shadow);
  const bool contentShadow = castsShadow && !hasFill;
  if (castsShadow && hasFill) gc.drawShadow(outline, shadow, shadowOffset, p.shadowRadius);
  if (contentShadow)
    gc.beginShadowLayer(shadow, shadowOffset, p.shadowRadius, drawnExtent(view, p, /*ownShadow=*/false));

  if (fillShows && visible(p.backgroundColor)) gc.fill(outline, p.backgroundColor);
  if (fillShows && !style.gradientColors.empty()) {
    gc.fillLinearGradient(outline, evenGradientStops(style.gradientColors), {bounds.midX(), bounds.minY()},
                          {bounds.midX(), bounds.maxY()});
  }

  gc.save();
  if (style.masksToBounds) gc.clip(outline);
  if (fadingImage) gc.setImageOpacity(p.alpha);
  view.drawContent(gc, bounds);
  if (fadingImage) gc.setImageOpacity(1);
  for (const auto& subview : view.subviews()) drawView(*subview, gc, false);
  gc.restore();

  // The border lies inside the bounds, above the content and the subviews.
  if (p.borderWidth > 0 && visible(p.borderColor)) {
    const double half = p.borderWidth / 2;
    gc.strokeRoundedRect(bounds.inset({half, half, half, half}), std::max(0.0, p.cornerRadius - half),
                         p.borderColor, p.borderWidth);
  }

  if (contentShadow) gc.endShadowLayer();
  if (translucent) gc.endTransparencyLayer();
  gc.restore();
}

void layOut(View& view) {
  if (auto* window = dynamic_cast<Window*>(&view))
    window->layoutNow();
  else
    view.layoutIfNeeded();
}

int pixels(double points, double scale) {
  return std::max(0, static_cast<int>(std::ceil(points * scale - 1e-9)));
}

// Whether the root's own opaque ground covers every pixel of its frame, so that nothing of an
// earlier frame can show through and the frame needs no clearing first.
bool groundCoversFrame(const View& root, double scale) {
  if (root.isHidden()) return false;
  const AnimatableValues p = root.presented();
  const auto whole = [&](double points) {
    return std::abs(points * scale - std::round(points * scale)) < 1e-9;
  };
  return p.alpha >= 1 && p.backgroundColor.alpha >= 1 && p.cornerRadius <= 0 && whole(p.bounds().width()) &&
         whole(p.bounds().height());
}

// Lays the tree out and draws it into `frame`, resized to the view's bounds at the scale.
void drawFrame(View& view, double scale, PixelBuffer& frame) {
  layOut(view);
  const Rect bounds = view.bounds();
  if (groundCoversFrame(view, scale))
    frame.resize(pixels(bounds.width(), scale), pixels(bounds.height(), scale));
  else
    frame.reset(pixels(bounds.width(), scale), pixels(bounds.height(), scale));
  if (frame.empty()) return;
  GraphicsContext gc(frame, scale);
  gc.translate(-bounds.minX(), -bounds.minY());
  drawView(view, gc, true);
}

}  // namespace

void drawHierarchy(const View& view, GraphicsContext& context) {
  drawView(view, context, true);
}

const PixelBuffer& Renderer::render(View& view, double scale) {
  drawFrame(view, scale, frame_);
  return frame_;
}

PixelBuffer renderToPixels(View& view, double scale) {
  PixelBuffer frame;
  drawFrame(view, scale, frame);
  return frame;
}

bool renderToPng(View& view, double scale, const std::string& path) {
  return renderToPixels(view, scale).writePng(path);
}

ImageRenderer::ImageRenderer(Size size, double scale) : size_(size), scale_(scale > 0 ? scale : 1) {}

std::shared_ptr<const Image> ImageRenderer::image(const std::function<void(GraphicsContext&)>& draw) const {
  PixelBuffer pixels(ui::pixels(size_.width, scale_), ui::pixels(size_.height, scale_));
  if (pixels.empty()) return nullptr;
  {
    GraphicsContext gc(pixels, scale_);
    if (draw) draw(gc);
  }
  return Image::fromPixels(std::move(pixels), scale_);
}

std::shared_ptr<const Image> renderImage(View& view, double scale) {
  PixelBuffer frame;
  drawFrame(view, scale, frame);
  return Image::fromPixels(std::move(frame), scale);
}

}  // namespace ui
